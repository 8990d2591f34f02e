<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>commandLine</name>
    <message>
        <source>%1 takes no other argument: give a case&apos;s options in its file args</source>
        <translation>%1 nimmt kein weiteres Argument: die Optionen eines Falls stehen in seiner Datei args</translation>
    </message>
    <message>
        <source>%1 takes no other argument: its DIR is the template folder, without %2</source>
        <translation>%1 nimmt kein weiteres Argument: sein VERZ ist der Vorlagenordner, ohne %2</translation>
    </message>
    <message>
        <source>--bless goes with --test-template DIR</source>
        <translation>--bless gehört zu --test-template VERZ</translation>
    </message>
    <message>
        <source>%1 needs a value: %1 %2</source>
        <translation>%1 braucht einen Wert: %1 %2</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>unknown option %1 (did you mean %2?)</source>
        <translation>unbekannte Option %1 (meinten Sie %2?)</translation>
    </message>
    <message>
        <source>unknown option %1 (the template&apos;s option is written %2)</source>
        <extracomment>%2 is the argument as the template takes it: /licence=none</extracomment>
        <translation>unbekannte Option %1 (die Option der Vorlage schreibt man %2)</translation>
    </message>
    <message>
        <source>unknown option %1: this template has no options</source>
        <translation>unbekannte Option %1: diese Vorlage hat keine Optionen</translation>
    </message>
    <message>
        <source>unknown option %1 (the options are %2; see wiz --help-template)</source>
        <translation>unbekannte Option %1 (die Optionen sind %2; siehe wiz --help-template)</translation>
    </message>
    <message>
        <source>%1 takes no other argument: %2</source>
        <translation>%1 nimmt kein weiteres Argument: %2</translation>
    </message>
    <message>
        <source>no project name given: use /project=NAME</source>
        <translation>kein Projektname angegeben: /project=NAME verwenden</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no project name: it begins or ends with a space</source>
        <translation>„%1“ ist kein Projektname: er beginnt oder endet mit einem Leerzeichen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no project name: give one directory name with /project=NAME</source>
        <translation>„%1“ ist kein Projektname: mit /project=NAME genau einen Verzeichnisnamen angeben</translation>
    </message>
    <message>
        <source>no location given: use /path=DIRECTORY</source>
        <translation>kein Speicherort angegeben: /path=VERZEICHNIS verwenden</translation>
    </message>
    <message>
        <source>no template given: use /key=TITLE; see wiz --list</source>
        <translation>keine Vorlage angegeben: /key=TITEL verwenden; siehe wiz --list</translation>
    </message>
    <message>
        <source>(see wiz --list)</source>
        <translation>(siehe wiz --list)</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <extracomment>the last of two or three template titles: &quot;A&quot;, &quot;B&quot; or &quot;C&quot;</extracomment>
        <translation>%1 oder %2</translation>
    </message>
    <message>
        <source>(did you mean %1? see wiz --list)</source>
        <translation>(meinten Sie %1? siehe wiz --list)</translation>
    </message>
    <message>
        <source>&quot;~&quot; is not expanded here: type the whole path, such as %1.</source>
        <translation>„~“ wird hier nicht ersetzt: Geben Sie den ganzen Pfad ein, etwa %1.</translation>
    </message>
    <message>
        <source>TITLE</source>
        <translation>TITEL</translation>
    </message>
    <message>
        <source>DIR</source>
        <translation>VERZEICHNIS</translation>
    </message>
    <message>
        <source>PROJECT</source>
        <translation>PROJEKT</translation>
    </message>
    <message>
        <source>%1: use %2=replace, %2=keep, %2=fail or %2=merge</source>
        <translation>%1: %2=replace, %2=keep, %2=fail oder %2=merge angeben</translation>
    </message>
    <message>
        <source>%1: use %2=markers, %2=mine or %2=template</source>
        <translation>%1: %2=markers, %2=mine oder %2=template angeben</translation>
    </message>
    <message>
        <source>%1: the template has no option &quot;%2&quot;; the closest is &quot;%3&quot; (the wizard&apos;s own are /path=, /project= and /key=)</source>
        <translation>%1: die Vorlage hat keine Option „%2“; am nächsten kommt „%3“ (die des Assistenten sind /path=, /project= und /key=)</translation>
    </message>
</context>
<context>
    <name>consoleUser</name>
    <message>
        <source>cannot write %1</source>
        <translation>Schreiben nicht möglich: %1</translation>
    </message>
    <message>
        <source>The new project is in %1.</source>
        <translation>Das neue Projekt liegt in %1.</translation>
    </message>
</context>
<context>
    <name>cppName</name>
    <message>
        <source>&quot;%1&quot; is not a C++ identifier, so the templates that name a class after the project will not compile with it.</source>
        <translation>„%1“ ist kein C++-Bezeichner; Vorlagen, die eine Klasse nach dem Projekt benennen, lassen sich damit nicht übersetzen.</translation>
    </message>
</context>
<context>
    <name>detailsDialogBase</name>
    <message>
        <source>detailsDialog</source>
        <translation>Projektdetails</translation>
    </message>
    <message>
        <source>Project Description</source>
        <translation>Projektbeschreibung</translation>
    </message>
    <message>
        <source>Project Type</source>
        <translation>Projektart</translation>
    </message>
    <message>
        <source>Visual Studio 6 dsw/dsp files</source>
        <translation>Visual-Studio-6-Dateien (dsw/dsp)</translation>
    </message>
    <message>
        <source>Visual Studio 20xx sln/vcxproj files</source>
        <translation>Visual-Studio-20xx-Dateien (sln/vcxproj)</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>fileSink</name>
    <message>
        <source>it is not below the location</source>
        <translation>es liegt nicht unterhalb des Speicherorts</translation>
    </message>
