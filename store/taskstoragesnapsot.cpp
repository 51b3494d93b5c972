/*
 * Empties a snapshot by assigning a default-constructed one over it.
 */
#include "taskstoragesnapsot.h"

void TaskStorageSnapsot::clear()
{
    *this = TaskStorageSnapsot();
}
