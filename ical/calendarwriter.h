#pragma once

#include "store/focusgroup.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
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
    // One task as a calendar of its own, as a CalDAV server keeps each task; the names are the
    // custom groups holding it.
    static QByteArray buildTask(const TodoTask& task, const QStringList& groupNames,
                                const QDateTime& stamp = QDateTime::currentDateTimeUtc());
};
