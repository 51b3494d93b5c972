#pragma once

#include "store/quickaddrepeat.h"

#include <QDialog>
#include <QList>

#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QWidget;

// Sets a task's repetition: every N days, weeks (on chosen weekdays), months (on a day of the
// month or its last day) or years, counted from the due date or from the completion.
class RepeatDialog : public QDialog
{
    Q_OBJECT

public:
    using Answer = std::function<void(RepeatDialog&)>;

    // dueDay gives the day of the month and the weekday a new rule starts from (today without one).
    RepeatDialog(const QuickAddRepeat& repeat, bool fromCompletion, const QDate& dueDay, QWidget* parent = nullptr);

    QuickAddRepeat repeat() const;
    bool fromCompletion() const;

    int run();
    // Test seam: while answers are queued, run() takes the next one instead of a modal loop.
    static void answerNext(const Answer& answer);

    QSpinBox* intervalBox() const { return m_interval; }
    QComboBox* unitBox() const { return m_unit; }
    QComboBox* countFromBox() const { return m_countFrom; }
    QToolButton* weekdayButton(Qt::DayOfWeek day) const { return m_weekdays.at(day - 1); }
    QRadioButton* lastDayButton() const { return m_lastDay; }
    QSpinBox* dayOfMonthBox() const { return m_dayOfMonth; }

private:
    void _updateUnit();

    QSpinBox* m_interval = nullptr;
    QComboBox* m_unit = nullptr;
    QLabel* m_onLabel = nullptr;
    QWidget* m_weekRow = nullptr;
    QList<QToolButton*> m_weekdays;
    QWidget* m_monthRow = nullptr;
    QRadioButton* m_onDay = nullptr;
    QSpinBox* m_dayOfMonth = nullptr;
    QRadioButton* m_lastDay = nullptr;
    QComboBox* m_countFrom = nullptr;
};
