#pragma once

#include "store/quickaddresult.h"

#include <QDateTime>
#include <QString>

#include <functional>

// Takes phrases of date, time and repetition out of a new task's text, in English and Russian
// ("tomorrow 9am", "every monday", "через 3 дня", "каждый день"). What stands in quotes stays text,
// and a text that would be left without a name keeps all its words.
class QuickAddParser
{
public:
    using Clock = std::function<QDateTime()>;

    explicit QuickAddParser(Clock clock = &QDateTime::currentDateTime);

    // With recognise false (the user turned quick add off) the whole text is the name.
    QuickAddResult parse(const QString& text, bool recognise = true) const;
    // A due moment said on its own ("tomorrow 9:00", "2027-05-05"); invalid unless the whole text is one.
    QDateTime parseDue(const QString& text) const;

private:
    QuickAddResult _parse(const QString& text, bool keepNameless) const;

    Clock m_clock;
};