</context>
<context>
    <name>folderOptionsDialog</name>
    <message>
        <source>Fill in &quot;%1&quot;.</source>
        <translation>Füllen Sie „%1“ aus.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not take &quot;%2&quot;: the template wants another value.</source>
        <translation>„%1“ nimmt „%2“ nicht an: Die Vorlage verlangt einen anderen Wert.</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: %2</source>
        <translation>„%1“: %2</translation>
    </message>
    <message>
        <source>%1 (new)</source>
        <translation>%1 (neu)</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>no templates found; looked in:</source>
        <translation>keine Vorlagen gefunden; gesucht in:</translation>
    </message>
    <message>
        <source>the list of templates</source>
        <translation>die Liste der Vorlagen</translation>
    </message>
    <message>
        <source>no template is titled &quot;%1&quot; %2</source>
        <translation>keine Vorlage hat den Titel „%1“ %2</translation>
    </message>
    <message>
        <source>the template&apos;s description</source>
        <translation>die Beschreibung der Vorlage</translation>
    </message>
    <message>
        <source>passed over: %1</source>
        <translation>übergangen: %1</translation>
    </message>
    <message>
        <source>no library</source>
        <translation>keine Bibliothek</translation>
    </message>
    <message>
        <source>the list of folders</source>
        <translation>die Liste der Ordner</translation>
    </message>
    <message>
        <source>no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).</source>
        <translation>kein Bildschirm, auf dem das Fenster erscheinen kann (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt).</translation>
    </message>
    <message>
        <source>to create a project without a window, give its options; see wiz --help.</source>
        <translation>um ein Projekt ohne Fenster anzulegen, geben Sie seine Optionen an; siehe wiz --help.</translation>
    </message>
    <message>
        <source>the usage text</source>
        <translation>der Hilfetext</translation>
    </message>
    <message>
        <source>the version</source>
        <translation>die Version</translation>
    </message>
    <message>
        <source>Usage: wiz                         open the wizard&apos;s window
       wiz /path=LOCATION /project=NAME &quot;/key=TITLE&quot; [FLAG...] [ARGUMENT...]
       wiz --template DIR [/path=LOCATION /project=NAME [/OPTION=VALUE...]]
       wiz --list [--json] | --paths | --help-template TITLE
       wiz --help-template --template DIR | --test-template DIR [--bless]
       wiz --help | --version

Creates a new source project from a template. With arguments wiz runs
unattended: it makes the directory LOCATION/NAME without asking, lets the
template titled TITLE write into it, and exits.

  /path=LOCATION   existing directory in which the project directory is made
  /project=NAME    project name; also the name of its directory
  /key=TITLE       the template, by its title as --list prints it
  ARGUMENT         anything else is handed to the template, for example
                   /title=TEXT or /panel=NAME for the template
                   &quot;Create C++ Scripted UI / Panel&quot;
  %VAR% in an argument is replaced by the environment variable VAR.
  --template DIR   run the template folder DIR in place of a listed template
                   (no /key); alone, open the window on that template.
                   DIR and everything in it must be yours or root&apos;s and
                   writable by nobody else
  --trust          with --template: use DIR even where parts below it belong
                   to another user or others can write them

Flags of an unattended run, anywhere among the arguments:
  --batch          nobody is there: show no window and close every dialog
                   as if Escape were pressed, even on a display
  --dry-run        write nothing and change no setting; print what the run
                   would do to each file (create, replace, unchanged, kept
                   or failed, and its path), with the run&apos;s exit status
  --verbose, -v    after the run, print what was done to each file; on
                   standard error, each template found or left out and why
  --existing=WHAT  an existing file that would change: replace it (the
                   default), keep it as it is, or fail: write nothing at
                   all and exit 1, or merge: update a recorded project
  --no-record      leave no record of how the project was made (.wiz)

  --update PROJECT [/OPTION=VALUE...] [--dry-run] [-v]
                   bring PROJECT up to the newer version of the template
                   that made it: your edits and the template&apos;s changes are
                   merged; exit 4 when conflicts are left in files
  --conflict=WHAT  with --update: markers (the default), mine or template
  --restore-deleted  with --update: bring back files you deleted
  --undo PROJECT [--force]
                   undo the last update; --force also over files edited since

  --list           print the title of each template, one a line
  --json           with --list: a JSON array of {&quot;title&quot;, &quot;library&quot;}, with
                   &quot;description&quot;, &quot;version&quot;, &quot;name&quot;, &quot;options&quot; and
                   &quot;shadows&quot; where there are any
  --paths          print each folder templates are looked for in, in order,
                   with what was found there or why it was passed over
  --help-template TITLE
                   print what the template tells about itself: description,
                   version, project-name rule and its /NAME=VALUE options;
                   with --template DIR in place of TITLE, of that folder
  --test-template DIR
                   run each case DIR/tests/CASE of a template folder: the
                   arguments in CASE/args, one a line; compare what it
                   writes with CASE/expected (and its exit status and
                   standard error with CASE/status and CASE/stderr)
  --bless          with --test-template: write CASE/expected from the runs
  --help, -h       print this text
  --version        print the version of wiz

Example:
  wiz /path=/tmp /project=meter \
      &quot;/key=Create C++ Scripted UI / Panel&quot; /title=Meter

Templates are the libraries and template folders (folders that hold
template.json) in ./plugins; where that directory does not exist
or holds no library, in the plugins directory beside wiz, or in
../lib/wiz/plugins beside it (for a wiz in /usr/bin or /usr/local/bin, both
/usr/lib/wiz/plugins and /usr/local/lib/wiz/plugins). Then in each directory
of WIZ_PLUGIN_PATH (separated by &quot;:&quot;) and in your own
$XDG_DATA_HOME/wiz/plugins (~/.local/share/wiz/plugins); a later template of
the same title wins. Template folders are also read from ../share/wiz/templates
beside wiz and from $XDG_DATA_HOME/wiz/templates. A library or directory that
other users can write to, or that belongs to another user than you or root,
is not loaded, nor one below such a directory (a sticky one such as /tmp
excepted). What each library gave is remembered in $XDG_CACHE_HOME/wiz
(~/.cache/wiz).

Exit status: 0 every file written; 1 the template could not be run or wrote
nothing, or --existing=fail found a file that would change; 2 no display to
show the window on; 3 some files could not be written; 128 + N ended by
signal N (its temporary files removed).

wiz writes every file itself and tells truthfully what became of each: a file
is written whole or not at all and keeps its mode, owner and group; a file
that already holds the same bytes is not touched; nothing is written through
a link, into another user&apos;s folder, or over a file with other hard links.
</source>
        <translation>Aufruf: wiz                         das Fenster des Assistenten öffnen
        wiz /path=ORT /project=NAME &quot;/key=TITEL&quot; [SCHALTER...] [ARGUMENT...]
        wiz --template VERZ [/path=ORT /project=NAME [/OPTION=WERT...]]
        wiz --list [--json] | --paths | --help-template TITEL
        wiz --help-template --template VERZ | --test-template VERZ [--bless]
        wiz --help | --version

Legt ein neues Quellprojekt aus einer Vorlage an. Mit Argumenten arbeitet wiz
ohne Rückfragen: Es legt das Verzeichnis ORT/NAME an, lässt die Vorlage mit
dem Titel TITEL hineinschreiben und endet.

  /path=ORT        vorhandenes Verzeichnis, in dem das Projektverzeichnis
                   entsteht
  /project=NAME    Projektname; zugleich der Name seines Verzeichnisses
  /key=TITEL       die Vorlage, mit ihrem Titel, wie --list ihn ausgibt
  ARGUMENT         alles andere erhält die Vorlage, zum Beispiel
                   /title=TEXT oder /panel=NAME für die Vorlage
                   &quot;Create C++ Scripted UI / Panel&quot;
  %VAR% in einem Argument wird durch die Umgebungsvariable VAR ersetzt.
  --template VERZ  den Vorlagenordner VERZ statt einer gelisteten Vorlage
                   verwenden (ohne /key); allein das Fenster mit dieser
                   Vorlage öffnen. VERZ und alles darin muss Ihnen oder root
                   gehören und darf für niemanden sonst schreibbar sein
  --trust          mit --template: VERZ auch dann verwenden, wenn Teile
                   darunter einem anderen Benutzer gehören oder andere in sie
                   schreiben dürfen

