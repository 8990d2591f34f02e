/*
 * Checks and renders template text holding "%{...}" tags: placeholders with filters,
 * if/elif/else/endif blocks, for loops over list options, includes of partials and "#" comments.
 * Names resolves each distinct tag text once into a slot, condition or partial index and keeps it,
 * so a text checked once is rendered without parsing its tags again. Scanner makes one pass over
 * the UTF-8 bytes, copying literal text and writing tag values only when given a Renderer and an
 * output, otherwise only checking. Renderer caches each slot's filtered value and each loop-free
 * condition's outcome for one Context. Conditions are parsed by a recursive-descent
 * ConditionParser into shared Condition trees that holds evaluates recursively.
 */
#include "placeholders.h"

#include "cppname.h"
#include "filters.h"
#include "manifest.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace placeholders {

// A node of a parsed condition: Flag, Equal, NotEqual, In, LoopFirst and LoopLast are leaves using
// option, value and other; Not uses left only; And and Or use left and right. Nodes are built by
// ConditionParser and then only read, so one tree can be shared through shared_ptr by Names and
// every Renderer.
struct Condition
{
    enum Op { Flag, Equal, NotEqual, Not, And, Or, In, LoopFirst, LoopLast };
    Op op = Flag;
    QString option; // lower case
    QString value;
    QString other; // lower case: the option compared with, instead of value
    // Null for leaves; Not sets only left.
    std::shared_ptr<const Condition> left, right;
};

} // namespace placeholders

using namespace placeholders;

namespace {

// Looked up under the translation context "placeholders".
QString tr(const char *text)
{
    return QCoreApplication::translate("placeholders", text);
}

// Order must match the Filter enum: parseFilters stores the index into this array and filtered
// casts it back, so "snake" at index 4 becomes Snake.
const char *const filterNames[] = { "upper", "lower", "title", "identifier", "snake", "kebab",
    "camel", "pascal", "slug", "trim", "json", "xml", "c" };
enum Filter {
    Upper,
    Lower,
    Title,
    Identifier,
    Snake,
    Kebab,
    Camel,
    Pascal,
    Slug,
    Trim,
    Json,
    Xml,
    C
};

// Keywords of C that C++ does not have, sorted; C++'s come from cppName.
const char *const cOnlyKeywords[] = { "_Alignas", "_Alignof", "_Atomic", "_BitInt", "_Bool",
    "_Complex", "_Decimal128", "_Decimal32", "_Decimal64", "_Generic", "_Imaginary", "_Noreturn",
    "_Static_assert", "_Thread_local", "restrict", "typeof", "typeof_unqual" };

// The binary search needs cOnlyKeywords sorted by qstrcmp, that is by byte value, which puts the
// names beginning with "_" before the lower-case ones.
bool isKeyword(const QString &word)
{
    const QByteArray latin1 = word.toLatin1();
    return cppName::isKeyword(word)
        || std::binary_search(std::begin(cOnlyKeywords), std::end(cOnlyKeywords),
            latin1.constData(), [](const char *a, const char *b) { return qstrcmp(a, b) < 0; });
}

// The first option whose name equals name ignoring case, as a pointer into options that stays
// valid while that list is unchanged; null when none matches.
const templateOption *findOption(const QList<templateOption> &options, QStringView name)
{
    for (const templateOption &option : options) {
        if (name.compare(option.name, Qt::CaseInsensitive) == 0)
            return &option;
    }
    return nullptr;
}

// Only ASCII letters start a name, so "2x" is no name.
bool isNameStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Later characters may also be digits, "_" and "-", so "my-option_2" is one word.
bool isNameChar(QChar c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
}

// A recursive-descent parser over the text of one condition.
class ConditionParser
{
public:
    // text and options are held by reference and must outlive parse. loops is left off by
    // compileCondition, so "loop" is an ordinary option name there, and set by Names::condition.
    ConditionParser(const QString &text, const QList<templateOption> &options, bool loops = false)
        : text(text)
        , options(options)
        , loops(loops)
    {
    }

    // The grammar is or := and ("||" and)*, and := unary ("&&" unary)*, unary := "!" unary | "("
    // or ")" | comparison, so "a && b || c" is (a && b) || c. Text left over, as "b" in "a b" for
    // a yes-no option a, is a mistake. On any mistake the result is null and *error holds the
    // first message.
    std::shared_ptr<const Condition> parse(QString *error)
    {
        auto result = parseOr();
        skipSpaces();
        if (this->error.isEmpty() && at < text.size())
            fail(tr("unexpected \"%1\" in the condition \"%2\"").arg(text.mid(at), text));
        if (this->error.isEmpty() && !result)
            fail(tr("the condition is empty"));
        *error = this->error;
        return this->error.isEmpty() ? result : nullptr;
    }

private:
    const QString &text;
    const QList<templateOption> &options;
    const bool loops; // loop.first and loop.last are known
    // Index of the next character of text not yet consumed.
    qsizetype at = 0;
    // How many parseUnary calls are open, that is the nesting of "!" and "(".
    int depth = 0;
    // Not, And and Or nodes made so far in the whole condition.
    int joined = 0;
    QString error;

    // Only the first message is kept: later ones usually follow from it and would hide the cause.
    void fail(const QString &message)
    {
        if (error.isEmpty())
            error = message;
    }

    // Only spaces and tabs; value() stops at any other blank, so a line end inside a condition
    // ends a bare value.
    void skipSpaces()
    {
        while (at < text.size() && (text.at(at) == u' ' || text.at(at) == u'\t'))
            ++at;
    }

    // Case-sensitive prefix match after blanks; parseUnary tries "!=" before "!" so that the
    // longer token wins.
    bool take(QStringView token)
    {
        skipSpaces();
        if (!QStringView(text).mid(at).startsWith(token))
            return false;
        at += token.size();
        return true;
    }

