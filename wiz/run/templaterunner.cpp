/*
 * Runs one template into a project folder, from the request's checks to the final report.
 * runRequest() checks the request and the template's name rule, then calls prepare() (or, for a
 * dry run, only predicts what prepare() would refuse), then run(). run() sets up a fileSink whose
 * mode decides what is held back, lets the step produce through it, reviews or applies --existing,
 * keeps undo copies, commits, records and reports. The members m_writer, m_record and
 * m_freshFolder carry state from prepare() and adoptRecord() into run(). GUIDs replayed from a
 * record go in through m_recordedGuids, and the ones handed out come back in m_usedGuids.
 */
#include "templaterunner.h"

#include "filesink.h"
#include "foldersnapshot.h"
#include "guidsource.h"
#include "interruptguard.h"
#include "namerule.h"
#include "preparation.h"
#include "projectrecord.h"
#include "projectwriter.h"
#include "rerunundo.h"
#include "reviewstep.h"
#include "runrecorder.h"
#include "runreport.h"
#include "runuser.h"
#include "scratchspace.h"
#include "templatestep.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace {

// With someone answering, a dry run or a folder prepare() just made holds only replacements, and
// any other run holds every file for the review. An unattended rerun of a recorded project holds
// all files, so the undo can be planned before anything is written. Otherwise --existing decides:
// keep maps to KeepReplacements, fail holds all, and replace or any other value writes at once.
fileSink::Mode sinkMode(
    const runUser &user, const wizRequest &request, bool freshFolder, bool keepingUndo)
{
    // Someone who answers sees every file before the first is written. In a
    // folder this run made there is nothing to review, and a template that
    // goes on with its own code on a file it wrote finds it in place.
    if (user.answers())
        return request.dryRun || freshFolder ? fileSink::HoldReplacements : fileSink::HoldAll;
    // Generating a recorded project again keeps what it changes for undo,
    // which it knows once the template has run.
    if (keepingUndo)
        return fileSink::HoldAll;
    const wizRequest::Existing existing = request.existing;
    switch (existing) {
    case wizRequest::Keep:
        return fileSink::KeepReplacements;
    // Holding everything lets run() list the files that would be replaced and stop before a single
    // one is written.
    case wizRequest::Fail:
        return fileSink::HoldAll;
    default:
        return fileSink::WriteAll;
    }
}

// SOURCE_DATE_EPOCH at noon UTC of date while it lives, for the template's
// dates as for the record; nothing for an empty or unreadable date.
class dateOverride
{
public:
    // An empty or non-ISO date leaves m_active false, so the destructor leaves the environment as
    // it found it. A valid day becomes that day's 12:00 UTC in seconds since the epoch.
    explicit dateOverride(const QString &date)
    {
        const QDate day = QDate::fromString(date, Qt::ISODate);
        if (!day.isValid())
            return;
        m_active = true;
        // The destructor treats a null saved value as unset and removes the variable again; any
        // other saved value is put back as it was.
        m_saved = qgetenv("SOURCE_DATE_EPOCH");
        qputenv("SOURCE_DATE_EPOCH",
            QByteArray::number(QDateTime(day, QTime(12, 0), Qt::UTC).toSecsSinceEpoch()));
    }
    ~dateOverride()
    {
        if (!m_active)
            return;
        if (m_saved.isNull())
            qunsetenv("SOURCE_DATE_EPOCH");
        else
            qputenv("SOURCE_DATE_EPOCH", m_saved);
    }
    // Not copyable, so the environment is restored once, by the one object that changed it.
    dateOverride(const dateOverride &) = delete;
    dateOverride &operator=(const dateOverride &) = delete;

private:
    bool m_active = false;
    QByteArray m_saved;
};

// Gives one "native path: reason" line for each file the writer refused. record() counts these
// lines, and run() reports them.
QStringList failures(const QList<fileOutcome> &outcomes, const QString &location)
{
    QStringList lines;
    for (const fileOutcome &file : outcomes) {
        if (file.outcome == projectWriter::Refused)
            lines << QStringLiteral("%1: %2").arg(
                QDir::toNativeSeparators(location + QLatin1Char('/') + file.path), file.reason);
    }
    return lines;
}

} // namespace

