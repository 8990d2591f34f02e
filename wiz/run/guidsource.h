#ifndef GUIDSOURCE_H
#define GUIDSOURCE_H

#include <QString>
#include <QStringList>

// The GUIDs of one run, for library templates (through the support library's
// wiz::newGuid()) and for a folder's %{guid.N} alike: fresh ones, or those a
// project's record holds, in the order the run that made it used them, so
// that generating again or updating keeps the project's identity. With
// WIZ_FIXED_GUIDS=1 in the environment, GUIDs beyond the recorded ones are
// numbered 00000000-0000-4000-8000-000000000001 and up, so that a template's
// expected tree stays the same from run to run (template tests only).
class guidSource
{
public:
    explicit guidSource(const QStringList &recorded = QStringList());

    // The next GUID, 8-4-4-4-12 hex digits in lower case without braces.
    QString next();
    // Every GUID next() gave, in order: what a record keeps.
    QStringList handedOut() const { return m_handedOut; }

    static bool fixedFromEnvironment();
    // True for 8-4-4-4-12 hex digits: only such a recorded value is used
    // again, as a record may have been edited on its way.
    static bool isGuid(const QString &text);

    // The source the host's entry point gives from, while it lives.
    class activation
    {
    public:
        explicit activation(guidSource *source);
        ~activation();
        activation(const activation &) = delete;
        activation &operator=(const activation &) = delete;
    };
    static guidSource *active();

private:
    QStringList m_recorded;
    QStringList m_handedOut;
    bool m_numbered;
};

#endif