    // Evaluation recurses through the tree, so its size is bounded.
    std::shared_ptr<const Condition> join(Condition::Op op, std::shared_ptr<const Condition> left,
        std::shared_ptr<const Condition> right)
    {
        // The node is still built after the limit; the loops of parseOr and parseAnd stop once
        // error is set.
        if (++joined > 100)
            fail(tr("the condition has more than 100 operators"));
        auto node = std::make_shared<Condition>();
        node->op = op;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    std::shared_ptr<const Condition> parseOr()
    {
        auto left = parseAnd();
        // Stopping on a mistake keeps a broken condition from being read further.
        while (error.isEmpty() && take(u"||"))
            left = join(Condition::Or, left, parseAnd());
        return left;
    }

    std::shared_ptr<const Condition> parseAnd()
    {
        auto left = parseUnary();
        while (error.isEmpty() && take(u"&&"))
            left = join(Condition::And, left, parseUnary());
        return left;
    }

    std::shared_ptr<const Condition> parseUnary()
    {
        // Deep enough for any sensible condition, shallow enough for the stack.
        if (++depth > 100) {
            fail(tr("the condition is nested too deeply"));
            return nullptr;
        }
        std::shared_ptr<const Condition> result;
        // A "!=" where an operand should begin has no option on its left, as in "!= x".
        if (take(u"!=")) {
            fail(tr("\"!=\" needs an option before it"));
        } else if (take(u"!")) {
            // Not keeps its operand in left and a null right.
            result = join(Condition::Not, parseUnary(), nullptr);
        } else if (take(u"(")) {
            result = parseOr();
            if (!take(u")"))
                fail(tr("a \"(\" is not closed in the condition \"%1\"").arg(text));
        } else {
            result = parseComparison();
        }
        --depth;
        return result;
    }

    // Empty, with at unmoved, when the next character cannot start a name, as at "=" or a digit;
    // "." is no name character, so "loop.first" yields "loop".
    QString word()
    {
        skipSpaces();
        const qsizetype start = at;
        if (at < text.size() && isNameStart(text.at(at))) {
            while (at < text.size() && isNameChar(text.at(at)))
                ++at;
        }
        return text.mid(start, at - start);
    }

    // A value is a word or a text in double quotes (which cannot hold one).
    bool value(QString *out, bool *quoted)
    {
        skipSpaces();
        *quoted = at < text.size() && text.at(at) == u'"';
        if (*quoted) {
            // A quoted value ends at the next double quote; there is no escape, so it can never
            // hold one.
            const qsizetype end = text.indexOf(u'"', at + 1);
            if (end < 0) {
                fail(tr("a quoted value is not closed in the condition \"%1\"").arg(text));
                return false;
            }
            *out = text.mid(at + 1, end - at - 1);
            at = end + 1;
            return true;
        }
        // A bare value runs to a blank or one of ()!&|=" so "lang == c++ && x" gives "c++".
        const qsizetype start = at;
        while (at < text.size() && !text.at(at).isSpace()
            && !QStringView(u"()!&|=\"").contains(text.at(at)))
            ++at;
        *out = text.mid(start, at - start);
        if (out->isEmpty())
            fail(tr("a value is missing in the condition \"%1\"").arg(text));
        return !out->isEmpty();
    }

    // What the right of "==" or "!=" is: a quoted text always itself, a bare
    // word the option it names or else itself.
    void compared(const templateOption &option, const QString &name, Condition *node, bool quoted)
    {
        // Only a bare word may name another option. The checks run in order: a quoted "%{" is
        // refused, yes-no and list options cannot be compared, a bare word that is both an option
        // and a choice is ambiguous, a bare option name compares two options, and otherwise a
        // choice option needs one of its choices. With a choice lang of c and cpp and no option
        // cpp, "lang == cpp" keeps value "cpp" and other empty; other kinds accept any value.
        const templateOption *other = quoted ? nullptr : findOption(options, node->value);
        if (quoted && node->value.contains(QLatin1String("%{")))
            fail(tr("a placeholder in a quoted value would be compared as its literal text: "
                    "\"%1\"; to compare two options, write the other's name without quotes")
                     .arg(node->value));
        else if (option.kind == templateOption::YesNo)
            fail(tr("\"%1\" is a yes-no option: write %1 or !%1, not a comparison").arg(name));
        else if (option.kind == templateOption::List)
            fail(tr("\"%1\" is a list: test a value with VALUE in %1").arg(name));
        else if (other && option.kind == templateOption::Choice
            && option.choices.contains(node->value))
            fail(tr("\"%1\" is both an option and one of the choices of \"%2\"; write "
                    "\"\\\"%1\\\"\" for the choice")
                     .arg(node->value, name));
        else if (other)
            node->other = other->name.toLower();
        else if (option.kind == templateOption::Choice && !option.choices.contains(node->value))
            fail(tr("\"%1\" is not one of the choices of \"%2\": %3")
                     .arg(node->value, name, option.choices.join(QStringLiteral(", "))));
    }

    // "loop.first" or "loop.last", after "loop".
    std::shared_ptr<const Condition> loopCondition()
    {
        // Called after "loop" was taken. On a mistake the node is still returned with op Flag and
        // no option; parse drops it because error is set.
        auto node = std::make_shared<Condition>();
        if (take(u".first"))
            node->op = Condition::LoopFirst;
        else if (take(u".last"))
            node->op = Condition::LoopLast;
        else
            fail(tr("\"loop\" in a condition is loop.first or loop.last"));
        return node;
    }

    // "x in LIST" or ""text" in LIST", after its left side.
    std::shared_ptr<const Condition> membership(std::shared_ptr<Condition> node)
    {
        // The left side, an option in option or a quoted text in value, is tested against the
        // items of the list option kept in other.
        node->op = Condition::In;
        const templateOption *list = findOption(options, word());
        if (!list || list->kind != templateOption::List)
            fail(tr("\"in\" needs a list option after it in the condition \"%1\"").arg(text));
        else
            node->other = list->name.toLower();
        return node;
    }

    // "in" counts only when a space or tab follows, so it stands as its own word; at moves past
    // "in" alone and word() skips the blank.
    bool takeIn()
    {
        skipSpaces();
        if (!QStringView(text).mid(at).startsWith(u"in ")
            && !QStringView(text).mid(at).startsWith(u"in\t"))
            return false;
        at += 2;
        return true;
    }

    std::shared_ptr<const Condition> parseComparison()
    {
        skipSpaces();
        // A quoted left side, as in "\"qt\" in libs", is allowed only before "in"; without it
        // membership still runs, and its messages are dropped behind the first.
        if (at < text.size() && text.at(at) == u'"') {
            auto node = std::make_shared<Condition>();
            bool quoted = false;
            value(&node->value, &quoted);
            if (!takeIn())
                fail(tr("a quoted text stands only before \"in\" on the left of a condition"));
            return membership(node);
        }
        const QString name = word();
        // "loop" is a keyword, in any case, only when loops is set; otherwise it is looked up as
        // an option.
        if (name.compare(QLatin1String("loop"), Qt::CaseInsensitive) == 0 && loops)
            return loopCondition();
        if (name.isEmpty()) {
            skipSpaces();
            if (at < text.size())
                fail(tr("unexpected \"%1\" in the condition \"%2\"").arg(text.mid(at), text));
            else
                fail(tr("the condition \"%1\" ends too early").arg(text));
            return nullptr;
        }
        const templateOption *option = findOption(options, name);
        if (!option) {
            fail(tr("unknown option \"%1\"").arg(name));
            return nullptr;
        }
        auto node = std::make_shared<Condition>();
        node->option = option->name.toLower();
        // "x in libs" tests the option's text against the list's items.
        if (takeIn())
            return membership(node);
        const bool equal = take(u"==");
        // A name alone is a Flag test, the node's default op, and makes sense only for a yes-no
        // option.
        if (!equal && !take(u"!=")) {
            if (option->kind != templateOption::YesNo)
                fail(tr("\"%1\" is not a yes-no option: compare it, as in %1 == VALUE").arg(name));
            return node;
        }
        node->op = equal ? Condition::Equal : Condition::NotEqual;
        bool quoted = false;
        // value() has already recorded why.
        if (!value(&node->value, &quoted))
            return nullptr;
        compared(*option, name, node.get(), quoted);
        return node;
    }
};

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Line ends are not blanks: cutAround handles them on their own.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Whether text is empty once trimmed as QString::trimmed() would trim it.
bool isBlankText(std::string_view text)
{
    // ASCII bytes are tested directly; at the first byte of 0x80 or above the whole text is
    // decoded, since QString also counts non-ASCII spaces as blank.
    for (const char c : text) {
        if (uchar(c) >= 0x80)
            return fromUtf8(text).trimmed().isEmpty();
        if (!QChar::isSpace(uchar(c)))
            return false;
    }
    return true;
}

// Whether text is word, compared without case; word is lower case.
template <size_t size> bool equalsWord(std::string_view text, const char (&word)[size])
{
    // size counts the terminating zero, so "if" has size 3. Only ASCII A to Z are folded, by
    // adding 32, so "ELIF" matches "elif" and other bytes must be equal.
    if (text.size() != size - 1)
        return false;
    for (size_t i = 0; i + 1 < size; ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] + 32) : text[i];
        if (c != word[i])
            return false;
    }
    return true;
}

