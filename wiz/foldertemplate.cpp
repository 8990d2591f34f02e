/*
 * Runs a template folder as one step of a run. It loads and checks the folder, turns the request's
 * parameters into option values, and renders the files with the run's GUID source. It then offers
 * each rendered file to the active sink, placed below the project folder. Only after all of that
 * succeeds does it keep the manifest's message and record the folder's version and every option's
 * value for recorded().
 */
#include "foldertemplate.h"

#include "filesink.h"
#include "guidsource.h"
#include "templatefolder.h"

#include <QCoreApplication>

namespace {

} // namespace

QString folderTemplate::unusable(const QString &folder, const QString &mistakes)
{
    return QCoreApplication::translate(
        "templateRunner", "the template folder %1 cannot be used:\n%2")
        .arg(folder, mistakes);
}

templateStep::failure folderTemplate::produce(const QString &location, const wizRequest &request)
{
    Q_UNUSED(location);
    templateFolder folder;
    QStringList errors;
    // A folder that fails to load reports all its mistakes at once, one per line, under the
    // folder's name.
    if (!templateFolder::load(m_folder, QStringLiteral(WIZ_VERSION), &folder, &errors))
        return failed(unusable(m_folder, errors.join(QLatin1Char('\n'))));
    // The first parameter is the program's path, which begins with "/" too.
    placeholders::Values values;
    QString problem;
    if (!templateOptions::fromParameters(
            folder.manifest(), request.params.mid(1), &values, &problem))
        return failed(problem);

    // The run's GUIDs, recorded or numbered as it says; a source of its own
    // where nothing runs this step through a run.
    guidSource own;
    guidSource *guids = guidSource::active() ? guidSource::active() : &own;
    const renderResult result = folder.render(
        request.project, values, templateFolder::today(), [guids] { return guids->next(); });
    // Any render error fails the whole step before the sink is given a single file, so nothing
    // partial is offered.
    if (!result.errors.isEmpty())
        return failed(result.errors.join(QLatin1Char('\n')));

    fileSink *sink = fileSink::active();
    for (const QString &note : result.notes)
        sink->note(note);
    for (const renderedFile &file : result.files) {
        QString reason;
        sink->offer(
            request.project + QLatin1Char('/') + file.path, file.bytes, file.executable, &reason);
    }
    m_message = folder.manifest().message;
    m_recorded.folder = true;
    m_recorded.version = folder.manifest().version;
    for (const templateOption &option : folder.manifest().options) {
        // Values are keyed by the lower-cased option name, while the record keeps the manifest's
        // own spelling; a YesNo option is recorded as a boolean and any other as its text.
        const placeholders::Value value = values.value(option.name.toLower());
        m_recorded.options.insert(option.name,
            option.kind == templateOption::YesNo ? QJsonValue(value.on) : QJsonValue(value.text));
    }
    return {};
}
