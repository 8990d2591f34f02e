#ifndef WIZDIALOGBASE_H
#define WIZDIALOGBASE_H

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class hintLine;

// The form of the wizard's window: widgets, layouts and texts only. The
// behaviour lives in wizDialog.
class wizDialogBase : public QDialog
{
    Q_OBJECT

public:
    explicit wizDialogBase(QWidget *parent = nullptr, const char *name = nullptr,
        bool modal = false, Qt::WindowFlags fl = Qt::WindowFlags());

    QListWidget *listBox1;
    // Under the list, shown only when the listing left templates out: how
    // many, a button for the reasons and one that reads the folders again.
    QLabel *leftOutLabel;
    QPushButton *leftOutReasons;
    QPushButton *buttonReadAgain;
    QLabel *textLabel1;
    QLineEdit *project_lineEdit;
    QLabel *textLabel1_2;
    QLineEdit *location_lineEdit;
    QPushButton *browse;
    // Says what keeps OK disabled, or warns about a name OK accepts.
    hintLine *hintLabel;
    QPushButton *buttonOk;
    QPushButton *buttonCancel;

protected:
    QVBoxLayout *wizDialogBaseLayout;
    QHBoxLayout *layout5;
    QHBoxLayout *layout2;
    QHBoxLayout *layout4;
    QHBoxLayout *leftOutLayout;

    // A tool tip or What's This text as a screen reader should speak it.
    static QString plainText(const QString &text);

protected slots:
    virtual void languageChange();

private:
    // The rows of the form below the list, top to bottom.
    void addLeftOutRow();
    void addFieldRows();
    void addButtonRow();
};

#endif
