#include "wizdialog.h"

#include "commandline.h"
#include "cppname.h"
#include "folderoptionsdialog.h"
#include "foldertemplate.h"
#include "hintline.h"
#include "hintspeaker.h"
#include "namerule.h"
#include "plugincatalog.h"
#include "preparation.h"
#include "productnames.h"
#include "templatedescription.h"
#include "templaterunner.h"
#include "templatesteps.h"

#include "wiz_icon.xpm"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QTimerEvent>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

const char lastPathKey[] = "/lastpath";

// Each use opens the store anew and performs one read or one write.
QSettings hostSettings()
{
    return QSettings(QSettings::UserScope, QLatin1String(productNames::settingsOrganization),
        QLatin1String(productNames::settingsApplication));
}

QString defaultLocation()
{
#ifdef Q_OS_WIN
    return QStringLiteral("c:\\");
#else
    return QDir::homePath();
#endif
}

// The row's tool tip: what the template tells about itself and, for a row
// whose title a later library gives again, which library runs instead.
QString rowToolTip(const pluginEntry &entry, const QString &runs)
{
    QStringList lines;
    const QString description = templateDescription::toolTip(entry);
    if (!description.isEmpty())
        lines << description;
    if (runs != entry.source())
        lines << QCoreApplication::translate("wizDialog", "%1 runs instead of %2")
                     .arg(QDir::toNativeSeparators(runs), QDir::toNativeSeparators(entry.source()));
    return lines.join(QLatin1Char('\n'));
}

// icon in the middle of a picture of size: a square icon in a list of wider
// pictures would otherwise take less room and move its title.
QIcon paddedIcon(const QIcon &icon, const QSize &size)
{
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap canvas(size * ratio);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    const int side = qMin(size.width(), size.height());
    QPainter painter(&canvas);
    icon.paint(&painter, QRect((size.width() - side) / 2, (size.height() - side) / 2, side, side));
    painter.end();
    return QIcon(canvas);
}

QString nativeFolder(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

// Whether this user may make a folder in the existing folder path.
bool mayWriteIn(const QString &path)
{
#ifdef Q_OS_UNIX
    return ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0;
#else
    return QFileInfo(path).isWritable();
#endif
}

} // namespace

QString wizDialog::lastLocation()
{
    return hostSettings().value(QLatin1String(lastPathKey), defaultLocation()).toString();
}

wizDialog::wizDialog(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl)
    : wizDialogBase(parent, name, modal, fl)
{
    setWindowIcon(wizardIcon());
    // Read before the connections below, so filling the field checks nothing yet.
    location_lineEdit->setText(lastLocation());
    buttonOk->setEnabled(false);
    m_speaker = new hintSpeaker({ listBox1, project_lineEdit, location_lineEdit }, this);
    fitToScreen();

    connect(listBox1, &QListWidget::itemSelectionChanged, this, &wizDialog::checkValid);
    connect(project_lineEdit, &QLineEdit::textChanged, this, &wizDialog::checkValid);
    connect(location_lineEdit, &QLineEdit::textChanged, this, &wizDialog::checkValid);
    connect(browse, &QPushButton::clicked, this, &wizDialog::browsedir);
    // Not itemActivated: that also comes with Enter, which presses OK already.
    connect(listBox1, &QListWidget::itemDoubleClicked, this, &wizDialog::templateDoubleClicked);
    connect(leftOutReasons, &QPushButton::clicked, this, &wizDialog::tellLeftOut);
    connect(buttonReadAgain, &QPushButton::clicked, this, &wizDialog::readAgain);
    auto *refresh = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(refresh, &QShortcut::activated, this, &wizDialog::readAgain);

    // The first event arrives once exec() runs, with the window on screen.
    startTimer(1);
}

wizDialog::~wizDialog() = default;

void wizDialog::checkValid()
{
    QWidget *field = nullptr;
    QString hint = blockingReason(&field);
    const bool possible = hint.isEmpty();
    buttonOk->setEnabled(possible);
    // With nothing in the way, the hint tells what OK will meet, warns of the
    // name, or tells what the chosen template writes.
    if (possible)
        hint = whatOkMeets(&field);
    if (hint.isEmpty()) {
        hint = nameWarning();
        field = project_lineEdit;
    }
    if (hint.isEmpty()) {
        hint = templateDescription::description(chosenAbout());
        field = nullptr;
    }
    hintLabel->setHint(hint);
    // Heard where it is seen: the hint becomes the description of the field
    // it is about, which a screen reader speaks when it changes and whenever
    // the field takes the focus.
    m_speaker->say(field, hint, possible);
}

