/*
 * Keeps a hint label at a fixed height of lines text lines and fits the hint into it. The hint is
 * flattened to one paragraph and laid out at the label's width; when it needs more than lines
 * lines, the last line shown ends elided. Whenever the shown text differs from the hint, the whole
 * hint goes into the tool tip and the accessible description. fit runs again on each new hint,
 * each resize and each font change.
 */
#include "hintline.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTextLayout>

hintLine::hintLine(QWidget *parent)
    : QLabel(parent)
{
    // The hint may quote the project name, which is no markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Ignored horizontally so a long hint never widens the form; the fixed height is computed
    // again on a font change.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(
        lines * fontMetrics().lineSpacing() + contentsMargins().top() + contentsMargins().bottom());
}

void hintLine::setHint(const QString &hint)
{
    // Returns early only when the hint is the same and the shown text is empty exactly when the
    // hint is; otherwise it fits again.
    if (hint == m_hint && !text().isEmpty() == !hint.isEmpty())
        return;
    m_hint = hint;
    fit();
}

void hintLine::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    fit();
}

void hintLine::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        setFixedHeight(lines * fontMetrics().lineSpacing() + contentsMargins().top()
            + contentsMargins().bottom());
        fit();
    }
}

void hintLine::fit()
{
    const int width = contentsRect().width();
    // Newlines become spaces, so the only line breaks counted are the ones that wrapping at the
    // current width makes.
    const QString flat = QString(m_hint).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QString shown = flat;
    if (width > 0 && !flat.isEmpty()) {
        QTextLayout layout(flat, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int lastStart = 0;
        int count = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (++count == lines)
                lastStart = line.textStart();
        }
        layout.endLayout();
        // What does not fit in the first lines is cut off in the last one, so
        // that the reader sees where it stops.
        if (count > lines) {
            shown = flat.left(lastStart).trimmed() + QLatin1Char('\n')
                + fontMetrics().elidedText(flat.mid(lastStart).simplified(), Qt::ElideRight, width);
        }
    }
    setText(shown);
    // The tool tip stays empty while the whole hint is shown, so it appears only when something is
    // cut off.
    const QString whole = shown == flat ? QString() : m_hint;
    setToolTip(whole);
    setAccessibleDescription(whole);
}