templateRunner::templateRunner(runUser &user)
    : m_user(user)
{
}

templateRunner::~templateRunner() = default;

// Returns 1, the status for a run that could not go on. Folders the writer made that are still
// empty are taken away first.
int templateRunner::failRun(const QString &message)
{
    m_user.tell(message);
    if (m_writer)
        m_writer->removeEmptyFolders();
    return 1;
}

// The writer is made before the refusal check, so failRun() and abandon() can still tidy its
// folders even when the run stops here.
bool templateRunner::prepare(const QString &location, const QString &name)
{
    m_writer = std::make_unique<projectWriter>(location);
    const QString why = preparation::refusal(location, name);
    if (!why.isEmpty()) {
        m_user.tell(why);
        return false;
    }
    const QString folder = commandLine::projectFolder(location, name);
    // Only a user who answers is asked about an existing folder. A No stops the run before
    // anything is made.
    if (m_user.answers() && QFileInfo(folder).isDir() && !m_user.confirmOverwrite(folder))
        return false;
    bool created = false;
    // preparation::make reports whether it created the folder. m_freshFolder then tells sinkMode
    // that nothing in it can be a replacement.
    const QString error = preparation::make(*m_writer, location, name, &created);
    m_freshFolder = created;
    if (!error.isEmpty())
        m_user.tell(error);
    return error.isEmpty();
}

void templateRunner::abandon()
{
    if (m_writer)
        m_writer->removeEmptyFolders();
}

int templateRunner::runRequest(const wizRequest &given, templateStep &step,
    const QStringList *titles, const QJsonObject &about)
{
    // Arguments such as "/project_name=" are the template's when it has such an option.
    wizRequest request = given;
    // Collects the name of each option in the template's self-description, so giveToTemplate can
    // hand it the matching /NAME=VALUE arguments.
    QStringList options;
    for (const QJsonValue option : about.value(QLatin1String("options")).toArray())
        options << option.toObject().value(QLatin1String("name")).toString();
    const QString notOwned = commandLine::giveToTemplate(&request, options);
    if (!notOwned.isEmpty())
        return failRun(notOwned);
    // Unknown is what an unrecognised --existing value leaves, and it is refused before anything
    // is made.
    if (request.existing == wizRequest::Unknown)
        return failRun(QCoreApplication::translate(
            "templateRunner", "--existing takes replace, keep or fail"));
    const QString missing = commandLine::requestError(request);
    if (!missing.isEmpty())
        return failRun(missing);
    // Told before anything is made; the run never picks a title by itself.
    if (titles && !titles->contains(request.key)) {
        // No folder has been made yet, so the title is told with its own caption and the run
        // returns 1 without tidying.
        m_user.tell(
            QCoreApplication::translate("templateRunner", "Could not load library specified: ")
                + request.key + QLatin1Char(' ')
                + commandLine::titleSuggestion(request.key, *titles),
            QCoreApplication::translate("templateRunner", "Oh Dear"), runUser::Information);
        return 1;
    }
    // The version is taken from the self-description for the record and for the labels of a
    // review's conflicts.
    m_libraryVersion = about.value(QStringLiteral("version")).toString();
    // Adopted before the name rules, so a rerun of a recorded project replays its GUIDs whatever
    // the rules say.
    adoptRecord(request);
    const QString refusal = nameRule::refusal(about, request.project);
    if (!refusal.isEmpty())
        return failRun(refusal);
    const QString warning = nameRule::warning(about, request.project);
    if (!warning.isEmpty())
        m_user.tell(warning, QString(), runUser::Information);
    // A dry run gets a writer on the real location only to predict what prepare() would refuse.
    // The template itself writes into a scratch space later.
    if (request.dryRun) {
        // Nothing is made in the location; what a real run would meet counts.
        m_writer = std::make_unique<projectWriter>(request.location);
        const QString why = preparation::predict(*m_writer, request.location, request.project);
        if (!why.isEmpty())
            return failRun(why);
    } else if (!prepare(request.location, request.project)) {
        return 1;
    }
    return run(step, request);
}

