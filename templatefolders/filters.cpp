/*
 * Recases and escapes text for templates. words() splits text into words at non-letters and at
 * case changes, and snake, kebab, pascal and camel rejoin those words. slug() builds a lower-case
 * dashed name, and json, c and xml escape text for quoted strings.
 */
#include "filters.h"

namespace {

// The code points of text; letters beyond the first plane are letters too.
QList<char32_t> codePoints(const QString &text)
{
    QList<char32_t> points;
    points.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            points.append(QChar::surrogateToUcs4(c, text.at(i + 1)));
            ++i;
        } else {
            // An unpaired surrogate stays as its own code unit.
            points.append(c.unicode());
        }
    }
    return points;
}

bool isWordChar(char32_t c)
{
    return QChar::isLetterOrNumber(c);
}

QString fromPoints(const QList<char32_t> &points, qsizetype from, qsizetype to)
{
    return QString::fromUcs4(points.constData() + from, to - from);
}

QString capitalised(const QString &word)
{
    const QString lower = word.toLower();
    // The whole word is lowered first, so "HTTP" becomes "Http"; a leading surrogate pair is
    // uppercased as one character.
    const qsizetype first = lower.front().isHighSurrogate() && lower.size() > 1 ? 2 : 1;
    return lower.left(first).toUpper() + lower.mid(first);
}

QString joined(const QString &text, QChar separator)
{
    QStringList words = filters::words(text);
    for (QString &word : words)
        word = word.toLower();
    return words.join(separator);
}

} // namespace

QStringList filters::words(const QString &text)
{
    const QList<char32_t> points = codePoints(text);
    QStringList words;
    qsizetype start = -1;
    // Running one past the end closes a word that reaches the end of the text.
    for (qsizetype i = 0; i <= points.size(); ++i) {
        const bool inWord = i < points.size() && isWordChar(points.at(i));
        if (inWord && start >= 0 && QChar::isUpper(points.at(i))) {
            const char32_t before = points.at(i - 1);
            const bool lowerBefore = QChar::isLower(before) || QChar::isDigit(before);
            // A capital starts a new word after a lower-case letter or digit, or ends a run of
            // capitals when a lower-case letter follows. So "HTTPServer" gives HTTP and Server,
            // and "v2Beta" gives v2 and Beta.
            const bool runEnds = QChar::isUpper(before) && i + 1 < points.size()
                && QChar::isLower(points.at(i + 1));
            if (lowerBefore || runEnds) {
                words.append(fromPoints(points, start, i));
                start = i;
            }
        }
        if (inWord && start < 0)
            start = i;
        // Characters that are neither letters nor numbers end a word and are dropped.
        if (!inWord && start >= 0) {
            words.append(fromPoints(points, start, i));
            start = -1;
        }
    }
    return words;
}

QString filters::snake(const QString &text)
{
    return joined(text, u'_');
}

QString filters::kebab(const QString &text)
{
    return joined(text, u'-');
}

QString filters::pascal(const QString &text)
{
    QString result;
    for (const QString &word : words(text))
        result += capitalised(word);
    return result;
}

QString filters::camel(const QString &text)
{
    const QStringList all = words(text);
    QString result = all.isEmpty() ? QString() : all.front().toLower();
    for (qsizetype i = 1; i < all.size(); ++i)
        result += capitalised(all.at(i));
    return result;
}

QString filters::slug(const QString &text)
{
    // Decomposition splits accents off as non-spacing marks, which the loop drops: "Café Bar!"
    // gives "cafe-bar".
    const QString plain = text.normalized(QString::NormalizationForm_D).toLower();
    QString result;
    result.reserve(plain.size());
    bool gap = false;
    for (const char32_t c : codePoints(plain)) {
        if (QChar::category(c) == QChar::Mark_NonSpacing)
            continue;
        if (!isWordChar(c)) {
            // A gap counts only after some output, and a dash is written only before a following
            // character. So no dash leads, trails or comes doubled.
            gap = !result.isEmpty();
            continue;
        }
        if (gap)
            result += u'-';
        gap = false;
        result += QString::fromUcs4(&c, 1);
    }
    return result.normalized(QString::NormalizationForm_C);
}

namespace {

// The content of a quoted string in a language with backslash escapes: the
// quote, the backslash and the three usual control characters by name, any
// other control character (and DEL) as other() writes it.
QString escaped(const QString &text, QString (*other)(ushort))
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            result += QLatin1String("\\\"");
            break;
        case u'\\':
            result += QLatin1String("\\\\");
            break;
        case u'\n':
            result += QLatin1String("\\n");
            break;
        case u'\r':
            result += QLatin1String("\\r");
            break;
        case u'\t':
            result += QLatin1String("\\t");
            break;
        default:
            // Other control characters go through other(), which writes them at a fixed width.
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                result += other(c.unicode());
            else
                result += c;
        }
    }
    return result;
}

} // namespace

QString filters::json(const QString &text)
{
    return escaped(text,
        [](ushort code) { return QStringLiteral("\\u%1").arg(code, 4, 16, QLatin1Char('0')); });
}

QString filters::xml(const QString &text)
{
    // The apostrophe, which toHtmlEscaped() leaves alone, becomes &apos; as well.
    QString result = text.toHtmlEscaped(); // & < > "
    return result.replace(u'\'', QLatin1String("&apos;"));
}

QString filters::c(const QString &text)
{
    // Three octal digits, so a digit that follows is not read into the escape: 0x01 becomes \001.
    return escaped(
        text, [](ushort code) { return QStringLiteral("\\%1").arg(code, 3, 8, QLatin1Char('0')); });
}
