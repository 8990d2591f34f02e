/*
 * Reads an unattended command line into a wizRequest and words every refusal the run can give,
 * with no widget involved. scan runs scanByBeginning once; when an exact /key= or --template picks
 * the template, it sets aside the arguments whose names only begin like path, project or key,
 * reads the rest again, and leaves those arguments for giveToTemplate once the template's options
 * are known. scanByBeginning sets request.answer before it calls refusal, which runs flagError
 * first and then checks answer-only requests for stray words. Suggestions for mistyped flags,
 * options and titles all come from closest, an edit distance over case- and space-folded text.
 * %NAME% references are expanded in option values and parameters as they are read.
 */
#include "commandline.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace {

// The host's own flags. Those that take the next argument as their value
// hand it over unseen, whatever it looks like.
const char *const plainFlags[]
    = { "--batch", "--dry-run", "--verbose", "-v", "--list", "--json", "--help", "-h", "--version",
          "--paths", "--trust", "--no-record", "--force", "--restore-deleted", "--bless" };
// The second of each pair names the value in the user's language.
const char *const flagsWithValue[][2]
    = { { "--help-template", QT_TRANSLATE_NOOP("commandLine", "TITLE") },
          { "--template", QT_TRANSLATE_NOOP("commandLine", "DIR") },
          { "--test-template", QT_TRANSLATE_NOOP("commandLine", "DIR") },
          { "--update", QT_TRANSLATE_NOOP("commandLine", "PROJECT") },
          { "--undo", QT_TRANSLATE_NOOP("commandLine", "PROJECT") } };
// The words flagError accepts after "--existing=" and "--conflict=". existingChoice maps the
// existing words on its own, so a new word has to be added in both places.
const char existingFlag[] = "--existing";
const char *const existingValues[] = { "replace", "keep", "fail", "merge" };
const char conflictFlag[] = "--conflict";
const char *const conflictValues[] = { "markers", "mine", "template" };

// The names flagError and unknownFlag accept. "--existing" and "--conflict" appear bare, so their
// "=VALUE" forms are matched by the part before "=".
QStringList knownFlags()
{
    QStringList flags;
    for (const char *flag : plainFlags)
        flags << QLatin1String(flag);
    for (const auto &flag : flagsWithValue)
        flags << QLatin1String(flag[0]);
    flags << QLatin1String(existingFlag) << QLatin1String(conflictFlag);
    return flags;
}

// What a person would not count as a difference between two titles.
QString folded(const QString &text)
{
    // Unlike titleForm, this also trims the text, collapses every run of white space to one space
    // and counts tabs around "/". It is used for closeness, not for picking a title.
    static const QRegularExpression aroundSlash(QStringLiteral("\\s*/\\s*"));
    return text.simplified().toCaseFolded().replace(aroundSlash, QStringLiteral("/"));
}

// What a title typed by hand may differ in and still name it: case, and the
// spaces around "/" ("Create C++ Scripted UI/Panel").
QString titleForm(const QString &text)
{
    // Only plain spaces around "/" are dropped; other spacing must match, so "A  B" and "A B" stay
    // different titles here.
    static const QRegularExpression aroundSlash(QStringLiteral(" *\\/ *"));
    return text.toCaseFolded().replace(aroundSlash, QStringLiteral("/"));
}

// A swap of two neighbouring letters counts as one slip, as a dropped or
// doubled one does: "--lsit" is as near "--list" as "--dryrun" is "--dry-run".
int editDistance(const QString &a, const QString &b)
{
    // Three rolling rows hold i-2, i-1 and i, and the transposition step needs the row two back.
    // With an empty a the loop never runs and the result is b's length.
    const size_t width = size_t(b.size()) + 1;
    std::vector<int> before(width), above(width), row(width);
    for (size_t j = 0; j < width; ++j)
        above[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const size_t k = size_t(j);
            row[k] = std::min({ above[k] + 1, row[k - 1] + 1,
                above[k - 1] + (a.at(i - 1) == b.at(j - 1) ? 0 : 1) });
            // Two neighbouring letters in swapped order cost one step from the row two back.
            // "--lsit" against "--list" gives 1, not the 2 that two substitutions would cost.
            if (i > 1 && j > 1 && a.at(i - 1) == b.at(j - 2) && a.at(i - 2) == b.at(j - 1))
                row[k] = std::min(row[k], before[k - 2] + 1);
        }
        // The rows rotate: before takes the finished i-1 row, above takes row i, and row reuses
        // the oldest buffer, whose every cell from 1 on is rewritten on the next pass.
        before.swap(above);
        above.swap(row);
    }
    return above.back();
}