Schalter eines Laufs ohne Rückfragen, an beliebiger Stelle:
  --batch          niemand ist da: kein Fenster, und jeder Dialog wird wie mit
                   Escape geschlossen, auch auf einem Bildschirm
  --dry-run        nichts schreiben und keine Einstellung ändern; für jede
                   Datei ausgeben, was der Lauf mit ihr täte (create, replace,
                   unchanged, kept oder failed, und ihren Pfad), mit dem
                   Rückgabewert des Laufs
  --verbose, -v    nach dem Lauf ausgeben, was mit jeder Datei geschah; auf
                   der Standardfehlerausgabe jede gefundene oder ausgelassene
                   Vorlage mit dem Grund
  --existing=WAS   eine vorhandene Datei, die sich ändern würde: ersetzen
                   (replace, die Vorgabe), unverändert lassen (keep),
                   scheitern (fail): gar nichts schreiben und mit 1 enden,
                   oder zusammenführen (merge): ein aufgezeichnetes Projekt
                   aktualisieren
  --no-record      nicht aufzeichnen, wie das Projekt entstand (.wiz)

  --update PROJEKT [/OPTION=WERT...] [--dry-run] [-v]
                   PROJEKT auf die neuere Version der Vorlage bringen, die es
                   angelegt hat: Ihre Änderungen und die der Vorlage werden
                   zusammengeführt; Rückgabewert 4, wenn Konflikte in Dateien
                   bleiben
  --conflict=WAS   mit --update: markers (die Vorgabe), mine oder template
  --restore-deleted  mit --update: Dateien zurückholen, die Sie gelöscht haben
  --undo PROJEKT [--force]
                   die letzte Aktualisierung rückgängig machen; mit --force
                   auch über seither bearbeitete Dateien hinweg

  --list           den Titel jeder Vorlage ausgeben, einen je Zeile
  --json           mit --list: ein JSON-Array aus {&quot;title&quot;, &quot;library&quot;}, mit
                   &quot;description&quot;, &quot;version&quot;, &quot;name&quot;, &quot;options&quot; und
                   &quot;shadows&quot;, wo es sie gibt
  --paths          jeden Ordner, in dem Vorlagen gesucht werden, der Reihe
                   nach ausgeben, mit dem, was dort gefunden wurde, oder dem
                   Grund, warum er übergangen wurde
  --help-template TITEL
                   ausgeben, was die Vorlage über sich selbst sagt:
                   Beschreibung, Version, Regel für den Projektnamen und ihre
                   Optionen /NAME=WERT; mit --template VERZ statt TITEL:
                   die des Vorlagenordners
  --test-template VERZ
                   jeden Fall VERZ/tests/FALL eines Vorlagenordners ausführen:
                   die Argumente in FALL/args, eines je Zeile; was er schreibt,
                   mit FALL/expected vergleichen (und Exit-Status und
                   Standardfehler mit FALL/status und FALL/stderr)
  --bless          mit --test-template: FALL/expected aus den Läufen schreiben
  --help, -h       diesen Text ausgeben
  --version        die Version von wiz ausgeben

Beispiel:
  wiz /path=/tmp /project=meter \
      &quot;/key=Create C++ Scripted UI / Panel&quot; /title=Meter

Vorlagen sind die Bibliotheken und Vorlagenordner (Ordner mit template.json)
in ./plugins; wo es dieses Verzeichnis nicht gibt oder es keine Bibliothek
enthält, die im Verzeichnis plugins neben wiz oder in ../lib/wiz/plugins
daneben (für ein wiz in /usr/bin oder /usr/local/bin beide,
/usr/lib/wiz/plugins und /usr/local/lib/wiz/plugins). Danach die in jedem
Verzeichnis von WIZ_PLUGIN_PATH (getrennt durch &quot;:&quot;) und in Ihrem eigenen
$XDG_DATA_HOME/wiz/plugins (~/.local/share/wiz/plugins); eine spätere Vorlage
gleichen Titels gewinnt. Vorlagenordner werden außerdem aus
../share/wiz/templates neben wiz und aus $XDG_DATA_HOME/wiz/templates
gelesen. Eine Bibliothek oder ein Verzeichnis, in das andere Benutzer
schreiben dürfen oder das einem anderen Benutzer als Ihnen oder root gehört,
wird nicht geladen, ebenso wenig eine darunter (außer unter einem Verzeichnis
mit Sticky-Bit wie /tmp). Was jede Bibliothek geliefert hat, wird in
$XDG_CACHE_HOME/wiz (~/.cache/wiz) gespeichert.

Rückgabewert: 0 alle Dateien geschrieben; 1 die Vorlage konnte nicht laufen
oder hat nichts geschrieben, oder --existing=fail hat eine Datei gefunden, die
sich ändern würde; 2 kein Bildschirm für das Fenster; 3 einige Dateien
konnten nicht geschrieben werden; 128 + N durch Signal N beendet (die
temporären Dateien des Laufs entfernt).

wiz schreibt jede Datei selbst und sagt wahrheitsgemäß, was aus jeder wurde:
Eine Datei wird ganz oder gar nicht geschrieben und behält Modus, Besitzer
und Gruppe; eine Datei, die schon dieselben Bytes enthält, bleibt unberührt;
nichts wird durch eine Verknüpfung, in den Ordner eines anderen Benutzers
oder über eine Datei mit weiteren harten Verknüpfungen geschrieben.
</translation>
    </message>
</context>
<context>
    <name>mergeModule</name>
    <message>
        <source>%1 is no merge module</source>
        <translation>%1 ist kein Zusammenführungsmodul</translation>
    </message>
    <message>
        <source>the merge module is not installed (%1)</source>
        <translation>das Zusammenführungsmodul ist nicht installiert (%1)</translation>
    </message>
    <message>
        <source>the merge module makes no differences</source>
        <translation>das Zusammenführungsmodul zeigt keine Unterschiede</translation>
    </message>
</context>
<context>
    <name>modalDialogCloser</name>
    <message>
        <source>no one can answer this dialog, closed it: %1</source>
        <translation>niemand kann diesen Dialog beantworten, er wurde geschlossen: %1</translation>
    </message>