// The filters after a placeholder's name, as indexes of filterNames.
bool parseFilters(
    const QStringList &parts, const QString &tag, std::vector<int> *filters, QString *error)
{
    // Each part must name a filter, in any case; they are kept in the order written and applied
    // left to right. An empty part, as in "%{x..upper}", matches no filter. On a mistake the
    // filters found before it stay in *filters.
    for (const QString &filter : parts) {
        const auto found
            = std::find_if(std::begin(filterNames), std::end(filterNames), [&](const char *known) {
                  return filter.compare(QLatin1String(known), Qt::CaseInsensitive) == 0;
              });
        if (found == std::end(filterNames)) {
            *error = tr("unknown filter \".%1\" in \"%2\"; the filters are .upper, .lower, "
                        ".title, .identifier, .snake, .kebab, .camel, .pascal, .slug, .trim, "
                        ".json, .xml, .c")
                         .arg(filter, tag);
            return false;
        }
        filters->push_back(int(found - std::begin(filterNames)));
    }
    return true;
}

// "%{name.identifier.upper}" as a slot: what it names and its filters.
bool resolve(
    const QString &inside, const QList<templateOption> &options, Slot *slot, QString *error)
{
    // The whole tag, rebuilt only for messages.
    const QString tag = QStringLiteral("%{") + inside + u'}';
    QStringList parts = inside.split(u'.');
    // name, year, date and guid are tested before the options, so they win over options of the
    // same name.
    const QString name = parts.takeFirst().toLower();
    if (name == u"name") {
        slot->kind = Slot::Name;
    } else if (name == u"year") {
        slot->kind = Slot::Year;
    } else if (name == u"date") {
        slot->kind = Slot::Date;
    } else if (name == u"guid") {
        // The number is kept as text, so "guid.1" and "guid.01" are different keys; the parts
        // after it are filters, as in "%{guid.1.upper}".
        const QString number = parts.isEmpty() ? QString() : parts.takeFirst();
        const bool digits = !number.isEmpty()
            && std::all_of(
                number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!digits) {
            *error = tr("\"%1\" needs a number after \"guid.\", as in %{guid.1}").arg(tag);
            return false;
        }
        slot->kind = Slot::Guid;
        slot->key = number;
    } else if (const templateOption *option = findOption(options, name)) {
        slot->kind = Slot::Option;
        // The lower-case option name, the key Renderer::value looks up in the context's values.
        slot->key = option->name.toLower();
    } else {
        *error = tr("unknown placeholder \"%1\"").arg(tag);
        return false;
    }
    return parseFilters(parts, tag, &slot->filters, error);
}

// Filters apply in order: ".identifier.upper" on "my app" gives "my_app" and then "MY_APP".
QString filtered(QString value, const std::vector<int> &filters)
{
    for (const int filter : filters) {
        switch (Filter(filter)) {
        case Upper:
            value = value.toUpper();
            break;
        case Lower:
            value = value.toLower();
            break;
        case Title:
            value = title(value);
            break;
        case Identifier:
            value = identifier(value);
            break;
        case Snake:
            value = filters::snake(value);
            break;
        case Kebab:
            value = filters::kebab(value);
            break;
        case Camel:
            value = filters::camel(value);
            break;
        case Pascal:
            value = filters::pascal(value);
            break;
        case Slug:
            value = filters::slug(value);
            break;
        case Trim:
            value = value.trimmed();
            break;
        case Json:
            value = filters::json(value);
            break;
        case Xml:
            value = filters::xml(value);
            break;
        case C:
            value = filters::c(value);
            break;
        }
    }
    return value;
}

// The end of the tag that starts at from ("%{"), the "}" outside double
// quotes, or npos when the line or the text ends first.
size_t tagEnd(std::string_view text, size_t from)
{
    // Every tag of every file passes here twice (checked, then rendered):
    // the ordinary bytes are passed over sixteen at a time, or by a table.
    static constexpr auto stops = [] {
        // Bytes that may end the search: line ends, quotes, which switch the quoted state, and the
        // closing brace.
        std::array<bool, 256> table {};
        for (const unsigned char c : { '\n', '\r', '"', '}' })
            table[c] = true;
        return table;
    }();
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    bool quoted = false;
    // What a stop at at means: true where the search ends (*end is the "}",
    // or npos at a line end), false where it goes on.
    const auto decides = [&](size_t at, size_t *end) {
        switch (bytes[at]) {
        case '\n':
        case '\r':
            *end = std::string_view::npos;
            return true;
        case '"':
            quoted = !quoted;
            return false;
        default: // "}"
            *end = at;
            return !quoted;
        }
    };
    // Starts past "%{".
    size_t i = from + 2;
    size_t end = std::string_view::npos;
#ifdef __SSE2__
    // Each 16-byte chunk is compared with all four stop bytes and the matches merged into one mask
    // with a bit per byte.
    const __m128i newline = _mm_set1_epi8('\n'), carriage = _mm_set1_epi8('\r'),
                  quote = _mm_set1_epi8('"'), brace = _mm_set1_epi8('}');
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
        auto found = unsigned(_mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, newline), _mm_cmpeq_epi8(chunk, carriage)),
            _mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, brace)))));
        // found &= found - 1 clears the lowest bit, and counting trailing zeros gives that byte's
        // offset, so stops are handled in text order and the quoted state stays right. In
        // "%{include "a}b"}" the first "}" is skipped because a quote came before it.
        for (; found; found &= found - 1) {
            if (decides(i + size_t(__builtin_ctz(found)), &end))
                return end;
        }
    }
#endif
    // The tail of fewer than 16 bytes, or the whole text without SSE2, goes byte by byte through
    // the table.
    for (; i < text.size(); ++i) {
        if (stops[bytes[i]] && decides(i, &end))
            return end;
    }
    return std::string_view::npos;
}

// One pass over a text: every tag is checked, and, given a renderer, the
// text is written while it is read. Blocks keep only a small stack, so a
// file of any size is checked or rendered without building anything of it.
class Scanner
{
public:
    // text is viewed, not copied, so it must outlive the scanner. names is shared and grows as new
    // tags are met. With blocks off, block tags and includes are refused.
    Scanner(Names &names, std::string_view text, bool blocks)
        : names(names)
        , text(text)
        , blocks(blocks)
    {
    }

    void setDepth(int depth) { this->depth = depth; }

    // Without this call run only checks and writes nothing.
    void renderInto(Renderer *renderer, QByteArray *out)
    {
        this->renderer = renderer;
        this->out = out;
    }

    // Every mistake into *all instead of stopping at the first; only to check.
    void collectInto(std::vector<Error> *all) { this->all = all; }

