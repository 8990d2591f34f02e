/*
 * Answers the command lines that need no run: the usage text, the version, the template list
 * (plain or JSON), the folders searched, one template's description, or a refusal of a bad command
 * line. give checks request.badFlag first and then switches on request.answer; each answer prints
 * to standard output, and problems go to standard error. Every answer that prints ends in
 * finishOutput, so a write that failed anywhere along the way still makes the exit status 1. The
 * template answers scan the plugin catalog without icons. Help for a folder goes through
 * unattendedRun::chosen, so it applies the same checks a run of that folder would.
 */
#include "answers.h"

#include "plugincatalog.h"
#include "templatedescription.h"
#include "terminal.h"
#include "unattendedrun.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Translated when it is printed; the layout of its columns is the translator's.
// clang-format off
const char usage[] = QT_TRANSLATE_NOOP("main",
      "Usage: wiz                         open the wizard's window\n"
      "       wiz /path=LOCATION /project=NAME \"/key=TITLE\" [FLAG...] [ARGUMENT...]\n"
      "       wiz --template DIR [/path=LOCATION /project=NAME [/OPTION=VALUE...]]\n"
      "       wiz --list [--json] | --paths | --help-template TITLE\n"
      "       wiz --help-template --template DIR | --test-template DIR [--bless]\n"
      "       wiz --help | --version\n"
      "\n"
      "Creates a new source project from a template. With arguments wiz runs\n"
      "unattended: it makes the directory LOCATION/NAME without asking, lets the\n"
      "template titled TITLE write into it, and exits.\n"
      "\n"
      "  /path=LOCATION   existing directory in which the project directory is made\n"
      "  /project=NAME    project name; also the name of its directory\n"
      "  /key=TITLE       the template, by its title as --list prints it\n"
      "  ARGUMENT         anything else is handed to the template, for example\n"
      "                   /title=TEXT or /panel=NAME for the template\n"
      "                   \"Create C++ Scripted UI / Panel\"\n"
      "  %VAR% in an argument is replaced by the environment variable VAR.\n"
      "  --template DIR   run the template folder DIR in place of a listed template\n"
      "                   (no /key); alone, open the window on that template.\n"
      "                   DIR and everything in it must be yours or root's and\n"
      "                   writable by nobody else\n"
      "  --trust          with --template: use DIR even where parts below it belong\n"
      "                   to another user or others can write them\n"
      "\n"
      "Flags of an unattended run, anywhere among the arguments:\n"
      "  --batch          nobody is there: show no window and close every dialog\n"
      "                   as if Escape were pressed, even on a display\n"
      "  --dry-run        write nothing and change no setting; print what the run\n"
      "                   would do to each file (create, replace, unchanged, kept\n"
      "                   or failed, and its path), with the run's exit status\n"
      "  --verbose, -v    after the run, print what was done to each file; on\n"
      "                   standard error, each template found or left out and why\n"
      "  --existing=WHAT  an existing file that would change: replace it (the\n"
      "                   default), keep it as it is, or fail: write nothing at\n"
      "                   all and exit 1, or merge: update a recorded project\n"
      "  --no-record      leave no record of how the project was made (.wiz)\n"
      "\n"
      "  --update PROJECT [/OPTION=VALUE...] [--dry-run] [-v]\n"
      "                   bring PROJECT up to the newer version of the template\n"
      "                   that made it: your edits and the template's changes are\n"
      "                   merged; exit 4 when conflicts are left in files\n"
      "  --conflict=WHAT  with --update: markers (the default), mine or template\n"
      "  --restore-deleted  with --update: bring back files you deleted\n"
      "  --undo PROJECT [--force]\n"
      "                   undo the last update; --force also over files edited since\n"
      "\n"
      "  --list           print the title of each template, one a line\n"
      "  --json           with --list: a JSON array of {\"title\", \"library\"}, with\n"
      "                   \"description\", \"version\", \"name\", \"options\" and\n"
      "                   \"shadows\" where there are any\n"
      "  --paths          print each folder templates are looked for in, in order,\n"
      "                   with what was found there or why it was passed over\n"
      "  --help-template TITLE\n"
      "                   print what the template tells about itself: description,\n"
      "                   version, project-name rule and its /NAME=VALUE options;\n"
      "                   with --template DIR in place of TITLE, of that folder\n"
      "  --test-template DIR\n"
      "                   run each case DIR/tests/CASE of a template folder: the\n"
      "                   arguments in CASE/args, one a line; compare what it\n"
      "                   writes with CASE/expected (and its exit status and\n"
      "                   standard error with CASE/status and CASE/stderr)\n"
      "  --bless          with --test-template: write CASE/expected from the runs\n"
      "  --help, -h       print this text\n"
      "  --version        print the version of wiz\n"
      "\n"
      "Example:\n"
      "  wiz /path=/tmp /project=meter \\\n"
      "      \"/key=Create C++ Scripted UI / Panel\" /title=Meter\n"
      "\n"
      "Templates are the libraries and template folders (folders that hold\n"
      "template.json) in ./plugins; where that directory does not exist\n"
      "or holds no library, in the plugins directory beside wiz, or in\n"
      "../lib/wiz/plugins beside it (for a wiz in /usr/bin or /usr/local/bin, both\n"
      "/usr/lib/wiz/plugins and /usr/local/lib/wiz/plugins). Then in each directory\n"
      "of WIZ_PLUGIN_PATH (separated by \":\") and in your own\n"
      "$XDG_DATA_HOME/wiz/plugins (~/.local/share/wiz/plugins); a later template of\n"
      "the same title wins. Template folders are also read from ../share/wiz/templates\n"
      "beside wiz and from $XDG_DATA_HOME/wiz/templates. A library or directory that\n"
      "other users can write to, or that belongs to another user than you or root,\n"
      "is not loaded, nor one below such a directory (a sticky one such as /tmp\n"
      "excepted). What each library gave is remembered in $XDG_CACHE_HOME/wiz\n"
      "(~/.cache/wiz).\n"
      "\n"
      "Exit status: 0 every file written; 1 the template could not be run or wrote\n"
      "nothing, or --existing=fail found a file that would change; 2 no display to\n"
      "show the window on; 3 some files could not be written; 128 + N ended by\n"
      "signal N (its temporary files removed).\n"
      "\n"
      "wiz writes every file itself and tells truthfully what became of each: a file\n"
      "is written whole or not at all and keeps its mode, owner and group; a file\n"
      "that already holds the same bytes is not touched; nothing is written through\n"
      "a link, into another user's folder, or over a file with other hard links.\n");
