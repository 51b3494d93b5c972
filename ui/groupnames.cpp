#include "ui/groupnames.h"

#include "store/taskstorage.h"

QString GroupNames::displayName(const FocusGroup& group)
{
    // Only the name the program gave them: a database that names them otherwise keeps its name.
    if (group.id() == TaskStorage::ms_inboxId && group.name() == QLatin1String("Inbox"))
        return tr("Inbox");
    if (group.id() == TaskStorage::ms_completedId && group.name() == QLatin1String("Completed"))
        return tr("Completed");
    if (group.id() == TaskStorage::ms_trashId && group.name() == QLatin1String("Trash"))
        return tr("Trash");
    return group.name();
}
