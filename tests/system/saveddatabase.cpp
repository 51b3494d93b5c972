/*
 * Loads a copy of a saved database into a snapshot and answers questions about groups and tasks
 * from it. The constructor does all the reading; afterwards neither the copy nor the original is
 * touched, so later changes by the program do not show.
 */
#include "saveddatabase.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

SavedDatabase::SavedDatabase(const QString& databasePath)
{
    const QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("database.xml"));
    for (const QString& suffix : {QString(), QStringLiteral(".bak"), QStringLiteral(".journal")}) {
        // The copies keep their suffixes, because the store looks for its companion files beside
        // the database.
        if (QFile::exists(databasePath + suffix))
            QFile::copy(databasePath + suffix, copy + suffix);
    }
    TaskStorage storage(copy);
    m_error = storage.init();
    // After a failed load the snapshot stays as constructed, so error() should be checked before
    // the contents.
    if (m_error == TaskStorage::ErrorNone)
        storage.takeSnapshot(m_snapshot);
}

QString SavedDatabase::outline() const
{
    QStringList groups;
    for (const FocusGroup& group : m_snapshot.m_groupVector) {
        QStringList names;
        for (const TodoTask::Id& task : group.tasks())
            names << m_snapshot.m_taskTable.value(task).name();
        // Trimming removes the space after the colon when a group has no tasks: "Completed: "
        // becomes "Completed:".
        groups << (group.name() + QStringLiteral(": ") + names.join(QStringLiteral(", "))).trimmed();
    }
    return groups.join(QStringLiteral(" | "));
}

QStringList SavedDatabase::names(const QString& group) const
{
    QStringList names;
    const FocusGroup found = this->group(group);
    for (const TodoTask::Id& task : found.tasks())
        names << m_snapshot.m_taskTable.value(task).name();
    return names;
}

TodoTask SavedDatabase::task(const QString& name) const
{
    for (const TodoTask& task : m_snapshot.m_taskTable) {
        if (task.name() == name)
            return task;
    }
    return TodoTask();
}

FocusGroup SavedDatabase::group(const QString& name) const
{
    for (const FocusGroup& group : m_snapshot.m_groupVector) {
        if (group.name() == name)
            return group;
    }
    return FocusGroup();
}