    // Each "%" found is handed to step. resume is set to just past "%{" first, so after a mistake
    // whose tag end is unknown the scan still moves on. Only when collecting does a mistake not
    // end the run, and then only until stopped is set or maxMistakes are gathered.
    bool run(Error *error)
    {
        this->error = error;
        for (;;) {
            const size_t percent = text.find('%', at);
            if (percent == std::string_view::npos)
                break;
            resume = percent + 2;
            if (!step(percent)) {
                if (!all || stopped || all->size() >= maxMistakes)
                    return false;
                at = std::max(at, resume);
            }
        }
        // A block still open is reported at its opening tag, the innermost one.
        if (!frames.isEmpty())
            return fail(frames.last().at,
                frames.last().loop ? tr("\"%{for ...}\" is not closed by \"%{endfor}\"")
                                   : tr("\"%{if ...}\" is not closed by \"%{endif}\""));
        // The text after the last tag.
        copyText(at, text.size());
        // Collected mistakes make the result false even though the scan reached the end.
        return !failed;
    }

private:
    // One open if or for block; at is its opening tag, kept for messages.
    struct Frame
    {
        // The active state outside the block, restored at its end.
        bool outer = false; // whether the text around the block is written
        // Set once a branch of an if chain is chosen, so later elif and else branches stay off.
        bool taken = false; // a branch was written
        bool sawElse = false;
        size_t at = 0;
        bool loop = false; // "%{for}": its variable, values, the one at hand, where its body begins
        std::string_view variable;
        QStringList items;
        qsizetype item = 0;
        size_t bodyStart = 0;
    };

    Names &names;
    const std::string_view text;
    const bool blocks;
    Renderer *renderer = nullptr;
    QByteArray *out = nullptr;
    Error *error = nullptr;
    std::vector<Error> *all = nullptr;
    bool failed = false;
    // Set when the block depth limit is hit.
    bool stopped = false; // a mistake after which the rest cannot be followed
    size_t resume = 0; // where to go on after a mistake in the tag at hand
    // Whether the current position lies in a branch or iteration that is written.
    bool active = true;
    // Start of the text not yet copied or skipped.
    size_t at = 0;
    bool trimBefore = false, trimAfter = false; // the tag at hand has "-" on that side
    int depth = 0; // of includes
    // Open blocks, innermost last; up to 16 are kept without allocating.
    QVarLengthArray<Frame, 16> frames;

    // True only while rendering and inside active text.
    bool writing() const { return out && active; }

    // A rendered file grows by many small pieces: each is copied in place,
    // past Qt's general insertion, in room that doubles as it fills.
    void put(const char *data, size_t size)
    {
        // Doubling the capacity keeps the copying linear: at capacity 100 a need of 101 reserves
        // 200, so resize then never reallocates.
        const qsizetype at = out->size();
        const qsizetype needed = at + qsizetype(size);
        if (out->capacity() < needed)
            out->reserve(std::max(needed, 2 * out->capacity()));
        out->resize(needed);
        std::memcpy(out->data() + at, data, size);
    }
    void put(const QByteArray &bytes) { put(bytes.constData(), size_t(bytes.size())); }

    void copyText(size_t from, size_t to)
    {
        if (writing() && to > from)
            put(text.data() + from, to - from);
    }

    // Sets failed even when the mistake is not recorded: while collecting, a tag that mentions a
    // doubtful name is left out. The line is 1 plus the line ends before where; the column counts
    // UTF-8 characters by skipping continuation bytes (10xxxxxx), so in "é%{" the "%" is at column
    // 2.
    bool fail(size_t where, const QString &message)
    {
        failed = true;
        if (all && text.compare(where, 2, "%{") == 0) {
            const size_t end = tagEnd(text, where);
            if (names.doubtful(text.substr(where, end == std::string_view::npos ? 2 : end - where)))
                return false;
        }
        Error found;
        found.line = 1 + int(std::count(text.begin(), text.begin() + qptrdiff(where), '\n'));
        const size_t newline = where == 0 ? std::string_view::npos : text.rfind('\n', where - 1);
        found.column = 1;
        for (size_t i = newline == std::string_view::npos ? 0 : newline + 1; i < where; ++i) {
            if ((uchar(text[i]) & 0xc0) != 0x80)
                ++found.column;
        }
        found.message = message;
        if (all)
            all->push_back(std::move(found));
        else
            *error = std::move(found);
        return false;
    }

    bool step(size_t percent)
    {
        const char next = percent + 1 < text.size() ? text[percent + 1] : '\0';
        // "%%{" writes a literal "%{" and moves past all three bytes.
        if (next == '%' && percent + 2 < text.size() && text[percent + 2] == '{') {
            copyText(at, percent);
            if (writing())
                out->append("%{", 2);
            at = percent + 3;
            return true;
        }
        // A "%" not before "{" is plain text and is copied with it, so "50%" stays.
        if (next != '{') {
            copyText(at, percent + 1);
            at = percent + 1;
            return true;
        }
        const size_t end = tagEnd(text, percent);
        if (end == std::string_view::npos)
            return fail(percent,
                tr("\"%{\" is not closed by \"}\" on its line; write \"%%{\" for a literal "
                   "\"%{\""));
        // A mistake later in this tag lets the scan go on just past its "}".
        resume = end + 1;
        std::string_view inside = text.substr(percent + 2, end - percent - 2);
        // "%{-x-}" trims on both sides and leaves "x" to read.
        trimBefore = !inside.empty() && inside.front() == '-';
        if (trimBefore)
            inside.remove_prefix(1);
        trimAfter = !inside.empty() && inside.back() == '-';
        if (trimAfter)
            inside.remove_suffix(1);
        // A comment writes nothing; in file contents it also takes its line when alone on it.
        if (!inside.empty() && inside.front() == '#') {
            cutAround(percent, end, blocks);
            return true;
        }
        // Most tags are placeholders, whose names begin with no keyword's
        // letter, outside any loop, whose variable could be named anything.
        const char first = inside.empty() ? '\0' : char(inside.front() | 0x20);
        if (first != 'i' && first != 'e' && first != 'f' && first != 'l'
            && std::none_of(frames.begin(), frames.end(), [](const Frame &f) { return f.loop; }))
            return placeholderTag(percent, end, inside);
        // The keyword ends at the first space; the rest is its argument.
        const std::string_view keyword = inside.substr(0, inside.find(' '));
        if (equalsWord(keyword, "if") || equalsWord(keyword, "elif") || equalsWord(keyword, "else")
            || equalsWord(keyword, "endif"))
            return blockTag(percent, end, keyword, inside.substr(keyword.size()));
        if (equalsWord(keyword, "include"))
            return includeTag(percent, end, inside.substr(keyword.size()));
        if (equalsWord(keyword, "for"))
            return forTag(percent, end, inside.substr(keyword.size()));
        if (equalsWord(keyword, "endfor"))
            return endforTag(percent, end, inside.substr(keyword.size()));
        // The part before the first "." names the loop counter or a loop's variable, as in
        // "%{m.upper}".
        const std::string_view head = inside.substr(0, inside.find('.'));
        if (equalsWord(head, "loop") || loopOf(head))
            return loopPlaceholderTag(percent, end, inside);
        return placeholderTag(percent, end, inside);
    }

