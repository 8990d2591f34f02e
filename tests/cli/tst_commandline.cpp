/*
 * Checks the wizard's unattended command line through Qt Test's data-driven pattern: each *_data
 * slot fills a table of named rows, and its partner slot fetches one row at a time and compares
 * what commandLine or cppName returns with the expected columns. initTestCase runs once before
 * everything else and sets the environment variables that the scan and expansion rows refer to, so
 * those rows depend on it. The cases cover how scan splits argv into location, project, key and
 * leftover params, how %NAME% references expand, which project names are accepted, how host flags
 * are refused, which answer replaces a run, and how template titles and options are matched. The
 * moc include at the end supplies the meta-object code that the Q_OBJECT slots need.
 */
#include "commandline.h"
#include "cppname.h"
#include "testmain.h"

// The unattended command line: option scan, environment expansion, names.
class tst_commandLine : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test and feeds every foo slot from the rows of the
    // foo_data slot declared beside it.
    void initTestCase();
    void scan_data();
    void scan();
    void expand_data();
    void expand();
    void overlongNameStopsTheExpansion_data();
    void overlongNameStopsTheExpansion();
    void projectNames_data();
    void projectNames();
    void flags_data();
    void flags();
    void answers_data();
    void answers();
    void requests_data();
    void requests();
    void titleSuggestions_data();
    void titleSuggestions();
    void unknownOptions_data();
    void unknownOptions();
};

void tst_commandLine::initTestCase()
{
    // A known value for the expansion rows: "%WIZ_T_ROOT%/work" is expected to become
    // "/srv/root/work".
    qputenv("WIZ_T_ROOT", "/srv/root");
    // Set but empty, so that an empty value and an unset variable are tested apart; both are
    // expected to expand to nothing, as in "a%WIZ_T_EMPTY%b" giving "ab".
    qputenv("WIZ_T_EMPTY", "");
    // Unset explicitly, so that a value inherited from the shell cannot make the unset row pass or
    // fail by chance.
    qunsetenv("WIZ_T_UNSET");
    // A name of exactly 255 'N' characters with the value "long". The expansion rows expect this
    // name to be looked up, and the overlong rows expect 256 characters to stop the expansion, so
    // 255 is the longest name accepted.
    qputenv(QByteArray(255, 'N').constData(), "long");
}

void tst_commandLine::scan_data()
{
    // Columns are filled positionally: every row below streams its values in this same order,
    // arguments first and params last.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("params");

    // Element 0 of every argument list is the program path, and the expected params list keeps it
    // in front.
    const QString wiz = QStringLiteral("/usr/bin/wiz");
    // All three recognised options are taken out of params and stored in their own fields, so only
    // the program path is left.
    QTest::newRow("the three options")
        << QStringList { wiz, "/path=/tmp", "/project=meter", "/key=A / B" } << "/tmp"
        << "meter"
        << "A / B" << QStringList { wiz };
    // Arguments that are not location, project or key stay in params in their original order,
    // right after the program path.
    QTest::newRow("program path first, the rest in order")
        << QStringList { wiz, "/title=T", "/path=/tmp", "x" } << "/tmp"
        << ""
        << "" << QStringList { wiz, "/title=T", "x" };
    // Each /path overwrites the last, so "/b" is kept rather than "/a".
    QTest::newRow("a later option wins") << QStringList { wiz, "/path=/a", "/path=/b" } << "/b"
                                         << ""
                                         << "" << QStringList { wiz };
    // "/path=/b=c" splits into three pieces and is dropped without touching params, so the earlier
    // "/a" stays. A value for these options therefore cannot contain '='.
    QTest::newRow("a third piece voids the option")
        << QStringList { wiz, "/path=/a", "/path=/b=c" } << "/a"
        << ""
        << "" << QStringList { wiz };
    // The empty piece between the two '=' signs does not count as a third piece, so "/path==/a"
    // still gives "/a".
    QTest::newRow("two = in a row still count") << QStringList { wiz, "/path==/a" } << "/a"
                                                << ""
                                                << "" << QStringList { wiz };
    // An option with an empty value, or with no '=' at all, sets nothing and is not passed on in
    // params either.
    QTest::newRow("no value is ignored, and goes nowhere")
        << QStringList { wiz, "/path=", "/key" } << ""
        << ""
        << "" << QStringList { wiz };
    // Keywords match by prefix, so "/pathway" sets location, "/projects" sets project and
    // "/keyboard" sets key.
    QTest::newRow("longer keyword still counts")
        << QStringList { wiz, "/pathway=/a", "/projects=p", "/keyboard=k" } << "/a"
        << "p"
        << "k" << QStringList { wiz };
    // Keyword matching is case-sensitive: "/PATH" and "/Key" are left in params unchanged.
    QTest::newRow("upper case is a parameter") << QStringList { wiz, "/PATH=/a", "/Key=k" } << ""
                                               << ""
                                               << "" << QStringList { wiz, "/PATH=/a", "/Key=k" };
    // Only '=' splits an option, so a key containing spaces and " / " is kept whole.
    QTest::newRow("a value with spaces and slashes")
        << QStringList { wiz, "/key=Create C++ Scripted UI / Panel" } << ""
        << ""
        << "Create C++ Scripted UI / Panel" << QStringList { wiz };
    // Expansion applies both to option values and to the params passed on, as
    // "/title=%WIZ_T_ROOT%" becoming "/title=/srv/root" shows.
    QTest::newRow("values and parameters are expanded")
        << QStringList { wiz, "/path=%WIZ_T_ROOT%/work", "/title=%WIZ_T_ROOT%" } << "/srv/root/work"
        << ""
        << "" << QStringList { wiz, "/title=/srv/root" };
    // Host flags beginning with '-' or "--" are removed from params, while the plain word "x" is
    // kept.
    QTest::newRow("host flags never reach the template")
        << QStringList { wiz, "--batch", "x", "--dry-run", "-v", "--verbose" } << ""
        << ""
        << "" << QStringList { wiz, "x" };
    QTest::newRow("the program path is no option even when it looks like one")
        << QStringList { "/path=/x" } << "/x"
        << ""
        << "" << QStringList();
}

