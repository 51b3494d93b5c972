#pragma once

#include "store/quickaddrepeat.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What the quick-add parser took out of a task's text, and the name that is left.
class QuickAddResult
{
public:
    // A recognised phrase: where it stands in the text the parser was given.
    struct Phrase
    {
        qsizetype start = 0;
        qsizetype length = 0;
        bool operator==(const Phrase& other) const { return start == other.start && length == other.length; }
    };

    bool hasDue() const { return m_dueDate.isValid(); }
    bool isTimed() const { return m_dueTime.isValid(); }
    // The due date-time as the store keeps it: an all-day task at the start of its day.
    QDateTime due() const;

    QString m_name;
    QDate m_dueDate;
    QTime m_dueTime;
    QuickAddRepeat m_repeat;
    QList<Phrase> m_phrases;
};