    bool placeholderTag(size_t percent, size_t end, std::string_view inside)
    {
        QString message;
        // Resolved once per distinct tag text and then found in Names' caches.
        const int slot = names.placeholder(inside, &message);
        if (slot < 0)
            return fail(percent, message);
        cutAround(percent, end, false);
        if (writing())
            put(renderer->value(slot));
        return true;
    }

    // Writes the text before the tag and moves past it. A tag with "-" on a
    // side takes the spaces and tabs and one line end on that side; a block
    // tag or comment alone on its line (spaces and tabs around it allowed)
    // takes the line with its line end.
    bool cutAround(size_t percent, size_t end, bool lineRule)
    {
        // Most tags are placeholders within a line: nothing around them goes.
        if (!lineRule && !trimBefore && !trimAfter) {
            copyText(at, percent);
            at = end + 1;
            return false;
        }
        // With "  %{if x}\n" and the line rule, lineStart reaches the line's start and lineEnd is
        // 1, so the tag is alone and its whole line is cut. lineStart never goes below at, so text
        // already written is not taken back.
        size_t before = percent, after = end + 1;
        size_t lineStart = percent;
        while (lineStart > at && isBlank(text[lineStart - 1]))
            --lineStart;
        size_t next = end + 1;
        while (next < text.size() && isBlank(text[next]))
            ++next;
        // Length of the line end after the blanks: 2 for "\r\n", 1 for "\n", 0 otherwise.
        const size_t lineEnd = text.compare(next, 2, "\r\n") == 0 ? 2
            : next < text.size() && text[next] == '\n'            ? 1
                                                                  : 0;
        const bool startsLine = lineStart == 0 || text[lineStart - 1] == '\n';
        // The end of the text counts as a line end.
        const bool alone = lineRule && startsLine && (lineEnd || next == text.size());
        if (alone || trimAfter)
            after = next + lineEnd;
        if (alone)
            before = lineStart;
        // "-" before takes the blanks and one line end, "\n" or "\r\n", before the tag.
        if (trimBefore) {
            before = lineStart;
            if (before > at && text[before - 1] == '\n' && --before > at
                && text[before - 1] == '\r')
                --before;
        }
        copyText(at, before);
        at = after;
        return alone;
    }

    // "%{include "NAME"}": partials/NAME rendered with the same values, in
    // this text's line ends; alone on its line, each of its lines indented as
    // the tag was and ended.
    bool includeTag(size_t percent, size_t end, std::string_view rest)
    {
        // Blanks around the quoted name are dropped.
        while (!rest.empty() && isBlank(rest.front()))
            rest.remove_prefix(1);
        while (!rest.empty() && isBlank(rest.back()))
            rest.remove_suffix(1);
        if (!blocks)
            return fail(percent,
                tr("the tag \"%1\" is allowed only in file contents").arg(tagText(percent, end)));
        // The quotes need at least one character between them.
        if (rest.size() < 3 || rest.front() != '"' || rest.back() != '"')
            return fail(percent,
                tr("\"%1\" needs the name of a partial in double quotes, as in "
                   "%{include \"licence.txt\"}")
                    .arg(tagText(percent, end)));
        QString message;
        // The partial is read and checked at the next depth, once per name.
        const int partial = names.partial(rest.substr(1, rest.size() - 2), depth + 1, &message);
        if (partial < 0)
            return fail(percent, message);
        // Taken before cutAround moves at.
        size_t lineStart = percent;
        while (lineStart > at && isBlank(text[lineStart - 1]))
            --lineStart;
        const bool alone = cutAround(percent, end, true);
        // When alone, the blanks before the tag become the indent of every line of the partial.
        const std::string_view indent
            = alone ? text.substr(lineStart, percent - lineStart) : std::string_view();
        return !writing() || insertPartial(partial, alone, indent);
    }

    bool insertPartial(int partial, bool alone, std::string_view indent)
    {
        QByteArray rendered;
        // The partial is rendered with the same renderer, so its values, guids and decided
        // conditions are the same as this text's.
        Scanner inner(names, names.partialText(partial), true);
        inner.depth = depth + 1;
        inner.renderInto(renderer, &rendered);
        Error ignored;
        // The partial's mistake is reported at this text's position with the partial's message.
        if (!inner.run(&ignored))
            return fail(at, ignored.message);
        // This text uses "\r\n" when its first "\n" is preceded by "\r".
        const bool crlf = text.find("\r\n") != std::string_view::npos
            && text.find("\r\n") + 1 == text.find('\n');
        const char *lineEnd = crlf ? "\r\n" : "\n";
        // The partial's line ends become "\n" here, so each line can be ended the way this text
        // ends its lines.
        rendered.replace("\r\n", "\n");
        // A partial alone on its line ends with a line end, so the text after the tag starts on a
        // new line.
        if (alone && !rendered.isEmpty() && !rendered.endsWith('\n'))
            rendered.append('\n');
        // With indent "    " and a rendered "a\nb", each line gets the indent and a line end: "
        // a", "    b".
        qsizetype from = 0;
        while (from < rendered.size()) {
            qsizetype newline = rendered.indexOf('\n', from);
            if (alone)
                out->append(indent.data(), qsizetype(indent.size()));
            const qsizetype stop = newline < 0 ? rendered.size() : newline;
            out->append(rendered.constData() + from, stop - from);
            if (newline >= 0)
                out->append(lineEnd);
            from = stop + 1;
        }
        return true;
    }

    QString tagText(size_t percent, size_t end) const
    {
        return fromUtf8(text.substr(percent, end + 1 - percent));
    }

    // The condition of an "if" or "elif" tag in *condition (-1 for the
    // others), checked.
    bool conditionOf(
        size_t percent, size_t end, std::string_view keyword, std::string_view rest, int *condition)
    {
        // if and elif need a condition; else and endif must have nothing but blanks after their
        // keyword.
        const bool conditional = equalsWord(keyword, "if") || equalsWord(keyword, "elif");
        const bool blank = isBlankText(rest);
        if (!conditional && !blank)
            return fail(percent, tr("\"%1\" takes no condition").arg(tagText(percent, end)));
        if (!conditional)
            return true;
        if (blank)
            return fail(percent,
                tr("\"%1\" needs a condition, as in %{%2 OPTION}")
                    .arg(tagText(percent, end), fromUtf8(keyword).toLower()));
        QString message;
        *condition = names.condition(rest, &message);
        // A condition reading loop.first or loop.last is refused outside a loop even though it
        // parsed.
        if (*condition >= 0 && !innermostLoop() && usesLoop(names.conditionAt(*condition)))
            message = tr("loop.first and loop.last stand only inside %{for ...}");
        return (*condition >= 0 && message.isEmpty())
            || fail(percent, tr("%1 in \"%2\"").arg(message, tagText(percent, end)));
    }