// An option is its keyword, "=" and a value; "=" runs and empty pieces are
// dropped, and anything but exactly two pieces is no valid option.
bool optionValue(const QString &argument, QString *value)
{
    // "/path=/tmp" gives two pieces; "/path==x" also gives two, with value "x"; "/path=" gives one
    // and "/path=a=b" gives three, both refused. On refusal *value keeps what it held before, so
    // an earlier valid "/path=" stays in force.
    const QStringList pieces = argument.split(QLatin1Char('='), Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return false;
    *value = commandLine::expandEnvironment(pieces.at(1));
    return true;
}

// Maps a flag to the answer it asks for, and to Run otherwise; scanByBeginning uses the result as
// an index into its asked array.
wizRequest::Answer answerFlag(const QString &flag)
{
    if (flag == QLatin1String("--help") || flag == QLatin1String("-h"))
        return wizRequest::Usage;
    if (flag == QLatin1String("--version"))
        return wizRequest::Version;
    if (flag == QLatin1String("--paths"))
        return wizRequest::Paths;
    if (flag == QLatin1String("--list"))
        return wizRequest::List;
    return wizRequest::Run;
}

// The host flag nearest to an unknown one, however far: a flag list is short
// and every wrong flag stops the run, so it always names one to try.
QString nearestFlag(const QString &name, const QStringList &flags)
{
    // "--" alone (and anything as short) gets no suggestion, and the caller reports a plain
    // unknown option.
    if (name.size() <= 2)
        return QString();
    const QStringList near = commandLine::closest(name, flags, 1);
    if (!near.isEmpty())
        return near.first();
    // Fallback when nothing is within closest's tolerance. Strict "<" keeps the earliest flag in
    // knownFlags order on a tie, and because the list is never empty, a name longer than two
    // characters always gets a suggestion.
    QString best;
    int bestDistance = INT_MAX;
    for (const QString &flag : flags) {
        const int distance = editDistance(folded(name), flag);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = flag;
        }
    }
    return best;
}

wizRequest::Existing existingChoice(const QString &word)
{
    if (word == QLatin1String("replace"))
        return wizRequest::Replace;
    if (word == QLatin1String("keep"))
        return wizRequest::Keep;
    if (word == QLatin1String("fail"))
        return wizRequest::Fail;
    if (word == QLatin1String("merge"))
        return wizRequest::Merge;
    return wizRequest::Unknown;
}

// Whether the "--help-template" at index i describes the folder of
// "--template" and so takes no title: "--help-template --template DIR", or
// "--template DIR --help-template" with nothing after it.
bool describesFolder(const QStringList &arguments, qsizetype i)
{
    // "wiz --template D --help-template" returns true: i is 3 and "--template" sits at index 1,
    // which is 1 + 1 < 3. In "wiz --template --help-template", "--help-template" is the folder
    // value, and j + 1 < i fails.
    if (arguments.value(i + 1) == QLatin1String("--template"))
        return true;
    if (i + 1 < arguments.size())
        return false;
    for (qsizetype j = 1; j + 1 < i; ++j) {
        if (arguments.at(j) == QLatin1String("--template"))
            return true;
    }
    return false;
}

} // namespace

