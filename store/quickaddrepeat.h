#pragma once

#include <QDate>
#include <QList>
#include <QString>

// A repetition said in words: every interval units, on chosen weekdays or on a day of the month.
class QuickAddRepeat
{
public:
    enum Unit
    {
        None,
        Day,
        Week,
        Month,
        Year,
    };

    bool isValid() const { return m_unit != None && m_interval > 0; }
    // The rule as RFC 5545 writes it ("FREQ=WEEKLY;INTERVAL=2;BYDAY=MO"), empty when there is none.
    QString toRRule() const;
    // The repetition a rule text says, invalid when it says more than these words can (COUNT, BYSETPOS...).
    static QuickAddRepeat fromRRule(const QString& rule);
    // The first day on or after from that the rule falls on.
    QDate firstOnOrAfter(const QDate& from) const;

    bool operator==(const QuickAddRepeat& other) const;
    bool operator!=(const QuickAddRepeat& other) const { return !(*this == other); }

    Unit m_unit = None;
    int m_interval = 0;
    // Monday first, each day once.
    QList<Qt::DayOfWeek> m_weekdays;
    // 1 to 31, -1 for the month's last day, 0 for none.
    int m_dayOfMonth = 0;
};