void tst_commandLine::scan()
{
    QFETCH(QStringList, arguments);
    // scan returns a wizRequest, and each row checks four of its fields.
    const wizRequest request = commandLine::scan(arguments);
    QTEST(request.location, "location");
    QTEST(request.project, "project");
    QTEST(request.key, "key");
    QTEST(request.params, "params");
}

void tst_commandLine::expand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("no reference") << "/tmp/x"
                                  << "/tmp/x";
    // The two adjacent literals join into "a/srv/rootb", so the text on both sides of the
    // reference is kept.
    QTest::newRow("set variable, text kept around it") << "a%WIZ_T_ROOT%b"
                                                       << "a/srv/root"
                                                          "b";
    QTest::newRow("two references") << "%WIZ_T_ROOT%%WIZ_T_ROOT%"
                                    << "/srv/root/srv/root";
    // An unset variable and an empty one both leave nothing behind, and the surrounding "a" and
    // "b" still join up.
    QTest::newRow("unset variable gives nothing") << "a%WIZ_T_UNSET%b"
                                                  << "ab";
    QTest::newRow("empty variable gives nothing") << "a%WIZ_T_EMPTY%b"
                                                  << "ab";
    // "%%" reads as an empty name and expands to nothing, not to a literal percent sign.
    QTest::newRow("two % in a row give nothing") << "50%%"
                                                 << "50";
    QTest::newRow("%% inside a text") << "a%%b"
                                      << "ab";
    // A '%' that is never closed drops itself and everything after it, whether or not a name
    // follows.
    QTest::newRow("lone % at the end is dropped") << "abc%"
                                                  << "abc";
    QTest::newRow("open name at the end is dropped") << "abc%WIZ_T_ROOT"
                                                     << "abc";
    // Matches the 255-character variable set in initTestCase, so "x%N…N%y" becomes "xlongy".
    QTest::newRow("name of 255 characters is looked up")
        << QString("x%" + QString(255, 'N') + "%y") << "xlongy";
    // Characters outside Latin-1 are expected to come through unchanged around an expanded
    // reference.
    QTest::newRow("characters beyond Latin-1 survive") << "/home/Łukasz/κ%WIZ_T_EMPTY%"
                                                       << "/home/Łukasz/κ";
}

void tst_commandLine::expand()
{
    QFETCH(QString, text);
    QTEST(commandLine::expandEnvironment(text), "expected");
}

void tst_commandLine::overlongNameStopsTheExpansion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // References before the overlong name still expand ("ab/srv/rootc"); the 256-character name
    // and everything after it, "%tail" included, are dropped.
    QTest::newRow("256 characters")
        << QString("ab%WIZ_T_ROOT%c%" + QString(256, 'N') + "%tail") << "ab/srv/rootc";
    // An unclosed name of 300 characters keeps only the text before the '%'.
    QTest::newRow("unclosed and long") << QString("x%" + QString(300, 'M')) << "x";
}