namespace {

// The name of a "/NAME=VALUE" argument, or an empty text.
QString argumentName(const QString &argument)
{
    if (!argument.startsWith(QLatin1Char('/')))
        return QString();
    const qsizetype equals = argument.indexOf(QLatin1Char('='));
    // "/project_name=x" gives "project_name"; with no "=" the whole rest after "/" is the name.
    return argument.mid(1, equals < 0 ? -1 : equals - 1);
}

// A name that only begins with one of the wizard's own: "project_name".
bool onlyBeginsLikeOwn(const QString &name)
{
    // The test is case-sensitive. "pathway" counts as only beginning like "path"; "path" itself,
    // "Path_x" and the empty name do not.
    for (const char *own : { "path", "project", "key" }) {
        if (name.startsWith(QLatin1String(own)) && name != QLatin1String(own))
            return true;
    }
    return false;
}

} // namespace

// An argument whose name is exactly "path", "project" or "key" is always the
// wizard's. One whose name only begins with one of them is read by its
// beginning, as always, unless an exact "/key=" or "--template" chooses the
// template: then the template may own it (giveToTemplate).
wizRequest commandLine::scan(const QStringList &arguments)
{
    // The first pass decides whether the template is chosen by name. It also keeps the location
    // and project that reading every argument by its beginning gives, for giveToTemplate to fall
    // back on.
    const wizRequest byBeginning = scanByBeginning(arguments);
    // std::min keeps begin() + 1 inside an empty list. The program path is never tested for
    // "/key".
    const bool chosen = !byBeginning.templateFolder.isEmpty()
        || std::any_of(arguments.begin() + std::min<qsizetype>(1, arguments.size()),
            arguments.end(),
            [](const QString &argument) { return argumentName(argument) == u"key"; });
    if (!chosen)
        return byBeginning;
    // Example: ["wiz", "/key=T", "/project_name=x"]. The first pass sets project to "x" because
    // the argument begins with "/project". Here "/project_name=x" goes to prefixed, the second
    // pass leaves project empty, and projectByBeginning keeps "x".
    QStringList exact;
    wizRequest request;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (i > 0 && onlyBeginsLikeOwn(argumentName(argument)))
            request.prefixed << expandEnvironment(argument);
        else
            exact << argument;
        // The folder after "--template" is no argument of its own.
        if (i > 0 && argument == QLatin1String("--template") && i + 1 < arguments.size())
            exact << arguments.at(++i);
    }
    // scanByBeginning returns a fresh request, so prefixed is saved and restored around the
    // rescan.
    const QStringList prefixed = request.prefixed;
    request = scanByBeginning(exact);
    request.prefixed = prefixed;
    request.locationByBeginning = byBeginning.location;
    request.projectByBeginning = byBeginning.project;
    return request;
}

QString commandLine::giveToTemplate(wizRequest *request, const QStringList &options)
{
    // If scan set nothing aside, nothing needs settling, so an unchosen template costs nothing
    // here.
    if (request->prefixed.isEmpty())
        return QString();
    if (options.isEmpty()) {
        // A template without options gets the old reading back for location and project; key is
        // not restored from the first pass.
        request->location = request->locationByBeginning;
        request->project = request->projectByBeginning;
        request->prefixed.clear();
        return QString();
    }
    for (const QString &argument : std::as_const(request->prefixed)) {
        const QString name = argumentName(argument);
        const bool known = std::any_of(options.begin(), options.end(),
            [&](const QString &option) { return option.compare(name, Qt::CaseInsensitive) == 0; });
        // On refusal the request is left as it was, with prefixed still filled. options.first()
        // stands in when no option is close, which is sound because options is not empty here.
        if (!known)
            return QCoreApplication::translate("commandLine",
                "%1: the template has no option \"%2\"; the closest is \"%3\" (the wizard's "
                "own are /path=, /project= and /key=)")
                .arg(argument, name, closest(name, options, 1).value(0, options.first()));
    }
    request->params << request->prefixed;
    request->prefixed.clear();
    return QString();
}

