/*
 * Takes just the custom groups from the storage, in its order, and places the built-in ones
 * itself, so their positions do not depend on what enumGroups() returns.
 */
#include "store/grouporder.h"

#include "store/taskstorage.h"

QVector<FocusGroup::Id> groupsInPanelOrder(const TaskStorage& storage, bool withTrash)
{
    QVector<FocusGroup::Id> stored;
    storage.enumGroups(stored);
    QVector<FocusGroup::Id> order{TaskStorage::ms_inboxId};
    for (const FocusGroup::Id& id : qAsConst(stored)) {
        if (TaskStorage::isCustom(id))
            order.append(id);
    }
    order.append(TaskStorage::ms_completedId);
    if (withTrash)
        order.append(TaskStorage::ms_trashId);
    return order;
}