</context>
<context>
    <name>nameRule</name>
    <message>
        <source>&quot;%1&quot; does not match %2.</source>
        <translation>„%1“ passt nicht zu %2.</translation>
    </message>
    <message>
        <source>any folder name</source>
        <translation>ein beliebiger Ordnername</translation>
    </message>
    <message>
        <source>matches %1</source>
        <translation>passt zu %1</translation>
    </message>
    <message>
        <source>a C++ identifier (letters, digits and &quot;_&quot;, not beginning with a digit)</source>
        <translation>ein C++-Bezeichner (Buchstaben, Ziffern und „_“, nicht mit einer Ziffer am Anfang)</translation>
    </message>
</context>
<context>
    <name>pluginCache</name>
    <message>
        <source>it belongs to another user</source>
        <translation>es gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>other users may write to it</source>
        <translation>andere Benutzer dürfen hineinschreiben</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is too large</source>
        <translation>es ist zu groß</translation>
    </message>
</context>
<context>
    <name>pluginCatalog</name>
    <message>
        <source>it does not exist</source>
        <translation>es gibt ihn nicht</translation>
    </message>
    <message>
        <source>it is no folder</source>
        <translation>es ist kein Ordner</translation>
    </message>
    <message>
        <source>it was read already</source>
        <translation>er wurde bereits gelesen</translation>
    </message>
    <message>
        <source>it is no template library (no load_zelk_wizard_plugin)</source>
        <translation>sie ist keine Vorlagenbibliothek (kein load_zelk_wizard_plugin)</translation>
    </message>
    <message>
        <source>its name is not valid in the local encoding</source>
        <translation>ihr Name ist in der lokalen Zeichenkodierung ungültig</translation>
    </message>
    <message>
        <source>it holds no usable template</source>
        <translation>er enthält keine verwendbare Vorlage</translation>
    </message>
</context>
<context>
    <name>pluginLibrary</name>
    <message>
        <source>%1 failed: %2</source>
        <translation>%1 ist gescheitert: %2</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 ist gescheitert</translation>
    </message>
    <message>
        <source>its stamp</source>
        <translation>ihre Versionskennung</translation>
    </message>
    <message>
        <source>its factory</source>
        <translation>ihre Fabrikfunktion</translation>
    </message>
    <message>
        <source>its release function</source>
        <translation>ihre Freigabefunktion</translation>
    </message>
    <message>
        <source>its description</source>
        <translation>ihre Beschreibung</translation>
    </message>
    <message>
        <source>device %1:%2, inode %3</source>
        <translation>Gerät %1:%2, Inode %3</translation>
    </message>
    <message>
        <source>it was replaced after its check (checked %1, loaded %2)</source>
        <translation>es wurde nach seiner Prüfung ersetzt (geprüft %1, geladen %2)</translation>
    </message>
    <message>
        <source>what was loaded cannot be compared with what was checked</source>
        <translation>das Geladene lässt sich nicht mit dem Geprüften vergleichen</translation>
    </message>
</context>
<context>
    <name>pluginScanner</name>
    <message>
        <source>its factory gave no template</source>
        <translation>ihre Fabrikfunktion hat keine Vorlage geliefert</translation>
    </message>
    <message>
        <source>its description() failed</source>
        <translation>ihre description() ist gescheitert</translation>
    </message>
    <message>
        <source>it crashed the listing (%1)</source>
        <translation>sie hat die Auflistung zum Absturz gebracht (%1)</translation>
    </message>
    <message>
        <source>it ended the listing with exit status %1</source>
        <translation>sie hat die Auflistung mit dem Rückgabewert %1 beendet</translation>
    </message>
    <message>
        <source>the listing could not start: %1</source>
        <translation>die Auflistung konnte nicht starten: %1</translation>
    </message>
    <message>
        <source>it did not answer within %1 ms</source>
        <translation>sie hat nicht innerhalb von %1 ms geantwortet</translation>
    </message>
    <message>
        <source>the listing was ended from outside (%1)</source>
        <translation>die Auflistung wurde von außen beendet (%1)</translation>
    </message>
    <message>
        <source>its listing named another library</source>
        <translation>ihre Auflistung hat eine andere Bibliothek genannt</translation>
    </message>
</context>
<context>
    <name>pluginStamp</name>
    <message>
        <source>it was built for template contract version %1, this wizard has %2</source>
        <translation>sie wurde für Version %1 der Vorlagenschnittstelle gebaut, dieser Assistent hat Version %2</translation>
    </message>
    <message>
        <source>it was built with Qt %1, this wizard runs on Qt %2</source>
        <translation>sie wurde mit Qt %1 gebaut, dieser Assistent läuft mit Qt %2</translation>
    </message>
</context>
<context>
    <name>pluginTrust</name>
    <message>
        <source>it is not a folder</source>
        <translation>es ist kein Ordner</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>is not a folder</source>
        <translation>ist kein Ordner</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>belongs to %1, neither to you nor to root</source>
        <translation>gehört %1, weder Ihnen noch root</translation>
    </message>
    <message>
        <source>is writable by every user</source>
        <translation>ist für alle Benutzer beschreibbar</translation>
    </message>
    <message>
        <source>is writable by the group %1</source>
        <translation>ist für die Gruppe %1 beschreibbar</translation>
    </message>
    <message>
        <source>it passes through a link of %1 in %2, which every user may write in</source>
        <translation>es führt über eine Verknüpfung von %1 in %2, einem Ordner, in den alle Benutzer schreiben dürfen</translation>
    </message>
    <message>
        <source>it leads into %1, which %2</source>
        <translation>es führt nach %1; das Ziel %2</translation>
    </message>
    <message>
        <source>it %1</source>
        <translation>es %1</translation>
    </message>
    <message>
        <source>it lies in %1, which %2</source>
        <translation>es liegt in %1; dieser Ordner %2</translation>
    </message>
</context>
<context>
    <name>privateModule</name>
    <message>
        <source>it has no %1</source>
        <translation>ihr fehlt %1</translation>
    </message>
</context>
<context>
    <name>projectFiles</name>
    <message>
        <source>a folder on its way is a link or no folder</source>
        <translation>ein Ordner auf dem Weg ist eine Verknüpfung oder kein Ordner</translation>
    </message>
    <message>
        <source>it is a symbolic link</source>
        <translation>es ist eine symbolische Verknüpfung</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
