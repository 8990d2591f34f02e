#ifndef REVIEWDIALOGBASE_H
#define REVIEWDIALOGBASE_H

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

// The form of the review before writing: a text, the list of files with a
// check box each, the selected file's difference (one unified view, or yours |
// result | template with the buttons that resolve a conflicting region), and
// the two buttons. Behaviour is reviewDialog's.
class reviewDialogBase : public QDialog
{
    Q_OBJECT

public:
    explicit reviewDialogBase(QWidget *parent = nullptr);

    QLabel *textLabel;
    QListWidget *fileList;
    QStackedWidget *diffPages;
    QLabel *diffHeading; // what the unified difference compares
    QPlainTextEdit *unifiedDiff;
    QLabel *yoursHeading;
    QLabel *resultHeading;
    QLabel *templateHeading;
    QPlainTextEdit *yoursText;
    QPlainTextEdit *resultText;
    QPlainTextEdit *templateText;
    QLabel *regionLabel;
    QPushButton *buttonMine;
    QPushButton *buttonTemplate;
    QPushButton *buttonBoth;
    QPushButton *buttonRestart; // the file's choices made again
    QLabel *writeHint; // why Write waits
    QPushButton *buttonReplace;
    QPushButton *buttonCancel;

protected:
    virtual void languageChange();

private:
    QWidget *mergePage(QWidget *parent);
};

#endif