QString wizDialog::whatOkMeets(QWidget **field) const
{
    const QString location = location_lineEdit->text();
    const QString name = project_lineEdit->text();
    const QFileInfo project(commandLine::projectFolder(location, name));
    *field = project_lineEdit;
    // A link, or another user's folder, is refused when OK is pressed; say so now.
    if (project.isSymLink() || project.isDir()) {
        const QString refused = preparation::refusal(location, name);
        if (!refused.isEmpty())
            return refused;
    }
    if (project.isDir())
        return tr("%1 exists in %2: the wizard will ask before writing into it.")
            .arg(name, nativeFolder(location));
    if (project.exists() || project.isSymLink())
        return tr("%1 is a file.").arg(nativeFolder(project.filePath()));
    *field = location_lineEdit;
    if (!mayWriteIn(location))
        return tr("You cannot write in %1.").arg(nativeFolder(location));
    *field = nullptr;
    return QString();
}

QString wizDialog::nameWarning() const
{
    const QJsonObject about = chosenAbout();
    const QString name = project_lineEdit->text();
    const QList<QListWidgetItem *> chosen = listBox1->selectedItems();
    // A template that says so names a class after the project; the general
    // warning is for those that say nothing of their names.
    if (!chosen.isEmpty() && !cppName::isIdentifier(name)
        && about.value(QLatin1String("name")).toObject().value(QLatin1String("rule")).toString()
            == QLatin1String("identifier"))
        return tr("%1 names a class after the project: \"%2\" will not compile.")
            .arg(chosen.first()->text(), name);
    return nameRule::warning(about, name);
}

QJsonObject wizDialog::chosenAbout() const
{
    const QList<QListWidgetItem *> chosen = listBox1->selectedItems();
    return chosen.isEmpty() ? QJsonObject() : m_entries.value(chosen.first()->text()).about;
}

QString wizDialog::blockingReason(QWidget **field) const
{
    *field = listBox1;
    if (listBox1->count() == 0)
        return m_folders.isEmpty()
            ? tr("No templates were found.")
            : tr("No templates were found in %1.").arg(QLocale().createSeparatedList(m_folders));
    // The highlighted row, not the current one: a Ctrl+click takes the
    // highlight away and leaves the current row where it was.
    if (listBox1->selectedItems().isEmpty())
        return tr("Choose a template.");

    *field = project_lineEdit;
    switch (commandLine::projectNameProblem(project_lineEdit->text())) {
    case commandLine::nameProblem::None:
        break;
    case commandLine::nameProblem::Empty:
        return tr("Type a project name.");
    case commandLine::nameProblem::Blank:
        return tr("A project name needs more than spaces.");
    case commandLine::nameProblem::SpaceAtEdge:
        return tr("The project name begins or ends with a space.");
    case commandLine::nameProblem::NotOneFolder:
        return tr("A project name is one folder name: no \"/\" or \"\\\", not \".\" or \"..\".");
    }
    const QString refusal = nameRule::refusal(chosenAbout(), project_lineEdit->text());
    if (!refusal.isEmpty())
        return refusal;

    *field = location_lineEdit;
    const QString location = location_lineEdit->text();
    if (location.isEmpty())
        return tr("Type the location in which to make the project folder.");
    if (QDir(location).exists()) {
        *field = nullptr;
        return QString();
    }
    if (QFileInfo::exists(location))
        return tr("The location is a file, not a folder.");
    if (location.trimmed() != location && QDir(location.trimmed()).exists())
        return tr("The location begins or ends with a space.");
    if (location.startsWith(QLatin1Char('~')))
        return commandLine::tildeExplanation();
    if (QDir::isRelativePath(location))
        return tr("The location does not exist in %1.")
            .arg(QDir::toNativeSeparators(QDir::currentPath()));
    return tr("The location does not exist.");
}

void wizDialog::templateDoubleClicked(QListWidgetItem *item)
{
    // The double-click has chosen the row; what else is missing is in the hint.
    if (!item->isSelected())
        return;
    if (buttonOk->isEnabled()) {
        accept();
        return;
    }
    QWidget *field = nullptr;
    blockingReason(&field);
    if (field && field != listBox1)
        field->setFocus(Qt::OtherFocusReason);
}