</context>
<context>
    <name>projectRecord</name>
    <message>
        <source>the record is not valid JSON: %1</source>
        <translation>der Vermerk ist kein gültiges JSON: %1</translation>
    </message>
    <message>
        <source>the record has format %1, this wizard reads format %2</source>
        <translation>der Vermerk hat das Format %1, dieser Assistent liest das Format %2</translation>
    </message>
    <message>
        <source>the record names the file %1 twice</source>
        <translation>der Vermerk nennt die Datei %1 zweimal</translation>
    </message>
    <message>
        <source>the base of %1 is missing from the record</source>
        <translation>die Basis von %1 fehlt im Vermerk</translation>
    </message>
    <message>
        <source>the base of %1 does not match its hash: the record was changed</source>
        <translation>die Basis von %1 passt nicht zu ihrem Hash: der Vermerk wurde verändert</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>%1 holds no record of how it was made (.wiz)</source>
        <translation>%1 enthält keinen Vermerk, wie es erstellt wurde (.wiz)</translation>
    </message>
    <message>
        <source>the record %1/.wiz/project.json cannot be read: %2</source>
        <translation>der Vermerk %1/.wiz/project.json kann nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>projectUpdate</name>
    <message>
        <source>cannot update %1: %2</source>
        <translation>%1 kann nicht aktualisiert werden: %2</translation>
    </message>
    <message>
        <source>no template is titled &quot;%1&quot;, which made it; see wiz --list</source>
        <translation>keine Vorlage heißt „%1“, die es erstellt hat; siehe wiz --list</translation>
    </message>
    <message>
        <source>the template &quot;%1&quot; is version %2, older than %3, which made it</source>
        <translation>die Vorlage „%1“ hat die Version %2, älter als %3, mit der es erstellt wurde</translation>
    </message>
</context>
<context>
    <name>projectWriter</name>
    <message>
        <source>%1 belongs to another user</source>
        <translation>%1 gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>%1 is a symbolic link</source>
        <translation>%1 ist eine symbolische Verknüpfung</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>it is not a path below the location</source>
        <translation>es ist kein Pfad unterhalb des Speicherorts</translation>
    </message>
    <message>
        <source>it is a symbolic link</source>
        <translation>es ist eine symbolische Verknüpfung</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it has other hard links</source>
        <translation>es hat weitere harte Verknüpfungen</translation>
    </message>
</context>
<context>
    <name>reviewDialog</name>
    <message numerus="yes">
        <source>(binary, %n bytes)</source>
        <translation>
            <numerusform>(binär, %n Byte)</numerusform>
            <numerusform>(binär, %n Bytes)</numerusform>
        </translation>
    </message>
    <message>
        <source>new</source>
        <translation>neu</translation>
    </message>
    <message>
        <source>no record: cannot tell your edits from the template&apos;s</source>
        <translation>keine Aufzeichnung: Ihre Änderungen sind von denen der Vorlage nicht zu unterscheiden</translation>
    </message>
    <message>
        <source>edited by you</source>
        <translation>von Ihnen geändert</translation>
    </message>
    <message>
        <source>changed by the template</source>
        <translation>von der Vorlage geändert</translation>
    </message>
    <message>
        <source>both: merged</source>
        <translation>beide: zusammengeführt</translation>
    </message>
    <message>
        <source>both: conflict</source>
        <translation>beide: Konflikt</translation>
    </message>
    <message>
        <source>no longer written</source>
        <translation>nicht mehr geschrieben</translation>
    </message>
    <message>
        <source>deleted by you</source>
        <translation>von Ihnen gelöscht</translation>
    </message>
    <message>
        <source>, resolved</source>
        <translation>, entschieden</translation>
    </message>
    <message>
        <source>, needs a choice</source>
        <translation>, braucht eine Entscheidung</translation>
    </message>
    <message>
        <source>will be written</source>
        <translation>wird geschrieben</translation>
    </message>
    <message>
        <source>stays as it is</source>
        <translation>bleibt, wie sie ist</translation>
    </message>
    <message>
        <source>Merged without conflict.</source>
        <translation>Ohne Konflikt zusammengeführt.</translation>
    </message>
    <message>
        <source>Binary: keep yours or take the template&apos;s.</source>
        <translation>Binär: Ihre behalten oder die der Vorlage nehmen.</translation>
    </message>
    <message>
        <source>Binary file: %1 bytes now, %2 bytes from the template.</source>
        <translation>Binärdatei: jetzt %1 Bytes, %2 Bytes von der Vorlage.</translation>
    </message>
    <message>
        <source>Write waits for a choice in each conflict of %1.</source>
        <translation>Schreiben wartet auf eine Wahl in jedem Konflikt von %1.</translation>
    </message>
    <message>
        <source>Every conflicting region has its choice.</source>
        <translation>Jeder Konfliktbereich hat seine Wahl.</translation>
    </message>
    <message>
        <source>New file: what Write creates</source>
        <translation>Neue Datei: was Schreiben anlegt</translation>
    </message>
    <message>
        <source>No longer written: what Write removes</source>
        <translation>Nicht mehr geschrieben: was Schreiben entfernt</translation>
    </message>
    <message>
        <source>No longer written: unchecked, it stays</source>
        <translation>Nicht mehr geschrieben: nicht angehakt, sie bleibt</translation>
    </message>
    <message>
        <source>Yours (-) and what Write writes (+)</source>
        <translation>Ihre (-) und was Schreiben schreibt (+)</translation>
    </message>
    <message>
        <source>Yours (-) and the template&apos;s (+); unchecked, yours stays</source>
        <translation>Ihre (-) und die der Vorlage (+); nicht angehakt, Ihre bleibt</translation>
    </message>
    <message>
        <source>Conflicting regions left: %1.</source>
        <translation>Übrige Konfliktbereiche: %1.</translation>
    </message>
</context>
<context>
    <name>reviewDialogBase</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Review Before Writing</source>
        <translation>Vor dem Schreiben prüfen</translation>
    </message>
    <message>
        <source>Nothing has been written yet. Checked &amp;files are written as shown; unchecked files keep what they hold. Cancel writes nothing at all.</source>
        <translation>Noch ist nichts geschrieben. Markierte &amp;Dateien werden wie gezeigt geschrieben; nicht markierte behalten ihren Inhalt. Abbrechen schreibt gar nichts.</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Unterschied</translation>
    </message>
    <message>
        <source>Yours</source>
        <translation>Ihre</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>Vorlage</translation>
    </message>
    <message>
        <source>&amp;Mine</source>
        <translation>&amp;Meine</translation>
    </message>
    <message>
        <source>Take your text in the next conflicting region</source>
        <translation>Ihren Text im nächsten Konfliktbereich nehmen</translation>
    </message>
    <message>
        <source>&amp;Template</source>
        <translation>&amp;Vorlage</translation>
    </message>
    <message>
        <source>Take the template&apos;s text in the next conflicting region</source>
        <translation>Den Text der Vorlage im nächsten Konfliktbereich nehmen</translation>
    </message>
    <message>
        <source>&amp;Both</source>
        <translation>&amp;Beide</translation>
    </message>
    <message>
        <source>Take your text and then the template&apos;s in the next conflicting region</source>
        <translation>Im nächsten Konfliktbereich Ihren Text und danach den der Vorlage nehmen</translation>
    </message>
    <message>
        <source>&amp;Write</source>
        <translation>&amp;Schreiben</translation>
    </message>
    <message>
        <source>Start &amp;over</source>
        <translation>Von vor&amp;n</translation>
    </message>
    <message>
        <source>Forget the choices made for this file&apos;s conflicting regions</source>
        <translation>Die Wahl für die Konfliktbereiche dieser Datei vergessen</translation>
    </message>
