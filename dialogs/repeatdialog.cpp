/*
 * Turns a repetition rule into widget states and back again. The constructor builds the rows,
 * fills them from the given rule or a weekly default, and then connects the signals that keep the
 * widgets in step. From there on the widgets hold the only state: repeat() and fromCompletion()
 * read them afresh at each call. A change of unit runs _updateUnit(), which shows the weekday row,
 * the month row or neither.
 */
#include "dialogs/repeatdialog.h"

#include "dialogs/dialogstrips.h"
#include "widgets/nextanswers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

NextAnswers<RepeatDialog::Answer>& nextAnswers()
{
    static NextAnswers<RepeatDialog::Answer> answers;
    return answers;
}

} // namespace

RepeatDialog::RepeatDialog(const QuickAddRepeat& repeat, bool fromCompletion, const QDate& dueDay, QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Repeat"));
    // Without a valid date dayOfWeek() would be 0, and the preselection below would ask for the
    // button at index -1.
    const QDate day = dueDay.isValid() ? dueDay : QDate::currentDate();
    const DialogStrips strips(this);
    QWidget* content = strips.content();

    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(25, 20, 25, 25);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);

    auto* everyRow = new QHBoxLayout;
    m_interval = new QSpinBox(content);
    m_interval->setRange(1, 999);
    m_unit = new QComboBox(content);
    // The unit travels as item data and is found again with findData(), so nothing depends on the
    // order or translation of the entries.
    m_unit->addItem(tr("days"), int(QuickAddRepeat::Day));
    m_unit->addItem(tr("weeks"), int(QuickAddRepeat::Week));
    m_unit->addItem(tr("months"), int(QuickAddRepeat::Month));
    m_unit->addItem(tr("years"), int(QuickAddRepeat::Year));
    everyRow->addWidget(m_interval);
    everyRow->addWidget(m_unit);
    everyRow->addStretch(1);
    auto* everyLabel = new QLabel(tr("Every"), content);
    everyLabel->setBuddy(m_interval);
    grid->addWidget(everyLabel, 0, 0);
    grid->addLayout(everyRow, 0, 1);

    m_weekRow = new QWidget(content);
    auto* weekLayout = new QHBoxLayout(m_weekRow);
    weekLayout->setContentsMargins(0, 0, 0, 0);
    weekLayout->setSpacing(2);
    // Qt numbers Monday 1 to Sunday 7, so the button of day d sits at index d - 1; weekdayButton()
    // and repeat() count on this order.
    for (int d = Qt::Monday; d <= Qt::Sunday; ++d) {
        auto* button = new QToolButton(m_weekRow);
        button->setCheckable(true);
        button->setText(QLocale().dayName(d, QLocale::ShortFormat));
        button->setAccessibleName(QLocale().dayName(d, QLocale::LongFormat));
        button->setMinimumWidth(34);
        weekLayout->addWidget(button);
        m_weekdays << button;
    }
    weekLayout->addStretch(1);
    m_onLabel = new QLabel(tr("On"), content);
    grid->addWidget(m_onLabel, 1, 0);
    grid->addWidget(m_weekRow, 1, 1);

    m_monthRow = new QWidget(content);
    auto* monthLayout = new QHBoxLayout(m_monthRow);
    monthLayout->setContentsMargins(0, 0, 0, 0);
    // Both radio buttons have m_monthRow as parent, which makes them exclude each other without a
    // button group.
    m_onDay = new QRadioButton(tr("Day"), m_monthRow);
    m_dayOfMonth = new QSpinBox(m_monthRow);
    m_dayOfMonth->setRange(1, 31);
    m_lastDay = new QRadioButton(tr("The last day"), m_monthRow);
    monthLayout->addWidget(m_onDay);
    monthLayout->addWidget(m_dayOfMonth);
    monthLayout->addSpacing(12);
    monthLayout->addWidget(m_lastDay);
    monthLayout->addStretch(1);
    // The weekdays and the day of the month share a row: one of them shows, or neither.
    grid->addWidget(m_monthRow, 1, 1);

    m_countFrom = new QComboBox(content);
    // Here the position carries the meaning: index 1 is the completion, both where the constructor
    // selects it and in fromCompletion().
    m_countFrom->addItem(tr("the due date"));
    m_countFrom->addItem(tr("the completion"));
    auto* countLabel = new QLabel(tr("Counted from"), content);
    countLabel->setBuddy(m_countFrom);
    grid->addWidget(countLabel, 2, 0);
    grid->addWidget(m_countFrom, 2, 1, Qt::AlignLeft);

    auto* buttonLayout = new QHBoxLayout(strips.buttonStrip());
    buttonLayout->addStretch();
    auto* okButton = new QPushButton(tr("OK"), strips.buttonStrip());
    auto* cancelButton = new QPushButton(tr("Cancel"), strips.buttonStrip());
    okButton->setDefault(true);
    buttonLayout->addWidget(okButton);
    buttonLayout->addWidget(cancelButton);
    connect(okButton, &QPushButton::clicked, this, &RepeatDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &RepeatDialog::reject);

    // What the task repeats by now, or a rule starting from its due day.
    const QuickAddRepeat shown = repeat.isValid() ? repeat : QuickAddRepeat{QuickAddRepeat::Week, 1, {}, 0};
    m_interval->setValue(shown.m_interval);
    m_unit->setCurrentIndex(m_unit->findData(int(shown.m_unit)));
    // A rule without weekdays gets that of the start day: for a Wednesday the list holds 3, and
    // the button at index 2 is checked. This happens for every unit, so a switch to weeks finds a
    // day already chosen.
    const QList<Qt::DayOfWeek> days =
        shown.m_weekdays.isEmpty() ? QList<Qt::DayOfWeek>{Qt::DayOfWeek(day.dayOfWeek())} : shown.m_weekdays;
    for (const Qt::DayOfWeek d : days)
        m_weekdays.at(d - 1)->setChecked(true);
    // The last day is stored as -1, which the box cannot show. It gets the start day's number
    // instead, say 17, ready for a switch to the other radio button.
    m_dayOfMonth->setValue(shown.m_dayOfMonth > 0 ? shown.m_dayOfMonth : day.day());
    (shown.m_dayOfMonth == -1 ? m_lastDay : m_onDay)->setChecked(true);
    m_countFrom->setCurrentIndex(fromCompletion ? 1 : 0);
    // Connected after the index is set, so _updateUnit() has to be called once by hand below to
    // hide the rows that don't apply.
    connect(m_unit, &QComboBox::currentIndexChanged, this, &RepeatDialog::_updateUnit);
    // Changing the number also picks its radio button; otherwise repeat() would still return -1
    // while the last day is checked.
    connect(m_dayOfMonth, &QSpinBox::valueChanged, this, [this] { m_onDay->setChecked(true); });
    _updateUnit();
    m_interval->setFocus();
}