void wizDialog::browsedir()
{
    // The panels folder of the current system comes first; without one, the
    // chooser starts at a folder that exists, so Choose works at once.
    QString start = QStringLiteral("%1/%2/panels")
                        .arg(qEnvironmentVariable("QV_ROOT"), qEnvironmentVariable("QV_SYSTEM"));
    const QString location = location_lineEdit->text();
    if (!QFileInfo(start).isDir())
        start = !location.isEmpty() && QFileInfo(location).isDir()
            ? QFileInfo(location).absoluteFilePath()
            : QDir::homePath();
    const QString chosen = QFileDialog::getExistingDirectory(this, QString(), start);
    if (!chosen.isEmpty())
        location_lineEdit->setText(chosen);
    // Back where the chooser was asked for, so that Enter now presses OK.
    location_lineEdit->setFocus(Qt::OtherFocusReason);
}

void wizDialog::accept()
{
    const QList<QListWidgetItem *> chosen = listBox1->selectedItems();
    if (chosen.isEmpty() || !buttonOk->isEnabled())
        return;
    const QString name = project_lineEdit->text();
    const QString location = location_lineEdit->text();
    const QString key = chosen.first()->text();

    // A refusal, a failed mkdir or a No keeps the window open with its fields.
    // The question about an existing folder comes first for every template,
    // before a library's own dialog as before a folder's options.
    m_runner = std::make_unique<templateRunner>(m_user);
    if (!m_runner->prepare(location, name)) {
        m_runner.reset();
        return;
    }

    // Cancel in a template folder's options leaves the window as it was.
    QStringList params { QString() };
    const pluginEntry &chosenEntry = m_entries.value(key);
    const QString folder = chosenEntry.folder;
    if (!folder.isEmpty()) {
        templateManifest manifest;
        QStringList errors;
        QStringList options;
        const bool read = templateJson::read(folder, QStringLiteral(WIZ_VERSION), &manifest,
            &errors, chosenEntry.trustBelow ? folderTree::FolderOnly : folderTree::EveryPart);
        if (!read)
            QMessageBox::warning(this, windowTitle(),
                tr("The template folder %1 cannot be used:\n%2")
                    .arg(nativeFolder(folder), errors.join(QLatin1Char('\n'))));
        if (!read || !folderOptionsDialog::ask(manifest, this, &options, name)) {
            m_runner->abandon();
            m_runner.reset();
            return;
        }
        params << options;
    }

    hostSettings().setValue(QLatin1String(lastPathKey), location);
    QDialog::accept();
    runPlugin(key, location, name, params);
}

void wizDialog::timerEvent(QTimerEvent *e)
{
    killTimer(e->timerId());
    if (!m_run) {
        loadPlugins();
        return;
    }
    m_exitStatus = m_run();
    QDialog::accept();
}

void wizDialog::runOnShow(const QString &location, const QString &name, std::function<int()> run)
{
    location_lineEdit->setText(location);
    project_lineEdit->setText(name);
    m_run = std::move(run);
}

void wizDialog::loadPlugins()
{
    QList<pluginEntry> entries;
    QString mistakes;
    m_leftOut.clear();
    if (m_templateFolder.isEmpty()) {
        entries = pluginCatalog::scan();
        m_leftOut = pluginCatalog::leftOut();
    } else {
        pluginEntry entry;
        m_folderError.clear();
        if (pluginCatalog::folderEntry(
                m_templateFolder, pluginCatalog::WithIcons, &entry, &mistakes, m_trustBelow)) {
            entries << entry;
        } else {
            m_folderError = folderTemplate::unusable(m_templateFolder, mistakes);
            m_leftOut << QStringLiteral("%1: %2").arg(nativeFolder(m_templateFolder), mistakes);
        }
    }
    // A later library with the same title wins; the earlier row stays.
    m_entries = pluginCatalog::byTitle(entries);
    addRows(entries);
    // No row is chosen until the user chooses one. Saying so explicitly also
    // stops the list from making its first row current when it takes focus,
    // which would offer OK for a template nobody picked. The one folder of
    // --template is the choice already.
    if (!m_templateFolder.isEmpty() && listBox1->count() == 1)
        listBox1->setCurrentRow(0);
    else
        listBox1->setCurrentIndex(QModelIndex());
    // Only an empty list names them, and only then is it worth asking again.
    m_folders.clear();
    if (listBox1->count() == 0 && !m_templateFolder.isEmpty()) {
        m_folders << nativeFolder(m_templateFolder);
    } else if (listBox1->count() == 0) {
        // Folders that do not exist were not really looked in; wiz --paths says
        // why each one was passed over.
        for (const pluginFolder &folder : pluginCatalog::foldersRead()) {
            const QFileInfo info(folder.path);
            if (info.isDir())
                m_folders << nativeFolder(folder.path);
        }
    }
    showLeftOut();
    checkValid();
    // Once, over the window as it will stay; reading again tells in the line
    // under the list.
    if (!m_folderError.isEmpty() && !m_folderErrorTold && !m_run)
        QMessageBox::warning(this, windowTitle(),
            tr("The template folder %1 cannot be used:\n%2")
                .arg(nativeFolder(m_templateFolder), mistakes));
    m_folderErrorTold = m_folderErrorTold || !m_folderError.isEmpty();
}