// clang-format on

// Output that went nowhere (a full disk, a closed pipe) must not look like success.
// what is marked for translation in context "main".
int finishOutput(const char *what)
{
    // fflush reports a failure to push out buffered bytes now, and ferror reports one from any
    // earlier printf, fputs or fwrite whose result went unchecked; either one turns the answer
    // into exit status 1.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    // Read straight after the failing stream call, before any Qt call below can overwrite errno.
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    // The caller passes what only marked with QT_TRANSLATE_NOOP, so it is translated here, in the
    // same "main" context it was marked in.
    std::fprintf(stderr, "wiz: %s\n",
        qPrintable(QCoreApplication::translate("main", "cannot write %1: %2")
                       .arg(QCoreApplication::translate("main", what), reason)));
    // 1 matches the exit status the usage text gives to a run that could not go ahead.
    return 1;
}

int listTemplates(bool json)
{
    // The list needs only titles and descriptions, so icons are not loaded.
    const QList<pluginEntry> entries = pluginCatalog::scan(pluginCatalog::WithoutIcons);
    // An empty list is an answer, but whoever expected a template needs to
    // know where nothing was found.
    if (entries.isEmpty()) {
        // The note and the folders go to standard error, so standard output holds only the list,
        // and with --json still holds a valid (empty) array that a script can parse.
        std::fprintf(stderr, "wiz: %s\n",
            qPrintable(QCoreApplication::translate("main", "no templates found; looked in:")));
        // directoriesRead is consulted after the scan above, so it names the folders this scan
        // looked in.
        for (const QString &folder : pluginCatalog::directoriesRead())
            std::fprintf(stderr, "  %s\n", qPrintable(terminal::printable(folder)));
    }
    // Each JSON item is built from templateDescription::listing for the entry; only the "shadows"
    // key is added here.
    if (json) {
        QJsonArray list;
        for (const pluginEntry &entry : entries) {
            QJsonObject item = templateDescription::listing(entry);
            // The key is left out, not written as an empty array, when the template hides no
            // other, so "shadows" appears only where there are any.
            if (!entry.shadows.isEmpty())
                item.insert(QStringLiteral("shadows"), QJsonArray::fromStringList(entry.shadows));
            list.append(item);
        }
        const QByteArray text = QJsonDocument(list).toJson(QJsonDocument::Indented);
        // The result of fwrite is not checked here; a short write sets the stream's error flag,
        // which finishOutput then reports.
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    } else {
        for (const pluginEntry &entry : entries)
            std::printf("%s\n", qPrintable(terminal::printable(entry.title)));
    }
    // Both branches end here, so the plain list and the JSON get the same output check.
    return finishOutput(QT_TRANSLATE_NOOP("main", "the list of templates"));
}

