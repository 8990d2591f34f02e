#ifndef FOLDEROPTIONSDIALOG_H
#define FOLDEROPTIONSDIALOG_H

#include "folderoptionsdialogbase.h"
#include "placeholders.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

class hintSpeaker;

// A template folder's options before its run: fields whose "when" is false
// hide as the others change, OK waits for values the template accepts, and
// the values the user chose at the last OK are offered again next time (in
// the wizard's settings, a group per template title). A field whose default
// is computed from the project name and the fields above it follows them
// until the user edits it.
class folderOptionsDialog : public folderOptionsDialogBase
{
    Q_OBJECT

public:
    // projectName: what "%{name}" in a computed default stands for.
    explicit folderOptionsDialog(const templateManifest &manifest, QWidget *parent = nullptr,
        const QString &projectName = QString());

    // An update of a project the template made: the fields show the values
    // recorded (option name -> value as the record holds it), an option the
    // record lacks is marked new at its default, and OK remembers nothing for
    // the next project.
    void showRecorded(const QJsonObject &recorded);

    // The values as the run's "/OPTION=VALUE" parameters, hidden ones left out.
    QStringList parameters() const;
    void accept() override;

    // The parameters for a run of the template folder: none without options,
    // otherwise from the dialog. False when the user cancelled.
    static bool ask(const templateManifest &manifest, QWidget *parent, QStringList *parameters,
        const QString &projectName = QString());
    // The same for an update of a project with these recorded values.
    // intro: what the update is, above the template's description.
    static bool askForUpdate(const templateManifest &manifest, const QString &projectName,
        const QJsonObject &recorded, const QString &intro, QWidget *parent,
        QStringList *parameters);

private:
    QString text(int index) const;
    void setValue(int index, const placeholders::Value &value);
    // A computed default the user has not edited: it follows the fields above.
    bool following(int index) const;
    void follow();
    // Each field's value, hidden fields at their defaults: the values of a run.
    placeholders::Values values() const;
    void update();
    void recall();
    // What keeps the value of option index from being taken, for people.
    QString problemOf(int index) const;

    hintSpeaker *m_speaker;
    QString m_projectName;
    QList<bool> m_edited; // by the user, or given back as the user left it
    QStringList m_defaultTexts; // each field's text at its default
    bool m_remember = true;
    bool m_following = false; // follow() is setting fields
};

#endif
