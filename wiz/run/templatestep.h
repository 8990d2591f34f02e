#ifndef TEMPLATESTEP_H
#define TEMPLATESTEP_H

#include "commandline.h"
#include "runuser.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

// The step of a run that makes the project's files. It hands each file to
// the run's sink (fileSink::active()) or writes it below location by other
// means; the run decides, reviews, writes and reports alike whatever the
// step is.
class templateStep
{
public:
    // Why the step could not make the project; an empty message means it ran.
    struct failure
    {
        QString message;
        QString caption; // empty: the wizard's own
        runUser::Tone tone = runUser::Warning;
    };
    // A failure told with the run's own caption, as a warning.
    static failure failed(const QString &message)
    {
        failure failure;
        failure.message = message;
        return failure;
    }

    virtual ~templateStep() = default;
    virtual failure produce(const QString &location, const wizRequest &request) = 0;
    // What the user is told after a run that wrote every file; empty: nothing.
    virtual QString message() const { return QString(); }
    // Whether the step may write below its location by other means than the
    // sink, which the run then finds by comparing the folder before and after.
    virtual bool writesOnItsOwn() const { return true; }

    // What a project's record keeps of the template besides its title: a
    // template folder's version and every option's final value. Asked after
    // produce(); a library's version comes from its self-description.
    struct recordFacts
    {
        bool folder = false;
        QString version;
        QJsonObject options;
        // Each file's path under the folder's files/, by its path below the
        // project: an update knows a file the template renamed by it.
        QHash<QString, QString> sources;
    };
    virtual recordFacts recorded() const { return recordFacts(); }
};

#endif
