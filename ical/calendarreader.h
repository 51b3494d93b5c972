#pragma once

#include "store/todotask.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct icalcomponent_impl;
typedef struct icalcomponent_impl icalcomponent;

// Reads the tasks (VTODO) of an iCalendar file into records for the store. What a task holds that
// the program does not use stays in the record's calendar data, to be written back unchanged.
// A file that is not iCalendar, is cut off or is too large gives an error and no task at all.
class CalendarReader
{
public:
    enum Error
    {
        ErrorNone = 0,
        ErrorNotCalendar,
        ErrorCutOff,
        ErrorTooLarge,
        ErrorNoTasks,
    };

    struct Entry
    {
        TodoTask record;
        // The categories that name one of the groups given, in the file's order.
        QStringList groups;
    };

    static constexpr qint64 ms_maxSize = 16 * 1024 * 1024;

    // Categories equal to one of these names join the task to that group instead of being kept.
    explicit CalendarReader(const QSet<QString>& groupNames = {});

    Error read(const QByteArray& bytes);
    // Each task of the file once (the first of the same UID), in the file's order.
    const QList<Entry>& entries() const { return m_entries; }

    // The id a task of a file takes here: a UID written by this program is the task's id; another
    // program's UID always gives the same id, so that a second import finds the task.
    static TodoTask::Id idForUid(const QString& uid);
    // Whether a UID is the form this program writes for an id.
    static bool isOwnUid(const QString& uid);

private:
    static Error _checkStructure(const QByteArray& bytes);
    void _readCalendar(icalcomponent* calendar);
    void _readTask(icalcomponent* todo);
    QString _keptData(icalcomponent* todo, bool completed, QStringList& groups) const;

    QSet<QString> m_groupNames;
    QList<Entry> m_entries;
    QSet<TodoTask::Id> m_seen;
    // The time zones of the calendar being read, by TZID.
    QHash<QByteArray, icalcomponent*> m_zones;
};
