#include "foldertemplate.h"

#include "filesink.h"
#include "guidsource.h"
#include "manifesttranslations.h"
#include "sourcedate.h"
#include "templatefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <climits>
#include <new>

namespace {

// The writer walks with folder descriptors and could go deeper, but nothing
// else could reach such a file by its path: refused before anything is written.
QStringList unreachable(const renderResult &result, const wizRequest &request)
{
    QStringList errors;
    const QDir location(request.location);
    for (const renderedFile &file : result.files) {
        const QByteArray full = QFile::encodeName(
            location.absoluteFilePath(request.project + QLatin1Char('/') + file.path));
        if (full.size() >= PATH_MAX)
            errors << QCoreApplication::translate("templateRunner",
                "%1: the output path \"%2\" would be %3 bytes long, more than a path "
                "can hold (%4)")
                          .arg(QLatin1String("files/") + file.source, file.path)
                          .arg(full.size())
                          .arg(PATH_MAX - 1);
    }
    return errors;
}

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
    QDateTime now;
    QString problem;
    if (!sourceDate::now(&now, &problem))
        return failed(problem);
    int offered = 0;
    try {
        return render(request, now.date(), &offered);
    } catch (const std::bad_alloc &) {
        // Nothing was written: the run fails and its folders go. Otherwise
        // the files not yet written are told as failed.
        if (offered == 0)
            return failed(QCoreApplication::translate("templateRunner",
                "the template folder %1 needs more memory than the wizard can have; "
                "nothing was written")
                              .arg(m_folder));
        m_message.clear();
        return {};
    }
}

templateStep::failure folderTemplate::render(
    const wizRequest &request, const QDate &date, int *offered)
{
    templateFolder folder;
    QStringList errors;
    if (!templateFolder::load(m_folder, QStringLiteral(WIZ_VERSION), &folder, &errors, m_trust))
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
    const renderResult result
        = folder.render(request.project, values, date, [guids] { return guids->next(); });
    if (!result.errors.isEmpty())
        return failed(result.errors.join(QLatin1Char('\n')));
    const QStringList tooDeep = unreachable(result, request);
    if (!tooDeep.isEmpty())
        return failed(tooDeep.join(QLatin1Char('\n')));

    fileSink *sink = fileSink::active();
    for (const QString &note : result.notes)
        sink->note(note);
    const QString noMemory = QCoreApplication::translate("templateRunner", "not enough memory");
    for (const renderedFile &file : result.files) {
        const QString path = request.project + QLatin1Char('/') + file.path;
        QString reason;
        if (*offered < 0) {
            sink->refuse(path, noMemory);
            continue;
        }
        m_recorded.sources.insert(file.path, file.source);
        try {
            if (sink->offer(path, file.bytes, file.executable, &reason, fileSink::Owned)
                != projectWriter::Refused)
                ++*offered;
        } catch (const std::bad_alloc &) {
            if (*offered == 0)
                throw;
            sink->refuse(path, noMemory);
            *offered = -1;
        }
    }
    if (*offered >= 0)
        m_message = manifestTranslations::translated(folder.manifest()).message;
    m_recorded.folder = true;
    m_recorded.version = folder.manifest().version;
    for (const templateOption &option : folder.manifest().options) {
        const placeholders::Value value = result.values.value(option.name.toLower());
        m_recorded.options.insert(option.name,
            option.kind == templateOption::YesNo ? QJsonValue(value.on)
                : option.kind == templateOption::List
                ? QJsonValue(QJsonArray::fromStringList(value.items))
                : QJsonValue(value.text));
    }
    return {};
}