</context>
<context>
    <name>reviewStep</name>
    <message>
        <source>Created: %1</source>
        <translation>Angelegt: %1</translation>
    </message>
    <message>
        <source>Replaced: %1</source>
        <translation>Ersetzt: %1</translation>
    </message>
    <message>
        <source>Merged: %1</source>
        <translation>Zusammengeführt: %1</translation>
    </message>
    <message>
        <source>Kept as you had them: %1</source>
        <translation>Wie bei Ihnen belassen: %1</translation>
    </message>
    <message>
        <source>Removed: %1</source>
        <translation>Entfernt: %1</translation>
    </message>
    <message>
        <source>Left over (no longer written): %1</source>
        <translation>Übrig (nicht mehr geschrieben): %1</translation>
    </message>
</context>
<context>
    <name>runRecorder</name>
    <message>
        <source>%1 was made with the template &quot;%2&quot;; its record is left as it is</source>
        <translation>%1 wurde mit der Vorlage „%2“ erstellt; sein Vermerk bleibt, wie er ist</translation>
    </message>
    <message>
        <source>%1&apos;s record is left as it is: %2</source>
        <translation>der Vermerk von %1 bleibt, wie er ist: %2</translation>
    </message>
</context>
<context>
    <name>runReport</name>
    <message>
        <source>cannot write the report: %1</source>
        <translation>der Bericht kann nicht geschrieben werden: %1</translation>
    </message>
</context>
<context>
    <name>sourceDate</name>
    <message>
        <source>SOURCE_DATE_EPOCH=%1 is not a number of seconds from 1970 to the end of the year 9999</source>
        <translation>SOURCE_DATE_EPOCH=%1 ist keine Zahl von Sekunden von 1970 bis zum Ende des Jahres 9999</translation>
    </message>
</context>
<context>
    <name>templateDescription</name>
    <message>
        <source>%1; choices: %2</source>
        <extracomment>the kind of an option, then each choice with its label: &quot;choice; choices: mit (MIT)&quot;</extracomment>
        <translation>%1; Auswahl: %2</translation>
    </message>
    <message>
        <source>Kind: %1</source>
        <translation>Art: %1</translation>
    </message>
    <message>
        <source>Value: %1</source>
        <translation>Wert: %1</translation>
    </message>
    <message>
        <source>Value matches %1</source>
        <translation>Wert passt auf %1</translation>
    </message>
    <message>
        <source>Only when: %1</source>
        <translation>Nur wenn: %1</translation>
    </message>
    <message>
        <source>Not asked nor given: always its default</source>
        <translation>Weder gefragt noch anzugeben: immer ihr Standardwert</translation>
    </message>
    <message>
        <source> (default: %1)</source>
        <translation> (Standard: %1)</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>Library: %1</source>
        <translation>Bibliothek: %1</translation>
    </message>
    <message>
        <source>Project name: %1</source>
        <translation>Projektname: %1</translation>
    </message>
    <message>
        <source>Options: none</source>
        <translation>Optionen: keine</translation>
    </message>
    <message>
        <source>Options, each given as /NAME=VALUE:</source>
        <translation>Optionen, jeweils als /NAME=WERT anzugeben:</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>Ordner: %1</translation>
    </message>
</context>
<context>
    <name>templateRunner</name>
    <message>
        <source>cannot create %1: %2</source>
        <translation>%1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Oh Dear</source>
        <translation>Oje</translation>
    </message>
    <message>
        <source>Could not load library specified: </source>
        <translation>Die angegebene Bibliothek konnte nicht geladen werden: </translation>
    </message>
    <message>
        <source>cannot make a scratch folder: %1</source>
        <translation>kein Arbeitsordner anzulegen: %1</translation>
    </message>
    <message>
        <source>the library of &quot;%1&quot; gave no template</source>
        <translation>die Bibliothek von „%1“ hat keine Vorlage geliefert</translation>
    </message>
    <message>
        <source>the library of &quot;%1&quot; gave no template: %2</source>
        <translation>die Bibliothek von „%1“ hat keine Vorlage geliefert: %2</translation>
    </message>
    <message>
        <source>unknown exception</source>
        <translation>unbekannte Ausnahme</translation>
    </message>
    <message>
        <source>the template &quot;%1&quot; failed: %2</source>
        <translation>die Vorlage „%1“ ist gescheitert: %2</translation>
    </message>
    <message>
        <source>the template &quot;%1&quot; wrote no files</source>
        <translation>die Vorlage „%1“ hat keine Dateien geschrieben</translation>
    </message>
    <message>
        <source>ZELK Application Wizard</source>
        <translation>ZELK-Anwendungsassistent</translation>
    </message>
    <message>
        <source>%1 exists and is not a folder.</source>
        <translation>%1 existiert und ist kein Ordner.</translation>
    </message>
    <message>
        <source>%1 belongs to another user; the wizard does not write into it.</source>
        <translation>%1 gehört einem anderen Benutzer; der Assistent schreibt nicht hinein.</translation>
    </message>
    <message>
        <source>%1 is a symbolic link; the wizard does not write through it.</source>
        <translation>%1 ist eine symbolische Verknüpfung; der Assistent folgt ihr beim Schreiben nicht.</translation>
    </message>
    <message>
        <source>--existing takes replace, keep or fail</source>
        <translation>--existing erwartet replace, keep oder fail</translation>
    </message>
    <message>
        <source>nothing was written: these files exist and would change (--existing=fail): %1</source>
        <translation>nichts wurde geschrieben: diese Dateien existieren und würden sich ändern (--existing=fail): %1</translation>
    </message>
    <message>
        <source>the template folder %1 cannot be used:
%2</source>
        <translation>der Vorlagenordner %1 kann nicht verwendet werden:
%2</translation>
    </message>
    <message>
        <source>%1: the output path &quot;%2&quot; would be %3 bytes long, more than a path can hold (%4)</source>
        <translation>%1: der Ausgabepfad „%2“ wäre %3 Bytes lang, länger als ein Pfad sein kann (%4)</translation>
    </message>
    <message>
        <source>the template folder %1 needs more memory than the wizard can have; nothing was written</source>
        <translation>der Vorlagenordner %1 braucht mehr Speicher, als der Assistent bekommen kann; nichts wurde geschrieben</translation>
    </message>
    <message>
        <source>not enough memory</source>
        <translation>nicht genug Speicher</translation>
    </message>
    <message>
        <source>nothing was written: your edits in %1 cannot be kept for wiz --undo</source>
        <translation>nichts wurde geschrieben: Ihre Änderungen in %1 können nicht für wiz --undo aufbewahrt werden</translation>
    </message>
    <message>
        <source>your edits of %1 were replaced; wiz --undo %2 brings them back</source>
        <translation>Ihre Änderungen an %1 wurden ersetzt; wiz --undo %2 holt sie zurück</translation>
    </message>
    <message>
        <source>nothing was written: what this run changes in %1 cannot be kept for wiz --undo</source>
        <translation>nichts wurde geschrieben: was dieser Lauf in %1 ändert, kann nicht für wiz --undo aufbewahrt werden</translation>
    </message>
    <message>
        <source>The run was undone: the project is as it was before.</source>
        <translation>Der Lauf wurde rückgängig gemacht: das Projekt ist wie zuvor.</translation>
    </message>