    bool blockTag(size_t percent, size_t end, std::string_view keyword, std::string_view rest)
    {
        if (!blocks)
            return fail(percent,
                tr("the block tag \"%1\" is allowed only in file contents")
                    .arg(tagText(percent, end)));
        int condition = -1;
        // While checking everything, a block whose condition is wrong still
        // takes its "%{endif}".
        if (!conditionOf(percent, end, keyword, rest, &condition) && !all)
            return false;
        const bool wasActive = active;
        // cutAround runs while active still describes the text before the tag, so that text is
        // written or dropped by the branch it belongs to.
        cutAround(percent, end, true);
        if (equalsWord(keyword, "if"))
            return openBlock(percent, wasActive, condition);
        if (frames.isEmpty())
            return fail(
                percent, tr("\"%1\" without \"%{if ...}\" before it").arg(tagText(percent, end)));
        Frame &top = frames.last();
        // An elif, else or endif met while a for is the innermost block.
        if (top.loop)
            return fail(percent,
                tr("\"%1\" inside a %{for ...} not closed by %{endfor}")
                    .arg(tagText(percent, end)));
        if (equalsWord(keyword, "endif")) {
            active = top.outer;
            frames.removeLast();
            return true;
        }
        // Nothing may follow an else but endif.
        if (top.sawElse)
            return fail(percent, tr("\"%1\" after \"%{else}\"").arg(tagText(percent, end)));
        top.sawElse = equalsWord(keyword, "else");
        // A branch is written only when its block is, no earlier branch was taken and its
        // condition holds (else has -1): for "if false, elif true, else" only the elif branch is
        // written.
        active = top.outer && !top.taken && (condition < 0 || decide(condition));
        top.taken = top.taken || active;
        return true;
    }

    bool decide(int condition)
    {
        // The innermost loop's position feeds loop.first and loop.last; without a renderer, as
        // when checking, no condition holds.
        const Frame *loop = innermostLoop();
        return renderer
            && renderer->holds(
                condition, loop ? LoopState { loop->item, loop->items.size() } : LoopState());
    }

    const Frame *innermostLoop() const
    {
        for (qsizetype i = frames.size() - 1; i >= 0; --i) {
            if (frames[i].loop)
                return &frames[i];
        }
        return nullptr;
    }

    // The innermost loop whose variable is name, compared without case.
    const Frame *loopOf(std::string_view name) const
    {
        // Compares byte by byte, ignoring case, and finds even a loop opened for a wrong for tag.
        for (qsizetype i = frames.size() - 1; i >= 0; --i) {
            const std::string_view variable = frames[i].variable;
            if (frames[i].loop && variable.size() == name.size()
                && std::equal(variable.begin(), variable.end(), name.begin(), [](char a, char b) {
                       return QChar::toLower(uchar(a)) == QChar::toLower(uchar(b));
                   }))
                return &frames[i];
        }
        return nullptr;
    }

    // "%{m}", "%{m.upper}" of "%{for m in LIST}", and "%{loop.index}".
    bool loopPlaceholderTag(size_t percent, size_t end, std::string_view inside)
    {
        QStringList parts = fromUtf8(inside).split(u'.');
        const QString head = parts.takeFirst();
        // A loop variable gives the loop's current item; otherwise the head is "loop" and only
        // ".index" is allowed.
        const Frame *loop = loopOf(inside.substr(0, inside.find('.')));
        QString value;
        if (!loop) {
            loop = innermostLoop();
            if (!loop)
                return fail(
                    percent, tr("\"%1\" stands only inside %{for ...}").arg(tagText(percent, end)));
            if (parts.isEmpty()
                || parts.first().compare(QLatin1String("index"), Qt::CaseInsensitive) != 0)
                return fail(percent,
                    tr("\"%1\": a loop gives %{loop.index}, and loop.first and loop.last in "
                       "conditions")
                        .arg(tagText(percent, end)));
            parts.removeFirst();
            // The index is 1-based: the first item gives "1".
            value = QString::number(loop->item + 1);
        } else {
            // Empty when the loop has no items, as when only checking.
            value = loop->items.value(loop->item);
        }
        std::vector<int> filters;
        QString message;
        if (!parseFilters(parts, tagText(percent, end), &filters, &message))
            return fail(percent, message);
        cutAround(percent, end, false);
        if (writing())
            out->append(filtered(value, filters).toUtf8());
        return true;
    }

    // "%{for NAME in LIST}": the text up to "%{endfor}" once for each value.
    // While checking everything, a wrong one still opens a loop of its name,
    // so that its "%{endfor}" and its variable are not told as mistakes too.
    bool forTag(size_t percent, size_t end, std::string_view rest)
    {
        // When collecting, a wrong for still opens an inactive loop named by its first word and
        // returns false, so the mistake counts.
        if (openLoop(percent, end, rest))
            return true;
        if (!all || !blocks || stopped)
            return false;
        size_t first = 0;
        while (first < rest.size() && isBlank(rest[first]))
            ++first;
        size_t last = first;
        while (last < rest.size() && !isBlank(rest[last]))
            ++last;
        Frame frame;
        frame.loop = true;
        frame.outer = active;
        frame.at = percent;
        frame.variable = rest.substr(first, last - first);
        cutAround(percent, end, true);
        frame.bodyStart = at;
        active = false;
        frames.append(frame);
        return false;
    }

    bool openLoop(size_t percent, size_t end, std::string_view rest)
    {
        // simplified folds runs of blanks, so "for  x   in  libs" gives three words.
        const QStringList words = fromUtf8(rest).simplified().split(u' ');
        static const QRegularExpression form(QStringLiteral("^[A-Za-z][A-Za-z0-9_-]*$"));
        if (!blocks)
            return fail(percent,
                tr("the block tag \"%1\" is allowed only in file contents")
                    .arg(tagText(percent, end)));
        // Exactly NAME in LIST, with "in" in lower case and the name in the form of an option
        // name.
        if (words.size() != 3 || words.at(1) != u"in" || !form.match(words.at(0)).hasMatch())
            return fail(
                percent, tr("\"%1\" is written %{for NAME in LIST}").arg(tagText(percent, end)));
        // A loop name can be neither an option nor one of these words, in any case, so a tag
        // naming it can only mean the loop.
        static const char *const kept[] = { "name", "guid", "year", "date", "loop", "if", "elif",
            "else", "endif", "for", "endfor", "include", "in" };
        if (findOption(names.options(), words.at(0))
            || std::any_of(std::begin(kept), std::end(kept), [&](const char *word) {
                   return words.at(0).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
               }))
            return fail(percent,
                tr("\"%1\": the loop's name \"%2\" is already an option's or the language's")
                    .arg(tagText(percent, end), words.at(0)));
        const templateOption *list = findOption(names.options(), words.at(2));
        if (!list || list->kind != templateOption::List)
            return fail(percent,
                tr("\"%1\": \"%2\" is no list option").arg(tagText(percent, end), words.at(2)));
        // The same limit as for if blocks; stopped ends collecting, because the tags after it
        // could not be matched to their blocks.
        if (frames.size() >= 100) {
            stopped = true;
            return fail(percent, tr("blocks are nested more than 100 deep"));
        }
        size_t first = 0;
        while (first < rest.size() && isBlank(rest[first]))
            ++first;
        Frame frame;
        frame.loop = true;
        frame.outer = active;
        frame.at = percent;
        // The view into the text keeps the name's bytes: the form allows only ASCII, so its UTF-8
        // size is its length.
        frame.variable = rest.substr(first, size_t(words.at(0).toUtf8().size()));
        // Items are read only while writing; a loop in text that is not written or only checked
        // has none.
        if (renderer && writing())
            frame.items = renderer->items(list->name.toLower());
        cutAround(percent, end, true);
        // Each repeat of the body starts after the for tag, past the line cutAround took.
        frame.bodyStart = at;
        // With no items the body is written zero times but still scanned once, so its tags are
        // checked.
        active = frame.outer && out && !frame.items.isEmpty();
        frames.append(frame);
        return true;
    }

