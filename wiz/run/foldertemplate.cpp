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
QStringList unreachable(const QList<renderedFile> &files, const wizRequest &request)
{
    QStringList errors;
    // The project folder's path and "/" before each file's.
    const qsizetype project
        = QFile::encodeName(QDir(request.location).absoluteFilePath(request.project)).size() + 1;
    for (const renderedFile &file : files) {
        const qsizetype full = project + QFile::encodeName(file.path).size();
        if (full >= PATH_MAX)
            errors << QCoreApplication::translate("templateRunner",
                "%1: the output path \"%2\" would be %3 bytes long, more than a path "
                "can hold (%4)")
                          .arg(QLatin1String("files/") + file.source, file.path)
                          .arg(full)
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

QString folderTemplate::tooLarge(const QString &folder)
{
    return QCoreApplication::translate("templateRunner",
        "the template folder %1 needs more memory than the wizard can have; nothing was written")
        .arg(folder);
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
            return failed(tooLarge(m_folder));
        m_message.clear();
        return {};
    }
}

templateStep::failure folderTemplate::render(
    const wizRequest &request, const QDate &date, int *offered)
{
    QString mistakes;
    if (!load(&mistakes))
        return failed(unusable(m_folder, mistakes));
    const templateFolder &folder = *m_loaded;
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
    // Each file goes to the sink as soon as it is made, so that the run holds
    // one file's bytes at a time; every output path is checked before that.
    QStringList planned;
    const auto refusePaths = [&](const QList<renderedFile> &files) {
        m_recorded.sources.reserve(m_recorded.sources.size() + files.size());
        for (const renderedFile &file : files)
            planned << file.path;
        return unreachable(files, request);
    };
    fileSink *sink = fileSink::active();
    // The files come in the order planned: those past taken were not offered.
    qsizetype taken = 0;
    const auto take = [&](renderedFile &file) {
        m_recorded.sources.insert(file.path, file.source);
        QString reason;
        if (sink->offer(request.project + QLatin1Char('/') + file.path, file.bytes, file.executable,
                &reason, fileSink::Owned)
            != projectWriter::Refused)
            ++*offered;
        ++taken;
    };
    renderResult result;
    try {
        result = folder.render(
            request.project, values, date, [guids] { return guids->next(); }, take, refusePaths);
    } catch (const std::bad_alloc &) {
        // Nothing was written: the run fails and its folders go. Otherwise
        // the files not yet written are told as failed.
        if (*offered == 0)
            throw;
        const QString noMemory = QCoreApplication::translate("templateRunner", "not enough memory");
        for (const QString &path : planned.mid(taken))
            sink->refuse(request.project + QLatin1Char('/') + path, noMemory);
        *offered = -1;
    }
    if (!result.errors.isEmpty())
        return failed(result.errors.join(QLatin1Char('\n')));
    for (const QString &note : std::as_const(result.notes))
        sink->note(note);
    if (*offered >= 0)
        m_message = manifestTranslations::translated(folder.manifest()).message;
    recordOptions(folder.manifest(), result.values);
    return {};
}

bool folderTemplate::load(QString *mistakes)
{
    if (m_loaded)
        return true;
    auto loaded = std::make_shared<templateFolder>();
    QStringList errors;
    if (!templateFolder::load(
            m_folder, QStringLiteral(WIZ_VERSION), loaded.get(), &errors, m_trust)) {
        *mistakes = errors.join(QLatin1Char('\n'));
        return false;
    }
    m_loaded = std::move(loaded);
    return true;
}

void folderTemplate::recordOptions(
    const templateManifest &manifest, const placeholders::Values &values)
{
    m_recorded.folder = true;
    m_recorded.version = manifest.version;
    for (const templateOption &option : manifest.options) {
        const placeholders::Value value = values.value(option.name.toLower());
        m_recorded.options.insert(option.name,
            option.kind == templateOption::YesNo ? QJsonValue(value.on)
                : option.kind == templateOption::List
                ? QJsonValue(QJsonArray::fromStringList(value.items))
                : QJsonValue(value.text));
    }
}
