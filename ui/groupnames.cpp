#include "ui/groupnames.h"

#include "store/taskstorage.h"

QString GroupNames::displayName(const FocusGroup& group)
{
    return displayName(group.id(), group.name());
}

QString GroupNames::displayName(const FocusGroup::Id& id, const QString& storedName)
{
    // Only the name the program gave them: a database that names them otherwise keeps its name.
    if (id == TaskStorage::ms_inboxId && storedName == QLatin1String("Inbox"))
        return tr("Inbox");
    if (id == TaskStorage::ms_completedId && storedName == QLatin1String("Completed"))
        return tr("Completed");
    if (id == TaskStorage::ms_trashId && storedName == QLatin1String("Trash"))
        return tr("Trash");
    return storedName;
}