wizRequest commandLine::scanByBeginning(const QStringList &arguments)
{
    wizRequest request;
    // Indexed by Answer. TestTemplate is the last of Answer's values, so every answer has a slot;
    // Run's slot is never set.
    bool asked[wizRequest::TestTemplate + 1] = {};
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // The order of this chain matters: a consumed value (++i) is never tested against the
        // flags below. Most tests also skip index 0, the program path.
        if (i > 0 && argument == QLatin1String("--template") && i + 1 < arguments.size())
            request.templateFolder = arguments.at(++i);
        else if (i > 0 && argument == QLatin1String("--help-template")) {
            // When it describes the --template folder it takes no title and helpTitle stays empty.
            // value() gives an empty title when "--help-template" is last.
            if (!describesFolder(arguments, i))
                request.helpTitle = arguments.value(++i);
            asked[wizRequest::TemplateHelp] = true;
        } else if (i > 0 && argument == QLatin1String("--test-template")) {
            request.testFolder = arguments.value(++i);
            asked[wizRequest::TestTemplate] = true;
        } else if (argument == QLatin1String("--bless"))
            request.bless = true;
        else if (i > 0 && answerFlag(argument) != wizRequest::Run)
            asked[answerFlag(argument)] = true;
        else if (i > 0 && argument == QLatin1String("--json"))
            request.json = true;
        else if (i > 0 && argument == QLatin1String("--update") && i + 1 < arguments.size())
            request.update = arguments.at(++i);
        else if (i > 0 && argument == QLatin1String("--update"))
            request.updateChooser = true;
        else if (i > 0 && argument == QLatin1String("--undo") && i + 1 < arguments.size())
            request.undo = arguments.at(++i);
        else if (argument == QLatin1String("--no-record"))
            request.noRecord = true;
        else if (argument == QLatin1String("--force"))
            request.force = true;
        else if (argument == QLatin1String("--restore-deleted"))
            request.restoreDeleted = true;
        else if (argument.startsWith(QLatin1String("--conflict=")))
            request.conflict = argument.mid(11);
        else if (argument == QLatin1String("--dry-run"))
            request.dryRun = true;
        else if (argument == QLatin1String("--verbose") || argument == QLatin1String("-v"))
            request.verbose = true;
        else if (argument == QLatin1String("--batch"))
            request.batch = true;
        else if (argument == QLatin1String("--trust"))
            request.trust = true;
        else if (argument.startsWith(QLatin1String("--existing=")))
            request.existing = existingChoice(argument.mid(11));
        else if (argument.startsWith(QLatin1String("/path")))
            optionValue(argument, &request.location);
        else if (argument.startsWith(QLatin1String("/project")))
            optionValue(argument, &request.project);
        else if (argument.startsWith(QLatin1String("/key")))
            optionValue(argument, &request.key);
        else
            request.params << expandEnvironment(argument);
    }
    request.given = arguments.size() > 1;
    // The lowest Answer asked wins: "wiz --list --help" answers Usage.
    const auto first = std::find(std::begin(asked), std::end(asked), true);
    if (first != std::end(asked))
        request.answer = wizRequest::Answer(first - std::begin(asked));
    // This must come after answer is set, because refusal reads request.answer.
    request.badFlag = !refusal(request, arguments).isEmpty();
    return request;
}

QString commandLine::expandEnvironment(const QString &text)
{
    // There is no escape for a literal "%": "%%" is an empty name and gives nothing.
    QString result;
    QString name;
    bool inName = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('%')) {
            if (inName && !name.isEmpty())
                result += qEnvironmentVariable(name.toLocal8Bit().constData());
            name.clear();
            inName = !inName;
        } else if (inName) {
            name += c;
            // A name of 256 characters or more stops expansion; only what was built before it is
            // returned.
            if (name.size() >= 256) {
                qDebug().noquote()
                    << QStringLiteral("serious error = request for environment string is broken: ")
                        + text;
                return result;
            }
        } else {
            result += c;
        }
    }
    // A name still open at the end is dropped.
    return result;
}

commandLine::nameProblem commandLine::projectNameProblem(const QString &name)
{
    // The checks run in order, so an empty name is Empty rather than Blank, and "  " is Blank
    // rather than SpaceAtEdge.
    if (name.isEmpty())
        return nameProblem::Empty;
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return nameProblem::Blank;
    // A folder named " meter" looks like "meter" in every listing.
    if (trimmed.size() != name.size())
        return nameProblem::SpaceAtEdge;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name == QLatin1String(".") || name == QLatin1String(".."))
        return nameProblem::NotOneFolder;
    return nameProblem::None;
}

