#include "jsontext.h"

#include "filecontent.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <json/reader.h>
#include <json/value.h>

#include <algorithm>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("jsonText", text);
}

// The library keeps a "\uDC00" escape as the three bytes UTF-8 would give
// the code point, which no UTF-8 decoder takes: each such sequence is made
// the lone surrogate it stands for, so the checks can name it.
QString fromJsonString(const char *begin, const char *end)
{
    QString text;
    const char *from = begin;
    for (const char *at = begin; at + 2 < end; ++at) {
        if (uchar(at[0]) != 0xed || uchar(at[1]) < 0xa0 || uchar(at[1]) > 0xbf)
            continue;
        text += QString::fromUtf8(from, at - from);
        text += QChar(char16_t(0xd000 | ((uchar(at[1]) & 0x3f) << 6) | (uchar(at[2]) & 0x3f)));
        at += 2;
        from = at + 1;
    }
    text += QString::fromUtf8(from, end - from);
    return text;
}

QString fromJsonString(const std::string &text)
{
    return fromJsonString(text.data(), text.data() + text.size());
}

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The first control character inside a string, which JSON takes only
// escaped; -1 when there is none. text is JSON the library accepted.
qsizetype rawControl(const QByteArray &text)
{
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (quoted && uchar(c) < 0x20)
            return i;
        if (quoted && c == '\\')
            ++i;
        else if (c == '"')
            quoted = !quoted;
    }
    return -1;
}

// Where arrays and objects first nest deepest, to tell a text the reader
// refused for its depth.
qsizetype deepest(const QByteArray &text)
{
    int depth = 0, most = 0;
    qsizetype at = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (quoted && c == '\\') {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == '[' || c == '{') && ++depth > most) {
            most = depth;
            at = i;
        } else if (!quoted && (c == ']' || c == '}')) {
            --depth;
        }
    }
    return at;
}

// What the reader found wrong, told in this program's words where it has
// them, and *at, where in text it is.
QString syntaxMistake(
    const Json::Reader &reader, const QByteArray &text, qsizetype bom, qsizetype *at)
{
    const std::vector<Json::Reader::StructuredError> found = reader.getStructuredErrors();
    if (found.empty())
        return tr("cannot be read");
    *at = bom + qsizetype(found.front().offset_start);
    const std::string &message = found.front().message;
    // A missing separator is found at the next token, often a line late:
    // it is told where it belongs, after the token before it.
    const char *const missing[][2] = {
        { "Missing ',' or '}'", QT_TRANSLATE_NOOP("jsonText", "a \",\" or \"}\" is missing here") },
        { "Missing ',' or ']'", QT_TRANSLATE_NOOP("jsonText", "a \",\" or \"]\" is missing here") },
        { "Missing ':'", QT_TRANSLATE_NOOP("jsonText", "a \":\" is missing after the name") },
    };
    for (const auto &[said, told] : missing) {
        if (message.rfind(said, 0) != 0)
            continue;
        while (*at > bom && isJsonSpace(text.at(*at - 1)))
            --*at;
        return tr(told);
    }
    // Half of a surrogate pair is no character: told at its escape.
    if (message.find("surrogate pair") != std::string::npos) {
        static const QRegularExpression half(
            QStringLiteral("\\\\u[dD][89abAB][0-9a-fA-F]{2}(?!\\\\u[dD][c-fC-F])"));
        const QRegularExpressionMatch escape
            = half.match(QString::fromLatin1(text.constData(), text.size()), *at);
        if (escape.hasMatch()) {
            *at = escape.capturedStart();
            return tr("\"%1\" is half of a surrogate pair, which is no character")
                .arg(escape.captured());
        }
    }
    QString said = QString::fromStdString(message);
    if (said.endsWith(u'.'))
        said.chop(1);
    return said;
}

} // namespace

bool jsonText::read(const QByteArray &text, QString *error)
{
    m_text = text;
    m_offsets.clear();
    m_root = QJsonValue();
    const auto fail = [&](qsizetype offset, const QString &message) {
        *error = tr("%1: not valid JSON: %2").arg(fileContent::position(text, offset), message);
        return false;
    };
    const qsizetype invalid = fileContent::invalidUtf8Offset(text);
    if (invalid >= 0)
        return fail(invalid, tr("not UTF-8"));
    const qsizetype bom = text.startsWith("\xef\xbb\xbf") ? 3 : 0;

    Json::Features features = Json::Features::strictMode();
    features.strictRoot_ = false; // the caller says what it wants instead
    Json::Reader reader(features);
    Json::Value root;
    const char *begin = text.constData() + bom;
    const char *end = text.constData() + text.size();
    bool parsed = false;
    try {
        parsed = reader.parse(begin, end, root, false);
    } catch (const std::exception &) {
        // Only the reader's bound on nesting throws.
        return fail(deepest(text), tr("nested too deeply"));
    }
    if (!parsed) {
        qsizetype at = 0;
        const QString message = syntaxMistake(reader, text, bom, &at);
        return fail(at, message);
    }
    for (qsizetype at = bom + qsizetype(root.getOffsetLimit()); at < text.size(); ++at) {
        if (!isJsonSpace(text.at(at)))
            return fail(at, tr("more after the end of the value"));
    }
    const qsizetype control = rawControl(text);
    if (control >= 0)
        return fail(control,
            tr("a string holds the control character U+%1, which JSON takes only escaped")
                .arg(QString::number(uchar(text.at(control)), 16)
                         .rightJustified(4, u'0')
                         .toUpper()));
    m_offsets.reserve(64);
    convert(root, QString(), &m_root);
    // Offsets are of the text after the mark.
    if (bom) {
        for (qsizetype &offset : m_offsets)
            offset += bom;
    }
    return true;
}

void jsonText::convert(const Json::Value &value, const QString &path, QJsonValue *out)
{
    if (!m_offsets.contains(path))
        m_offsets.insert(path, qsizetype(value.getOffsetStart()));
    switch (value.type()) {
    case Json::nullValue:
        *out = QJsonValue(QJsonValue::Null);
        break;
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
        *out = value.asDouble();
        break;
    case Json::booleanValue:
        *out = value.asBool();
        break;
    case Json::stringValue: {
        const char *begin = nullptr, *end = nullptr;
        value.getString(&begin, &end);
        *out = fromJsonString(begin, end);
        break;
    }
    case Json::arrayValue: {
        QJsonArray array;
        for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
            QJsonValue item;
            convert(value[i], path + QStringLiteral("[%1]").arg(i), &item);
            array.append(item);
        }
        *out = array;
        break;
    }
    case Json::objectValue: {
        QJsonObject object;
        for (auto it = value.begin(); it != value.end(); ++it) {
            const QString key = fromJsonString(it.name());
            QJsonValue member;
            convert(*it, path.isEmpty() ? key : path + u'.' + key, &member);
            object.insert(key, member);
        }
        *out = object;
        break;
    }
    }
}

qsizetype jsonText::offset(const QString &path) const
{
    QString at = path;
    for (;;) {
        const auto found = m_offsets.constFind(at);
        if (found != m_offsets.constEnd())
            return found.value();
        if (at.isEmpty())
            return 0;
        const qsizetype cut = std::max(at.lastIndexOf(u'.'), at.lastIndexOf(u'['));
        at.truncate(std::max(cut, qsizetype(0)));
    }
}

QString jsonText::positionAt(qsizetype offset) const
{
    return fileContent::position(m_text, offset);
}
