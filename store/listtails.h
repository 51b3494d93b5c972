#pragma once

#include "store/focusgroup.h"
#include "store/todotask.h"

#include <QHash>
#include <QList>

// Each group list's length and last task when it was last read. Tasks come into a list at its end
// (new, moved, added): when the list still holds what it ended with, only its new end needs a look;
// otherwise (undo puts tasks back anywhere) the whole list does.
class ListTails
{
public:
    // The first position of the list not seen at the last look; remembers the list's end for the next.
    qsizetype newFrom(const FocusGroup::Id& group, const QList<TodoTask::Id>& tasks);
    void remember(const FocusGroup::Id& group, const QList<TodoTask::Id>& tasks);
    void clear() { m_tails.clear(); }

private:
    struct Tail
    {
        qsizetype size = 0;
        TodoTask::Id last;
    };

    QHash<FocusGroup::Id, Tail> m_tails;
};
