// Template folders: the manifest's checks, the placeholder language, the
// encodings and newlines, output paths and option values, each through a real
// folder on disk loaded and rendered by the library.
#include "foldermemo.h"
#include "manifesttranslations.h"
#include "namerule.h"
#include "sourcedate.h"
#include "templatefolder.h"
#include "wiztest.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QProcess>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>

// Heap allocations of the whole process, counted where the C library's
// allocator is the one in use; a sanitized build brings its own.
#if defined(__SANITIZE_ADDRESS__)
#define WIZ_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
// The memory sanitizer replaces malloc too, so the counting overrides below are left out under
// either sanitizer, and allocations() skips.
#define WIZ_OWN_ALLOCATOR 1
#endif
#endif
#ifndef WIZ_OWN_ALLOCATOR
// Counts every malloc, calloc and realloc call in the process, from any thread. free is not
// counted, so this is a number of requests, not of live blocks. Relaxed order suffices because
// only the total, read before and after the measured span, matters.
std::atomic<long> heapAllocations { 0 };
extern "C" {
// The C library's own allocator entry points, declared here so that the overrides below can
// forward to the allocator they replace instead of calling themselves.
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *pointer, size_t size);
// Defining malloc by name in the test program makes callers across the process, Qt included, pass
// through this counter before reaching the C library.
void *malloc(size_t size)
{
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void *calloc(size_t count, size_t size)
{
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
// A realloc counts as one allocation whether it grows, shrinks or is given a null pointer.
void *realloc(void *pointer, size_t size)
{
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
}
#endif

using Tree = QList<QPair<QString, QByteArray>>;
// Registers Tree with the meta-type system so it can serve as a QTest data column, as in
// manifestMistakes_data and includes_data.
Q_DECLARE_METATYPE(Tree)

namespace {

// Four options that the placeholder rows use.
const QByteArray options = R"("options": [
    {"name": "licence", "kind": "yes-no", "default": true},
    {"name": "style", "kind": "choice", "choices": ["mit", {"value": "bsd", "label": "BSD"}]},
    {"name": "prefix", "pattern": "[a-z.:/\\\\]*", "default": "ab"},
    {"name": "Flag", "kind": "yes-no", "values": ["OFF", "ON"]},
    {"name": "holder", "when": "licence", "default": "nobody", "pattern": "[^!]*",
     "message": "No exclamation marks."}])";

// Writes folder/template.json and each file of tree below folder/files; a
// path "LINK name" makes name a symbolic link to its content.
void makeTemplate(const QString &folder, const QByteArray &json, const Tree &tree)
{
    // files/ is made even for an empty tree. Each file's own folder is made separately below,
    // before writeAll is called.
    QDir().mkpath(folder + QLatin1String("/files"));
    wiztest::writeAll(folder + QLatin1String("/template.json"), json);
    for (const auto &[path, bytes] : tree) {
        // The bytes of a LINK entry are the link's target: {"LINK link.md", "/etc/passwd"} makes
        // files/link.md point to /etc/passwd. mid(5) drops the five characters of "LINK ".
        if (path.startsWith(QLatin1String("LINK "))) {
            QFile::link(QString::fromUtf8(bytes), folder + QLatin1String("/files/") + path.mid(5));
            continue;
        }
        // A path may climb out of files/: includes() passes "../partials/p.txt", which lands in
        // the template folder's partials/p.txt.
        const QString full = folder + QLatin1String("/files/") + path;
        QDir().mkpath(QFileInfo(full).path());
        wiztest::writeAll(full, bytes);
    }
}

// GUIDs that stay the same from run to run: ...0001, ...0002, ...
std::function<QString()> countingGuids()
{
    // count lives in the mutable lambda, so each call of countingGuids starts again at 1 and each
    // render gets its own sequence.
    return [count = 0]() mutable {
        // The count fills the last group, padded with zeros to 12 digits: the third call gives
        // 00000000-0000-0000-0000-000000000003.
        return QStringLiteral("00000000-0000-0000-0000-%1").arg(++count, 12, 10, QLatin1Char('0'));
    };
}

// Everything a test checks after one render: the errors of every stage, in order, and the result,
// which keeps its default when an earlier stage failed.
struct Rendered
{
    QStringList errors; // loading's, the options', then rendering's
    renderResult result;
};

// Builds the template in a temporary folder, loads it as wizard version 1.0.0 and turns the
// /NAME=VALUE parameters into option values. It then renders for a fixed date with counting GUIDs,
// so every output repeats from run to run. It stops at the first stage that fails, so errors holds
// the loader's errors, or the one parameter error, or the render's errors.
Rendered render(const QByteArray &json, const Tree &tree,
    const QString &name = QStringLiteral("my-lib"), const QStringList &parameters = {})
{
    QTemporaryDir dir;
    makeTemplate(dir.path(), json, tree);
    Rendered out;
    templateFolder folder;
    // A load failure returns before the parameters are read, so a manifest row sees only the
    // loader's errors.
    if (!templateFolder::load(dir.path(), QStringLiteral("1.0.0"), &folder, &out.errors))
        return out;
    placeholders::Values values;
    QString error;
    if (!templateOptions::fromParameters(folder.manifest(), parameters, &values, &error)) {
        out.errors << error;
        return out;
    }
    // The date 2024-03-05 is what %{year} and %{date} print in the placeholder rows.
    out.result = folder.render(name, values, QDate(2024, 3, 5), countingGuids());
    out.errors << out.result.errors;
    return out;
}

// Wraps the shared options in a manifest titled T. rest is spliced in right after the options
// array, so it must begin with a comma, as outputPaths' ", \"files\": [...]" does.
QByteArray withOptions(const QByteArray &rest = QByteArray())
{
    return "{\"title\": \"T\", " + options + rest + "}";
}

} // namespace

// Each slot with a _data twin runs once per row of it; the others run once.
class tst_templatefolder : public QObject
{
    Q_OBJECT

private slots:
    void manifestMistakes_data();
    void manifestMistakes();
    void placeholders_data();
    void placeholders();
    void includes_data();
    void includes();
    void computedValues_data();
    void computedValues();
    void loops_data();
    void loops();
    void translations_data();
    void translations();
    void encodings_data();
    void encodings();
    void outputPaths_data();
    void outputPaths();
    void nameRules_data();
    void nameRules();
    void description();
    void folderParts_data();
    void folderParts();
    void listingMemo_data();
    void listingMemo();
    void sourceDates_data();
    void sourceDates();
    void anotherUserSwapsAFolderForALink();
    void moreFoldersThanDescriptors();
    void allocations();
};

