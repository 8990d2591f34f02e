#ifndef PLACEHOLDERS_H
#define PLACEHOLDERS_H

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct templateOption;

// The placeholder language of template folders: "%{name}", "%{OPTION}",
// "%{guid.N}", "%{year}", "%{date}", filters chained with dots (".upper",
// ".snake", ".json", ...), "%%{" for a literal "%{", comments "%{# ...}",
// includes of partials "%{include "NAME"}", loops "%{for m in LIST}" with
// "%{m}" and "%{loop.index}" up to "%{endfor}",
// blocks "%{if COND}", "%{elif COND}", "%{else}", "%{endif}", and "-" against
// a tag's side to take the white space and one line end there. Names,
// filters and keywords are compared without case.
//
// Texts are UTF-8 (or Windows-1252) bytes, scanned in one pass with nothing
// kept per placeholder: each distinct placeholder and condition of a template
// is resolved once into a Names table, and a Renderer computes each one's
// value once per run. Checking a text and rendering it are the same scan, so
// a template is checked whole at load without keeping any parse of it.
namespace placeholders {

struct Condition;

// The value of each option for one run, keyed by the option's name in lower
// case: the text it writes and, for a yes-no option, whether it is on.
struct Value
{
    Value() = default;
    Value(const QString &text, bool on = false, const QStringList &items = {})
        : text(text)
        , on(on)
        , items(items)
    {
    }
    QString text;
    bool on = false;
    QStringList items; // a list's values; text holds them joined by ", "
};
using Values = QHash<QString, Value>;

// What a run's placeholders stand for.
struct Context
{
    QString name;
    Values values;
    QDate date;
    // A fresh GUID, 8-4-4-4-12 in lower case; asked once per "%{guid.N}" number.
    std::function<QString()> newGuid;
    QHash<QString, QString> guids; // filled while rendering: N -> GUID
};

struct Error
{
    int line = 0; // from 1
    int column = 0; // from 1, in characters
    QString message;
};

// Where the innermost "%{for}" is: its item, from 0, of count.
struct LoopState
{
    qsizetype index = 0;
    qsizetype count = 0; // 0: outside any loop
};

// One distinct placeholder, "%{name.identifier.upper}", resolved.
struct Slot
{
    enum Kind { Name, Option, Guid, Year, Date };
    Kind kind = Name;
    QString key; // the option's name in lower case, or the GUID's number
    std::vector<int> filters;
};

// The placeholders and conditions of one template, each resolved the first
// time its text is seen and found by that text afterwards.
class Names
{
public:
    explicit Names(const QList<templateOption> &options);

    const QList<templateOption> &options() const { return m_options; }

    // Options whose own definition is wrong (lower case): a tag that names
    // one may be wrong only because of it, so its mistakes are not told.
    void setDoubtful(const QStringList &options) { m_doubtful = options; }
    bool doubtful(std::string_view tag) const;

    // The index of the placeholder whose text (between "%{" and "}") is
    // inside, or -1 with *error.
    int placeholder(std::string_view inside, QString *error);
    // The index of the condition text, or -1 with *error.
    int condition(std::string_view text, QString *error);

    const Slot &slot(int index) const { return m_slots[size_t(index)]; }
    const std::shared_ptr<const Condition> &conditionAt(int index) const
    {
        return m_conditions[size_t(index)];
    }
    int slotCount() const { return int(m_slots.size()); }
    int conditionCount() const { return int(m_conditions.size()); }

    // Reads partials/NAME of the template: its bytes, or false with *error.
    using PartialReader
        = std::function<bool(const QString &name, QByteArray *bytes, QString *error)>;
    void setPartialReader(const PartialReader &reader) { m_readPartial = reader; }
    // The index of partials/NAME, read and checked (with the partials it
    // includes) the first time it is named, or -1 with *error. depth is
    // the include's own, from 1.
    int partial(std::string_view name, int depth, QString *error);
    // A partial's text, UTF-8.
    std::string_view partialText(int index) const { return m_partials[size_t(index)].text; }

private:
    std::string_view keep(std::string_view text);

    struct Partial
    {
        std::string text;
        bool checking = true; // while its own includes are checked: a cycle
        QString failure;
    };
    PartialReader m_readPartial;
    std::unordered_map<std::string_view, int> m_partialIndex;
    std::deque<Partial> m_partials;

    QList<templateOption> m_options;
    QStringList m_doubtful;
    std::deque<std::string> m_texts; // the keys below point into these
    std::unordered_map<std::string_view, int> m_placeholderIndex;
    // The placeholders met last: a file uses a few of them over and over.
    std::array<std::pair<std::string_view, int>, 4> m_recentPlaceholders {};
    size_t m_nextRecent = 0;
    std::unordered_map<std::string_view, int> m_conditionIndex;
    std::vector<Slot> m_slots;
    std::vector<std::shared_ptr<const Condition>> m_conditions;
};

// Renders texts for one run: each placeholder's value and each condition is
// computed once, the first time the run meets it.
class Renderer
{
public:
    Renderer(Names &names, Context &context);

    // Appends UTF-8 text, rendered, to *out; blocks are allowed only where
    // lines are (file contents, not names). False with *error on the first
    // mistake, with *out then undefined.
    bool render(std::string_view text, bool blocks, QByteArray *out, Error *error);

    bool holds(int condition, LoopState loop = LoopState());
    // A list option's values.
    QStringList items(const QString &list) const;
    // The slot's value, UTF-8.
    const QByteArray &value(int slot);

private:
    Names &m_names;
    Context &m_context;
    std::vector<QByteArray> m_slots; // null: not yet computed
    std::vector<signed char> m_conditions; // -1: not yet decided
};

// Checks text as it would be rendered, without rendering it; resolves its
// names into names. False with *error on the first mistake.
bool check(Names &names, std::string_view text, bool blocks, Error *error);
// The same, telling every mistake (up to maxMistakes) in *errors: a tag in
// error is passed over, and a block or loop whose opening tag is wrong still
// takes its closing tag, so that one mistake is told once.
bool check(Names &names, std::string_view text, bool blocks, std::vector<Error> *errors);
constexpr size_t maxMistakes = 100;

// Whether text names one of names (lower case) as a whole word.
bool mentions(QStringView text, const QStringList &names);

// A text checked on its own, for names and manifest members; cheap to copy.
struct Text
{
    std::shared_ptr<Names> names;
    QByteArray utf8;
    bool blocks = false;
};

// Compiles text. Blocks are allowed only where lines are (file contents, not
// names). False with *error on the first mistake.
bool compile(const QString &text, const QList<templateOption> &options, bool blocks, Text *out,
    Error *error);
// Compiles a condition such as "licence && style == mit"; *error without a line.
bool compileCondition(const QString &text, const QList<templateOption> &options,
    std::shared_ptr<const Condition> *out, QString *error);

// The text with every placeholder replaced and the blocks decided. A line
// holding only a block tag (and spaces or tabs) goes with its line end.
QString render(const Text &text, Context &context);
bool holds(const std::shared_ptr<const Condition> &condition, const Values &values);
bool holds(const std::shared_ptr<const Condition> &condition, const Values &values, LoopState loop);
// Whether a condition reads loop.first or loop.last.
bool usesLoop(const std::shared_ptr<const Condition> &condition);
// The options a condition reads, in lower case.
QStringList conditionOptions(const std::shared_ptr<const Condition> &condition);

// The filters on their own.
QString title(const QString &text);
QString identifier(const QString &text);

} // namespace placeholders

#endif
