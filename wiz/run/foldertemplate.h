#ifndef FOLDERTEMPLATE_H
#define FOLDERTEMPLATE_H

#include "foldertree.h"
#include "manifest.h"
#include "placeholders.h"
#include "templatestep.h"

#include <QDate>
#include <QString>

#include <memory>

class templateFolder;

// The template step of a template folder: reads and checks the folder, takes
// the option values from the request's "/OPTION=VALUE" parameters, renders
// and hands every file to the run's sink.
class folderTemplate : public templateStep
{
public:
    // trust: whose parts the folder may hold (FolderOnly: --trust); loaded:
    // the folder read and checked already, or null to read it when run.
    explicit folderTemplate(const QString &folder, folderTree::Trust trust = folderTree::EveryPart,
        std::shared_ptr<const templateFolder> loaded = nullptr)
        : m_folder(folder)
        , m_trust(trust)
        , m_loaded(std::move(loaded))
    {
    }
    failure produce(const QString &location, const wizRequest &request) override;
    QString message() const override { return m_message; }
    bool writesOnItsOwn() const override { return false; }
    recordFacts recorded() const override { return m_recorded; }

    // The message for a folder that cannot be used, naming it and each mistake.
    static QString unusable(const QString &folder, const QString &mistakes);
    // The message for a folder whose files need more memory than there is.
    static QString tooLarge(const QString &folder);

private:
    // produce() without its guard against running out of memory; *offered
    // counts the files the sink took.
    failure render(const wizRequest &request, const QDate &date, int *offered);
    // The folder read and checked, unless it was given so; false with every mistake.
    bool load(QString *mistakes);
    // What the record keeps of the template and of every option's final value.
    void recordOptions(const templateManifest &manifest, const placeholders::Values &values);

    QString m_folder;
    folderTree::Trust m_trust;
    std::shared_ptr<const templateFolder> m_loaded;
    QString m_message;
    recordFacts m_recorded;
};

#endif
