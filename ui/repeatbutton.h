#pragma once

#include <QDate>
#include <QString>
#include <QToolButton>

// The repeat chooser beside the due field: it shows the task's repetition and offers the usual
// ones, or any other in the repeat dialog.
class RepeatButton : public QToolButton
{
    Q_OBJECT

public:
    RepeatButton(const QString& rule, bool fromCompletion, QWidget* parent);

    const QString& rule() const { return m_rule; }
    bool fromCompletion() const { return m_fromCompletion; }
    // The day a new rule starts from: the task's due day.
    void setDueDay(const QDate& day) { m_dueDay = day; }

signals:
    // Chosen by the user; an empty rule ends the repetition.
    void ruleChosen(const QString& rule, bool fromCompletion);

private:
    void _choose(const QString& rule, bool fromCompletion);
    void _custom();
    void _showRule();

    QString m_rule;
    bool m_fromCompletion;
    QDate m_dueDay;
};