void RepeatDialog::_updateUnit()
{
    const auto unit = QuickAddRepeat::Unit(m_unit->currentData().toInt());
    m_weekRow->setVisible(unit == QuickAddRepeat::Week);
    m_monthRow->setVisible(unit == QuickAddRepeat::Month);
    m_onLabel->setVisible(unit == QuickAddRepeat::Week || unit == QuickAddRepeat::Month);
    // What hides keeps its room: the dialog does not jump while the unit changes.
    for (QWidget* row : {static_cast<QWidget*>(m_weekRow), m_monthRow, static_cast<QWidget*>(m_onLabel)}) {
        // Both rows lie in the same grid cell, which therefore stays big enough for the larger
        // one.
        QSizePolicy policy = row->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        row->setSizePolicy(policy);
    }
}

QuickAddRepeat RepeatDialog::repeat() const
{
    QuickAddRepeat repeat;
    repeat.m_unit = QuickAddRepeat::Unit(m_unit->currentData().toInt());
    repeat.m_interval = m_interval->value();
    // Only the details of the chosen unit are read, so weekdays still checked behind a monthly
    // rule don't leak into it. With no weekday checked the list stays empty, and a dialog opened
    // with that rule checks the start day's weekday.
    if (repeat.m_unit == QuickAddRepeat::Week) {
        for (int d = Qt::Monday; d <= Qt::Sunday; ++d) {
            if (m_weekdays.at(d - 1)->isChecked())
                repeat.m_weekdays << Qt::DayOfWeek(d);
        }
    } else if (repeat.m_unit == QuickAddRepeat::Month) {
        repeat.m_dayOfMonth = m_lastDay->isChecked() ? -1 : m_dayOfMonth->value();
    }
    return repeat;
}

bool RepeatDialog::fromCompletion() const
{
    return m_countFrom->currentIndex() == 1;
}

int RepeatDialog::run()
{
    return runOrAnswer(*this, nextAnswers());
}

void RepeatDialog::answerNext(const Answer& answer)
{
    nextAnswers().queue(answer);
}
