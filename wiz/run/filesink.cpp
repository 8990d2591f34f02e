/*
 * Receives the files a template run produces and, by Mode, writes each through the real
 * projectWriter, holds it for later, or keeps the existing file. With a scratch writer, bytes go
 * there and the real writer is only asked to plan. Every path gets one fileOutcome in m_outcomes,
 * a map, so a later outcome for a path replaces the earlier one. Held files wait until commit(),
 * which writes them or marks them kept. Produced bytes are kept or hashed where keeping or hashing
 * was asked for.
 */
#include "filesink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

fileSink::fileSink(
    const QString &templateLocation, projectWriter *real, Mode mode, projectWriter *scratch)
    : m_base(QDir::cleanPath(QFileInfo(templateLocation).absoluteFilePath()))
    , m_real(real)
    , m_scratch(scratch)
    , m_mode(mode)
{
}

fileSink::~fileSink()
{
    if (active() == this)
        activation::end();
}

QString fileSink::relative(const QString &composed) const
{
    const QString clean = QDir::cleanPath(QFileInfo(composed).absoluteFilePath());
    // The "/" after the base rejects the location itself and siblings: for base "/t/loc",
    // "/t/loc2/a" gives an empty result.
    if (!clean.startsWith(m_base + QLatin1Char('/')))
        return QString();
    return clean.mid(m_base.size() + 1);
}

projectWriter::Outcome fileSink::offerComposed(
    const QString &path, const QByteArray &bytes, QString *reason)
{
    const QString inside = relative(path);
    // An empty relative path means outside the location.
    if (!inside.isEmpty())
        return offer(inside, bytes, false, reason);
    // Nothing outside the location is written; the report names it as given.
    *reason = QCoreApplication::translate("fileSink", "it is not below the location");
    record(path, { projectWriter::Refused, *reason });
    return projectWriter::Refused;
}

void fileSink::record(const QString &path, const projectWriter::Decision &decision, bool kept)
{
    // Most paths come in order: the end is the place to look first.
    m_outcomes.insert(
        m_outcomes.cend(), path, fileOutcome { path, decision.outcome, decision.reason, kept });
}

projectWriter::Outcome fileSink::offer(
    const QString &path, const QByteArray &bytes, bool executable, QString *reason, Bytes ownership)
{
    // A new offer of a path drops any held version, so the latest bytes win.
    m_held.remove(path);
    // Kept past the template's library, which may own the bytes (embedded data).
    if (m_keepProduced || m_hashes)
        noteProduced(
            path, ownership == Owned ? bytes : QByteArray(bytes.constData(), bytes.size()));
    projectWriter::Decision decision;
    bool keep = false;
    // WriteAll without scratch writes at once; every other case plans first.
    if (m_mode == WriteAll && !m_scratch) {
        decision = m_real->write(path, bytes, executable);
    } else {
        // With scratch, the real writer is planned but never written here.
        if (m_scratch)
            m_scratch->write(path, bytes, executable);
        decision = m_real->plan(path, bytes);
        // A file this run made is its own to replace, whatever the mode.
        const bool replaces
            = decision.outcome == projectWriter::Replace && !m_createdHere.contains(path);
        // KeepReplacements leaves an existing file not made this run as it is; the outcome is
        // marked kept.
        keep = m_mode == KeepReplacements && replaces;
        // HoldAll holds every file, HoldReplacements only replacing ones; commit() writes them
        // later.
        if (m_mode == HoldAll || (m_mode == HoldReplacements && replaces))
            m_held.insert(path, heldFile { bytes, executable });
        else if (!keep && !m_scratch)
            decision = m_real->write(path, bytes, executable);
    }
    // Asked only where a replacement may be kept or held.
    if (decision.outcome == projectWriter::Create && !m_scratch && m_mode != WriteAll)
        m_createdHere << path;
    record(path, decision, keep);
    *reason = decision.reason;
    return decision.outcome;
}

void fileSink::noteProduced(const QString &path, const QByteArray &bytes)
{
    if (m_keepProduced)
        m_produced.insert(path, bytes);
    if (m_hashes)
        m_hashes->add(path, bytes);
}

void fileSink::hashProduced()
{
    if (!m_hashes)
        m_hashes = std::make_unique<fileHashes>();
}

void fileSink::note(const QString &text)
{
    m_notes << text;
}

void fileSink::refuse(const QString &path, const QString &reason)
{
    m_held.remove(path);
    record(path, { projectWriter::Refused, reason });
}

void fileSink::addUnseen(const QStringList &created, const QStringList &changed)
{
    const QString base = m_base + QLatin1Char('/');
    for (const QStringList *list : { &created, &changed }) {
        for (const QString &path : *list) {
            if (m_outcomes.contains(path))
                continue;
            // A file that cannot be opened is noted with empty bytes.
            const QByteArray bytes = readAll(base + path);
            noteProduced(path, bytes);
            if (m_scratch) {
                record(path, m_real->plan(path, bytes));
                continue;
            }
            // Without scratch, the outcome follows the list: created gives Create, changed gives
            // Replace.
            record(path,
                { list == &created ? projectWriter::Create : projectWriter::Replace, QString() });
        }
    }
}

QStringList fileSink::heldReplacements() const
{
    QStringList paths;
    for (auto it = m_held.cbegin(); it != m_held.cend(); ++it) {
        // Under HoldAll, created files are held too but are not listed here.
        if (m_outcomes.value(it.key()).outcome == projectWriter::Replace)
            paths << it.key();
    }
    return paths;
}

QMap<QString, QByteArray> fileSink::held() const
{
    QMap<QString, QByteArray> files;
    for (auto it = m_held.cbegin(); it != m_held.cend(); ++it)
        files.insert(it.key(), it->bytes);
    return files;
}

void fileSink::setHeld(const QString &path, const QByteArray &bytes)
{
    const auto it = m_held.find(path);
    // Paths that are not held are ignored.
    if (it != m_held.end())
        it->bytes = bytes;
}

void fileSink::commit(const QStringList &keep)
{
    for (auto it = m_held.cbegin(); it != m_held.cend(); ++it) {
        // Kept paths are marked without a write; the others, unless there is a scratch writer, are
        // written and their outcome becomes the write's.
        if (keep.contains(it.key()))
            m_outcomes[it.key()].kept = true;
        else if (!m_scratch)
            record(it.key(), m_real->write(it.key(), it->bytes, it->executable));
    }
    m_held.clear();
}

QList<fileOutcome> fileSink::outcomes() const
{
    // In path order, the map's key order.
    return m_outcomes.values();
}
