#ifndef HINTSPEAKER_H
#define HINTSPEAKER_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

// Lets a screen reader hear a form's hint as the description of the field it
// is about, while every other field keeps its own. A hint that changes with
// each key typed is told once the typing pauses; a hint that tells OK has
// become possible, or no longer is, is told at once.
class hintSpeaker : public QObject
{
    Q_OBJECT

public:
    // How long the typing has to pause before the hint is told.
    static constexpr int pause = 500;

    explicit hintSpeaker(const QList<QWidget *> &fields, QObject *parent = nullptr);

    // field is the input the hint is about, or null when it is about none.
    void say(QWidget *field, const QString &hint, bool okPossible);
    // Tells what is waiting now.
    void flush();

private:
    void describe(QWidget *field, const QString &description);

    QList<QPointer<QWidget>> m_fields;
    QPointer<QWidget> m_field;
    QString m_hint;
    int m_okPossible = -1;
    QTimer m_timer;
};

#endif