// Only the first record adopted counts, because m_record being set stops any later call. It is
// adopted only when the recorded title matches the request's key, and its GUIDs are then replayed
// so produce() hands them out again in the same order.
void templateRunner::adoptRecord(const wizRequest &request)
{
    // Generating a recorded project again keeps its identity, and its review
    // tells the user's edits from the template's changes.
    projectRecord record;
    if (!m_record && runRecorder::existing(request.location, request.project, &record)
        && record.title == request.key) {
        replayGuids(record.guids);
        m_record = std::make_unique<projectRecord>(record);
    }
}

// For a real run the scratch location is the request's own, and nothing else is made. A dry run
// gets a scratchSpace and a writer with the project folder already made. The scratchRun owns both,
// so the space and its files go when run() returns.
bool templateRunner::makeScratch(const wizRequest &request, scratchRun *scratch)
{
    // A dry run lets the template write into a private scratch location and
    // plans each of its files against the real one.
    scratch->location = request.location;
    if (!request.dryRun)
        return true;
    scratch->space = std::make_unique<scratchSpace>();
    if (!scratch->space->isValid()) {
        failRun(QCoreApplication::translate("templateRunner", "cannot make a scratch folder: %1")
                    .arg(scratch->space->errorString()));
        return false;
    }
    scratch->location = scratch->space->location();
    scratch->writer = std::make_unique<projectWriter>(scratch->location);
    scratch->writer->makeFolder(request.project);
    return true;
}

int templateRunner::run(templateStep &step, const wizRequest &request)
{
    // The guard and the date override last for the whole run. The override does nothing unless
    // updating() gave a readable date.
    const interruptGuard interrupts;
    const dateOverride date(m_recordedDate);
    // Folders left by dry runs whose process is gone are cleared before this run adds its own.
    scratchSpace::removeStale();
    // runRequest() or prepare() has normally made the writer already; a direct call to run() makes
    // it here.
    if (!m_writer)
        m_writer = std::make_unique<projectWriter>(request.location);
    const bool reviewing = m_user.answers() && !request.dryRun;
    // A window run that did not pass through runRequest() adopts the record here. A record adopted
    // earlier stays as it is.
    if (reviewing)
        adoptRecord(request);
    scratchRun scratch;
    if (!makeScratch(request, &scratch))
        return 1;
    std::unique_ptr<rerunUndo> edits;
    // The edits are noted before the template runs, while the files are still the user's. The
    // edits are only noted for an unattended replace of a recorded project. In that case sinkMode
    // holds every file.
    noteEdits(request, &edits);

    fileSink sink(scratch.location, m_writer.get(),
        sinkMode(m_user, request, m_freshFolder, edits != nullptr), scratch.writer.get());
    // The review looks at the bytes again; a record needs only their hashes.
    sink.keepProduced(reviewing);
    // Hashes are gathered only when a record will be written, and a dry run never writes one.
    if (!request.noRecord && !request.dryRun)
        sink.hashProduced();
    const templateStep::failure failure = produce(step, request, scratch.location, sink);
    if (!failure.message.isEmpty()) {
        m_user.tell(failure.message, failure.caption, failure.tone);
        m_writer->removeEmptyFolders();
        return 1;
    }
    // A template that produced no file at all counts as a failed run, not as an empty success.
    if (sink.outcomes().isEmpty())
        return failRun(
            QCoreApplication::translate("templateRunner", "the template \"%1\" wrote no files")
                .arg(request.key));
    const QStringList replacements = sink.heldReplacements();
    // With nothing written yet, --existing=fail stops at the first run that would change an
    // existing file. A user who answers is asked instead.
    if (request.existing == wizRequest::Fail && !m_user.answers() && !replacements.isEmpty())
        return failRun(QCoreApplication::translate("templateRunner",
            "nothing was written: these files exist and would change "
            "(--existing=fail): %1")
                           .arg(replacements.join(QStringLiteral(", "))));
    reviewed review;
    if (reviewing && !reviewFiles(step, request, sink, &review))
        return 1;
    // Copies for undo are saved after the template has run and before commit, because only then
    // are the files it changes known.
    if (edits && !keepForUndo(*edits, sink, request))
        return 1;
    // A user who answers a dry run is asked about replacements here, since the full review runs
    // only for real runs.
    if (!reviewing && m_user.answers() && !replacements.isEmpty())
        review.keep = m_user.reviewReplacements(replacements);
    // Only here do held files reach the disk. Each held replacement is written if it is in
    // review.keep.
    sink.commit(review.keep);
    if (edits)
        tellReplacedEdits(*edits, request);
    // record() is called only now, after commit, so that the record describes what was actually
    // written.
    const QStringList failed
        = failures(sink.outcomes(), request.location) + review.failed + record(step, request, sink);
    m_writer->removeEmptyFolders();
    // What the review decided, told once the run's own failures are.
    // An update that changed nothing is up to date, whatever it kept.
    const auto outcome = [&] {
        m_user.tellOutcome(m_updating && !reviewStep::changes(review.rows)
                ? QStringList()
                : reviewStep::summary(review.rows),
            commandLine::projectFolder(request.location, request.project), review.undoable);
    };
    // The summary is passed only when the user was asked, or when an update was reviewed, so that
    // even a quiet update is told.
    return report(step, request, sink, failed,
        review.asked || (reviewing && m_updating) ? std::function<void()>(outcome) : nullptr);
}