</context>
<context>
    <name>templateTest</name>
    <message>
        <source>cannot read %1: it must be a file of at most 1 MiB, not a link</source>
        <translation>%1 ist nicht zu lesen: es muss eine Datei von höchstens 1 MiB sein, keine Verknüpfung</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>no file args (the run&apos;s arguments, one a line)</source>
        <translation>keine Datei args (die Argumente des Laufs, eines je Zeile)</translation>
    </message>
    <message>
        <source>args may not hold %1: each case has its own location and runs the template under test</source>
        <translation>args darf %1 nicht enthalten: jeder Fall hat seinen eigenen Ort und führt die geprüfte Vorlage aus</translation>
    </message>
    <message>
        <source>the file status holds no exit status</source>
        <translation>die Datei status enthält keinen Exit-Status</translation>
    </message>
    <message>
        <source>the run did not finish in %1 seconds</source>
        <translation>der Lauf endete nicht binnen %1 Sekunden</translation>
    </message>
    <message>
        <source>exit status %1, expected %2</source>
        <translation>Exit-Status %1, erwartet %2</translation>
    </message>
    <message>
        <source>standard error lacks the line &quot;%1&quot;</source>
        <translation>der Standardfehler enthält die Zeile „%1“ nicht</translation>
    </message>
    <message>
        <source>the run made no project folder</source>
        <translation>der Lauf hat keinen Projektordner angelegt</translation>
    </message>
    <message>
        <source>no folder expected/ (write it with --bless)</source>
        <translation>kein Ordner expected/ (mit --bless schreiben)</translation>
    </message>
    <message>
        <source>the files differ</source>
        <translation>die Dateien unterscheiden sich</translation>
    </message>
    <message>
        <source>%1 has no test cases: each is a folder %1/CASE with a file args (the arguments, one a line) and a folder expected</source>
        <translation>%1 enthält keine Testfälle: jeder ist ein Ordner %1/FALL mit einer Datei args (die Argumente, eines je Zeile) und einem Ordner expected</translation>
    </message>
    <message>
        <source>cannot make a scratch folder: %1</source>
        <translation>kein Arbeitsordner anzulegen: %1</translation>
    </message>
    <message>
        <source>%1 of %2 test cases of %3 failed</source>
        <translation>%1 von %2 Testfällen von %3 sind fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>updateProject</name>
    <message>
        <source>Cannot update %1: %2</source>
        <translation>%1 kann nicht aktualisiert werden: %2</translation>
    </message>
    <message>
        <source>%1 was made with version %2 of &quot;%3&quot;, the version at hand. Its answers are filled in.</source>
        <extracomment>%1 the project, %2 and %4 versions, %3 the template&apos;s title</extracomment>
        <translation>%1 wurde mit Version %2 von &quot;%3&quot; erstellt, der vorliegenden Version. Seine Antworten sind eingetragen.</translation>
    </message>
    <message>
        <source>%1 was made with version %2 of &quot;%3&quot;, and is updated to version %4. Its answers are filled in; options new in this version are marked (new).</source>
        <extracomment>%1 the project, %2 and %4 versions, %3 the template&apos;s title</extracomment>
        <translation>%1 wurde mit Version %2 von &quot;%3&quot; erstellt und wird auf Version %4 aktualisiert. Seine Antworten sind eingetragen; Optionen, die in dieser Version neu sind, sind mit (neu) markiert.</translation>
    </message>
    <message>
        <source>%1 is written again with version %2 of &quot;%3&quot;.</source>
        <translation>%1 wird mit Version %2 von &quot;%3&quot; neu geschrieben.</translation>
    </message>
    <message>
        <source>%1 is updated to version %2 of &quot;%3&quot;.</source>
        <translation>%1 wird auf Version %2 von &quot;%3&quot; aktualisiert.</translation>
    </message>
    <message>
        <source>%1 was up to date with version %2 of &quot;%3&quot;: nothing was changed.</source>
        <translation>%1 war auf dem Stand von Version %2 von &quot;%3&quot;: nichts wurde geändert.</translation>
    </message>
    <message>
        <source>%1 was made with version %2 of &quot;%3&quot;, and is updated to version %4. Its answers are filled in.</source>
        <extracomment>%1 the project, %2 and %4 versions, %3 the template&apos;s title</extracomment>
        <translation>%1 wurde mit Version %2 von &quot;%3&quot; erstellt und wird auf Version %4 aktualisiert. Seine Antworten sind eingetragen.</translation>
    </message>
</context>
<context>
    <name>updateRun</name>
    <message>
        <source>%1 still holds the conflict markers of the last update; resolve them first</source>
        <translation>%1 enthält noch die Konfliktmarken der letzten Aktualisierung; lösen Sie sie zuerst auf</translation>
    </message>
    <message>
        <source>there is nothing to undo in %1</source>
        <translation>in %1 gibt es nichts rückgängig zu machen</translation>
    </message>
    <message>
        <source>the undo copy of the record is missing; nothing was undone</source>
        <translation>die Rückgängig-Kopie des Vermerks fehlt; nichts wurde rückgängig gemacht</translation>
    </message>
</context>
<context>
    <name>windowLibrary</name>
    <message>
        <source>%1 cannot be loaded: %2</source>
        <translation>%1 kann nicht geladen werden: %2</translation>
    </message>
</context>
<context>
    <name>windowUser</name>
    <message>
        <source>The project is in %1.</source>
        <translation>Das Projekt liegt in %1.</translation>
    </message>
    <message>
        <source>&amp;Copy command</source>
        <translation>Befehl &amp;kopieren</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>The path already exists. OK to overwrite?</source>
        <translation>Der Pfad existiert bereits. Überschreiben?</translation>
    </message>
    <message>
        <source>These files could not be written:

%1</source>
        <translation>Diese Dateien konnten nicht geschrieben werden:

%1</translation>
    </message>
    <message>
        <source>The new project is in %1.</source>
        <translation>Das neue Projekt liegt in %1.</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Put back what this run changed, as wiz --undo does</source>
        <translation>Zurücksetzen, was dieser Lauf geändert hat, wie wiz --undo</translation>
    </message>
    <message>
        <source>The run could not be undone; wiz --undo %1 says why.</source>
        <translation>Der Lauf konnte nicht rückgängig gemacht werden; wiz --undo %1 sagt, warum.</translation>
    </message>
    <message>
        <source>The project is written.</source>
        <translation>Das Projekt ist geschrieben.</translation>
    </message>
