/*
 * Gives the undo bar its texts: each public method hands a text for one task and a text for
 * several to _counted, which picks and translates.
 */
#include "ui/undonotices.h"

QString UndoNotices::movedToTrash(int count)
{
    return _counted(count, QT_TR_NOOP("1 task moved to the Trash"), QT_TR_N_NOOP("%n tasks moved to the Trash"));
}

QString UndoNotices::deleted(int count)
{
    return _counted(count, QT_TR_NOOP("1 task deleted"), QT_TR_N_NOOP("%n tasks deleted"));
}

QString UndoNotices::removedFromGroup(int count)
{
    return _counted(count, QT_TR_NOOP("1 task removed from this group"),
                    QT_TR_N_NOOP("%n tasks removed from this group"));
}

QString UndoNotices::movedToCompleted(int count)
{
    return _counted(count, QT_TR_NOOP("1 task moved to Completed"), QT_TR_N_NOOP("%n tasks moved to Completed"));
}

QString UndoNotices::emptyMovedToTrash(int count)
{
    return _counted(count, QT_TR_NOOP("1 empty task moved to the Trash"),
                    QT_TR_N_NOOP("%n empty tasks moved to the Trash"));
}

QString UndoNotices::deletedFromTrash(int count)
{
    return _counted(count, QT_TR_NOOP("1 task deleted from the Trash"),
                    QT_TR_N_NOOP("%n tasks deleted from the Trash"));
}

// The callers only mark their texts for translation; the lookup happens here. A count of 1 takes
// the first text, any other, 0 included, the second, where tr puts the number in place of %n: 3
// gives "3 tasks deleted".
QString UndoNotices::_counted(int count, const char* one, const char* many)
{
    return count == 1 ? tr(one) : tr(many, nullptr, count);
}
