/*
 * Puts a form's current hint into the accessible description of the field it is about, and gives
 * every other field its tool tip, without tags, as its description. Each change is announced to
 * assistive tools. say stores the hint and either restarts the pause timer or, when OK's
 * possibility flips, flushes at once. flush writes out whatever is waiting.
 */
#include "hintspeaker.h"

#include <QAccessible>
#include <QTextDocumentFragment>
#include <QWidget>

namespace {

// A tool tip as a screen reader should speak it: without its tags.
QString ownDescription(const QWidget *field)
{
    const QString tip = field->toolTip();
    return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
}

} // namespace

hintSpeaker::hintSpeaker(const QList<QWidget *> &fields, QObject *parent)
    : QObject(parent)
{
    // The fields are held as QPointer, so one destroyed before a flush is skipped.
    for (QWidget *field : fields)
        m_fields << field;
    m_timer.setSingleShot(true);
    m_timer.setInterval(pause);
    connect(&m_timer, &QTimer::timeout, this, &hintSpeaker::flush);
}

void hintSpeaker::say(QWidget *field, const QString &hint, bool okPossible)
{
    m_field = field;
    m_hint = hint;
    // m_okPossible starts at -1, so the first say always flushes at once.
    if (m_okPossible != int(okPossible)) {
        m_okPossible = okPossible;
        flush();
        return;
    }
    m_timer.start();
}

void hintSpeaker::flush()
{
    m_timer.stop();
    for (QWidget *field : std::as_const(m_fields)) {
        if (field)
            describe(field, field == m_field && !m_hint.isEmpty() ? m_hint : ownDescription(field));
    }
}

void hintSpeaker::describe(QWidget *field, const QString &description)
{
    // An unchanged description sends no event, so repeated flushes do not make a screen reader say
    // it again.
    if (field->accessibleDescription() == description)
        return;
    field->setAccessibleDescription(description);
    // Qt changes the text quietly; assistive tools learn of it only through this.
    QAccessibleEvent changed(field, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}
