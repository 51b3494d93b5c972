/*
 * Parses calendar bytes completely before the store is changed, then inserts the tasks into the
 * chosen group and joins the new ones to further groups. importFile guards the size and hands the
 * bytes to importBytes, where a status other than Imported returns ahead of the first insert.
 * insertTasks has to run before addTasks, since the ids it returns decide which tasks may join
 * other groups.
 */
#include "ical/calendarimport.h"

#include "store/taskstorage.h"

#include <QFile>
#include <QHash>
#include <QVector>

namespace {

CalendarImport::Status statusOf(CalendarReader::Error error)
{
    switch (error) {
    case CalendarReader::ErrorNone:
        return CalendarImport::Imported;
    case CalendarReader::ErrorNotCalendar:
        return CalendarImport::NotCalendar;
    case CalendarReader::ErrorCutOff:
        return CalendarImport::CutOff;
    case CalendarReader::ErrorTooLarge:
        return CalendarImport::TooLarge;
    case CalendarReader::ErrorNoTasks:
        return CalendarImport::NoTasks;
    }
    return CalendarImport::NotCalendar;
}

} // namespace

CalendarImport::Result CalendarImport::importFile(TaskStorage& storage, const QString& path,
                                                  const FocusGroup::Id& group)
{
    // The result starts as Unreadable, so the early returns for a failed open or read need not set
    // a status.
    Result result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    // The size first: a huge file is never read into memory. A pipe or device tells none, so the
    // read stops one byte past the limit.
    if (file.size() > CalendarReader::ms_maxSize) {
        result.status = TooLarge;
        return result;
    }
    // If the extra byte arrives, the array is longer than ms_maxSize and the reader answers
    // ErrorTooLarge instead of parsing a shortened file.
    const QByteArray bytes = file.read(CalendarReader::ms_maxSize + 1);
    if (file.error() != QFileDevice::NoError)
        return result;
    return importBytes(storage, bytes, group);
}

CalendarImport::Result CalendarImport::importBytes(TaskStorage& storage, const QByteArray& bytes,
                                                   const FocusGroup::Id& group)
{
    QHash<QString, FocusGroup::Id> customGroups;
    QVector<FocusGroup::Id> groupIds;
    storage.enumGroups(groupIds);
    for (const FocusGroup::Id& id : groupIds) {
        if (!TaskStorage::isCustom(id))
            continue;
        const QString name = storage.getGroup(id).name();
        // The first of two groups of one name, as the panel lists them.
        if (!customGroups.contains(name))
            customGroups.insert(name, id);
    }
    const QList<QString> names = customGroups.keys();
    CalendarReader reader(QSet<QString>(names.cbegin(), names.cend()));

    Result result;
    result.status = statusOf(reader.read(bytes));
    if (result.status != Imported)
        return result;

    QList<TodoTask> records;
    for (const CalendarReader::Entry& entry : reader.entries())
        records.append(entry.record);
    const QList<TodoTask::Id> added = storage.insertTasks(group, records);
    result.added = int(added.size());
    // With 10 entries of which the store took 7, added is 7 and present is 3.
    result.present = int(reader.entries().size()) - result.added;

    // Each further group gets its new tasks in the file's order, with one change.
    const QSet<TodoTask::Id> addedSet(added.cbegin(), added.cend());
    QHash<FocusGroup::Id, QList<TodoTask::Id>> joined;
    // QHash has no defined order, so this list remembers the order in which the groups were first
    // met.
    QList<FocusGroup::Id> joinOrder;
    for (const CalendarReader::Entry& entry : reader.entries()) {
        if (!addedSet.contains(entry.record.id()))
            continue;
        for (const QString& name : entry.groups) {
            const FocusGroup::Id target = customGroups.value(name);
            // The name is certain to be found, as the reader reports only names it was given from
            // customGroups. The chosen group is skipped because insertTasks has filled it already.
            if (target == group)
                continue;
            if (!joined.contains(target))
                joinOrder.append(target);
            joined[target].append(entry.record.id());
        }
    }
    for (const FocusGroup::Id& target : joinOrder)
        storage.addTasks(target, joined.value(target));
    return result;
}
