#ifndef FOLDERTEMPLATE_H
#define FOLDERTEMPLATE_H

#include "foldertree.h"
#include "templatestep.h"

#include <QDate>
#include <QString>

// The template step of a template folder: reads and checks the folder, takes
// the option values from the request's "/OPTION=VALUE" parameters, renders
// and hands every file to the run's sink.
class folderTemplate : public templateStep
{
public:
    // trust: whose parts the folder may hold (FolderOnly: --trust).
    explicit folderTemplate(const QString &folder, folderTree::Trust trust = folderTree::EveryPart)
        : m_folder(folder)
        , m_trust(trust)
    {
    }
    failure produce(const QString &location, const wizRequest &request) override;
    QString message() const override { return m_message; }

    // With WIZ_FIXED_GUIDS=1 in the environment, %{guid.N} numbers GUIDs
    // 00000000-0000-4000-8000-000000000001 and up in the order they are
    // first used, so that a template's expected tree stays the same from run
    // to run. For template tests only.
    static bool fixedGuids();
    // The message for a folder that cannot be used, naming it and each mistake.
    static QString unusable(const QString &folder, const QString &mistakes);

private:
    // produce() without its guard against running out of memory; *offered
    // counts the files the sink took.
    failure render(const wizRequest &request, const QDate &date, int *offered);

    QString m_folder;
    folderTree::Trust m_trust;
    QString m_message;
};

#endif