int helpTemplate(const wizRequest &request)
{
    // An empty helpTitle together with templateFolder means --help-template --template DIR;
    // otherwise the title is looked up in the catalog.
    const QString &title = request.helpTitle;
    // A folder given by path, with the trust a run of it would need.
    if (title.isEmpty() && !request.templateFolder.isEmpty()) {
        pluginEntry entry;
        QString error;
        // chosen either fills entry or sets error, such as an untrusted folder, and that error is
        // printed as the whole answer.
        if (!unattendedRun::chosen(request, &entry, &error)) {
            std::fprintf(stderr, "wiz: %s\n", qPrintable(terminal::printable(error)));
            return 1;
        }
        std::fputs(qPrintable(terminal::printable(templateDescription::help(entry))), stdout);
        return finishOutput(QT_TRANSLATE_NOOP("main", "the template's description"));
    }
    // byTitle keys the scanned entries by title, so each title appears once.
    const QMap<QString, pluginEntry> templates
        = pluginCatalog::byTitle(pluginCatalog::scan(pluginCatalog::WithoutIcons));
    // An empty result means no catalog title matched; otherwise found is the key as the catalog
    // has it, used below to fetch the entry.
    const QString found = commandLine::matchingTitle(title, templates.keys());
    if (found.isEmpty()) {
        // %2 is whatever titleSuggestion offers for the given title among the known ones, so the
        // refusal can point at a nearby title.
        std::fprintf(stderr, "wiz: %s\n",
            qPrintable(terminal::printable(
                QCoreApplication::translate("main", "no template is titled \"%1\" %2")
                    .arg(title, commandLine::titleSuggestion(title, templates.keys())))));
        return 1;
    }
    std::fputs(
        qPrintable(terminal::printable(templateDescription::help(templates.value(found)))), stdout);
    return finishOutput(QT_TRANSLATE_NOOP("main", "the template's description"));
}

int listFolders()
{
    // The returned list is not used; the scan is made so that foldersRead, read next, describes
    // the folders this scan went through.
    pluginCatalog::scan(pluginCatalog::WithoutIcons);
    for (const pluginFolder &folder : pluginCatalog::foldersRead()) {
        std::printf("%s\n", qPrintable(terminal::printable(folder.path)));
        // A folder that was passed over shows its reason instead of "no library"; "no library"
        // appears only when there is neither a reason nor anything found. Any found lines are
        // printed after either.
        if (!folder.passedOver.isEmpty())
            std::printf("    %s\n",
                qPrintable(
                    terminal::printable(QCoreApplication::translate("main", "passed over: %1")
                                            .arg(folder.passedOver))));
        else if (folder.found.isEmpty())
            std::printf("    %s\n", qPrintable(QCoreApplication::translate("main", "no library")));
        // Each found line is printed indented under its folder, whatever was printed above.
        for (const QString &line : folder.found)
            std::printf("    %s\n", qPrintable(terminal::printable(line)));
    }
    return finishOutput(QT_TRANSLATE_NOOP("main", "the list of folders"));
}

// The refusal of a command line that cannot run; "--licence=none" where the
// template has the option "licence" is told how the template takes it.
QString refusal(const wizRequest &request, const QStringList &arguments)
{
    // Only a flag with a value, such as "--x=y", can be an option written the wrong way, and only
    // a named template (a /key or a --template folder) has options to check it against.
    const QString flag = commandLine::unknownFlag(arguments);
    if (flag.contains(QLatin1Char('='))
        && (!request.key.isEmpty() || !request.templateFolder.isEmpty())) {
        pluginEntry entry;
        QString error;
        // If the template cannot be chosen, no hint is possible, and the general refusal below is
        // used.
        if (unattendedRun::chosen(request, &entry, &error)) {
            QStringList options;
            // Option names are taken from the "options" array in the template's about data; an
            // item without a "name" gives an empty string.
            for (const QJsonValue &option : entry.about.value(QLatin1String("options")).toArray())
                options << option.toObject().value(QLatin1String("name")).toString();
            const QString hint = commandLine::optionSpeltAsFlag(flag, options);
            // An empty hint means the flag names none of the template's options.
            if (!hint.isEmpty())
                return hint;
        }
    }
    // Every case without a hint ends here, including flags without "=" and command lines that name
    // no template.
    return commandLine::refusal(request, arguments);
}

} // namespace

int answers::give(const wizRequest &request, const QStringList &arguments)
{
    // A misspelt flag is refused before any answer it sits beside, so the exit status is 1
    // whatever else was asked.
    if (request.badFlag) {
        std::fprintf(
            stderr, "wiz: %s\n", qPrintable(terminal::printable(refusal(request, arguments))));
        return 1;
    }
    switch (request.answer) {
    case wizRequest::Usage:
        // The usage text is only marked for translation above, so it is translated here, when it
        // is printed.
        std::fputs(qPrintable(QCoreApplication::translate("main", usage)), stdout);
        return finishOutput(QT_TRANSLATE_NOOP("main", "the usage text"));
    case wizRequest::Version:
        // The version is printed as is, untranslated, after the program's name.
        std::printf("wiz %s\n", WIZ_VERSION);
        return finishOutput(QT_TRANSLATE_NOOP("main", "the version"));
    case wizRequest::Paths:
        return listFolders();
    case wizRequest::List:
        return listTemplates(request.json);
    case wizRequest::TemplateHelp:
        return helpTemplate(request);
    // main calls give for these two only when badFlag is set, which has already returned above.
    case wizRequest::Run:
    case wizRequest::TestTemplate: // a run of its own, which main starts
        break;
    }
    // Reached only through the cases that are not answered here.
    return 0;
}