bool templateRunner::reviewFiles(
    const templateStep &step, const wizRequest &request, fileSink &sink, reviewed *review)
{
    // A conflict's markers name the version that made each side.
    const templateStep::recordFacts facts = step.recorded();
    // A template folder's own version labels the conflict sides; otherwise the version from the
    // library's self-description does.
    review->rows = reviewStep::rows(sink, request.location, request.project, m_record.get(),
        facts.folder ? facts.version : m_libraryVersion);
    review->asked = reviewStep::asks(review->rows);
    // On cancel, only empty folders are tidied and false is returned. run() then exits with 1
    // before commit, so no held file is written.
    if (review->asked && !m_user.reviewFiles(review->rows)) {
        // Cancel: not one file, not even a new one.
        m_writer->removeEmptyFolders();
        return false;
    }
    // A run that changes nothing keeps the undo of the last one that did.
    if (m_record && !request.noRecord && reviewStep::changes(review->rows)) {
        QList<QByteArray> bases;
        const QMap<QString, QByteArray> produced = sink.produced();
        for (const QByteArray &bytes : produced)
            bases << projectRecord::hash(bytes);
        if (!reviewStep::saveUndo(
                *m_writer, review->rows, request.location, request.project, *m_record, bases)) {
            failRun(QCoreApplication::translate("templateRunner",
                "nothing was written: what this run changes in %1 cannot be kept for wiz --undo")
                        .arg(commandLine::projectFolder(request.location, request.project)));
            return false;
        }
        review->undoable = true;
    }
    // apply returns the paths to commit and adds the files it could not handle to review->failed.
    review->keep
        = reviewStep::apply(sink, review->rows, request.location, request.project, &review->failed);
    return true;
}

void templateRunner::noteEdits(const wizRequest &request, std::unique_ptr<rerunUndo> *edits)
{
    // An unattended rerun of a recorded project with --existing=replace overwrites without asking,
    // so the user's edits are noted for undo.
    if (m_record && !request.dryRun && !m_user.answers() && request.existing == wizRequest::Replace)
        *edits = std::make_unique<rerunUndo>(request.location, request.project, *m_record);
}

