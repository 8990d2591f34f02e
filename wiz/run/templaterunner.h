#ifndef TEMPLATERUNNER_H
#define TEMPLATERUNNER_H

#include "commandline.h"
#include "reviewstep.h"
#include "templatestep.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class fileSink;
class projectRecord;
class projectWriter;
class rerunUndo;
class runUser;
class scratchSpace;

// Running one template: the window's run, the unattended run with the window
// shown and the headless run all go through here, in one order of pieces:
// prepare the project directory, let the step make the files, review the
// replacements (someone answers) or apply --existing, write what was held,
// report. What is asked or told goes through user.
class templateRunner
{
public:
    explicit templateRunner(runUser &user);
    ~templateRunner();
    templateRunner(const templateRunner &) = delete;
    templateRunner &operator=(const templateRunner &) = delete;

    // Makes location/name ready to be written into. Refuses something that is
    // not a directory, a link, or a directory another user owns; asks the
    // user who answers before writing into an existing one. False when the run
    // must not go on, after telling why (or after the user said No).
    bool prepare(const QString &location, const QString &name);
    // Takes away again the folders prepare() made, when the user stops before
    // the template has run.
    void abandon();
    // Runs step into the prepared folder (a dry run needs none) and reports
    // what became of each file. Exit status: 0 every file written, 1 the
    // template could not be run, wrote nothing or --existing=fail stopped it,
    // 3 some files could not be written.
    int run(templateStep &step, const wizRequest &request);
    // The whole scripted run: the request's checks, prepare() and run().
    // titles, where given, are those the request's key must be one of; about
    // is what the chosen template tells about itself (its name rule).
    int runRequest(const wizRequest &request, templateStep &step,
        const QStringList *titles = nullptr, const QJsonObject &about = QJsonObject());

    // The GUIDs a later run() hands out first, in order: a recorded project's.
    void replayGuids(const QStringList &recorded) { m_recordedGuids = recorded; }
    // The GUIDs the last run() handed out, in order.
    QStringList usedGuids() const { return m_usedGuids; }
    // The version the chosen template tells of itself, for its record and
    // for the labels of a review's conflicts; a template folder's own
    // manifest says it for a folder.
    void setTemplateVersion(const QString &version) { m_libraryVersion = version; }
    // The next run() updates the recorded project it writes into: the
    // template sees the recorded date again ("2026-12-13"), and what the run
    // did is told even where nothing needed a review.
    void updating(const QString &recordedDate)
    {
        m_updating = true;
        m_recordedDate = recordedDate;
    }

private:
    // The dry run's private location and its writer; the real location otherwise.
    struct scratchRun
    {
        QString location;
        std::unique_ptr<scratchSpace> space;
        std::unique_ptr<projectWriter> writer;
    };
    // What the window's review of the files decided.
    struct reviewed
    {
        QStringList keep;
        QStringList failed;
        QList<reviewRow> rows;
        bool undoable = false;
        bool asked = false;
    };

    int failRun(const QString &message);
    void adoptRecord(const wizRequest &request);
    bool makeScratch(const wizRequest &request, scratchRun *scratch);
    // False when the user cancelled or the undo could not be kept (told).
    bool reviewFiles(
        const templateStep &step, const wizRequest &request, fileSink &sink, reviewed *review);
    // The phases of run(), in its order. Generating a recorded project again
    // notes the user's edits before the template runs, and keeps in
    // .wiz/undo/ what the run is about to change once it has; false when that
    // cannot be kept, after telling so.
    void noteEdits(const wizRequest &request, std::unique_ptr<rerunUndo> *edits);
    bool keepForUndo(rerunUndo &edits, const fileSink &sink, const wizRequest &request);
    // The step makes its files through sink; what it wrote past the sink is
    // found in the folder afterwards.
    templateStep::failure produce(
        templateStep &step, const wizRequest &request, const QString &location, fileSink &sink);
    void tellReplacedEdits(rerunUndo &edits, const wizRequest &request);
    // Writes the project's record unless nothing was written; the files of
    // the record that could not be written.
    QStringList record(const templateStep &step, const wizRequest &request, fileSink &sink);
    // Tells what became of the files and shows the project; the exit status.
    // outcome: tells what a review decided, after the run's failures.
    int report(const templateStep &step, const wizRequest &request, const fileSink &sink,
        const QStringList &failed, const std::function<void()> &outcome);

    runUser &m_user;
    std::unique_ptr<projectWriter> m_writer;
    QString m_libraryVersion;
    QStringList m_recordedGuids;
    // The record of the project this run makes again, if it has one of this template.
    std::unique_ptr<projectRecord> m_record;
    QStringList m_usedGuids;
    // prepare() made the project folder: nothing in it can be replaced.
    bool m_freshFolder = false;
    bool m_updating = false;
    QString m_recordedDate;
};

#endif
