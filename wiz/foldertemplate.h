#ifndef FOLDERTEMPLATE_H
#define FOLDERTEMPLATE_H

#include "templatestep.h"

#include <QString>

// The template step of a template folder: reads and checks the folder, takes
// the option values from the request's "/OPTION=VALUE" parameters, renders
// and hands every file to the run's sink.
class folderTemplate : public templateStep
{
public:
    explicit folderTemplate(const QString &folder)
        : m_folder(folder)
    {
    }
    failure produce(const QString &location, const wizRequest &request) override;
    QString message() const override { return m_message; }
    recordFacts recorded() const override { return m_recorded; }

    // The message for a folder that cannot be used, naming it and each mistake.
    static QString unusable(const QString &folder, const QString &mistakes);

private:
    QString m_folder;
    QString m_message;
    recordFacts m_recorded;
};

#endif