bool templateRunner::keepForUndo(rerunUndo &edits, const fileSink &sink, const wizRequest &request)
{
    // The plan is made from the files the sink holds, which are exactly what commit may write.
    edits.plan(sink.held());
    if (edits.save(*m_writer))
        return true;
    m_writer->removeEmptyFolders();
    failRun(QCoreApplication::translate(
        "templateRunner", "nothing was written: your edits in %1 cannot be kept for wiz --undo")
                .arg(commandLine::projectFolder(request.location, request.project)));
    return false;
}

// Steps that write only through the sink skip both folder snapshots. The sink and the GUID source
// are active only inside the inner block, while step.produce runs. GUIDs are taken from the source
// even when the step failed.
templateStep::failure templateRunner::produce(
    templateStep &step, const wizRequest &request, const QString &location, fileSink &sink)
{
    // A template folder hands every file to the sink: nothing to look for.
    const bool look = step.writesOnItsOwn();
    const folderSnapshot::tree before
        = look ? folderSnapshot::take(location, request.project) : folderSnapshot::tree();
    templateStep::failure failure;
    guidSource guids(m_recordedGuids);
    {
        const fileSink::activation active(&sink);
        const guidSource::activation givingGuids(&guids);
        failure = step.produce(location, request);
    }
    m_usedGuids = guids.handedOut();
    if (!look)
        return failure;
    QStringList created, changed;
    folderSnapshot::compare(
        before, folderSnapshot::take(location, request.project), &created, &changed);
    // Files found new or changed between the two snapshots are added to the sink. They are then
    // reviewed, reported and recorded like any file the sink received.
    sink.addUnseen(created, changed);
    return failure;
}

void templateRunner::tellReplacedEdits(rerunUndo &edits, const wizRequest &request)
{
    // finish() returns the paths whose edits were replaced, and the user is told how to bring them
    // back.
    const QStringList replaced = edits.finish(*m_writer);
    if (!replaced.isEmpty())
        m_user.tell(QCoreApplication::translate("templateRunner",
                        "your edits of %1 were replaced; wiz --undo %2 brings them back")
                        .arg(replaced.join(QStringLiteral(", ")),
                            commandLine::projectFolder(request.location, request.project)),
            QString(), runUser::Warning);
}

QStringList templateRunner::record(
    const templateStep &step, const wizRequest &request, fileSink &sink)
{
    // Nothing is recorded without hashes (a dry run or --no-record) or when every file was
    // refused. For example, with 3 outcomes all refused, 3 >= 3, so no record is written.
    const int refused = failures(sink.outcomes(), request.location).size();
    if (!sink.hashes() || refused >= sink.outcomes().size())
        return QStringList();
    QString note;
    const projectRecord made = runRecorder::make(request.key, step.recorded(), m_libraryVersion,
        request, m_usedGuids, runRecorder::today(), *sink.hashes());
    const QStringList failed
        = runRecorder::write(*m_writer, request.location, request.project, made, &note);
    if (!note.isEmpty())
        m_user.tell(note, QString(), runUser::Information);
    return failed;
}

// Status 3 when something failed, 1 when the printed report could not be written, otherwise 0. A
// failed print also withholds the review outcome. A done message and showing the project happen
// only for a clean real run.
int templateRunner::report(const templateStep &step, const wizRequest &request,
    const fileSink &sink, const QStringList &failed, const std::function<void()> &outcome)
{
    int status = 0;
    if (!failed.isEmpty()) {
        status = 3;
        // A dry run's report says it already.
        if (!request.dryRun)
            m_user.tellUnwritten(failed);
    }
    if ((request.dryRun || request.verbose)
        && !runReport::print(runReport::lines(sink.outcomes(), sink.notes())))
        status = 1;

    if (outcome && status != 1)
        outcome();
    const QString folder = commandLine::projectFolder(request.location, request.project);
    const QString message = step.message();
    if (status == 0 && !request.dryRun && !message.isEmpty())
        m_user.tellDone(message, folder);
    // After a box of failures the user has something to put right first.
    if (status == 0 && !request.dryRun && QFileInfo(folder).isDir())
        m_user.showProject(folder);
    return status;
}