    bool endforTag(size_t percent, size_t end, std::string_view rest)
    {
        if (!blocks)
            return fail(percent,
                tr("the block tag \"%1\" is allowed only in file contents")
                    .arg(tagText(percent, end)));
        if (!isBlankText(rest))
            return fail(percent, tr("\"%1\" takes no condition").arg(tagText(percent, end)));
        if (frames.isEmpty() || !frames.last().loop)
            return fail(
                percent, tr("\"%1\" without \"%{for ...}\" before it").arg(tagText(percent, end)));
        cutAround(percent, end, true);
        Frame &top = frames.last();
        // While items remain, at jumps back to the body, which is scanned and checked again: with
        // items a and b, the first endfor moves to b and the second closes the loop.
        if (active && top.item + 1 < top.items.size()) {
            ++top.item;
            at = top.bodyStart;
            return true;
        }
        active = top.outer;
        frames.removeLast();
        return true;
    }

    bool openBlock(size_t percent, bool outer, int condition)
    {
        // Blocks nest no deeper than this in any sensible text.
        if (frames.size() >= 100) {
            stopped = true;
            return fail(percent, tr("blocks are nested more than 100 deep"));
        }
        // A condition is decided only when the text around it is written and there is an output;
        // when checking, every branch stays inactive.
        active = outer && out && decide(condition);
        Frame frame;
        frame.outer = outer;
        frame.taken = active;
        frame.at = percent;
        frames.append(frame);
        return true;
    }
};

} // namespace

placeholders::Names::Names(const QList<templateOption> &options)
    : m_options(options)
{
}

// Keeps a copy of text and returns a view of that copy, so the index maps do not refer to the
// scanned text.
std::string_view placeholders::Names::keep(std::string_view text)
{
    m_texts.emplace_back(text);
    return m_texts.back();
}

// Looks first in a small ring of recent hits, then in the index, then resolves and stores a new
// slot. Failures are not stored, so a wrong tag is resolved again each time it appears.
int placeholders::Names::placeholder(std::string_view inside, QString *error)
{
    for (const auto &[text, index] : m_recentPlaceholders) {
        // An entry with no data is an unused place in the ring.
        if (text.data() && text == inside)
            return index;
    }
    const auto found = m_placeholderIndex.find(inside);
    if (found != m_placeholderIndex.end()) {
        // The ring's slot wraps with the modulo, replacing the oldest hit.
        m_recentPlaceholders[m_nextRecent++ % m_recentPlaceholders.size()] = *found;
        return found->second;
    }
    Slot slot;
    if (!resolve(fromUtf8(inside), m_options, &slot, error))
        return -1;
    m_slots.push_back(std::move(slot));
    const int index = int(m_slots.size()) - 1;
    m_placeholderIndex.emplace(keep(inside), index);
    return index;
}

// Keyed by the raw text before trimming, so " a" and "a" become two entries with equal trees;
// failures are not stored. loop.first and loop.last are allowed here and checked against the
// enclosing loop by the scanner.
int placeholders::Names::condition(std::string_view text, QString *error)
{
    const auto found = m_conditionIndex.find(text);
    if (found != m_conditionIndex.end())
        return found->second;
    const QString trimmed = fromUtf8(text).trimmed();
    std::shared_ptr<const Condition> compiled
        = ConditionParser(trimmed, m_options, true).parse(error);
    if (!compiled)
        return -1;
    m_conditions.push_back(std::move(compiled));
    const int index = int(m_conditions.size()) - 1;
    m_conditionIndex.emplace(keep(text), index);
    return index;
}

// A partial that failed before gives the same message; one still being checked is its own
// ancestor, which would recurse forever; one checked fine is returned at once.
int placeholders::Names::partial(std::string_view name, int depth, QString *error)
{
    const QString path = QLatin1String("partials/") + fromUtf8(name);
    const auto found = m_partialIndex.find(name);
    if (found != m_partialIndex.end() && !m_partials[size_t(found->second)].failure.isEmpty()) {
        *error = m_partials[size_t(found->second)].failure;
        return -1;
    }
    if (found != m_partialIndex.end() && m_partials[size_t(found->second)].checking) {
        *error = tr("%1 is included within itself").arg(path);
        return -1;
    }
    if (found != m_partialIndex.end())
        return found->second;
    // Includes render recursively, so their depth is bounded.
    if (depth > 16) {
        *error = tr("includes are nested more than 16 deep at %1").arg(path);
        return -1;
    }
    const QString plain = fromUtf8(name);
    const QStringList parts = plain.split(u'/');
    // Refused: any "%{", empty segments (a leading, trailing or doubled "/"), and "." or "..".
    if (plain.contains(QLatin1String("%{")) || parts.contains(QString()) || parts.contains(u".")
        || parts.contains(u"..")) {
        *error = tr("\"%1\" is no name of a partial: plain text, folders separated by \"/\", "
                    "no \".\" or \"..\"")
                     .arg(plain);
        return -1;
    }
    QByteArray bytes;
    QString why;
    // Reading goes through the m_readPartial callback; without one the partial cannot be read.
    if (!m_readPartial || !m_readPartial(plain, &bytes, &why)) {
        *error = tr("%1 cannot be read: %2").arg(path, why);
        return -1;
    }
    // Stored as checking before its own scan, so an include of itself inside it is detected.
    m_partials.push_back({ std::string(bytes.constData(), size_t(bytes.size())), true, {} });
    const int index = int(m_partials.size()) - 1;
    m_partialIndex.emplace(keep(name), index);
    // Checking the partial may store more partials in m_partials, so the entry is looked up again
    // by index afterwards.
    Scanner scanner(*this, m_partials.back().text, true);
    scanner.setDepth(depth);
    Error inner;
    const bool fine = scanner.run(&inner);
    Partial &checked = m_partials[size_t(index)];
    checked.checking = false;
    if (!fine) {
        // The message is cached as "partials/NAME:LINE:COLUMN: message" for every later include of
        // it.
        checked.failure = QStringLiteral("%1:%2:%3: %4")
                              .arg(path)
                              .arg(inner.line)
                              .arg(inner.column)
                              .arg(inner.message);
        *error = checked.failure;
        return -1;
    }
    return index;
}

placeholders::Renderer::Renderer(Names &names, Context &context)
    : m_names(names)
    , m_context(context)
{
}

bool placeholders::Renderer::render(
    std::string_view text, bool blocks, QByteArray *out, Error *error)
{
    Scanner scanner(m_names, text, blocks);
    scanner.renderInto(this, out);
    return scanner.run(error);
}

// A condition reading the loop is evaluated on every call; the others are stored per index as -1
// unknown, 0 or 1, and the table grows to conditionCount for conditions added since.
bool placeholders::Renderer::holds(int condition, LoopState loop)
{
    const std::shared_ptr<const Condition> &compiled = m_names.conditionAt(condition);
    // One that reads the loop is decided anew each time.
    if (usesLoop(compiled))
        return placeholders::holds(compiled, m_context.values, loop);
    if (m_conditions.size() <= size_t(condition))
        m_conditions.resize(size_t(m_names.conditionCount()), -1);
    signed char &decided = m_conditions[size_t(condition)];
    if (decided < 0)
        decided = placeholders::holds(compiled, m_context.values) ? 1 : 0;
    return decided;
}