</context>
<context>
    <name>wizDialog</name>
    <message>
        <source>No templates were found in %1.</source>
        <translation>In %1 wurden keine Vorlagen gefunden.</translation>
    </message>
    <message>
        <source>Choose a template.</source>
        <translation>Wählen Sie eine Vorlage.</translation>
    </message>
    <message>
        <source>Type a project name.</source>
        <translation>Geben Sie einen Projektnamen ein.</translation>
    </message>
    <message>
        <source>A project name needs more than spaces.</source>
        <translation>Ein Projektname braucht mehr als Leerzeichen.</translation>
    </message>
    <message>
        <source>The project name begins or ends with a space.</source>
        <translation>Der Projektname beginnt oder endet mit einem Leerzeichen.</translation>
    </message>
    <message>
        <source>A project name is one folder name: no &quot;/&quot; or &quot;\&quot;, not &quot;.&quot; or &quot;..&quot;.</source>
        <translation>Ein Projektname ist ein Ordnername: kein „/“ oder „\“, nicht „.“ oder „..“.</translation>
    </message>
    <message>
        <source>Type the location in which to make the project folder.</source>
        <translation>Geben Sie den Speicherort ein, in dem der Projektordner angelegt wird.</translation>
    </message>
    <message>
        <source>The location is a file, not a folder.</source>
        <translation>Der Speicherort ist eine Datei, kein Ordner.</translation>
    </message>
    <message>
        <source>The location begins or ends with a space.</source>
        <translation>Der Speicherort beginnt oder endet mit einem Leerzeichen.</translation>
    </message>
    <message>
        <source>The location does not exist in %1.</source>
        <translation>Den Speicherort gibt es in %1 nicht.</translation>
    </message>
    <message>
        <source>The location does not exist.</source>
        <translation>Den Speicherort gibt es nicht.</translation>
    </message>
    <message>
        <source>%1 runs instead of %2</source>
        <translation>%1 läuft statt %2</translation>
    </message>
    <message>
        <source>%1 exists in %2: the wizard will ask before writing into it.</source>
        <translation>%1 existiert in %2: Der Assistent fragt, bevor er hineinschreibt.</translation>
    </message>
    <message>
        <source>%1 is a file.</source>
        <translation>%1 ist eine Datei.</translation>
    </message>
    <message>
        <source>You cannot write in %1.</source>
        <translation>Sie können nicht in %1 schreiben.</translation>
    </message>
    <message>
        <source>%1 names a class after the project: &quot;%2&quot; will not compile.</source>
        <translation>%1 benennt eine Klasse nach dem Projekt: Mit „%2“ lässt sie sich nicht übersetzen.</translation>
    </message>
    <message>
        <source>No templates were found.</source>
        <translation>Es wurden keine Vorlagen gefunden.</translation>
    </message>
    <message>
        <source>The template folder %1 cannot be used:
%2</source>
        <translation>Der Vorlagenordner %1 kann nicht verwendet werden:
%2</translation>
    </message>
    <message>
        <source>1 template was left out.</source>
        <translation>1 Vorlage wurde ausgelassen.</translation>
    </message>
    <message>
        <source>%1 templates were left out.</source>
        <translation>%1 Vorlagen wurden ausgelassen.</translation>
    </message>
    <message>
        <source>These templates were left out:</source>
        <translation>Diese Vorlagen wurden ausgelassen:</translation>
    </message>
</context>
<context>
    <name>wizDialogBase</name>
    <message>
        <source>Varnet Control Application Wizard</source>
        <translation>Varnet-Control-Anwendungsassistent</translation>
    </message>
    <message>
        <source>List of available application templates</source>
        <translation>Liste der verfügbaren Anwendungsvorlagen</translation>
    </message>
    <message>
        <source>This is a list of the available application templates. These templates are stored in a plugins subdirectory and must follow the ZELK Wizard plug-in interface.


You can use this tool to generate more plugins.


Please see the documentation for a full explaination.</source>
        <translation>Dies ist eine Liste der verfügbaren Anwendungsvorlagen. Diese Vorlagen liegen in einem Unterverzeichnis plugins und müssen der Plug-in-Schnittstelle des ZELK-Assistenten folgen.


Mit diesem Werkzeug können Sie weitere Plug-ins erzeugen.


Eine vollständige Erklärung finden Sie in der Dokumentation.</translation>
    </message>
    <message>
        <source>Templates</source>
        <translation>Vorlagen</translation>
    </message>
    <message>
        <source>Project &amp;Name</source>
        <translation>Projekt&amp;name</translation>
    </message>
    <message>
        <source>Enter the project name - this becomes the directory where all the project files are placed</source>
        <translation>Geben Sie den Projektnamen ein – er wird zum Verzeichnis, in dem alle Projektdateien liegen</translation>
    </message>
    <message>
        <source>&lt;p&gt;Enter the project name - this becomes the directory where all the project files are placed&lt;/p&gt;</source>
        <translation>&lt;p&gt;Geben Sie den Projektnamen ein – er wird zum Verzeichnis, in dem alle Projektdateien liegen&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&amp;Location</source>
        <translation>&amp;Speicherort</translation>
    </message>
    <message>
        <source>&lt;p&gt;Path in which to create new project - this path must exist&lt;/p&gt;</source>
        <translation>&lt;p&gt;Pfad, in dem das neue Projekt angelegt wird – dieser Pfad muss existieren&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Path in which to create new project&lt;/b&gt;&lt;/p&gt;

&lt;p&gt;This path &lt;b&gt;must exist&lt;/b&gt; and your project will be a new sub-folder off this directory&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Pfad, in dem das neue Projekt angelegt wird&lt;/b&gt;&lt;/p&gt;

&lt;p&gt;Dieser Pfad &lt;b&gt;muss existieren&lt;/b&gt;; Ihr Projekt wird ein neuer Unterordner dieses Verzeichnisses&lt;/p&gt;</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Click here to browse to a directory</source>
        <translation>Klicken Sie hier, um ein Verzeichnis auszuwählen</translation>
    </message>
    <message>
        <source>Choose location</source>
        <translation>Speicherort wählen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Alt+O</source>
        <translation>Alt+O</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Alt+C</source>
        <translation>Alt+A</translation>
    </message>
    <message>
        <source>&amp;Why?</source>
        <translation>&amp;Warum?</translation>
    </message>
    <message>
        <source>&amp;Read again</source>
        <translation>Neu &amp;einlesen</translation>
    </message>
    <message>
        <source>Reads the template folders again (F5)</source>
        <translation>Liest die Vorlagenordner neu ein (F5)</translation>
    </message>
</context>
</TS>
