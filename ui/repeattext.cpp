/*
 * Turns an RRULE string into one translated sentence by parsing it with QuickAddRepeat and
 * choosing a phrase by unit, interval and chosen days.
 */
#include "ui/repeattext.h"

#include "store/quickaddrepeat.h"

#include <QLocale>
#include <QStringList>

QString RepeatText::describe(const QString& rule, bool fromCompletion)
{
    if (rule.isEmpty())
        return tr("Does not repeat");
    const QuickAddRepeat repeat = QuickAddRepeat::fromRRule(rule);
    const int n = repeat.m_interval;
    QString text;
    switch (repeat.m_unit) {
    case QuickAddRepeat::None:
        text = tr("Custom repetition");
        break;
    case QuickAddRepeat::Day:
        // An interval of 1 has its own phrase without a number; others go through %n, so
        // translations can pick the plural form.
        text = n == 1 ? tr("Every day") : tr("Every %n days", "", n);
        break;
    case QuickAddRepeat::Week: {
        const QList<Qt::DayOfWeek> workdays{Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday};
        // The lists compare in order, so this needs Monday to Friday in sequence. The same days
        // every 2 weeks are named one by one instead.
        if (repeat.m_weekdays == workdays && n == 1) {
            text = tr("Every weekday");
        } else if (repeat.m_weekdays.isEmpty()) {
            text = n == 1 ? tr("Every week") : tr("Every %n weeks", "", n);
        } else {
            QStringList days;
            for (const Qt::DayOfWeek day : repeat.m_weekdays)
                days << QLocale().dayName(day, QLocale::ShortFormat);
            const QString list = days.join(QStringLiteral(", "));
            // tr fills %n and leaves %1 for arg: n = 3 with Tuesday gives "Every 3 weeks on Tue".
            text = n == 1 ? tr("Every week on %1").arg(list) : tr("Every %n weeks on %1", "", n).arg(list);
        }
        break;
    }
    case QuickAddRepeat::Month:
        // A day of -1 means the month's last; 0 means that no day is named.
        if (repeat.m_dayOfMonth == -1)
            text = n == 1 ? tr("Every month on the last day") : tr("Every %n months on the last day", "", n);
        else if (repeat.m_dayOfMonth > 0)
            text = n == 1 ? tr("Every month on day %1").arg(repeat.m_dayOfMonth)
                          : tr("Every %n months on day %1", "", n).arg(repeat.m_dayOfMonth);
        else
            text = n == 1 ? tr("Every month") : tr("Every %n months", "", n);
        break;
    case QuickAddRepeat::Year:
        text = n == 1 ? tr("Every year") : tr("Every %n years", "", n);
        break;
    }
    // Applied to the finished phrase: "Every day" becomes "Every day, from completion".
    return fromCompletion ? tr("%1, from completion").arg(text) : text;
}