QStringList placeholders::Renderer::items(const QString &list) const
{
    // Empty when the context has no such list.
    return m_context.values.value(list).items;
}

const QByteArray &placeholders::Renderer::value(int index)
{
    // Grows to slotCount, so slots added since the last call have room.
    if (m_slots.size() <= size_t(index))
        m_slots.resize(size_t(m_names.slotCount()));
    QByteArray &cached = m_slots[size_t(index)];
    // A null array means not yet computed, which is why an empty value is stored as a non-null
    // empty array below.
    if (!cached.isNull())
        return cached;
    const Slot &slot = m_names.slot(index);
    QString value;
    switch (slot.kind) {
    case Slot::Name:
        value = m_context.name;
        break;
    case Slot::Option:
        value = m_context.values.value(slot.key).text;
        break;
    case Slot::Guid: {
        // Each key gets one GUID per context, made on first use, so %{guid.1} repeats the same
        // value wherever that context renders it.
        QString &guid = m_context.guids[slot.key];
        if (guid.isEmpty())
            guid = m_context.newGuid();
        value = guid;
        break;
    }
    case Slot::Year:
        // Padded to four digits: year 987 gives "0987".
        value = QStringLiteral("%1").arg(m_context.date.year(), 4, 10, QLatin1Char('0'));
        break;
    case Slot::Date:
        value = m_context.date.toString(Qt::ISODate);
        break;
    }
    cached = filtered(value, slot.filters).toUtf8();
    // An empty value is computed too.
    if (cached.isNull())
        cached = QByteArray("", 0);
    return cached;
}

// Stops at the first mistake and stores it in *error.
bool placeholders::check(Names &names, std::string_view text, bool blocks, Error *error)
{
    return Scanner(names, text, blocks).run(error);
}

// Gathers every mistake into *errors; the result is false whenever one is found, even one left out
// as doubtful.
bool placeholders::check(
    Names &names, std::string_view text, bool blocks, std::vector<Error> *errors)
{
    Scanner scanner(names, text, blocks);
    scanner.collectInto(errors);
    Error ignored;
    return scanner.run(&ignored);
}

// Splits text into words of name characters and looks up each one in lower case, so names must be
// in lower case: "%{Lang.upper}" gives "Lang" and "upper", and "lang" matches.
bool placeholders::mentions(QStringView text, const QStringList &names)
{
    if (names.isEmpty())
        return false;
    qsizetype start = -1;
    // Running to i equal to the size closes a word at the end of the text.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool inWord = i < text.size() && isNameChar(text.at(i));
        if (inWord && start < 0)
            start = i;
        if (!inWord && start >= 0) {
            if (names.contains(text.mid(start, i - start).toString().toLower()))
                return true;
            start = -1;
        }
    }
    return false;
}

// Whether tag names one of the doubtful names, which fail leaves unreported.
bool placeholders::Names::doubtful(std::string_view tag) const
{
    return !m_doubtful.isEmpty() && mentions(fromUtf8(tag), m_doubtful);
}

bool placeholders::compile(
    const QString &text, const QList<templateOption> &options, bool blocks, Text *out, Error *error)
{
    // out keeps its Names and UTF-8 bytes even when the check fails; render scans these same
    // bytes, so the tags it meets were already resolved here.
    out->names = std::make_shared<Names>(options);
    out->utf8 = text.toUtf8();
    out->blocks = blocks;
    return check(*out->names, std::string_view(out->utf8.constData(), size_t(out->utf8.size())),
        blocks, error);
}

bool placeholders::compileCondition(const QString &text, const QList<templateOption> &options,
    std::shared_ptr<const Condition> *out, QString *error)
{
    *out = ConditionParser(text, options).parse(error);
    return *out != nullptr;
}

QString placeholders::render(const Text &text, Context &context)
{
    QByteArray out;
    Error error;
    // A mistake ends the rendering; the text written up to it is returned and the error is
    // dropped.
    Renderer(*text.names, context)
        .render(std::string_view(text.utf8.constData(), size_t(text.utf8.size())), text.blocks,
            &out, &error);
    return QString::fromUtf8(out);
}

bool placeholders::holds(const std::shared_ptr<const Condition> &condition, const Values &values)
{
    return holds(condition, values, LoopState());
}

bool placeholders::holds(
    const std::shared_ptr<const Condition> &condition, const Values &values, LoopState loop)
{
    switch (condition->op) {
    case Condition::In:
        // The left side is the option's text or the quoted value; it holds when the list option in
        // other has it among its items.
        return values.value(condition->other)
            .items.contains(condition->option.isEmpty() ? condition->value
                                                        : values.value(condition->option).text);
    case Condition::LoopFirst:
        // Neither loop test holds for a loop of no items.
        return loop.count > 0 && loop.index == 0;
    case Condition::LoopLast:
        return loop.count > 0 && loop.index == loop.count - 1;
    case Condition::Flag:
        return values.value(condition->option).on;
    case Condition::Equal:
    case Condition::NotEqual: {
        // The right side is the literal value or, when other is set, the other option's text.
        const QString &right
            = condition->other.isEmpty() ? condition->value : values.value(condition->other).text;
        return (values.value(condition->option).text == right)
            == (condition->op == Condition::Equal);
    }
    case Condition::Not:
        return !holds(condition->left, values, loop);
    case Condition::And:
        return holds(condition->left, values, loop) && holds(condition->right, values, loop);
    case Condition::Or:
        return holds(condition->left, values, loop) || holds(condition->right, values, loop);
    }
    return false;
}

// Upper-cases each letter after any character that is neither letter nor digit and leaves the
// rest: "hello-world 2go" gives "Hello-World 2go".
QString placeholders::title(const QString &text)
{
    QString result = text;
    bool wordStart = true;
    for (QChar &c : result) {
        if (wordStart && c.isLetter())
            c = c.toUpper();
        wordStart = !c.isLetterOrNumber();
    }
    return result;
}

QString placeholders::identifier(const QString &text)
{
    QString result;
    result.reserve(text.size() + 1);
    // Each character outside ASCII letters, digits and "_" becomes "_", a surrogate pair only one.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
            || (c >= u'0' && c <= u'9') || c == u'_';
        result += kept ? c : QChar(u'_');
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    // A leading digit gets an "x" and a keyword a trailing "_": "3d view" gives "x3d_view" and
    // "restrict" gives "restrict_".
    if (!result.isEmpty() && result.front().isDigit())
        result.prepend(u'x');
    if (isKeyword(result))
        result += u'_';
    return result;
}

QStringList placeholders::conditionOptions(const std::shared_ptr<const Condition> &condition)
{
    if (!condition)
        return {};
    // The left subtree's names, then the right's, then this node's option and other; duplicates
    // are kept.
    QStringList names = conditionOptions(condition->left) + conditionOptions(condition->right);
    if (!condition->option.isEmpty())
        names.append(condition->option);
    if (!condition->other.isEmpty())
        names.append(condition->other);
    return names;
}

bool placeholders::usesLoop(const std::shared_ptr<const Condition> &condition)
{
    // True when any node of the tree is LoopFirst or LoopLast.
    return condition
        && (condition->op == Condition::LoopFirst || condition->op == Condition::LoopLast
            || usesLoop(condition->left) || usesLoop(condition->right));
}