void wizDialog::addRows(const QList<pluginEntry> &entries)
{
    // Every row keeps room for a picture, so that the titles stand in line,
    // and the same room, so that the rows are of one height.
    QSize iconSize(16, 16);
    QList<QPixmap> pictures;
    for (const pluginEntry &entry : entries) {
        pictures.append(QPixmap());
        if (!entry.icon.isEmpty())
            pictures.last().loadFromData(entry.icon);
        iconSize = iconSize.expandedTo(pictures.last().deviceIndependentSize().toSize());
    }
    listBox1->setIconSize(iconSize);
    const QIcon folderIcon = paddedIcon(style()->standardIcon(QStyle::SP_DirIcon), iconSize);
    const QIcon libraryIcon = paddedIcon(style()->standardIcon(QStyle::SP_FileIcon), iconSize);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const pluginEntry &entry = entries.at(i);
        const QIcon icon = !pictures.at(i).isNull() ? QIcon(pictures.at(i))
            : entry.folder.isEmpty()                ? libraryIcon
                                                    : folderIcon;
        auto *row = new QListWidgetItem(icon, entry.title);
        row->setToolTip(rowToolTip(entry, m_entries.value(entry.title).source()));
        listBox1->addItem(row);
    }
}

void wizDialog::readAgain()
{
    const QList<QListWidgetItem *> chosen = listBox1->selectedItems();
    const QString title = chosen.isEmpty() ? QString() : chosen.first()->text();
    {
        const QSignalBlocker quiet(listBox1);
        listBox1->clear();
    }
    loadPlugins();
    const QList<QListWidgetItem *> again = listBox1->findItems(title, Qt::MatchExactly);
    if (!title.isEmpty() && !again.isEmpty()) {
        listBox1->setCurrentItem(again.last());
        listBox1->scrollToItem(again.last());
    }
    checkValid();
}

void wizDialog::showLeftOut()
{
    const int count = m_leftOut.size();
    leftOutLabel->setText(
        count == 1 ? tr("1 template was left out.") : tr("%1 templates were left out.").arg(count));
    leftOutLabel->setToolTip(m_leftOut.join(QLatin1Char('\n')));
    leftOutReasons->setAccessibleDescription(leftOutLabel->text());
    for (QWidget *part : { static_cast<QWidget *>(leftOutLabel),
             static_cast<QWidget *>(leftOutReasons), static_cast<QWidget *>(buttonReadAgain) })
        part->setVisible(count > 0);
}

void wizDialog::tellLeftOut()
{
    QMessageBox box(QMessageBox::Information, windowTitle(),
        tr("These templates were left out:") + QStringLiteral("\n\n")
            + m_leftOut.join(QLatin1Char('\n')),
        QMessageBox::Ok, this);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

void wizDialog::fitToScreen()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    // Room for the frame the window manager adds, which is not known before
    // the window is shown.
    const int frame = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8;
    const QSize room = screen->availableGeometry().size() - QSize(8, frame);
    resize(size().boundedTo(room).expandedTo(minimumSizeHint()));
}

void wizDialog::resizeEvent(QResizeEvent *e)
{
    wizDialogBase::resizeEvent(e);
    // However small the window, the chosen row stays in sight.
    const QList<QListWidgetItem *> chosen = listBox1->selectedItems();
    if (!chosen.isEmpty())
        listBox1->scrollToItem(chosen.first());
}

bool wizDialog::runPlugin(
    const QString &key, const QString &path, const QString &name, const QStringList &params)
{
    wizRequest request;
    request.location = path;
    request.project = name;
    request.key = key;
    request.params = params;
    const std::unique_ptr<templateStep> step = templateSteps::forEntry(m_entries.value(key));
    std::unique_ptr<templateRunner> runner = std::move(m_runner);
    if (!runner)
        runner = std::make_unique<templateRunner>(m_user);
    runner->setTemplateVersion(
        m_entries.value(key).about.value(QStringLiteral("version")).toString());
    return runner->run(*step, request) == 0;
}

QIcon wizDialog::wizardIcon()
{
    return QIcon(QPixmap(wiz_icon));
}