bool commandLine::isProjectName(const QString &name)
{
    return projectNameProblem(name) == nameProblem::None;
}

QString commandLine::flagError(const QStringList &arguments)
{
    const QStringList flags = knownFlags();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Single-dash arguments and words are not this function's concern; they become parameters
        // or options.
        if (!argument.startsWith(QLatin1String("--")))
            continue;
        // A known flag taking a value skips over it with ++i, so "--template --list" takes
        // "--list" as the folder without complaint.
        if (flags.contains(argument) && argument != QLatin1String(existingFlag)
            && argument != QLatin1String(conflictFlag)) {
            for (const auto &flag : flagsWithValue) {
                if (argument != QLatin1String(flag[0])
                    || (argument == QLatin1String("--help-template")
                        && describesFolder(arguments, i)))
                    continue;
                // Update Project…: the window asks for the folder.
                if (argument == QLatin1String("--update") && i + 1 == arguments.size())
                    break;
                if (++i >= arguments.size())
                    return QCoreApplication::translate("commandLine", "%1 needs a value: %1 %2")
                        .arg(argument, QCoreApplication::translate("commandLine", flag[1]));
            }
            continue;
        }
        // Everything not a plain known flag is judged by the part before "=". "--existing" with no
        // "=" gives an empty value and is refused. "--list=x" is reported as unknown, with
        // "--list" as the suggestion.
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        if (name == QLatin1String(existingFlag)) {
            const QString value = argument.mid(name.size() + 1);
            if (std::none_of(std::begin(existingValues), std::end(existingValues),
                    [&value](const char *known) { return value == QLatin1String(known); }))
                return QCoreApplication::translate(
                    "commandLine", "%1: use %2=replace, %2=keep, %2=fail or %2=merge")
                    .arg(argument, name);
            continue;
        }
        if (name == QLatin1String(conflictFlag)) {
            const QString value = argument.mid(name.size() + 1);
            if (std::none_of(std::begin(conflictValues), std::end(conflictValues),
                    [&value](const char *known) { return value == QLatin1String(known); }))
                return QCoreApplication::translate(
                    "commandLine", "%1: use %2=markers, %2=mine or %2=template")
                    .arg(argument, name);
            continue;
        }
        // Only the first unknown flag is reported.
        const QString near = nearestFlag(name, flags);
        if (near.isEmpty())
            return QCoreApplication::translate("commandLine", "unknown option %1").arg(argument);
        return QCoreApplication::translate("commandLine", "unknown option %1 (did you mean %2?)")
            .arg(argument, near);
    }
    return QString();
}

QString commandLine::updateNeedsProject()
{
    // Same wording as flagError's missing-value message, so both paths read alike.
    return QCoreApplication::translate("commandLine", "%1 needs a value: %1 %2")
        .arg(QLatin1String("--update"), QCoreApplication::translate("commandLine", "PROJECT"));
}

QString commandLine::unknownFlag(const QStringList &arguments)
{
    const QStringList flags = knownFlags();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (std::any_of(std::begin(flagsWithValue), std::end(flagsWithValue),
                [&argument](const auto &flag) { return argument == QLatin1String(flag[0]); })) {
            // Skips a flag's value exactly as flagError does; a trailing value flag steps past the
            // end and ends the loop.
            if (argument != QLatin1String("--help-template") || !describesFolder(arguments, i))
                ++i;
            continue;
        }
        // Only the part before "=" is compared, so "--existing=bogus" is not returned here; its
        // value is flagError's concern.
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        if (argument.startsWith(QLatin1String("--")) && !flags.contains(name))
            return argument;
    }
    return QString();
}

