#ifndef HINTLINE_H
#define HINTLINE_H

#include <QLabel>

// The line under a form that says what keeps OK disabled or what OK will
// meet. It always takes two lines, so a hint appearing while the user types
// moves nothing; a longer hint is shortened at the end and kept whole in the
// tool tip and the accessible description.
class hintLine : public QLabel
{
    Q_OBJECT

public:
    static constexpr int lines = 2;

    explicit hintLine(QWidget *parent = nullptr);

    void setHint(const QString &hint);
    // The whole hint, however much of it is shown.
    QString hint() const { return m_hint; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fit();

    QString m_hint;
};

#endif
