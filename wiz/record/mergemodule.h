#ifndef MERGEMODULE_H
#define MERGEMODULE_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// The merge module (gitmerge/), opened on first use only, so that a run that
// merges nothing never loads the merge library and what it brings with it.
class mergeModule
{
public:
    enum Favor { Markers, Ours, Theirs };
    enum Status { Clean, Conflicts, Binary, Failed };
    struct Result
    {
        Status status = Failed;
        QByteArray bytes;
        QString error; // for Failed
    };

    // The module of this program: beside it (the build tree), then in
    // ../lib/wiz beside it (an installed tree).
    static mergeModule &instance();
    // The module at a path of the caller's choosing, for tests.
    explicit mergeModule(const QString &path);
    ~mergeModule();
    mergeModule(const mergeModule &) = delete;
    mergeModule &operator=(const mergeModule &) = delete;

    // The path tried, or the paths tried in order where the module is found.
    static QStringList candidates();
    // True once the module is open; open() opens it and says why not.
    bool isLoaded() const { return m_merge != nullptr; }
    bool open(QString *error);

    Result merge(const QByteArray &base, const QByteArray &ours, const QByteArray &theirs,
        const QByteArray &oursLabel, const QByteArray &baseLabel, const QByteArray &theirsLabel,
        Favor favor);

    // The unified difference from old to new, labelled, in Result::bytes;
    // Clean when there is one, Failed with the reason otherwise.
    Result diff(const QByteArray &oldText, const QByteArray &oldLabel, const QByteArray &newText,
        const QByteArray &newLabel);

private:
    mergeModule() = default;
    QStringList m_paths;
    void *m_handle = nullptr;
    void *m_merge = nullptr;
    void *m_free = nullptr;
    void *m_diff = nullptr;
};

#endif
