#pragma once

#include "store/focusgroup.h"

#include <QByteArray>
#include <QDateTime>
#include <QVector>

class TaskStorageSnapsot;

// The tasks of chosen groups as one iCalendar file (a VTODO for each task, once whatever groups
// list it), with what an imported task kept written back unchanged. The custom groups holding a
// task are its categories.
class CalendarWriter
{
public:
    CalendarWriter() = delete;

    // Groups and tasks missing from the snapshot are skipped; the stamp is the DTSTAMP of every task.
    static QByteArray build(const TaskStorageSnapsot& snapshot, const QVector<FocusGroup::Id>& groupIds,
                            const QDateTime& stamp = QDateTime::currentDateTimeUtc());
};
