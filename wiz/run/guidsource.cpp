/*
 * Hands out one run's GUIDs in order: the recorded GUID at the same position when it has the GUID
 * form, otherwise a numbered one when WIZ_FIXED_GUIDS is "1", otherwise a fresh random one. One
 * source at a time is reached through active(), which an activation sets and its destructor sets
 * back to null.
 */
#include "guidsource.h"

#include <QRegularExpression>
#include <QUuid>

namespace {

guidSource *current = nullptr;

} // namespace

guidSource::guidSource(const QStringList &recorded)
    : m_recorded(recorded)
    , m_numbered(fixedFromEnvironment())
{
}

bool guidSource::fixedFromEnvironment()
{
    return qEnvironmentVariable("WIZ_FIXED_GUIDS") == QLatin1String("1");
}

bool guidSource::isGuid(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        "\\A[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\\z"));
    return form.match(text).hasMatch();
}

QString guidSource::next()
{
    // The position is how many GUIDs were handed out already; with fixed GUIDs the first call (at
    // 0) gives 00000000-0000-4000-8000-000000000001, the digits padded to twelve.
    const qsizetype at = m_handedOut.size();
    QString guid;
    // A recorded value at this position that fails isGuid() is passed over, and the GUID is
    // numbered or made fresh instead; a used recorded one is lowered.
    if (at < m_recorded.size() && isGuid(m_recorded[at]))
        guid = m_recorded[at].toLower();
    else if (m_numbered)
        guid = QStringLiteral("00000000-0000-4000-8000-%1").arg(at + 1, 12, 10, QLatin1Char('0'));
    else
        guid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_handedOut << guid;
    return guid;
}

guidSource::activation::activation(guidSource *source)
{
    current = source;
}

guidSource::activation::~activation()
{
    current = nullptr;
}

guidSource *guidSource::active()
{
    return current;
}
