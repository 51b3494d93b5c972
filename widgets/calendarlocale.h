#pragma once

#include <QLocale>

// The calendar names months and weekdays in the system's language. The C locale of a session
// without a language has digits for narrow weekday names, so the calendar reads English there.
inline QLocale calendarLocale()
{
    const QLocale system = QLocale::system();
    return system.language() == QLocale::C ? QLocale(QLocale::English) : system;
}
