#pragma once

#include <QAccessibleInterface>
#include <QDate>
#include <QPointer>

class MyCalendarMonthWidget;

// One day of the month grid for a screen reader: the full date; pressed, it is chosen.
class CalendarDayAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    CalendarDayAccessible(MyCalendarMonthWidget* grid, const QDate& day);

    const QDate& day() const { return m_day; }

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QPointer<MyCalendarMonthWidget> m_grid;
    const QDate m_day;
};