void tst_commandLine::overlongNameStopsTheExpansion()
{
    QFETCH(QString, text);
    // The debug message must quote the whole input; if the expected message is never emitted, Qt
    // Test fails the row.
    QTest::ignoreMessage(QtDebugMsg,
        qPrintable("serious error = request for environment string is broken: " + text));
    QTEST(commandLine::expandEnvironment(text), "expected");
}

// Both rules for a project name: one folder (or the run is refused), and a
// C++ identifier (or the user is warned that the C++ templates will not compile).
void tst_commandLine::projectNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("identifier");
    // Each row checks two separate rules: "valid" is the folder rule and "identifier" is the C++
    // rule, so a name can pass one and fail the other.
    QTest::newRow("plain") << "Meter" << true << true;
    QTest::newRow("underscore, digits after the first") << "_cfg2_x" << true << true;
    QTest::newRow("spaces and dots") << "my.meter v2" << true << false;
    QTest::newRow("leading digit") << "9lives" << true << false;
    QTest::newRow("hyphen") << "my-meter" << true << false;
    // Letters outside ASCII count as folder names but not as C++ identifiers.
    QTest::newRow("letter outside ASCII") << QString::fromUtf8("Z\u00e4hler") << true << false;
    QTest::newRow("not Latin script") << QString::fromUtf8("\u8a08\u5668") << true << false;
    // Keywords are refused as identifiers, but the check is case-sensitive, so "Class" passes.
    QTest::newRow("keyword") << "class" << true << false;
    QTest::newRow("keyword in other case") << "Class" << true << true;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("slash") << "a/b" << false << false;
    QTest::newRow("leading slash") << "/etc" << false << false;
    QTest::newRow("backslash") << "a\\b" << false << false;
    // "." and ".." are refused because they do not name a folder of their own, while "..." is an
    // ordinary name.
    QTest::newRow("dot") << "." << false << false;
    QTest::newRow("dot dot") << ".." << false << false;
    QTest::newRow("three dots") << "..." << true << false;
    // Leading or trailing whitespace, a tab included, makes the name invalid.
    QTest::newRow("spaces only") << "   " << false << false;
    QTest::newRow("leading space") << " meter" << false << false;
    QTest::newRow("trailing space") << "meter " << false << false;
    QTest::newRow("trailing tab") << "meter\t" << false << false;
}

void tst_commandLine::projectNames()
{
    QFETCH(QString, name);
    QFETCH(bool, identifier);
    QTEST(commandLine::isProjectName(name), "valid");
    QCOMPARE(cppName::isIdentifier(name), identifier);
    // For an identifier the warning is an empty string; otherwise it is this fixed sentence with
    // the name in double quotes.
    QCOMPARE(cppName::warning(name),
        identifier ? QString()
                   : "\"" + name
                + "\" is not a C++ identifier, so the templates that name a class after the "
                  "project will not compile with it.");
}