QString commandLine::optionSpeltAsFlag(const QString &argument, const QStringList &options)
{
    if (!argument.startsWith(QLatin1String("--")) || !argument.contains(QLatin1Char('=')))
        return QString();
    // "--licence=none" with option "Licence" gives the suggestion "/licence=none", keeping the
    // case of what was typed.
    const QString name = argument.mid(2).section(QLatin1Char('='), 0, 0);
    for (const QString &option : options) {
        if (option.compare(name, Qt::CaseInsensitive) == 0)
            //: %2 is the argument as the template takes it: /licence=none
            return QCoreApplication::translate(
                "commandLine", "unknown option %1 (the template's option is written %2)")
                .arg(argument, QLatin1Char('/') + argument.mid(2));
    }
    return QString();
}

QString commandLine::unknownOption(
    const QStringList &params, const QStringList &options, bool caseMatters)
{
    const Qt::CaseSensitivity sensitivity = caseMatters ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (const QString &param : params) {
        const qsizetype equals = param.indexOf(QLatin1Char('='));
        // equals < 2 skips "/=x", which has an empty name, and any argument without "="; words not
        // starting with "/" are never options.
        if (!param.startsWith(QLatin1Char('/')) || equals < 2)
            continue;
        const QString name = param.mid(1, equals - 1);
        if (options.contains(name, sensitivity))
            continue;
        if (options.isEmpty())
            return QCoreApplication::translate(
                "commandLine", "unknown option %1: this template has no options")
                .arg(param);
        // A distant name makes the message list every option, so the user is never left without a
        // choice.
        QStringList near = closest(name, options, 1);
        if (near.isEmpty()) {
            QStringList all;
            for (const QString &option : options)
                all << QLatin1Char('/') + option;
            return QCoreApplication::translate(
                "commandLine", "unknown option %1 (the options are %2; see wiz --help-template)")
                .arg(param, all.join(QStringLiteral(", ")));
        }
        return QCoreApplication::translate("commandLine", "unknown option %1 (did you mean %2?)")
            .arg(param, QLatin1Char('/') + near.first());
    }
    return QString();
}

QString commandLine::refusal(const wizRequest &request, const QStringList &arguments)
{
    const QString flag = flagError(arguments);
    if (!flag.isEmpty())
        return flag;
    // --help and --version answer whatever else is given.
    if (request.bless && request.answer != wizRequest::TestTemplate
        && request.answer != wizRequest::Usage && request.answer != wizRequest::Version)
        return QCoreApplication::translate("commandLine", "--bless goes with --test-template DIR");
    // An answer that ignored a word could hide a mistyped flag or a run meant.
    const char *answer = nullptr;
    switch (request.answer) {
    case wizRequest::List:
        answer = "--list";
        break;
    case wizRequest::Paths:
        answer = "--paths";
        break;
    case wizRequest::TemplateHelp:
        answer = "--help-template";
        break;
    case wizRequest::TestTemplate:
        answer = "--test-template";
        // Each case gives its own location, name and options.
        for (const QString &own : { request.location, request.project, request.key }) {
            if (!own.isEmpty())
                return QCoreApplication::translate("commandLine",
                    "%1 takes no other argument: give a case's options in its file args")
                    .arg(QLatin1String(answer));
        }
        if (!request.templateFolder.isEmpty())
            return QCoreApplication::translate("commandLine",
                "%1 takes no other argument: its DIR is the template folder, without %2")
                .arg(QLatin1String(answer), QStringLiteral("--template"));
        break;
    default:
        return QString();
    }
    // params[0] is the program path, so a size above 1 means at least one stray word; params[1] is
    // the first one named.
    if (request.params.size() <= 1)
        return QString();
    return QCoreApplication::translate("commandLine", "%1 takes no other argument: %2")
        .arg(QLatin1String(answer), request.params.at(1));
}