// Each row holds a manifest, a files/ tree and the exact list of errors expected. Each error
// starts with the file, line and column of the text it is about, with lines and columns counted
// from 1.
void tst_templatefolder::manifestMistakes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Tree>("tree");
    QTest::addColumn<QStringList>("expected");

    // The default tree: README.md uses %{name}, and src/main.c gives ** a second match, which the
    // rename-of-many row counts.
    const Tree plain { { "README.md", "%{name}\n" },
        { "src/main.c", "int main(void) { return 0; }\n" } };
    // rows takes several expected errors, row takes one, and plainRow takes one with the default
    // tree.
    const auto rows = [&](const char *name, const QByteArray &json, const QStringList &expected,
                          const Tree &tree) { QTest::newRow(name) << json << tree << expected; };
    const auto row = [&](const char *name, const QByteArray &json, const QString &expected,
                         const Tree &tree) { rows(name, json, { expected }, tree); };
    const auto plainRow = [&](const char *name, const QByteArray &json, const QString &expected) {
        row(name, json, expected, plain);
    };
    plainRow("not JSON", "{\"title\": \"T\",\n\"version\" \"1\"}",
        "template.json:2:10: not valid JSON: a \":\" is missing after the name");
    plainRow("not an object", "[]", "template.json:1:1: must hold one JSON object, the manifest");
    // With no member to point at, the position is the object's opening brace, 1:1.
    plainRow("no title", "{}", "template.json:1:1: title: missing; every template needs a title");
    // A title of blanks counts as empty. Column 11 is the value's opening quote, after {, "title",
    // the colon and a blank.
    plainRow("empty title", R"({"title": " "})", "template.json:1:11: title: must not be empty");
    plainRow("wrong type", R"({"title": 3})",
        "template.json:1:11: title: must be a string, not a number");
    // The error lists every member the manifest accepts, in one fixed order.
    plainRow("unknown member", R"({"title": "T", "colour": "red"})",
        "template.json:1:26: colour: unknown member; the members here are $schema, title, "
        "description, "
        "icon, version, requires, message, name, options, files, translations");
    // Option indexes count from 0, so the second option is options[1].
    plainRow("kind not known",
        R"({"title": "T", "options": [{"name": "a"}, {"name": "b", "kind": "colour"}]})",
        "template.json:1:65: options[1].kind: \"colour\" is not one of text, yes-no, choice, list");
    plainRow("option without name", R"({"title": "T", "options": [{"kind": "text"}]})",
        "template.json:1:28: options[0].name: missing; every option needs a name");
    plainRow("option name form", R"({"title": "T", "options": [{"name": "2x"}]})",
        "template.json:1:37: options[0].name: \"2x\" must begin with a letter and hold only "
        "letters, "
        "digits, \"_\" and \"-\"");
    // Date and Loop both spell words the placeholder language uses, %{date} and %{loop.index}, and
    // names are compared without case.
    plainRow("option name reserved", R"({"title": "T", "options": [{"name": "Date"}]})",
        "template.json:1:37: options[0].name: \"Date\" is a reserved name");
    plainRow("option name of a loop's words", R"({"title": "T", "options": [{"name": "Loop"}]})",
        "template.json:1:37: options[0].name: \"Loop\" is a reserved name");
    plainRow("option name wiz", R"({"title": "T", "options": [{"name": "wizard"}]})",
        "template.json:1:37: options[0].name: \"wizard\" begins with \"wiz\", which is kept for "
        "the "
        "wizard");
    // a and A clash because option names are compared without case, as the placeholder row "names
    // without case" also shows.
    plainRow("option name twice", R"({"title": "T", "options": [{"name": "a"}, {"name": "A"}]})",
        "template.json:1:52: options[1].name: \"A\" is already the name of another option (\"a\"); "
        "names "
        "are compared without case");
    plainRow("choice without choices",
        R"({"title": "T", "options": [{"name": "a", "kind": "choice"}]})",
        "template.json:1:28: options[0].choices: missing; a choice option needs at least one "
        "choice");
    plainRow("choice twice",
        R"({"title": "T", "options": [{"name": "a", "kind": "choice", "choices": ["x", {"value": "x"}]}]})",
        "template.json:1:77: options[0].choices[1]: \"x\" is already a choice");
    plainRow("choices on text", R"({"title": "T", "options": [{"name": "a", "choices": ["x"]}]})",
        "template.json:1:53: options[0].choices: only a choice option has it");
    plainRow("default of a choice",
        R"({"title": "T", "options": [{"name": "a", "kind": "choice", "choices": ["x"], "default": "y"}]})",
        "template.json:1:89: options[0].default: \"y\" is not one of the choices x");
    plainRow("default of a yes-no",
        R"({"title": "T", "options": [{"name": "a", "kind": "yes-no", "default": "yes"}]})",
        "template.json:1:71: options[0].default: must be a boolean, not a string");
    plainRow("values not two",
        R"({"title": "T", "options": [{"name": "a", "kind": "yes-no", "values": ["off"]}]})",
        "template.json:1:70: options[0].values: must be an array of two strings, the texts for no "
        "and "
        "for yes");
    plainRow("bad pattern",
        R"({"title": "T", "options": [{"name": "a", "pattern": "(", "default": ""}]})",
        "template.json:1:53: options[0].pattern: not a valid regular expression: missing closing "
        "parenthesis");
    // With no default a text option defaults to the empty string, which [a-z]+ refuses, so the
    // error falls on default even though the manifest never wrote one.
    plainRow("default against pattern",
        R"({"title": "T", "options": [{"name": "a", "pattern": "[a-z]+"}]})",
        "template.json:1:28: options[0].default: \"\" does not match the pattern [a-z]+");
    // An option's when may name only the options above it, both as a lone word and on the right of
    // a comparison, as the next row shows.
    plainRow("when names a later option",
        R"({"title": "T", "options": [{"name": "a", "when": "b"}, {"name": "b", "kind": "yes-no"}]})",
        "template.json:1:50: options[0].when: unknown option \"b\" before this one; an option's "
        "condition "
        "may name only the options above it");
    plainRow("when compares with a later option",
        R"({"title": "T", "options": [{"name": "x"}, {"name": "a", "when": "x == b"}, {"name": "b"}]})",
        "template.json:1:65: options[1].when: unknown option \"b\" before this one; an option's "
        "condition may name only the options above it");
    // In a files rule's when, a bare word that is both an option and a choice of the compared
    // option is ambiguous; quoting it selects the choice.
    plainRow("a word both an option and a choice",
        R"({"title": "T", "options": [{"name": "mit"}, {"name": "style", "kind": "choice", )"
        R"("choices": ["mit", "bsd"]}], "files": [{"match": "**", "when": "style == mit"}]})",
        "template.json:1:144: files[0].when: \"mit\" is both an option and one of the choices of "
        "\"style\"; write \"\\\"mit\\\"\" for the choice");
    plainRow("message without a pattern",
        R"({"title": "T", "options": [{"name": "a", "message": "Say more."}]})",
        "template.json:1:53: options[0].message: only with a pattern, whose breach it tells the "
        "user "
        "of");
    // A default is computed in manifest order, so it may use only the name and the options above
    // it.
    plainRow("default computed from a later option",
        R"({"title": "T", "options": [{"name": "a", "default": "%{b}"}, {"name": "b"}]})",
        "template.json:1:53: options[0].default: unknown placeholder \"%{b}\"; a default may use "
        "the "
        "name and the options above it");
    // Translations are checked against the options, so a translated label for an option that does
    // not exist is refused.
    plainRow("translation of an unknown option",
        R"({"title": "T", "translations": {"de": {"options": {"colour": {"label": "Farbe"}}}}})",
        "template.json:1:62: translations.de.options.colour: \"colour\" is no option of this "
        "template");
    plainRow("when with an unknown choice",
        withOptions(R"(, "files": [{"match": "**", "when": "style == gpl"}])"),
        "template.json:7:78: files[0].when: \"gpl\" is not one of the choices of \"style\": mit, "
        "bsd");
    plainRow("name rule", R"({"title": "T", "name": {"rule": "folder"}})",
        "template.json:1:33: name.rule: \"folder\" is not one of identifier, directory, pattern");
    plainRow("pattern rule without pattern", R"({"title": "T", "name": {"rule": "pattern"}})",
        "template.json:1:24: name.pattern: missing; the rule \"pattern\" needs one");
    plainRow("encoding", R"({"title": "T", "files": [{"match": "*.md", "encoding": "latin1"}]})",
        "template.json:1:56: files[0].encoding: \"latin1\" is not one of utf-8, utf-8-bom, "
        "windows-1252, binary");
    plainRow("newline", R"({"title": "T", "files": [{"match": "*.md", "newline": "cr"}]})",
        "template.json:1:55: files[0].newline: \"cr\" is not one of lf, crlf, keep");
    plainRow("rule without match", R"({"title": "T", "files": [{"render": false}]})",
        "template.json:1:26: files[0].match: missing; every rule needs a match");
    plainRow("match finds nothing", R"({"title": "T", "files": [{"match": "*.c"}]})",
        "template.json:1:36: files[0].match: \"*.c\" matches no file under files/");
    // The rename applies to each file the rule matches; ** matches both README.md and src/main.c,
    // so a single target name is refused.
    plainRow("rename of many", R"({"title": "T", "files": [{"match": "**", "rename": "x"}]})",
        "template.json:1:52: files[0].rename: the rule matches 2 files (README.md, src/main.c, "
        "...); a "
        "rename needs a rule that matches one");
    plainRow("rename placeholder",
        R"({"title": "T", "files": [{"match": "README.md", "rename": "%{nmae}.md"}]})",
        "template.json:1:59: files[0].rename: unknown placeholder \"%{nmae}\"");
    // render loads the folder as version 1.0.0, so a requirement of 1.2 is refused and the message
    // names both.
    plainRow("requires a newer wizard", R"({"title": "T", "requires": "1.2"})",
        "template.json:1:28: requires: the template needs wizard version 1.2 or later; this is "
        "1.0.0");
    plainRow("requires no version", R"({"title": "T", "requires": "one"})",
        "template.json:1:28: requires: \"one\" is not a version such as 1.2 or 1.2.3");
    plainRow("icon type", R"({"title": "T", "icon": "icon.gif"})",
        "template.json:1:24: icon: \"icon.gif\" is not a PNG, SVG or XPM file (.png, .svg, .xpm)");
    plainRow("icon missing", R"({"title": "T", "icon": "icon.png"})",
        "template.json:1:24: icon: \"icon.png\" is not a file in the template folder");
    // Names and values that can become paths: a NUL would end the name early
    // ("..<NUL>a" is ".." to the system), a control character hides in it.
    plainRow("NUL in a rename",
        R"({"title": "UP", "files": [{"match": "README.md", "rename": "..\u0000a/..\u0000b/PWNED.txt"}]})",
        "template.json:1:60: files[0].rename: holds U+0000, which no text may hold");
    plainRow("NUL in a default",
        R"({"title": "T", "options": [{"name": "a", "default": "..\u0000"}]})",
        "template.json:1:53: options[0].default: holds U+0000, which no text may hold");
    plainRow("NUL in a choice",
        R"({"title": "T", "options": [{"name": "a", "kind": "choice", "choices": ["..\u0000"]}]})",
        "template.json:1:72: options[0].choices[0]: holds U+0000, which no text may hold");
    plainRow("NUL in a list's default item",
        R"({"title": "T", "options": [{"name": "a", "kind": "list", "default": ["b", "..\u0000"]}]})",
        "template.json:1:69: options[0].default: holds U+0000, which no text may hold");
    // The check reaches every text that can become output: renames, defaults, choices, list items
    // and yes-no values.
    plainRow("NUL in a yes-no value",
        R"({"title": "T", "options": [{"name": "a", "kind": "yes-no", "values": ["no", "..\u0000"]}]})",
        "template.json:1:77: options[0].values[1]: holds U+0000, which no text may hold");
    plainRow("control character in a rename",
        R"({"title": "T", "files": [{"match": "README.md", "rename": "a\u001b]0;x\u0007b"}]})",
        "template.json:1:59: files[0].rename: holds the control character U+001B; a name or a "
        "value "
        "that can become a path holds none but tab");
    plainRow("control character in a choice's value",
        R"({"title": "T", "options": [{"name": "a", "kind": "choice", "choices": [{"value": "a\u007fb"}]}]})",
        "template.json:1:72: options[0].choices[0]: holds the control character U+007F; a name or "
        "a "
        "value that can become a path holds none but tab");
    // The JSON reader refuses a lone high surrogate at its escape, column 33, while a lone low
    // surrogate passes the reader and is refused by the text check, at the string's opening quote,
    // column 31.
    plainRow("unpaired surrogate", R"({"title": "T", "description": "a\ud800b"})",
        "template.json:1:33: not valid JSON: \"\\ud800\" is half of a surrogate pair, which is "
        "no character");
    plainRow("unpaired low surrogate", R"({"title": "T", "description": "a\udc00b"})",
        "template.json:1:31: description: holds an unpaired surrogate U+DC00, which is no "
        "character");
    // A link is refused even when it points at a readable file; makeTemplate makes it from the
    // LINK entry.
    row("symbolic link", R"({"title": "T"})",
        "files/link.md: a symbolic link; a template holds only files and folders",
        Tree { { "README.md", "x" }, { "LINK link.md", "/etc/passwd" } });
    row("not UTF-8", R"({"title": "T"})",
        "files/README.md:2:4: not valid UTF-8; give the file's encoding in a rule",
        Tree { { "README.md", "caf\xc3\xa9\ncaf\xe9\n" } });
    // File names are rendered too, so their placeholders are checked; block tags belong only in
    // contents.
    row("unknown placeholder in a file name", R"({"title": "T"})",
        "files/src/%{nmae}.c: unknown placeholder \"%{nmae}\"", Tree { { "src/%{nmae}.c", "" } });
    row("block in a file name", R"({"title": "T"})",
        "files/%{if x}.c: the block tag \"%{if x}\" is allowed only in file contents",
        Tree { { "%{if x}.c", "" } });

    // Every mistake at once, in the order of the text, the manifest's first.
    rows("manifest and file mistakes together",
        "{\n  \"title\": \"T\",\n  \"colour\": \"red\",\n"
        "  \"options\": [{\"name\": \"a\"}, {\"name\": \"é\", \"kind\": \"yes-no\", \"default\": "
        "1}]\n}",
        { "template.json:3:13: colour: unknown member; the members here are $schema, title, "
          "description, icon, version, requires, message, name, options, files, translations",
            "template.json:4:39: options[1].name: \"é\" must begin with a letter and hold only "
            "letters, digits, \"_\" and \"-\"",
            "template.json:4:73: options[1].default: must be a boolean, not a number",
            "files/README.md:2:5: unknown placeholder \"%{nmae}\"" },
        Tree { { "README.md", "%{a}\nsee %{nmae}\n" } });
    rows("every mistake of a file, each once", R"({"title": "T"})",
        { "files/a.txt:1:1: unknown option \"nope\" in \"%{if nope}\"",
            "files/a.txt:3:3: \"%{for m in nope}\": \"nope\" is no list option",
            "files/a.txt:5:4: unknown placeholder \"%{nmae}\"",
            "files/b.txt:1:1: \"%{endif}\" without \"%{if ...}\" before it" },
        Tree { { "a.txt", "%{if nope}\na\n  %{for m in nope}%{m}%{endfor}\n%{endif}\n\té %{nmae}" },
            { "b.txt", "%{endif}" } });
    // An unknown kind leaves lic unusable, but its later uses (the when, the files rule, the
    // translation, %{lic}, %{lic.upper} and the comparison) raise no errors of their own; only the
    // unrelated %{nmae} is still reported.
    rows("a follow-on mistake is not told twice",
        R"({"title": "T", "options": [{"name": "lic", "kind": "licence"}, {"name": "b", )"
        R"("when": "lic"}], "files": [{"match": "*.md", "when": "!lic"}], )"
        R"("translations": {"de": {"options": {"lic": {"label": "Lizenz"}}}}})",
        { "template.json:1:52: options[0].kind: \"licence\" is not one of text, yes-no, "
          "choice, list",
            "files/src/main.c:2:1: unknown placeholder \"%{nmae}\"" },
        Tree { { "README.md", "%{lic}\n%{if lic == mit}x%{endif}\n" },
            { "src/main.c", "%{lic.upper}\n%{nmae}\n" } });
    // A wrong newline still lets README.md be read, so its %{nmae} is reported; a wrong encoding
    // leaves src/main.c unread, so neither its \xe9 nor its %{nmae} gives an error.
    rows("a wrong rule hides only what it reads wrongly",
        R"({"title": "T", "files": [{"match": "*.md", "newline": "cr"}, )"
        R"({"match": "src/*.c", "encoding": "latin1"}]})",
        { "template.json:1:55: files[0].newline: \"cr\" is not one of lf, crlf, keep",
            "template.json:1:95: files[1].encoding: \"latin1\" is not one of utf-8, utf-8-bom, "
            "windows-1252, binary",
            "files/README.md:1:1: unknown placeholder \"%{nmae}\"" },
        Tree { { "README.md", "%{nmae}" }, { "src/main.c", "caf\xe9 %{nmae}" } });
    // JSON takes a tab in a string only as \t; column 13 is the raw tab, after {"title": " and a.
    plainRow("a raw control character in a string", "{\"title\": \"a\tb\"}",
        "template.json:1:13: not valid JSON: a string holds the control character U+0009, which "
        "JSON takes only escaped");
    // {"title": "T"} is 14 characters, then a blank, so the stray x is at column 16.
    plainRow("more after the value", R"({"title": "T"} x)",
        "template.json:1:16: not valid JSON: more after the end of the value");
    row("a missing comma where it is", "{\n    \"title\": \"T\"\n    \"version\": \"1\"\n}",
        "template.json:2:17: not valid JSON: a \",\" or \"}\" is missing here", plain);
}

// The whole error list is compared, so an extra, missing or reordered error fails the row.
void tst_templatefolder::manifestMistakes()
{
    QFETCH(QByteArray, json);
    QFETCH(Tree, tree);
    QFETCH(QStringList, expected);
    QCOMPARE(render(json, tree).errors, expected);
}

// Each row renders a single file, t.txt, with the shared options. A row that sets error expects
// exactly that one error and no file.
void tst_templatefolder::placeholders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("error"); // when set, the one error instead of a file

    const auto row
        = [](const char *title, const QByteArray &text, const QByteArray &expected,
              const QStringList &parameters = {}, const QString &name = QStringLiteral("my-lib")) {
              QTest::newRow(title) << name << parameters << text << expected << QString();
          };
    const auto mistake = [](const char *title, const QByteArray &text, const QString &error,
                             const QStringList &parameters = {}) {
        QTest::newRow(title) << QStringLiteral("my-lib") << parameters << text << QByteArray()
                             << error;
    };
    row("name", "<%{name}>", "<my-lib>");
    row("filters chain", "#ifndef %{name.identifier.upper}_H", "#ifndef MY_LIB_H");
    // title raises the first letter of each word and lowers nothing, so MY-LIB stays as it is;
    // .Upper shows that filter names ignore case.
    row("title", "%{name.title} %{name.Upper.title}", "My-Lib MY-LIB");
    row("lower", "%{prefix.upper.lower}", "ab");
    row("names without case", "%{PREFIX} %{Name}", "ab my-lib");
    // flag's manifest gives it the values OFF and ON, while licence has none and prints true.
    row("yes-no values", "%{flag} %{licence}", "OFF true");
    row("choice", "%{style}", "bsd", { "/style=bsd" });
    // Within one render a number keeps its GUID: guid.1 asks first and gets ...0001, guid.2 gets
    // ...0002, and guid.1 again reuses ...0001.
    row("same number same GUID", "%{guid.1} %{guid.2}\n%{guid.1}",
        "00000000-0000-0000-0000-000000000001 00000000-0000-0000-0000-000000000002\n"
        "00000000-0000-0000-0000-000000000001");
    row("year and date", "(c) %{year}, %{date}", "(c) 2024, 2024-03-05");
    // Only %%{ is an escape, giving a literal %{; a lone % and %% elsewhere stay as they are.
    row("literal", "%%{name} 100% %% %{name}%", "%{name} 100% %% my-lib%");
    // A value is inserted as text and never rendered again, so %{name} given as a value appears as
    // written.
    row("value not scanned again", "%{holder}", "%{name}", { "/holder=%{name}" });
    row("identifier of a non-ASCII name", "%{name.identifier}", "caf_", {}, "café");
    // A leading digit gets an x before it, and a C or C++ keyword gets an underscore after it.
    row("identifier with a leading digit", "%{name.identifier}", "x2d", {}, "2d");
    row("identifier of a C++ keyword", "%{name.identifier}", "class_", {}, "class");
    row("identifier of a C keyword", "%{name.identifier}", "restrict_", {}, "restrict");
    // A line holding nothing but a block tag vanishes together with its line end.
    row("tag lines vanish", "a\n%{if licence}\nL\n%{endif}\nb\n", "a\nL\nb\n");
    row("else", "a\n%{if !licence}\nL\n%{else}\nN\n%{endif}\n", "a\nN\n");
    row("elif", "%{if style == bsd}B%{elif style == mit}M%{else}X%{endif}", "M");
    row("quoted value", "%{if style != \"bsd\"}not bsd%{endif}", "not bsd");
    row("inline tags keep the line", "x %{if licence}y%{endif} z\n", "x y z\n");
    // Tag words ignore case, as ENDIF shows. A tag line's indent vanishes with it, while the tab
    // of the kept line L stays.
    row("indented tag lines vanish", "  %{if licence}\n\tL\n  %{ENDIF}\n", "\tL\n");
    row("tag lines with CR LF", "a\r\n%{if licence}\r\nL\r\n%{endif}\r\n", "a\r\nL\r\n");
    // A last tag with no line end after it still takes its line, leaving b's line end as the
    // file's last.
    row("tag at the end", "a\n%{if licence}b\n%{endif}", "a\nb\n");
    row("nested", "%{if licence}%{if flag}F%{else}f%{endif}!%{endif}", "f!");
    row("operators", "%{if (flag || licence) && !(style != mit)}yes%{endif}", "yes");
    // && binds tighter than ||, so this reads as licence || (flag && !licence), which is true with
    // licence's default; read left to right it would be false.
    row("and binds tighter", "%{if licence || flag && !licence}yes%{endif}", "yes");
    // holder's when is licence. With /licence=no, holder is not asked, so /holder=me is ignored
    // and the default nobody is used.
    row("skipped option takes its default", "%{holder}", "nobody", { "/licence=no", "/holder=me" });
    row("shown option takes its value", "%{holder}", "me", { "/holder=me" });
    // myLib-core 2 splits into the words my, Lib, core and 2, at the capital, the hyphen and the
    // blank; each case filter then joins them in its own way.
    row("case filters", "%{name.snake} %{name.kebab} %{name.camel} %{name.pascal}",
        "my_lib_core_2 my-lib-core-2 myLibCore2 MyLibCore2", {}, "myLib-core 2");
    // In HTTPServer the run of capitals ends before the last one, giving HTTP and Server; a digit
    // belongs to the word before it, so my2 is a word and Lib starts a new one.
    row("words at capitals and digits", "%{name.snake}", "http_server_my2_lib", {},
        "HTTPServer my2Lib");
    row("letters beyond ASCII", "%{name.pascal} %{name.slug}", "ÜberStraße uber-straße", {},
        "Über straße");
    // slug drops the separators and punctuation at both ends and the question mark, lowers the
    // letters and joins the words with hyphens; in My Cool_Lib the blank and the underscore both
    // break words.
    row("slug", "%{name.slug}|%{holder.slug}", "my-cool-lib|cafe-2", { "/holder= -Café- 2?" },
        "My Cool_Lib");
    // trim removes the outer blanks first, so snake and upper work on "my lib".
    row("trim, chained", "%{holder.trim}|%{name.trim.snake.upper}", "a b|MY_LIB",
        { "/holder=  a b  " }, " my lib ");
    row("json", "%{holder.json}", "say \\\"hi\\\" \\\\ \\t\\u0001\\u007f",
        { "/holder=say \"hi\" \\ \t\x01\x7f" });
    row("xml", "%{holder.xml}", "a&amp;b &lt;c&gt; &quot;d&quot; &apos;e&apos;",
        { "/holder=a&b <c> \"d\" 'e'" });
    // c escapes the quote and the backslash, writes ESC in octal as \033 and leaves é as it is.
    row("c", "%{holder.c}", "\\\"q\\\" \\\\ \\t\\033 é", { "/holder=\"q\" \\ \t\x1b é" });
    // A comment tag alone on its line vanishes with the line, and a } inside quotes does not end a
    // comment.
    row("comments write nothing", "a%{# a note }b\n  %{#alone}\nc %{# \"}\" }d", "ab\nc d");
    // Two tags on one line are not a lone tag line, so the line's end stays and an empty line
    // remains.
    row("two tags on a line keep it", "a\n%{if licence}%{endif}\nb\n", "a\n\nb\n");
    // %{- takes all white space before it, line ends included: the \r\n and the blank and tab
    // before the tag go.
    row("white space taken before", "a\r\n \t%{-name}|\n %{-name}", "amy-lib|my-lib");
    row("white space taken after", "%{name-} \r\nb %{name-}  c", "my-libb my-libc");
    row("white space control on block tags", "x\n%{-if licence}\ny %{endif-}\nz\n", "xy z\n");
    // A bare word on the right of a comparison is another option; holder is given ab, which is
    // prefix's default, so == holds and != does not.
    row("two options compared",
        "%{if holder == prefix}same%{endif}|%{if prefix != holder}differ%{endif}", "same|",
        { "/holder=ab" });
    row("a quoted word is a literal", "%{if holder == \"prefix\"}literal%{endif}", "literal",
        { "/holder=prefix" });
    // Quoted text is compared as written, so a placeholder in quotes is refused instead of being
    // compared as its literal characters.
    mistake("placeholder in a quoted value", "a\n%{if holder == \"%{name}\"}x%{endif}",
        "files/t.txt:2:1: a placeholder in a quoted value would be compared as its literal text: "
        "\"%{name}\"; to compare two options, write the other's name without quotes in "
        "\"%{if holder == \"%{name}\"}\"");
    mistake(
        "unknown placeholder", "a\n%{nmae}\n", "files/t.txt:2:1: unknown placeholder \"%{nmae}\"");
    mistake("unknown filter", "%{name.upperr}",
        "files/t.txt:1:1: unknown filter \".upperr\" in \"%{name.upperr}\"; the "
        "filters are .upper, .lower, .title, .identifier, .snake, .kebab, .camel, .pascal, "
        ".slug, .trim, .json, .xml, .c");
    mistake("GUID without number", "%{guid}",
        "files/t.txt:1:1: \"%{guid}\" needs a number after \"guid.\", as in %{guid.1}");
    mistake("not closed", "\n\n%{name\n}",
        "files/t.txt:3:1: \"%{\" is not closed by \"}\" on its line; write \"%%{\" "
        "for a literal \"%{\"");
    mistake("endif alone", "a\n%{endif}\n",
        "files/t.txt:2:1: \"%{endif}\" without \"%{if ...}\" before it");
    mistake("if not closed", "a\n%{if licence}\nb\n",
        "files/t.txt:2:1: \"%{if ...}\" is not closed by \"%{endif}\"");
    mistake("elif after else", "%{if licence}\n%{else}\n%{elif flag}\n%{endif}",
        "files/t.txt:3:1: \"%{elif flag}\" after \"%{else}\"");
    mistake("if without condition", "%{if}%{endif}",
        "files/t.txt:1:1: \"%{if}\" needs a condition, as in %{if OPTION}");
    mistake("unknown option", "%{if colour}%{endif}",
        "files/t.txt:1:1: unknown option \"colour\" in \"%{if colour}\"");
    mistake("choice value", "%{if style == gpl}%{endif}",
        "files/t.txt:1:1: \"gpl\" is not one of the choices of \"style\": mit, bsd in "
        "\"%{if style == gpl}\"");
    mistake("choice alone", "%{if style}%{endif}",
        "files/t.txt:1:1: \"style\" is not a yes-no option: compare it, as in style "
        "== VALUE in \"%{if style}\"");
    mistake("yes-no compared", "%{if licence == true}%{endif}",
        "files/t.txt:1:1: \"licence\" is a yes-no option: write licence or "
        "!licence, not a comparison in \"%{if licence == true}\"");
    mistake("parenthesis", "%{if (licence}%{endif}",
        "files/t.txt:1:1: a \"(\" is not closed in the condition \"(licence\" in "
        "\"%{if (licence}\"");
    mistake("dangling operator", "%{if licence &&}%{endif}",
        "files/t.txt:1:1: the condition \"licence &&\" ends too early in "
        "\"%{if licence &&}\"");
    // values prints all four options, for the parameter rows below.
    const QByteArray values = "%{licence} %{style} %{prefix} %{flag}";
    // Parameters that name no option, such as /path, /project and /key, and a word without a slash
    // are passed over, so the defaults stand.
    row("option defaults", values, "true mit ab OFF",
        { "/path=/tmp", "/project=x", "/key=T", "other" });
    // Option names in parameters ignore case (/LICENCE); yes-no takes No and 1, and prefix's
    // pattern allows x.y.
    row("options given", values, "false bsd x.y ON",
        { "/LICENCE=No", "/style=bsd", "/prefix=x.y", "/flag=1" });
    mistake("yes-no value", values,
        "/licence=maybe: \"maybe\" is not a value of \"licence\": true, false, yes, no, 1, 0",
        { "/licence=maybe" });
    mistake("choice value given", values,
        "/style=gpl: \"gpl\" is not one of the choices of \"style\": mit, bsd", { "/style=gpl" });
    // The pattern must match the whole value, so the capital A is refused.
    mistake("pattern", values,
        "/prefix=A: \"A\" does not match the pattern of \"prefix\": [a-z.:/\\\\]*",
        { "/prefix=A" });
    mistake("pattern with a message", values,
        "/holder=hey!: \"hey!\" is refused for \"holder\": No exclamation marks.",
        { "/holder=hey!" });
    // The list of options keeps each option's spelling from the manifest, Flag included.
    mistake("unknown option given", values,
        "/colour=red: unknown option \"colour\"; the options are licence, style, prefix, Flag, "
        "holder",
        { "/colour=red" });
    mistake("no value", values, "/flag: give a value, as in /flag=VALUE", { "/flag" });
    // A value holding a line break is refused.
    mistake("line break", values, "/holder=a\nb: the value of \"holder\" holds a line break",
        { "/holder=a\nb" });
}

// Rows with an error expect only that error. The others expect no error and exactly one rendered
// file holding expected.
void tst_templatefolder::placeholders()
{
    QFETCH(QString, name);
    QFETCH(QStringList, parameters);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QFETCH(QString, error);
    const Rendered out = render(withOptions(), { { "t.txt", text } }, name, parameters);
    if (!error.isEmpty()) {
        QCOMPARE(out.errors, QStringList { error });
        return;
    }
    QCOMPARE(out.errors, QStringList());
    QCOMPARE(out.result.files.size(), 1);
    QCOMPARE(out.result.files.at(0).bytes, expected);
}

// Each row gives t.txt's text, the partials written beside files/ and the output expected, or a
// text its one error must contain.
void tst_templatefolder::includes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Tree>("partials");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("error"); // when set, what the one error holds

    const auto row = [](const char *title, const QByteArray &text, const Tree &partials,
                         const QByteArray &expected) {
        QTest::newRow(title) << text << partials << expected << QString();
    };
    const auto mistake
        = [](const char *title, const QByteArray &text, const Tree &partials, const char *error) {
              QTest::newRow(title) << text << partials << QByteArray() << QString::fromUtf8(error);
          };
    // An include alone on its line gives each of the partial's lines that line's indent, turns the
    // partial's LF into the file's CR LF and ends its last line even though the partial had no
    // final line end.
    row("alone: indented, in the file's line ends, ended", "a\r\n  %{include \"h.txt\"}\r\nb\r\n",
        { { "h.txt", "// %{name}\n//\n// end" } }, "a\r\n  // my-lib\r\n  //\r\n  // end\r\nb\r\n");
    row("inside a line", "x %{include \"w.txt\"} y", { { "w.txt", "%{name.upper}" } },
        "x MY-LIB y");
    // A partial may include another from a subfolder, and the same partial may be included twice
    // in a file.
    row("nested, in a block, from a folder",
        "%{if licence}L %{include \"a.txt\"}%{endif}%{if flag}%{include \"a.txt\"}%{endif}",
        { { "a.txt", "A%{include \"sub/b.txt\"}" }, { "sub/b.txt", "B" } }, "L AB");
    mistake("missing", "%{include \"no.txt\"}", {},
        "files/t.txt:1:1: partials/no.txt cannot be read: No such file or directory");
    // An error inside partials carries the position of each include on the way, outermost first:
    // t.txt 2:1, then a.txt 1:1, then b.txt 1:1.
    mistake("a cycle", "\n%{include \"a.txt\"}",
        { { "a.txt", "%{include \"b.txt\"}" }, { "b.txt", "%{include \"a.txt\"}" } },
        "files/t.txt:2:1: partials/a.txt:1:1: partials/b.txt:1:1: partials/a.txt is included "
        "within "
        "itself");
    mistake("a mistake in a partial", "%{include \"p.txt\"}", { { "p.txt", "\n%{nmae}" } },
        "files/t.txt:1:1: partials/p.txt:2:1: unknown placeholder \"%{nmae}\"");
    // A partial's name must be plain text; a placeholder in it is refused.
    mistake("placeholders in the name", "%{include \"%{name}.txt\"}", {},
        "files/t.txt:1:1: \"%{name}.txt\" is no name of a partial");
    // p0 includes p1, and so on up to p16, which includes p17. Counting t.txt's include of p0 as
    // depth 1, p15's include of p16 is depth 17, one past 16, and is reported there.
    Tree chain;
    for (int i = 0; i < 17; ++i)
        chain.append({ QStringLiteral("p%1.txt").arg(i),
            QStringLiteral("%{include \"p%1.txt\"}").arg(i + 1).toUtf8() });
    chain.append({ QStringLiteral("p17.txt"), QByteArray("end") });
    mistake("deeper than 16", "%{include \"p0.txt\"}", chain,
        "partials/p15.txt:1:1: includes are nested more than 16 deep at partials/p16.txt");
}

void tst_templatefolder::includes()
{
    QFETCH(QByteArray, text);
    QFETCH(Tree, partials);
    QFETCH(QByteArray, expected);
    QFETCH(QString, error);
    Tree tree { { "t.txt", text } };
    // Partials are written at ../partials/, which makeTemplate resolves to partials/ in the
    // template folder.
    for (const auto &[path, bytes] : partials)
        tree.append({ "../partials/" + path, bytes });
    const Rendered out = render(withOptions(), tree);
    if (!error.isEmpty()) {
        QCOMPARE(out.errors.size(), 1);
        // contains lets the deep row give only the end of its long chain of positions.
        QVERIFY2(out.errors.at(0).contains(error), qPrintable(out.errors.at(0)));
        return;
    }
    QCOMPARE(out.errors, QStringList());
    QCOMPARE(out.result.files.size(), 1);
    QCOMPARE(out.result.files.at(0).bytes, expected);
}

void tst_templatefolder::computedValues_data()
{
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<QByteArray>("expected"); // or the one error
    // With the name My Lib, module = my_lib by snake, guard = MY_LIB_H from module, and summary =
    // About My Lib.
    QTest::newRow("defaults computed in order")
        << QStringList() << QByteArray("my_lib|MY_LIB_H|About My Lib\n");
    // /module=core replaces module's computed default, and guard, computed after it, becomes
    // CORE_H.
    QTest::newRow("a given value feeds the options below")
        << QStringList { "/module=core" } << QByteArray("core|CORE_H|About My Lib\n");
    // guard has ask false, so a value given for it is refused.
    QTest::newRow("a value never asked cannot be given")
        << QStringList { "/guard=X" }
        << QByteArray("/guard=X: \"guard\" is computed by the template and cannot be given");
}

void tst_templatefolder::computedValues()
{
    QFETCH(QStringList, parameters);
    QFETCH(QByteArray, expected);
    const Rendered out = render(R"({"title": "T", "options": [
            {"name": "module", "default": "%{name.snake}"},
            {"name": "guard", "ask": false, "default": "%{module.upper}_H"},
            {"name": "summary", "default": "About %{name}"}]})",
        { { "t.txt", "%{module}|%{guard}|%{summary}\n" } }, QStringLiteral("My Lib"), parameters);
    // expected serves both cases: the single error message, or the rendered file's bytes.
    if (!out.errors.isEmpty()) {
        QCOMPARE(out.errors, QStringList { QString::fromUtf8(expected) });
        return;
    }
    QCOMPARE(out.result.files.size(), 1);
    QCOMPARE(out.result.files.at(0).bytes, expected);
}

void tst_templatefolder::loops_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<QByteArray>("expected"); // or the one error

    // loop.index counts from 1, loop.first and loop.last mark the two ends, and the for and endfor
    // lines vanish as tag lines.
    QTest::newRow("a line for each value")
        << QByteArray("%{for m in modules}\n- %{m.upper} %{loop.index}%{if loop.first} "
                      "(first)%{endif}%{if loop.last} (last)%{endif}\n%{endfor}\nend\n")
        << QStringList() << QByteArray("- CORE 1 (first)\n- GUI 2 (last)\nend\n");
    QTest::newRow("values given, with \\, and \\\\")
        << QByteArray("%{for m in modules}[%{m}]%{endfor}")
        << QStringList { "/modules=a\\,b,c\\\\d" } << QByteArray("[a,b][c\\d]");
    // An empty value gives an empty list, so the loop writes nothing.
    QTest::newRow("an empty list") << QByteArray("x%{for m in modules}[%{m}]%{endfor}y")
                                   << QStringList { "/modules=" } << QByteArray("xy");
    // in tests whether a quoted literal, or another option's value, is an item. extra is core, so
    // E is written, and the list prints joined by a comma and a blank.
    QTest::newRow("in a list") << QByteArray(
        "%{if \"gui\" in modules}G%{endif}%{if extra in modules}E%{endif}%{if "
        "\"x\" in modules}X%{endif}|%{modules}")
                               << QStringList { "/extra=core" } << QByteArray("GE|core, gui");
    QTest::newRow("nested") << QByteArray("%{for a in modules}%{for b in modules}%{a}%{b} "
                                          "%{endfor}%{endfor}")
                            << QStringList() << QByteArray("corecore coregui guicore guigui ");
    // A loop's name may not be an option's name, nor one of the language's words.
    QTest::newRow("a loop named like an option")
        << QByteArray("%{for extra in modules}%{endfor}") << QStringList()
        << QByteArray("files/t.txt:1:1: \"%{for extra in modules}\": the loop's name \"extra\" is "
                      "already an option's or the language's");
    QTest::newRow("not closed") << QByteArray("a\n%{for m in modules}\n") << QStringList()
                                << QByteArray("files/t.txt:2:1: \"%{for ...}\" is not closed by "
                                              "\"%{endfor}\"");
    QTest::newRow("loop outside a loop")
        << QByteArray("%{loop.index}") << QStringList()
        << QByteArray("files/t.txt:1:1: \"%{loop.index}\" stands only inside %{for ...}");
}

void tst_templatefolder::loops()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, parameters);
    QFETCH(QByteArray, expected);
    const Rendered out = render(R"({"title": "T", "options": [
            {"name": "modules", "kind": "list", "default": ["core", "gui"]}, {"name": "extra"}]})",
        { { "t.txt", text } }, QStringLiteral("my-lib"), parameters);
    if (!out.errors.isEmpty()) {
        QCOMPARE(out.errors, QStringList { QString::fromUtf8(expected) });
        return;
    }
    QCOMPARE(out.result.files.size(), 1);
    QCOMPARE(out.result.files.at(0).bytes, expected);
}

// The locale picks the translation: the exact locale first, then its language, then the manifest's
// own text, each text on its own. So de_AT takes its message from de_AT and everything else from
// de.
void tst_templatefolder::translations_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>(
        "expected"); // title, message, label, help, choice label, pattern message
    QTest::newRow("German") << "de_DE"
                            << QStringList { "Bibliothek", "Fertig.", "&Lizenz", "Welche Lizenz",
                                   "Keine", "Nur Kleinbuchstaben." };
    QTest::newRow("Austrian German, its own first")
        << "de_AT"
        << QStringList { "Bibliothek", "Fertig, oida.", "&Lizenz", "Welche Lizenz", "Keine",
               "Nur Kleinbuchstaben." };
    QTest::newRow("a language it lacks") << "fr_FR"
                                         << QStringList { "Library", "Done.", "&Licence",
                                                "Which licence", "None", "Lower case only." };
}

void tst_templatefolder::translations()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, expected);
    templateManifest manifest;
    QStringList errors;
    QVERIFY2(templateJson::parse(R"({"title": "Library", "message": "Done.", "options": [
            {"name": "licence", "label": "&Licence", "help": "Which licence", "kind": "choice",
             "choices": ["mit", {"value": "none", "label": "None"}]},
            {"name": "short", "pattern": "[a-z]*", "message": "Lower case only."}],
        "translations": {
            "de": {"title": "Bibliothek", "message": "Fertig.", "options": {
                "licence": {"label": "&Lizenz", "help": "Welche Lizenz", "choices": {"none": "Keine"}},
                "short": {"message": "Nur Kleinbuchstaben."}}},
            "de_AT": {"message": "Fertig, oida."}}})",
                 &manifest, &errors),
        qPrintable(errors.join('\n')));
    // translated leaves the title untranslated, so the translated title comes from
    // manifestTranslations::title, compared first in the list.
    const templateManifest german = manifestTranslations::translated(manifest, QLocale(locale));
    QCOMPARE(german.title, "Library");
    // choiceLabels.at(1) is the label of none; mit, the first choice, has no label of its own.
    QCOMPARE((QStringList { manifestTranslations::title(manifest, QLocale(locale)), german.message,
                 german.options.at(0).label, german.options.at(0).help,
                 german.options.at(0).choiceLabels.at(1), german.options.at(1).patternMessage }),
        expected);
}

// Each row gives one files rule for *.txt, or none, with the bytes stored and expected. The
// project name Zähler€ł holds a character that windows-1252 lacks.
void tst_templatefolder::encodings_data()
{
    QTest::addColumn<QByteArray>("rule");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QStringList>("notes");

    // The start of a real PNG: its signature holds CR LF, LF, and NUL bytes follow.
    const QByteArray png = QByteArray::fromHex(
        "89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c489"
        "0000000d4944415478da63f8ffff3f0005fe02fea7d6a4f00000000049454e44ae426082");
    // With no rule, text is read as UTF-8 and line ends are kept as stored, CR LF and LF alike.
    QTest::newRow("CR LF kept") << QByteArray() << QByteArray("a\r\n%{name}\n")
                                << QByteArray("a\r\nZähler€ł\n") << QStringList();
    // Plain utf-8 drops a byte order mark at the start, while utf-8-bom keeps it.
    QTest::newRow("UTF-8 drops a mark")
        << QByteArray() << QByteArray("\xef\xbb\xbfx") << QByteArray("x") << QStringList();
    QTest::newRow("UTF-8 with a mark")
        << QByteArray(R"("encoding": "utf-8-bom")") << QByteArray("\xef\xbb\xbfx")
        << QByteArray("\xef\xbb\xbfx") << QStringList();
    QTest::newRow("Windows-1252")
        << QByteArray(R"("encoding": "windows-1252")")
        << QByteArray("caf\xe9 \x80 \x81\r\n%{name}\r\n")
        << QByteArray("caf\xe9 \x80 \x81\r\nZ\xe4hler\x80?\r\n")
        << QStringList { "t.txt:2: \"ł\" is not in windows-1252 and was written as \"?\"" };
    // lf turns every CR LF into LF. crlf turns each lone LF into CR LF and leaves CR LF as it is,
    // so a\nb\r\n gives a\r\nb\r\n.
    QTest::newRow("LF") << QByteArray(R"("newline": "lf")") << QByteArray("a\r\nb\r\n")
                        << QByteArray("a\nb\n") << QStringList();
    QTest::newRow("CR LF") << QByteArray(R"("newline": "crlf")") << QByteArray("a\nb\r\n%{name}")
                           << QByteArray("a\r\nb\r\nZähler€ł") << QStringList();
    // With render false, placeholders are not read, so %{nmae} gives no error, but the newline
    // rule still applies.
    QTest::newRow("not rendered") << QByteArray(R"("render": false, "newline": "crlf")")
                                  << QByteArray("%{nmae}\n") << QByteArray("%{nmae}\r\n")
                                  << QStringList();
    // A NUL anywhere makes the file binary: copied unchanged, placeholders and all, with a note.
    // The length 12 keeps the NUL and what follows it, where the char pointer constructor would
    // stop at the NUL.
    QTest::newRow("NUL means binary")
        << QByteArray() << QByteArray("a\0%{nmae}\r\n", 12) << QByteArray("a\0%{nmae}\r\n", 12)
        << QStringList { "t.txt: copied as binary" };
    QTest::newRow("binary rule") << QByteArray(R"("encoding": "binary")")
                                 << QByteArray("%{name}\r\n") << QByteArray("%{name}\r\n")
                                 << QStringList { "t.txt: copied as binary" };
    // The PNG holds CR LF, LF and NUL bytes, and comes out byte for byte because its NUL makes it
    // binary.
    QTest::newRow("PNG") << QByteArray() << png << png << QStringList { "t.txt: copied as binary" };
}

void tst_templatefolder::encodings()
{
    QFETCH(QByteArray, rule);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, notes);
    const QByteArray json = rule.isEmpty()
        ? QByteArray(R"({"title": "T"})")
        : R"({"title": "T", "files": [{"match": "*.txt", )" + rule + "}]}";
    QTemporaryDir dir;
    makeTemplate(dir.path(), json, { { "t.txt", stored }, { "run.sh", "#!/bin/sh\n" } });
    // run.sh is made readable and executable by its owner only, and the result must mark it
    // executable.
    QFile::setPermissions(dir.filePath("files/run.sh"), QFile::ReadOwner | QFile::ExeOwner);
    templateFolder folder;
    QStringList errors;
    // An empty version is passed, since the manifest here has no requires.
    QVERIFY2(templateFolder::load(dir.path(), QString(), &folder, &errors),
        qPrintable(errors.join('\n')));
    // No values are given, so every option takes its default; the name holds the characters the
    // encoding rows test.
    const renderResult result = folder.render(QStringLiteral("Zähler€ł"), {}, QDate(2024, 3, 5));
    QCOMPARE(result.errors, QStringList());
    QCOMPARE(result.notes, notes);
    QCOMPARE(result.files.size(), 2);
    // run.sh comes before t.txt in the result, and only run.sh carries the executable mark.
    QCOMPARE(result.files.at(0).path, "run.sh");
    QVERIFY(result.files.at(0).executable);
    QCOMPARE(result.files.at(1).path, "t.txt");
    QCOMPARE(result.files.at(1).bytes, expected);
    QCOMPARE(result.files.at(1).executable, false);
    // binary is set exactly when the row expects the note that the file was copied as binary.
    QCOMPARE(result.files.at(1).binary, !notes.isEmpty() && notes.at(0).endsWith("binary"));
}

// Each row gives one parameter, a tree and files rules. expected holds the output paths in order,
// or the single error.
void tst_templatefolder::outputPaths_data()
{
    QTest::addColumn<QString>("given"); // the one /NAME=VALUE argument
    QTest::addColumn<Tree>("tree");
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<QStringList>("expected"); // the paths, or the error

    // inFolder puts prefix's value into a folder name, which the badPrefix rows break in different
    // ways.
    const Tree inFolder { { "%{prefix}/x.txt", "" } };
    QTest::newRow("placeholders in folder and file names")
        << "/prefix=ab" << Tree { { "%{prefix}/%{name.identifier}.h", "" }, { "%{name}.txt", "" } }
        << QByteArray() << QStringList { "ab/my_lib.h", "my-lib.txt" };
    QTest::newRow("rename") << "/prefix=ab" << Tree { { "a.txt", "" } }
                            << QByteArray(R"({"match": "a.txt", "rename": "src/%{prefix}.c"})")
                            << QStringList { "src/ab.c" };
    // The when rule drops LICENSE because flag defaults to no.
    QTest::newRow("when") << "/prefix=ab" << Tree { { "a.txt", "" }, { "LICENSE", "" } }
                          << QByteArray(R"({"match": "LICENSE", "when": "flag"})")
                          << QStringList { "a.txt" };
    // A prefix that cannot be a folder name, and the error it gives.
    const auto badPrefix
        = [&inFolder](const char *title, const QString &prefix, const char *error) {
              QTest::newRow(title)
                  << "/prefix=" + prefix << inFolder << QByteArray()
                  << QStringList { QLatin1String("files/%{prefix}/x.txt: the output path ")
                         + QString::fromUtf8(error) };
          };
    // An empty prefix leaves an empty folder name, so the path becomes "/x.txt".
    badPrefix("empty", "", "\"/x.txt\" holds an empty folder or file name");
    badPrefix("dot dot", "..", "\"../x.txt\" holds the name \"..\"");
    badPrefix("slash", "a/b", "\"a/b/x.txt\" holds \"/\" in the name \"a/b\"");
    badPrefix("backslash", "a\\b", "\"a\\b/x.txt\" holds \"\\\" in the name \"a\\b\"");
    badPrefix("colon", "c:", "\"c:/x.txt\" holds \":\" in the name \"c:\"");
    // 256 a's are one byte more than the 255 a folder entry can hold.
    const QString longName(256, u'a');
    QTest::newRow("name longer than a folder entry")
        << "/prefix=" + longName << inFolder << QByteArray()
        << QStringList { "files/%{prefix}/x.txt: the output path \"" + longName
               + "/x.txt\" holds a name of 256 bytes, longer than a folder entry can hold (255)" };
    // A value without a pattern may hold a control character, but no path may.
    QTest::newRow("control character given")
        << "/holder=.\x01." << Tree { { "%{holder}/x.txt", "" } } << QByteArray()
        << QStringList { "files/%{holder}/x.txt: the output path \".\x01./x.txt\" holds the "
                         "control character U+0001" };
    // Two sources that give the same output path are refused, and both are named.
    QTest::newRow("two files on one path")
        << "/prefix=ab" << Tree { { "%{prefix}.txt", "" }, { "ab.txt", "" } } << QByteArray()
        << QStringList {
               "files/%{prefix}.txt and files/ab.txt both give the output path \"ab.txt\""
           };
    // ab is a file, yet %{prefix}/x needs a folder named ab; the error names both sources.
    QTest::newRow("a file where a folder is needed")
        << "/prefix=ab" << Tree { { "ab", "" }, { "%{prefix}/x", "" } } << QByteArray()
        << QStringList { "files/ab gives the file \"ab\", where files/%{prefix}/x needs a folder" };
}

void tst_templatefolder::outputPaths()
{
    QFETCH(QString, given);
    QFETCH(Tree, tree);
    QFETCH(QByteArray, rules);
    QFETCH(QStringList, expected);
    const Rendered out = render(
        withOptions(", \"files\": [" + rules + "]"), tree, QStringLiteral("my-lib"), { given });
    // A failed render has no files, so the list holds either the errors or the paths, never both.
    QStringList paths = out.errors;
    for (const renderedFile &file : out.result.files)
        paths << file.path;
    QCOMPARE(paths, expected);
}

// The rule as the wizard reads it from the manifest's description, the form a
// library's self-description has too.
void tst_templatefolder::nameRules_data()
{
    // Each row gives the name rule's JSON, the project name, and the refusal and warning nameRule
    // must return, empty for none.
    QTest::addColumn<QByteArray>("rule");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("warning");
    const auto row = [](const char *name, const char *rule, const char *project,
                         const QString &refusal, const QString &warning) {
        QTest::newRow(name) << QByteArray(rule) << project << refusal << warning;
    };
    const char *const hyphen = "\"my-lib\" is not a C++ identifier, so the templates that name a "
                               "class after the project will not compile with it.";
    // With no rule the rule is directory, which neither refuses nor warns about my-lib.
    row("directory, the default", "", "my-lib", {}, {});
    row("identifier", R"({"rule": "identifier"})", "my_lib", {}, {});
    // The identifier rule only warns, with its own message when one is given; the pattern rule
    // refuses.
    row("identifier, hyphen", R"({"rule": "identifier"})", "my-lib", {}, hyphen);
    row("identifier, own message", R"({"rule": "identifier", "message": "Use a C identifier."})",
        "my-lib", {}, "Use a C identifier.");
    // The pattern must match the whole name, so abc1 is refused even though abc matches.
    row("pattern, whole name", R"({"rule": "pattern", "pattern": "[a-z]+"})", "abc1",
        "\"abc1\" does not match [a-z]+.", {});
    row("pattern, own message",
        R"({"rule": "pattern", "pattern": "[a-z]+", "message": "Lower case only."})", "ABC",
        "Lower case only.", {});
}

void tst_templatefolder::nameRules()
{
    QFETCH(QByteArray, rule);
    QFETCH(QString, name);
    templateManifest manifest;
    QStringList errors;
    QVERIFY(templateJson::parse(
        rule.isEmpty() ? "{\"title\": \"T\"}" : "{\"title\": \"T\", \"name\": " + rule + "}",
        &manifest, &errors));
    // description turns the manifest into the JSON object the wizard reads, here for the folder
    // /nowhere; nameRule works from that object alone.
    const QJsonObject about = templateJson::description(manifest, "/nowhere");
    QTEST(nameRule::refusal(about, name), "refusal");
    QTEST(nameRule::warning(about, name), "warning");
}

// A manifest with every top-level member. The compact description sorts its keys, leaves out
// $schema, fills in each option's kind, label and default, gives yes-no options their two values
// and makes the icon an absolute path.
void tst_templatefolder::description()
{
    QTemporaryDir dir;
    makeTemplate(dir.path(),
        R"({"$schema": "x", "title": "C library", "description": "A library.", "version": "1.1", "icon": "icon.svg",
            "message": "Done.", "name": {"rule": "identifier"}, )"
            + options + "}",
        { { "a", "" } });
    // The icon must exist for the load to pass, as the "icon missing" row shows.
    wiztest::writeAll(dir.filePath("icon.svg"), "<svg/>");
    templateFolder folder;
    QStringList errors;
    QVERIFY2(templateFolder::load(dir.path(), QStringLiteral("1.0"), &folder, &errors),
        qPrintable(errors.join('\n')));
    // The same canonical path is given to description below, so the expected icon path is built
    // from it.
    const QByteArray expected = R"({"description":"A library.","icon":")"
        + QDir(dir.path()).canonicalPath().toUtf8()
        + R"(/icon.svg","message":"Done.","name":{"rule":"identifier"},"options":[)"
          R"({"default":true,"kind":"yes-no","label":"licence","name":"licence","values":["false","true"]},)"
          R"({"choices":["mit",{"label":"BSD","value":"bsd"}],"default":"mit","kind":"choice","label":"style","name":"style"},)"
          R"({"default":"ab","kind":"text","label":"prefix","name":"prefix","pattern":"[a-z.:/\\\\]*"},)"
          R"({"default":false,"kind":"yes-no","label":"Flag","name":"Flag","values":["OFF","ON"]},)"
          R"({"default":"nobody","kind":"text","label":"holder","message":"No exclamation marks.",)"
          R"("name":"holder","pattern":"[^!]*","when":"licence"}],)"
          R"("title":"C library","version":"1.1"})";
    QCOMPARE(QJsonDocument(
                 templateJson::description(folder.manifest(), QDir(dir.path()).canonicalPath()))
                 .toJson(QJsonDocument::Compact),
        expected);
}

// Whose each part of a template folder is, and what kind of thing: a folder
// is used only where no other user could have changed any part of it, and
// only files and folders are read. The setup runs in the template folder.
void tst_templatefolder::folderParts_data()
{
    // setup is a shell command run in the template folder; errors are what the load must report,
    // in order.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("trustBelow"); // --trust
    QTest::addColumn<bool>("asRoot"); // only the super-user can give a part away
    QTest::addColumn<QStringList>("errors");

    const auto row = [](const char *title, const char *setup, const QStringList &errors,
                         bool asRoot = false, bool trustBelow = false) {
        QTest::newRow(title) << QString(setup) << trustBelow << asRoot << errors;
    };
    const QString notOurs = QStringLiteral(" belongs to nobody, neither to you nor to root");
    const QString onlyFiles = QStringLiteral("; a template holds only files and folders");
    row("all the user's", "", {});
    // Ownership is checked at every depth, not only at the top of files/. Giving a file to nobody
    // needs root, so the row runs only as root.
    row("owner nobody deep in files/", "chown nobody files/a/b/c.txt",
        { "files/a/b/c.txt" + notOurs }, true);
    // A file that its group can write is refused, and the group is named.
    row("group-writable file deep in files/",
        "chgrp nogroup files/a/b/c.txt; chmod g+w files/a/b/c.txt",
        { "files/a/b/c.txt is writable by the group nogroup" }, true);
    // A folder every user can write is refused; making one needs no root.
    row("other-writable folder in files/", "chmod o+w files/a",
        { "files/a is writable by every user" });
    row("partials/ of nobody", "chown nobody partials", { "partials" + notOurs }, true);
    row("template.json of nobody", "chown nobody template.json", { "template.json" + notOurs },
        true);
    row("other-writable template.json", "chmod o+w template.json",
        { "template.json is writable by every user" });
    row("other-writable icon", "chmod o+w icon.svg", { "icon.svg is writable by every user" });
    row("the folder itself of nobody", "chown nobody .", { "the template folder" + notOurs }, true);
    // With FolderOnly, the mode --trust selects, parts below the folder are not checked for owner
    // or mode: nobody's files/ and partials/ and an icon every user can write all pass.
    row("--trust covers the parts below", "chown -R nobody files partials; chmod o+w icon.svg", {},
        true, true);
    row("--trust covers a group-writable folder", "chgrp nogroup files; chmod g+w files", {}, true,
        true);
    // The template folder itself is checked in either mode.
    row("--trust does not cover the folder itself", "chown nobody .",
        { "the template folder" + notOurs }, true, true);
    // Only files and folders may be present. A FIFO is refused in both modes, in files/, as
    // template.json and in tests/.
    row("FIFO in files/", "mkfifo files/a/pipe",
        { "files/a/pipe: a named pipe (FIFO)" + onlyFiles });
    row("FIFO with --trust", "mkfifo files/a/pipe",
        { "files/a/pipe: a named pipe (FIFO)" + onlyFiles }, false, true);
    row("FIFO as template.json", "rm template.json; mkfifo template.json",
        { "template.json: a named pipe (FIFO)" + onlyFiles });
    row("FIFO in tests/", "mkdir tests; mkfifo tests/pipe",
        { "tests/pipe: a named pipe (FIFO)" + onlyFiles });
    // mknod needs root, so the row runs only as root; a device is refused like a FIFO.
    row("device in files/", "mknod files/null c 1 3", { "files/null: a device" + onlyFiles }, true);
    // A link is refused even in the place of template.json.
    row("template.json links to /dev/zero", "rm template.json; ln -s /dev/zero template.json",
        { "template.json: a symbolic link" + onlyFiles });
    // A link outside files/ brings no error, since it is never followed.
    row("a link outside files/ is never followed", "ln -s /etc/passwd notes", {});
    // 1 MiB is 1048576 bytes, so 1048577 is one byte too many for template.json. Likewise
    // 268435457 is one byte past the 256 MiB allowed for a file.
    row("template.json of more than 1 MiB", "truncate -s 1048577 template.json",
        { "template.json: 1048577 bytes, more than the 1 MiB it may have" });
    row("a file of more than 256 MiB", "truncate -s 268435457 files/big.bin",
        { "files/big.bin: 268435457 bytes, more than the 256 MiB it may have" });
    // The octal \351 puts the byte 0xe9 into the name, which the error shows escaped as \xe9.
    row("a name that is not UTF-8", "touch files/a/$(printf 'caf\\351')",
        { "files/a/caf\\xe9: the name is not valid UTF-8" });
}

void tst_templatefolder::folderParts()
{
    QFETCH(QString, setup);
    QFETCH(bool, trustBelow);
    QFETCH(bool, asRoot);
    QFETCH(QStringList, errors);
    // Rows that hand a part to another user or make a device are skipped when not run as root.
    if (asRoot && geteuid() != 0)
        QSKIP("only the super-user can give a part to another user");
    QTemporaryDir dir;
    makeTemplate(dir.path(), R"({"title": "T", "icon": "icon.svg"})", { { "a/b/c.txt", "c" } });
    wiztest::writeAll(dir.filePath("icon.svg"), "<svg/>");
    QVERIFY(QDir(dir.path()).mkpath("partials"));
    wiztest::writeAll(dir.filePath("partials/p.txt"), "p");
    // sh -e gets the folder as $0, so setup runs there and any failing command fails the row.
    QCOMPARE(QProcess::execute("/bin/sh", { "-ec", "cd \"$0\"; " + setup, dir.path() }), 0);

    templateFolder folder;
    QStringList found;
    QElapsedTimer clock;
    clock.start();
    // trustBelow picks FolderOnly, which checks only the template folder itself; otherwise
    // EveryPart checks each part.
    const bool loaded = templateFolder::load(dir.path(), QString(), &folder, &found,
        trustBelow ? folderTree::FolderOnly : folderTree::EveryPart);
    // Opening a FIFO for reading waits for a writer, so the five-second bound shows that no part
    // stalls the load.
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(found, errors);
    QCOMPARE(loaded, errors.isEmpty());
    // When loaded, the one file a/b/c.txt must render to c.
    if (loaded)
        QCOMPARE(folder.render("p", {}, QDate(2024, 3, 5)).files.at(0).bytes, QByteArray("c"));
    // A name that is not UTF-8 is more than the temporary folder can remove.
    QCOMPARE(QProcess::execute("rm", { "-rf", dir.path() }), 0);
}

// A listing walks a template folder once and then looks only at its folders'
// times; a run always walks it whole.
void tst_templatefolder::listingMemo_data()
{
    // The memo file's mode is set before change runs; listed holds the second listing's errors,
    // and runs says whether a full load passes afterwards.
    QTest::addColumn<QString>("change"); // run in the template folder after the first listing
    QTest::addColumn<QString>("memoMode"); // given to chmod
    QTest::addColumn<QStringList>("listed"); // the second listing's mistakes
    QTest::addColumn<bool>("runs");

    const QString pipe
        = "files/a/pipe: a named pipe (FIFO); a template holds only files and folders";
    const QString everyone = "files/a/c.txt is writable by every user";
    // Nothing changed, so both the listing through the memo and the full load succeed.
    QTest::newRow("nothing changed") << ""
                                     << "600" << QStringList() << true;
    // The new FIFO changes files/a's times, so the listing walks that folder again and finds the
    // pipe.
    QTest::newRow("a FIFO added") << "mkfifo files/a/pipe"
                                  << "600" << QStringList { pipe } << false;
    QTest::newRow("a folder of others' added")
        << "mkdir -m 777 files/a/b/x"
        << "600" << QStringList { "files/a/b/x is writable by every user" } << false;
    // Only the file's own times change: the listing goes by its folders', the run sees it.
    QTest::newRow("a file made writable in place") << "chmod o+w files/a/c.txt"
                                                   << "600" << QStringList() << false;
    // A memo every user can write is ignored, so the listing walks everything and finds the file
    // made writable in place.
    QTest::newRow("a memo others can write is not believed")
        << "chmod o+w files/a/c.txt"
        << "666" << QStringList { everyone } << false;
}

void tst_templatefolder::listingMemo()
{
    QFETCH(QString, change);
    QFETCH(QString, memoMode);
    QFETCH(QStringList, listed);
    QFETCH(bool, runs);
    QTemporaryDir dir;
    // The template sits in t, so the memo's cache/ folder is beside it, not inside it.
    const QString folder = dir.filePath("t");
    makeTemplate(folder, R"({"title": "T"})", { { "a/c.txt", "c" }, { "a/b/d.txt", "d" } });
    const QString memoFile = dir.filePath("cache/folders.json");
    // Folders changed in the last moments are walked again, not remembered.
    QTest::qSleep(60);
    templateManifest manifest;
    QStringList errors;
    {
        // The memo is saved and destroyed before the change, so the second listing reads it back
        // from the file.
        folderMemo memo(memoFile);
        QVERIFY(templateJson::read(
            folder, QString(), &manifest, &errors, folderTree::EveryPart, nullptr, &memo));
        memo.save();
    }
    QVERIFY(QFile::exists(memoFile));
    // chmod applies to the memo, given as $1, and then change runs in the template folder, given
    // as $0.
    QCOMPARE(
        QProcess::execute("/bin/sh",
            { "-ec", "chmod " + memoMode + " \"$1\"; cd \"$0\"; " + change, folder, memoFile }),
        0);
    folderMemo memo(memoFile);
    // The listing succeeds exactly when no errors are expected.
    QCOMPARE(templateJson::read(
                 folder, QString(), &manifest, &errors, folderTree::EveryPart, nullptr, &memo),
        listed.isEmpty());
    QCOMPARE(errors, listed);
    templateFolder loaded;
    QStringList runErrors;
    // load gets no memo and walks everything, so it sees the in-place chmod that the listing
    // missed.
    QCOMPARE(templateFolder::load(folder, QString(), &loaded, &runErrors), runs);
}

void tst_templatefolder::sourceDates_data()
{
    // A null value leaves the variable unset, and an empty expected means the current time.
    QTest::addColumn<QByteArray>("value"); // null: not set
    QTest::addColumn<QString>("expected"); // the date, or the error; empty: today

    const QString refused = QStringLiteral(
        "SOURCE_DATE_EPOCH=%1 is not a number of seconds from 1970 to the end of the year 9999");
    QTest::newRow("not set") << QByteArray() << QString();
    QTest::newRow("set but empty") << QByteArray("") << QString();
    QTest::newRow("the first second") << QByteArray("0") << "1970-01-01";
    // 1709596800 seconds is midnight UTC at the start of 2024-03-05: 2024-01-01 is 1704067200,
    // plus 64 days of 86400 seconds.
    QTest::newRow("a day") << QByteArray("1709596800") << "2024-03-05";
    // 253402300799 is 9999-12-31 23:59:59 UTC; one second more is refused.
    QTest::newRow("the last second of 9999") << QByteArray("253402300799") << "9999-12-31";
    // Also refused: a sign, a fraction, blanks on either side, words, and a number too large for
    // 64 bits.
    for (const char *value :
        { "253402300800", "-1", "tomorrow", "1.5", " 12", "12 ", "+12", "99999999999999999999" })
        QTest::newRow(value) << QByteArray(value) << refused.arg(value);
}

void tst_templatefolder::sourceDates()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    // A null value unsets the variable, while an empty but non-null value sets it empty, which
    // counts as not set.
    if (value.isNull())
        qunsetenv("SOURCE_DATE_EPOCH");
    else
        qputenv("SOURCE_DATE_EPOCH", value);
    QDateTime now;
    QString error;
    const bool fine = sourceDate::now(&now, &error);
    // The variable is cleared at once, so later rows and tests see the real clock.
    qunsetenv("SOURCE_DATE_EPOCH");
    if (expected.isEmpty()) {
        QVERIFY(fine);
        // With no date given, the current time is expected, within a minute.
        QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    } else if (expected.startsWith("SOURCE_DATE_EPOCH")) {
        QVERIFY(!fine);
        QCOMPARE(error, expected);
    } else {
        QVERIFY2(fine, qPrintable(error));
        QCOMPARE(now.date().toString(Qt::ISODate), expected);
        // A date from the variable is in UTC.
        QCOMPARE(now.timeSpec(), Qt::UTC);
    }
}

// Files are read one at a time through the folders kept open on their way:
// a template of more folders than the process may keep open is read whole,
// and so are the files that do not fit in memory past a large one, which
// are read again when rendered.
void tst_templatefolder::moreFoldersThanDescriptors()
{
    QTemporaryDir dir;
    // Binary by its NUL, and more than the bytes a template keeps.
    const QByteArray large = QByteArray(1, '\0') + QByteArray(13 << 20, 'x');
    Tree tree { { "a/large.bin", large } };
    // 1100 folders, d0000 to d1099, each hold one file that renders to the name and its number.
    for (int i = 0; i < 1100; ++i)
        tree.append(
            { QString("d%1/f.txt").arg(i, 4, 10, QChar('0')), "%{name} " + QByteArray::number(i) });
    makeTemplate(dir.path(), R"({"title": "T"})", tree);
    rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &saved), 0);
    // The soft limit drops to at most 512 and the hard limit is kept, so the 1100 folders
    // outnumber the descriptors the process may open.
    const rlimit low { std::min<rlim_t>(saved.rlim_cur, 512), saved.rlim_max };
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &low), 0);
    templateFolder folder;
    QStringList errors;
    const bool loaded = templateFolder::load(dir.path(), QString(), &folder, &errors);
    const renderResult result = loaded ? folder.render("p", {}, QDate(2024, 3, 5)) : renderResult();
    // The old limit is restored before any check, because a failing QVERIFY returns from the slot
    // at once.
    setrlimit(RLIMIT_NOFILE, &saved);
    QVERIFY2(loaded, qPrintable(errors.join('\n')));
    QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join('\n')));
    // 1101 files: the large one plus the 1100 small ones.
    QCOMPARE(result.files.size(), 1101);
    // The large file, read again when rendered, comes back whole.
    QCOMPARE(result.files.first().bytes, large);
    // The last file is d1099's, rendered as p 1099.
    QCOMPARE(result.files.last().path, QString("d1099/f.txt"));
    QCOMPARE(result.files.last().bytes, QByteArray("p 1099"));
}

// Another user swaps a folder of theirs under files/ for a link to a folder
// only root may read, over and over, while the folder is read with --trust:
// the root-only file must never be read into the project.
void tst_templatefolder::anotherUserSwapsAFolderForALink()
{
    // Without root there is no second user to run the swapper.
    if (geteuid() != 0)
        QSKIP("the race needs a second user: run as root to let nobody race the reader");
    QTemporaryDir dir;
    // Other users may read and enter the temporary folder, so nobody can reach t and spare inside
    // it.
    QVERIFY(QFile::setPermissions(dir.path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
            | QFile::ExeOther));
    const QString folder = dir.path() + "/t";
    // The large file is read between the look at sub/ and the read of sub/x.txt.
    makeTemplate(folder, R"({"title": "T"})",
        { { "a.bin", QByteArray(4 << 20, 'a') }, { "sub/x.txt", "theirs\n" } });
    // rootonly/x.txt holds the text the check below looks for in every rendered file.
    QVERIFY(QDir(dir.path()).mkpath("rootonly"));
    wiztest::writeAll(dir.path() + "/rootonly/x.txt", "secret\n");
    QVERIFY(QDir(dir.path()).mkpath("spare"));
    const QString swapper = dir.path() + "/swapper";
    // The swapper is copied beside the folders, where nobody can run it.
    QVERIFY(QFile::copy(WIZ_BUILD_DIR "/fixtures/swapper", swapper));
    // Only root may enter rootonly, and nobody owns files/ and spare, so it may rename their
    // contents.
    QCOMPARE(QProcess::execute("/bin/sh",
                 { "-ec",
                     "cd \"$0\"; chmod 700 rootonly; chmod 755 swapper t; "
                     "chown -R nobody t/files spare",
                     dir.path() }),
        0);

    const QString stop = dir.path() + "/stop";
    QProcess other;
    other.setWorkingDirectory(dir.path());
    // runuser starts the swapper as nobody on t/files/sub and rootonly; it runs until the stop
    // file exists, prints its count of swaps and exits with 2 when names cannot be exchanged.
    other.start("runuser",
        { "-u", "nobody", "--", swapper, "--spare-in", "spare", "--hold", "200", "30", stop,
            "t/files/sub", dir.path() + "/rootonly" });
    QVERIFY(other.waitForStarted());
    // Then the link or the folder is always there.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir.path() + "/spare/sub.swap"), 10000);
    // A hundred rounds, and on until a round got through the swaps whole.
    int rendered = 0;
    QStringList read;
    QElapsedTimer clock;
    clock.start();
    // At least 100 rounds, and more, for up to 3 seconds in all, while no round has rendered a
    // file.
    for (int round = 0; round < 100 || (rendered == 0 && clock.elapsed() < 3000); ++round) {
        templateFolder loaded;
        QStringList errors;
        // A load may fail when it meets the link; that round is skipped.
        if (!templateFolder::load(folder, QString(), &loaded, &errors, folderTree::FolderOnly))
            continue;
        for (const renderedFile &file : loaded.render("p", {}, QDate(2024, 3, 5)).files) {
            ++rendered;
            // Any file holding the root-only text is recorded, and the test requires none.
            if (file.bytes.contains("secret"))
                read << file.path + ": " + QString::fromUtf8(file.bytes);
        }
    }
    // Writing the stop file tells the swapper to end.
    wiztest::writeAll(stop, "");
    QVERIFY(other.waitForFinished(40000));
    if (other.exitCode() == 2)
        QSKIP("this file system cannot exchange names");
    QCOMPARE(other.exitCode(), 0);
    const long swaps = other.readAllStandardOutput().trimmed().toLong();
    // With no swaps the race never ran, and an empty read list would show nothing.
    QVERIFY2(swaps > 0, "nothing was swapped");
    qInfo("%ld swaps, %d files read whole", swaps, rendered);
    QCOMPARE(read, QStringList());
}

// Defines main inside the test environment; allocations, defined after it, is still a slot of the
// class declared above.
WIZ_TEST_MAIN(tst_templatefolder)
#include "tst_templatefolder.moc"

// The cost of a template grows with its files, not with its placeholders:
// loading and rendering 100 files of 100 placeholders each stays under one
// heap allocation per placeholder.
void tst_templatefolder::allocations()
{
#ifdef WIZ_OWN_ALLOCATOR
    // The counting overrides are not built under a sanitizer, so there is nothing to count.
    QSKIP("the sanitizer's allocator is not counted");
#else
    // 25 lines of four placeholders each make 100 per file, plus an if block on every line.
    QByteArray text;
    for (int line = 0; line < 25; ++line)
        text += "%{name} %{prefix.upper}\t%{name.identifier.upper} %{if flag}%{guid.1}%{endif}\n";
    Tree tree;
    // 100 files spread over 10 folders, d0 to d9, and %{name} in each file name is rendered too.
    for (int file = 0; file < 100; ++file)
        tree.append({ QStringLiteral("d%1/%{name}_%2.txt").arg(file % 10).arg(file), text });
    QTemporaryDir dir;
    makeTemplate(dir.path(), withOptions(), tree);

    // Only loading and rendering are counted, not building the template.
    const long before = heapAllocations.load();
    templateFolder folder;
    QStringList errors;
    QVERIFY(templateFolder::load(dir.path(), QString(), &folder, &errors));
    placeholders::Values values;
    // flag is set to ON and true, so the if blocks write their GUID.
    values.insert(QStringLiteral("flag"), { QStringLiteral("ON"), true });
    QByteArray last;
    // The callback gets each rendered file in turn; only the last one's bytes are kept for the
    // content check.
    const renderResult result = folder.render(QStringLiteral("my-lib"), values, QDate(2024, 3, 5),
        countingGuids(), [&last](renderedFile &file) { last = file.bytes; });
    const long counted = heapAllocations.load() - before;

    QCOMPARE(result.errors, QStringList());
    // The first line shows each placeholder rendered: the name, prefix in upper case (AB), the
    // identifier in upper case and guid.1 as ...0001.
    QCOMPARE(last.left(80),
        "my-lib AB\tMY_LIB 00000000-0000-0000-0000-000000000001\n"
        "my-lib AB\tMY_LIB 00000000-");
    // 100 files of 100 placeholders make 10000 placeholders, so the count must stay below one
    // allocation each.
    QVERIFY2(counted < 100 * 100, qPrintable(QString::number(counted)));
#endif
}
