// The placeholder language: the first piece (split at 0x01) is a file's text,
// the second a condition, the third a value for the text option. Compiling
// never crashes; a compiled text renders; a text without "%" renders as itself;
// checking for every mistake finds the first one a single check finds, and
// places each inside the text;
// an identifier holds only identifier characters; a slug has no "-" at an
// end and none doubled; the escaping filters leave no control character.
#include "filters.h"
#include "manifest.h"
#include "placeholders.h"

#include <cstdint>
#include <cstdlib>

namespace {

QList<templateOption> fixedOptions()
{
    templateOption flag;
    flag.name = QStringLiteral("flag");
    flag.kind = templateOption::YesNo;
    templateOption style;
    style.name = QStringLiteral("style");
    style.kind = templateOption::Choice;
    style.choices = QStringList { QStringLiteral("mit"), QStringLiteral("bsd") };
    templateOption text;
    text.name = QStringLiteral("text");
    return { flag, style, text };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QList<templateOption> options = fixedOptions();
    const QList<QByteArray> pieces
        = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\x01');
    const QString text = QString::fromUtf8(pieces.at(0));
    const QString condition = QString::fromUtf8(pieces.value(1));
    const QString value = QString::fromUtf8(pieces.value(2));

    placeholders::Context context;
    context.name = value;
    context.values.insert(QStringLiteral("flag"), { QStringLiteral("true"), true });
    context.values.insert(QStringLiteral("style"), { QStringLiteral("bsd"), false });
    context.values.insert(QStringLiteral("text"), { value, false });
    context.date = QDate(2024, 3, 5);
    context.newGuid = [] { return QStringLiteral("00000000-0000-0000-0000-000000000001"); };

    for (const bool blocks : { true, false }) {
        placeholders::Text compiled;
        placeholders::Error error;
        if (!placeholders::compile(text, options, blocks, &compiled, &error)) {
            if (error.message.isEmpty() || error.line < 1 || error.line > text.count(u'\n') + 1)
                std::abort();
            continue;
        }
        const QString rendered = placeholders::render(compiled, context);
        if (!text.contains(u'%') && rendered != text)
            std::abort();
    }

    // Every mistake of a file at once: the first is the one a single check
    // stops at, and each has a place inside the text.
    const QByteArray utf8 = text.toUtf8();
    const std::string_view view(utf8.constData(), size_t(utf8.size()));
    placeholders::Names names(options);
    placeholders::Error first;
    const bool fine = placeholders::check(names, view, true, &first);
    placeholders::Names again(options);
    std::vector<placeholders::Error> all;
    if (placeholders::check(again, view, true, &all) != fine || all.empty() != fine
        || all.size() > placeholders::maxMistakes + 1)
        std::abort();
    if (!fine
        && (all.front().line != first.line || all.front().column != first.column
            || all.front().message != first.message))
        std::abort();
    const QStringList lines = text.split(u'\n');
    for (const placeholders::Error &mistake : all) {
        if (mistake.message.isEmpty() || mistake.line < 1 || mistake.line > lines.size()
            || mistake.column < 1
            || mistake.column > lines.at(mistake.line - 1).toUcs4().size() + 1)
            std::abort();
    }

    std::shared_ptr<const placeholders::Condition> compiled;
    QString error;
    if (placeholders::compileCondition(condition, options, &compiled, &error))
        placeholders::holds(compiled, context.values);
    else if (error.isEmpty())
        std::abort();

    for (const QChar c : placeholders::identifier(value)) {
        if (!(c.isDigit() || c == u'_' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            std::abort();
    }
    const QString slug = filters::slug(value);
    if (slug.startsWith(u'-') || slug.endsWith(u'-') || slug.contains(QLatin1String("--")))
        std::abort();
    for (const QString &escaped : { filters::json(value), filters::c(value) }) {
        for (const QChar c : escaped) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                std::abort();
        }
    }
    filters::snake(value);
    filters::camel(value);
    filters::xml(value);
    placeholders::title(value);
    return 0;
}
