#pragma once

#include <QDate>
#include <QDateTime>

// "Today" as the date widgets see it. Tests pin it to a fixed day so that urgency tints
// and the "tomorrow" defaults are exact; the program always follows the system clock.
class Today
{
public:
    static QDate date();
    // The present moment; on a pinned day, that day at the present time of day.
    static QDateTime now();

    // A null date unpins.
    static void pin(const QDate& day);

private:
    static QDate& pinned();
};
