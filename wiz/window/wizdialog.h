#ifndef WIZDIALOG_H
#define WIZDIALOG_H

#include "plugincatalog.h"
#include "windowuser.h"
#include "wizdialogbase.h"

#include <QIcon>
#include <QJsonObject>
#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>

class QListWidgetItem;
class hintSpeaker;
class templateRunner;

// The wizard's window: lists the templates, checks the input, creates the
// project directory and hands it to the chosen template. Shown for a
// command line's unattended run, it only shows what is run and closes.
class wizDialog : public wizDialogBase
{
    Q_OBJECT

public:
    explicit wizDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
        Qt::WindowFlags fl = Qt::WindowFlags());
    ~wizDialog() override;

    // Once the window is up, shows location and name in their fields, calls
    // run (the command line's unattended run) instead of listing templates,
    // takes its exit status and closes.
    void runOnShow(const QString &location, const QString &name, std::function<int()> run);
    // Lists the template folder at folder alone ("wiz --template DIR"), chosen.
    // trustBelow: --trust, the parts below folder may be other users'.
    void setTemplateFolder(const QString &folder, bool trustBelow = false)
    {
        m_templateFolder = folder;
        m_trustBelow = trustBelow;
    }

    void loadPlugins();
    // Lists the folders again, keeping the chosen template where it is still
    // there: a template folder put right since is offered without a restart.
    void readAgain();
    // Loads the library or template folder that gave the title key and runs
    // its template into path/name. True when it ran and wrote every file.
    bool runPlugin(
        const QString &key, const QString &path, const QString &name, const QStringList &params);
    void accept() override;

    // The wizard's own picture, for its window and every other one it opens.
    static QIcon wizardIcon();
    // The location of the last project made, or where the first one goes.
    static QString lastLocation();

    // 0, or the exit status of the run of runOnShow().
    int exitStatus() const { return m_exitStatus; }

public slots:
    void checkValid();
    void browsedir();

protected:
    void timerEvent(QTimerEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // Why OK must stay disabled, in the order of the fields, or an empty text
    // when it may be enabled. field is set to the input that has to change.
    QString blockingReason(QWidget **field) const;
    // What OK will meet at the location, said before OK is pressed; field is
    // set to the input the hint is about.
    QString whatOkMeets(QWidget **field) const;
    QString nameWarning() const;
    void templateDoubleClicked(QListWidgetItem *item);
    // One row for each template listed, each with its picture in rows of one height.
    void addRows(const QList<pluginEntry> &entries);
    void showLeftOut();
    void tellLeftOut();
    void fitToScreen();
    // What the highlighted template tells about itself; empty when none is.
    QJsonObject chosenAbout() const;

    // The template that runs for each title.
    QMap<QString, pluginEntry> m_entries;
    QString m_templateFolder;
    bool m_trustBelow = false;
    // Why the folder of --template cannot be listed.
    QString m_folderError;
    bool m_folderErrorTold = false;
    // The folders in which templates were looked for, named when none was found.
    QStringList m_folders;
    // "PATH: REASON" for each template the listing passed over.
    QStringList m_leftOut;
    hintSpeaker *m_speaker;
    int m_exitStatus = 0;
    std::function<int()> m_run;
    // Made by accept() with the project directory, so that the run knows the
    // folders it made and can take them away again when it writes nothing.
    windowUser m_user { this };
    std::unique_ptr<templateRunner> m_runner;
};

#endif
