#pragma once

#include <QLocale>
#include <QStringList>

// The calendar names months and weekdays in the interface's language (the default locale, which
// the language setting sets), whatever the session's LANG says. The C locale of a session
// without a language has digits for narrow weekday names, so the calendar reads English there.
inline QLocale calendarLocale()
{
    const QLocale interface;
    return interface.language() == QLocale::C ? QLocale(QLocale::English) : interface;
}

// A word at the head of a title or column begins with a capital: Russian names are lower case.
inline QString capitalised(const QLocale& locale, const QString& word)
{
    return word.isEmpty() ? word : locale.toUpper(word.left(1)) + word.mid(1);
}

// The column heads Monday to Sunday: one letter each, or two where one letter would stand for
// two days (Russian П, В, С). English keeps its customary M T W T F S S.
inline QStringList weekdayHeads(const QLocale& locale)
{
    QStringList letters;
    for (int weekday = 1; weekday <= 7; ++weekday)
        letters << capitalised(locale, locale.dayName(weekday, QLocale::NarrowFormat).left(1));
    QStringList distinct = letters;
    if (locale.language() == QLocale::English || distinct.removeDuplicates() == 0)
        return letters;
    QStringList heads;
    for (int weekday = 1; weekday <= 7; ++weekday)
        heads << capitalised(locale, locale.dayName(weekday, QLocale::ShortFormat).left(2));
    return heads;
}
