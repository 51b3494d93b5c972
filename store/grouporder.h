#pragma once

#include "store/focusgroup.h"

#include <QVector>

class TaskStorage;

// The groups in the order the group panel shows them: the Inbox, the custom groups, then
// Completed and, when asked for, the Trash.
QVector<FocusGroup::Id> groupsInPanelOrder(const TaskStorage& storage, bool withTrash);