QString commandLine::requestError(const wizRequest &request)
{
    // Checks run in order: project, location, "~", then template. Only the first missing item is
    // reported.
    switch (projectNameProblem(request.project)) {
    case nameProblem::None:
        break;
    case nameProblem::Empty:
        return QCoreApplication::translate(
            "commandLine", "no project name given: use /project=NAME");
    case nameProblem::Blank:
    case nameProblem::SpaceAtEdge:
        return QCoreApplication::translate(
            "commandLine", "\"%1\" is no project name: it begins or ends with a space")
            .arg(request.project);
    case nameProblem::NotOneFolder:
        return QCoreApplication::translate(
            "commandLine", "\"%1\" is no project name: give one directory name with /project=NAME")
            .arg(request.project);
    }
    if (request.location.isEmpty())
        return QCoreApplication::translate("commandLine", "no location given: use /path=DIRECTORY");
    // A "~" path is refused only when no such entry exists, so a real folder literally named
    // "~..." still works.
    if (request.location.startsWith(QLatin1Char('~')) && !QFileInfo::exists(request.location))
        return tildeExplanation();
    if (request.key.isEmpty() && request.templateFolder.isEmpty())
        return QCoreApplication::translate(
            "commandLine", "no template given: use /key=TITLE; see wiz --list");
    return QString();
}

QString commandLine::matchingTitle(const QString &key, const QStringList &titles)
{
    if (titles.contains(key))
        return key;
    // Example: key "create c++ scripted ui / panel" matches "Create C++ Scripted UI/Panel" through
    // titleForm.
    const QString typed = titleForm(key);
    QString found;
    for (const QString &title : titles) {
        // The same title listed twice is one title, not an ambiguity.
        if (titleForm(title) != typed || title == found)
            continue;
        // Two titles that differ only so: the run does not choose between them.
        if (!found.isEmpty())
            return QString();
        found = title;
    }
    return found;
}

QString commandLine::titleSuggestion(const QString &key, const QStringList &titles)
{
    QStringList near = closest(key, titles, 3);
    if (near.isEmpty())
        return QCoreApplication::translate("commandLine", "(see wiz --list)");
    // With three matches A, B and C, the result reads "A", "B" or "C": the last is taken off, and
    // the rest are joined with ", " before "or".
    for (QString &title : near)
        title = QLatin1Char('"') + title + QLatin1Char('"');
    QString choices = near.takeLast();
    if (!near.isEmpty())
        //: the last of two or three template titles: "A", "B" or "C"
        choices = QCoreApplication::translate("commandLine", "%1 or %2")
                      .arg(near.join(QStringLiteral(", ")), choices);
    return QCoreApplication::translate("commandLine", "(did you mean %1? see wiz --list)")
        .arg(choices);
}

QStringList commandLine::closest(const QString &word, const QStringList &candidates, int limit)
{
    const QString typed = folded(word);
    // A quarter of the word may be mistyped: enough for a doubled, dropped or
    // swapped letter, too little for a different word.
    const int tolerance = typed.size() >= 4 ? std::max(1, int(typed.size() / 4)) : 0;
    struct match
    {
        int distance;
        qsizetype lengthDifference;
        QString candidate;
    };
    std::vector<match> near;
    for (const QString &candidate : candidates) {
        const QString known = folded(candidate);
        int distance = editDistance(typed, known);
        // A title typed in part ("Wizard") still finds it.
        if (distance > tolerance && typed.size() >= 4 && known.contains(typed))
            distance = tolerance;
        if (distance <= tolerance)
            near.push_back({ distance, std::abs(known.size() - typed.size()), candidate });
    }
    // Stable sort: equal distance and length difference keep the candidates' given order.
    std::stable_sort(near.begin(), near.end(), [](const match &a, const match &b) {
        return std::tie(a.distance, a.lengthDifference) < std::tie(b.distance, b.lengthDifference);
    });
    QStringList result;
    for (const match &entry : near) {
        // What differs only in case or spacing is the one meant.
        if (entry.distance > 0 && near.front().distance == 0)
            break;
        // Duplicate candidates count once; a limit of 0 or less returns nothing.
        if (result.size() < limit && !result.contains(entry.candidate))
            result << entry.candidate;
    }
    return result;
}

QString commandLine::tildeExplanation()
{
    return QCoreApplication::translate(
        "commandLine", "\"~\" is not expanded here: type the whole path, such as %1.")
        .arg(QDir::toNativeSeparators(QDir::homePath()));
}

QString commandLine::projectFolder(const QString &location, const QString &name)
{
    // The location is used as given: nothing is trimmed or cleaned, and "/" joins the two parts on
    // every platform.
    return location + QLatin1Char('/') + name;
}