// Every host flag passes; any other "--" argument is refused, naming the
// closest flag when one is a slip of the keyboard away.
void tst_commandLine::flags_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    // "T" after --help-template and "/srv/t" after --template are taken as those flags' values, so
    // they are not counted as extra words.
    QTest::newRow("every host flag") << QStringList { "--batch", "--dry-run", "--verbose", "-v",
        "--list", "--json", "--help", "-h", "--version", "--paths", "--help-template", "T",
        "--template", "/srv/t", "--existing=replace", "--existing=keep", "--existing=fail" }
                                     << "";
    // Only arguments beginning with "--" are checked here; single-dash words, slash options and a
    // lone "-" are left to the template.
    QTest::newRow("single dashes and slashes are the template's")
        << QStringList { "-x", "/KEY=k", "-", "--dry-run" } << "";
    QTest::newRow("a letter left out") << QStringList { "/project=m", "--dryrun" }
                                       << "unknown option --dryrun (did you mean --dry-run?)";
    QTest::newRow("upper case") << QStringList { "--VERBOSE" }
                                << "unknown option --VERBOSE (did you mean --verbose?)";
    // The refusal quotes the whole argument, value included, and suggests the flag nearest to it.
    QTest::newRow("a slash option spelt with dashes")
        << QStringList { "--path=/tmp" } << "unknown option --path=/tmp (did you mean --paths?)";
    QTest::newRow("two letters swapped")
        << QStringList { "--lsit" } << "unknown option --lsit (did you mean --list?)";
    // Even a distant word gets the nearest known flag as its suggestion; only a bare "--" below
    // gets none.
    QTest::newRow("nothing close, the nearest all the same")
        << QStringList { "--frobnicate" } << "unknown option --frobnicate (did you mean --force?)";
    QTest::newRow("a bare double dash") << QStringList { "--" } << "unknown option --";
    // --template as the last argument has no folder to take, so it gets its own message rather
    // than "unknown option".
    QTest::newRow("value missing at the end")
        << QStringList { "--template" } << "--template needs a value: --template DIR";
    // Update Project…: the window asks for the folder, or main says it is missing.
    QTest::newRow("--update without its project at the end")
        << QStringList { "-v", "--update" } << "";
    // The message lists four values, merge among them, even though the first row only tries
    // replace, keep and fail.
    QTest::newRow("an unknown way with existing files")
        << QStringList { "--existing=overwrite" }
        << "--existing=overwrite: use --existing=replace, --existing=keep, --existing=fail or "
           "--existing=merge";
    QTest::newRow("existing without a value")
        << QStringList { "--existing" }
        << "--existing: use --existing=replace, --existing=keep, --existing=fail or "
           "--existing=merge";
    // Answer flags such as --list and --paths refuse any other argument, including a template
    // option that comes before them.
    QTest::newRow("an answer given a word it would drop")
        << QStringList { "--list", "extra" } << "--list takes no other argument: extra";
    QTest::newRow("--paths given a template's option")
        << QStringList { "/title=x", "--paths" } << "--paths takes no other argument: /title=x";
    QTest::newRow("a word after the title of --help-template") << QStringList { "--help-template",
        "T", "more" } << "--help-template takes no other argument: more";
    QTest::newRow("a word after the folder of --test-template") << QStringList { "--test-template",
        "D", "--bless", "more" } << "--test-template takes no other argument: more";
    // A slash option after --test-template gets its own message, pointing to the case's args file.
    QTest::newRow("a location for --test-template")
        << QStringList { "--test-template", "D", "/path=/tmp" }
        << "--test-template takes no other argument: give a case's options in its file args";
    QTest::newRow("--bless without --test-template")
        << QStringList { "--template", "D", "--bless" } << "--bless goes with --test-template DIR";
    QTest::newRow("--bless misspelt") << QStringList { "--test-template", "D", "--bles" }
                                      << "unknown option --bles (did you mean --bless?)";
    // --help-template with no title after it is accepted when a --template folder comes before it.
    QTest::newRow("--help-template of a folder, after it")
        << QStringList { "--template", "D", "--help-template" } << "";
    // --help and --version accept stray words without a refusal.
    QTest::newRow("--help and --version take anything")
        << QStringList { "extra", "--help", "--version" } << "";
    // Only the first bad flag is named, even when later ones are also wrong.
    QTest::newRow("the first wrong one is named")
        << QStringList { "--lst", "--jsno" } << "unknown option --lst (did you mean --list?)";
}

void tst_commandLine::flags()
{
    QFETCH(QStringList, arguments);
    // The program path is put first so that the arguments sit from index 1, as they would in a
    // real argv.
    const QStringList line = QStringList { "/usr/bin/wiz" } + arguments;
    const wizRequest request = commandLine::scan(line);
    QTEST(commandLine::refusal(request, line), "error");
    // badFlag must agree with refusal returning a non-empty text; refusal is called twice on the
    // same input and must give the same answer.
    QCOMPARE(request.badFlag, !commandLine::refusal(request, line).isEmpty());
    QCOMPARE(request.updateChooser, arguments.endsWith("--update"));
}

