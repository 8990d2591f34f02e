#ifndef COMMANDLINE_H
#define COMMANDLINE_H

#include <QString>
#include <QStringList>

// What an unattended command line asks for.
struct wizRequest
{
    QString location;
    QString project;
    QString key;
    // "--template DIR": a template folder run in place of a listed template.
    QString templateFolder;
    // Every argument that is neither an option nor a host flag, program path first.
    QStringList params;
    // Where the template is chosen by name (an exact "/key=" or "--template"),
    // the arguments whose name only begins with "path", "project" or "key"
    // ("/project_name=x"), and location and project as reading every argument
    // by its beginning gives them; see giveToTemplate().
    QStringList prefixed;
    QString locationByBeginning;
    QString projectByBeginning;
    // Host flags; they never reach the template.
    bool dryRun = false;
    bool verbose = false;
    bool batch = false;
    // "--trust": the parts below the --template folder may be other users'.
    bool trust = false;
    // What becomes of an existing file that the run would change: replaced,
    // kept as it is, or the whole run refused before anything is written;
    // Merge: a recorded project is updated as by --update, with the given
    // options. Unknown: "--existing=" with another word, which stops the run.
    enum Existing { Replace, Keep, Fail, Merge, Unknown };
    Existing existing = Replace;

    // Any argument besides the program path.
    bool given = false;
    // What the command line asks to be told instead of a run. Where it asks
    // for more than one, the first in this order is answered.
    enum Answer { Run, Usage, Version, Paths, List, TemplateHelp, TestTemplate };
    Answer answer = Run;
    bool json = false; // with --list
    // Of --help-template; empty where it describes the folder of --template.
    QString helpTitle;
    // "--test-template DIR": the folder whose test cases are run; "--bless"
    // writes their expected trees instead of comparing.
    QString testFolder;
    bool bless = false;
    // Why the command line cannot run at all (flagError), answered first.
    bool badFlag = false;
    // "--no-record": the run leaves no record of how the project was made.
    bool noRecord = false;
    // "--update PROJECT", "--undo PROJECT": the project folder to bring up
    // to a newer template, or whose last update to undo.
    QString update;
    QString undo;
    // "--update" last, without its PROJECT: the window asks for the folder
    // (Update Project…); with nobody to ask, it is the missing value it is.
    bool updateChooser = false;
    bool force = false; // --force: undo over files edited since
    bool restoreDeleted = false; // --restore-deleted
    // --conflict=markers|mine|template; empty when not given.
    QString conflict;
};

// The unattended command line, apart from any widget, so that a fuzzer can
// link it on its own.
namespace commandLine {

// The "/path=", "/project=" and "/key=" options and the host flags of a
// command line (program path first); every other argument goes to the
// template's parameters. A flag that takes a value takes the next argument,
// whatever it looks like.
wizRequest scan(const QStringList &arguments);
// Every argument read by its beginning, as the wizard always read them.
wizRequest scanByBeginning(const QStringList &arguments);
// Settles the arguments kept in request->prefixed once the template is
// known: a template that declares options (options, their names) gets each as
// one of its parameters, and one that names none of its options is refused
// with the closest option named; for a template without options they are read
// by their beginning, as "/path", "/project" and "/key" always were. An empty
// text, or why the run stops.
QString giveToTemplate(wizRequest *request, const QStringList &options);
// Replaces every %NAME% with the value of that environment variable.
QString expandEnvironment(const QString &text);
// What keeps a text from naming exactly one new, visible directory.
enum class nameProblem {
    None,
    Empty,
    Blank, // nothing but white space
    SpaceAtEdge, // begins or ends with white space
    NotOneFolder, // holds "/" or "\\", or is "." or ".."
};
nameProblem projectNameProblem(const QString &name);
// A project name must name exactly one new directory.
bool isProjectName(const QString &name);
// The project folder a run makes: location/name, with "/" on every platform.
QString projectFolder(const QString &location, const QString &name);

// Why the command line cannot run: an argument that begins with "--" and is
// no host flag, or a host flag without a valid value. Empty when all is well.
// arguments holds the program path first.
QString flagError(const QStringList &arguments);
// Why "--update" without its PROJECT cannot run where no window can ask for it.
QString updateNeedsProject();
// flagError, or else an answer-only request (--list, --paths,
// --help-template) that was given words it would not use. Empty when all is well.
QString refusal(const wizRequest &request, const QStringList &arguments);
// The first argument that begins with "--" and names no host flag, whole.
QString unknownFlag(const QStringList &arguments);
// Where argument is "--NAME=VALUE" and NAME one of the template's options
// (case aside), the refusal that says to write it "/NAME=VALUE"; else empty.
QString optionSpeltAsFlag(const QString &argument, const QStringList &options);
// For a template that describes its options: the first "/NAME=VALUE" of
// params whose NAME is none of them, refused with the closest option named.
// caseMatters: whether the template tells "/Title" from "/title". Empty when
// every such argument names an option.
QString unknownOption(const QStringList &params, const QStringList &options, bool caseMatters);
// What the unattended run is missing: a project name, a location or a
// template (/key or --template), each with the option that gives it. Empty
// when nothing is.
QString requestError(const wizRequest &request);
// The title that key names: the exact title, otherwise the one title that is
// the same but for case and the spaces around "/"; empty when there is none
// or more than one.
QString matchingTitle(const QString &key, const QStringList &titles);
// What follows the message about an unknown template title on its line: the
// closest titles, if any are close, and where to see them all, in brackets.
QString titleSuggestion(const QString &key, const QStringList &titles);
// The candidates closest to word, nearest first, at most limit and only
// those a slip of the keyboard away (or holding the word whole). Case, white
// space runs and white space around "/" do not count.
QStringList closest(const QString &word, const QStringList &candidates, int limit);
// Why a location that begins with "~" is not found: nothing expands it.
QString tildeExplanation();

} // namespace commandLine

#endif
