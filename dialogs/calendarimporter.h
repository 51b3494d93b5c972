#pragma once

#include "ical/calendarimport.h"
#include "store/focusgroup.h"

#include <QCoreApplication>

class QWidget;

// Importing an iCalendar file into a group, as the user starts it: the file is chosen, imported
// as one undo step, and a box says what came of it, in plain words.
class CalendarImporter
{
    Q_DECLARE_TR_FUNCTIONS(CalendarImporter)

public:
    CalendarImporter() = delete;

    static void run(QWidget* parent, const FocusGroup::Id& groupId);
    // What the box says after importing the file into the group.
    static QString resultText(const CalendarImport::Result& result, const QString& path, const QString& groupName);
};