// What is asked instead of a run, and a flag's value (the folder or the
// title) taken whatever it looks like.
void tst_commandLine::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("value");
    QTest::newRow("a run") << QStringList { "/json" } << int(wizRequest::Run) << "";
    // --help wins over --version whichever comes first, and --paths below wins over --list and
    // --json.
    QTest::newRow("help before version")
        << QStringList { "--version", "-h" } << int(wizRequest::Usage) << "";
    QTest::newRow("paths before list")
        << QStringList { "--list", "--json", "--paths" } << int(wizRequest::Paths) << "";
    // The word after --template is taken as the folder even when it looks like a flag, and it is
    // not treated as an answer.
    QTest::newRow("a flag as the folder") << QStringList { "--template", "--help-template" }
                                          << int(wizRequest::Run) << "--help-template";
    QTest::newRow("a flag as the title")
        << QStringList { "--help-template", "--list" } << int(wizRequest::TemplateHelp) << "--list";
    // --help-template followed by --template /t asks for the help of the folder "/t".
    QTest::newRow("--help-template of a folder") << QStringList { "--help-template", "--template",
        "/t" } << int(wizRequest::TemplateHelp) << "/t";
    // --help-template outranks --test-template, so the title "T" is what is reported.
    QTest::newRow("--test-template after the other answers")
        << QStringList { "--test-template", "/t", "--help-template", "T" }
        << int(wizRequest::TemplateHelp) << "T";
    // "--bless" right after --test-template is taken as its folder, which the slot checks through
    // arguments.at(1).
    QTest::newRow("--test-template")
        << QStringList { "--test-template", "--bless" } << int(wizRequest::TestTemplate) << "";
}

void tst_commandLine::answers()
{
    QFETCH(QStringList, arguments);
    const wizRequest request = commandLine::scan(QStringList { "/usr/bin/wiz" } + arguments);
    QTEST(int(request.answer), "answer");
    // Adding the two strings works because each row expects at most one of them to be set.
    QTEST(request.templateFolder + request.helpTitle, "value");
    if (request.answer == wizRequest::TestTemplate)
        QCOMPARE(request.testFolder, arguments.at(1));
    QVERIFY(!request.badFlag);
}

void tst_commandLine::requests_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("error");
    QTest::newRow("complete") << "/tmp"
                              << "m"
                              << "T"
                              << "";
    QTest::newRow("no project") << "/tmp"
                                << ""
                                << "T"
                                << "no project name given: use /project=NAME";
    QTest::newRow("project of spaces")
        << "/tmp"
        << "   "
        << "T"
        << "\"   \" is no project name: it begins or ends with a space";
    QTest::newRow("project climbs out")
        << "/tmp"
        << ".."
        << "T"
        << "\"..\" is no project name: give one directory name with /project=NAME";
    QTest::newRow("no location") << ""
                                 << "m"
                                 << "T"
                                 << "no location given: use /path=DIRECTORY";
    // A path beginning with "~" is refused, and the message offers the real home directory
    // instead.
    QTest::newRow("a tilde nobody expands")
        << "~/projects"
        << "m"
        << "T"
        << "\"~\" is not expanded here: type the whole path, such as " + QDir::homePath() + ".";
    QTest::newRow("no template") << "/tmp"
                                 << "m"
                                 << ""
                                 << "no template given: use /key=TITLE; see wiz --list";
}

void tst_commandLine::requests()
{
    // A default request with only the three fields from the row set, so requestError judges
    // nothing else.
    wizRequest request;
    QFETCH(QString, location);
    QFETCH(QString, project);
    QFETCH(QString, key);
    request.location = location;
    request.project = project;
    request.key = key;
    QTEST(commandLine::requestError(request), "error");
}

// The title /key names, and otherwise what the one line of the refusal offers.
void tst_commandLine::titleSuggestions_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("title"); // the one run, or none
    QTest::addColumn<QString>("line");
    // An exact or case-insensitive match is run, and the refusal line offers that same title.
    QTest::newRow("exact") << "Create New Wizard"
                           << "Create New Wizard"
                           << "(did you mean \"Create New Wizard\"? see wiz --list)";
    QTest::newRow("case") << "create new wizard"
                          << "Create New Wizard"
                          << "(did you mean \"Create New Wizard\"? see wiz --list)";
    // Spaces around a slash are ignored both ways: "UI/Panel" matches "UI / Panel" and the other
    // way round.
    QTest::newRow("no spaces around the slash")
        << "Create C++ Scripted UI/Panel"
        << "Create C++ Scripted UI / Panel"
        << "(did you mean \"Create C++ Scripted UI / Panel\"? see wiz --list)";
    QTest::newRow("spaces added around a slash, case")
        << "create c++ scripted ui / panel - automatic (with infodriver)"
        << "Create C++ Scripted UI/Panel - Automatic (with Infodriver)"
        << "(did you mean \"Create C++ Scripted UI/Panel - Automatic (with Infodriver)\"? see "
           "wiz --list)";
    // Two titles that differ only in case make the key ambiguous, so none is run and both are
    // offered, in list order.
    QTest::newRow("two titles alike but for case: neither")
        << "twin"
        << ""
        << "(did you mean \"Twin\" or \"TWIN\"? see wiz --list)";
    // Near misses such as a doubled letter or extra spaces are never run, but the refusal still
    // suggests the close title.
    QTest::newRow("a doubled letter is no match")
        << "Create New Wizzard"
        << ""
        << "(did you mean \"Create New Wizard\"? see wiz --list)";
    QTest::newRow("other spaces are no match")
        << "Create  New Wizard"
        << ""
        << "(did you mean \"Create New Wizard\"? see wiz --list)";
    // Titles containing the key are offered shortest first.
    QTest::newRow("part of titles, the shortest first")
        << "wizard"
        << ""
        << "(did you mean \"Create New Wizard\" or \"Create New Singleton ConfigClass "
           "Wizard\"? see wiz --list)";
    // At most three are offered; "Panelling" contains "panel" ignoring case and, being shortest,
    // comes first.
    QTest::newRow("at most three, the shortest first")
        << "panel"
        << ""
        << "(did you mean \"Panelling\", \"Create C++ Scripted UI / Panel\" or \"Create C++ "
           "Scripted UI / Panel - DOCS ONLY\"? see wiz --list)";
    // With nothing close, only the pointer to wiz --list is left.
    QTest::newRow("nothing close") << "Nope"
                                   << ""
                                   << "(see wiz --list)";
}

