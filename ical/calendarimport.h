#pragma once

#include "ical/calendarreader.h"
#include "store/focusgroup.h"

#include <QString>

class TaskStorage;

// Adds the tasks of an iCalendar file to a group; a task the store has already (from an earlier
// import, or exported from here) is not added again. A category naming a custom group adds the
// task to that group as well. A file that cannot be read as a whole changes nothing.
class CalendarImport
{
public:
    enum Status
    {
        Imported = 0,
        Unreadable,
        NotCalendar,
        CutOff,
        TooLarge,
        NoTasks,
    };

    struct Result
    {
        Status status = Unreadable;
        int added = 0;
        // Tasks of the file the store had already.
        int present = 0;
    };

    CalendarImport() = delete;

    static Result importFile(TaskStorage& storage, const QString& path, const FocusGroup::Id& group);
    static Result importBytes(TaskStorage& storage, const QByteArray& bytes, const FocusGroup::Id& group);
};