void tst_commandLine::titleSuggestions()
{
    // The titles are fixed and in this order: "Twin" and "TWIN" make the ambiguous case, and
    // "Panelling" is the shortest match for "panel".
    const QStringList titles { "Create C++ Scripted UI / Panel",
        "Create C++ Scripted UI/Panel - Automatic (with Infodriver)",
        "Create C++ Scripted UI / Panel - DOCS ONLY", "Create New Wizard",
        "Create New Singleton ConfigClass Wizard", "Panelling", "Twin", "TWIN" };
    QFETCH(QString, key);
    QTEST(commandLine::matchingTitle(key, titles), "title");
    QTEST(commandLine::titleSuggestion(key, titles), "line");
}

// A template that describes its options owns every /NAME=VALUE argument.
void tst_commandLine::unknownOptions_data()
{
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("caseMatters");
    QTest::addColumn<QString>("error");
    const QStringList panel { "title", "panel" };
    // Words without a leading slash, and "/title" with no '=', are not checked against the
    // options.
    QTest::newRow("known") << QStringList { "/title=Meter", "/panel=p2", "plain", "/title" }
                           << panel << true << "";
    QTest::newRow("letters swapped")
        << QStringList { "/title=Meter", "/titel=Meter" } << panel << true
        << "unknown option /titel=Meter (did you mean /title?)";
    QTest::newRow("case, where it matters") << QStringList { "/Title=Meter" } << panel << true
                                            << "unknown option /Title=Meter (did you mean /title?)";
    // When case does not matter, "/Title" is accepted as "/title".
    QTest::newRow("case, where it does not")
        << QStringList { "/Title=Meter" } << panel << false << "";
    // With no close option, the message lists every option in the order given.
    QTest::newRow("nothing close")
        << QStringList { "/colour=red" } << panel << true
        << "unknown option /colour=red (the options are /title, /panel; see wiz --help-template)";
    // A template with no options at all gets its own message for any /NAME=VALUE.
    QTest::newRow("no options at all") << QStringList { "/x=1" } << QStringList() << false
                                       << "unknown option /x=1: this template has no options";
    // "/=1" has an empty name and "x=1" has no slash, so neither is checked.
    QTest::newRow("an empty name is no option")
        << QStringList { "/=1", "x=1" } << panel << true << "";
    // The name ends at the first '=', so "/title=a=b" is the known title and "/a=b=c" is the
    // unknown option "a".
    QTest::newRow("a value that holds =")
        << QStringList { "/title=a=b", "/a=b=c" } << panel << true
        << "unknown option /a=b=c (the options are /title, /panel; see wiz --help-template)";
}

void tst_commandLine::unknownOptions()
{
    QFETCH(QStringList, params);
    QFETCH(QStringList, options);
    QFETCH(bool, caseMatters);
    // An empty string means every parameter was accepted; otherwise the one-line refusal is
    // compared in full.
    QTEST(commandLine::unknownOption(params, options, caseMatters), "error");
}

WIZ_TEST_MAIN(tst_commandLine)
#include "tst_commandline.moc"
