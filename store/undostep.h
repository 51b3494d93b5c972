#pragma once

#include "store/focusgroup.h"
#include "store/listedit.h"
#include "store/todotask.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

#include <variant>

// What one user action changed, in the order it changed it: task records before and after, the
// differences of group lists, group records and the order of the custom groups. Records are
// implicitly shared values, so a step holds little more than what its action changed.
class UndoStep
{
public:
    // A record with a null id stands for no record: created from nothing, or gone.
    struct TaskChange
    {
        TodoTask before;
        TodoTask after;
    };
    // A group's name and icon; its list travels as list edits.
    struct GroupRecord
    {
        FocusGroup::Id id;
        QString name;
        QString iconName;
    };
    struct GroupChange
    {
        GroupRecord before;
        GroupRecord after;
    };
    struct OrderChange
    {
        QList<FocusGroup::Id> before;
        QList<FocusGroup::Id> after;
    };
    using Change = std::variant<TaskChange, ListEdit, GroupChange, OrderChange>;

    UndoStep(quint64 serial, const QString& notice, quint64 mergeKey);

    static GroupRecord recordOf(const FocusGroup& group);

    quint64 serial() const { return m_serial; }
    // What the bar says after the action; empty when the action needs no word.
    const QString& notice() const { return m_notice; }
    void setNotice(const QString& notice) { m_notice = notice; }
    // Steps with the same key, one right after the other, become one (typing in one field).
    quint64 mergeKey() const { return m_mergeKey; }
    const QVector<Change>& changes() const { return m_changes; }
    bool isEmpty() const { return m_changes.isEmpty(); }

    // A change of a task already changed in this step keeps its first "before".
    void add(Change change);
    void absorb(const UndoStep& later);
    // Ends the recording: the look-up of changed tasks is no longer needed.
    void finish();
    // The memory the step holds, by its own estimate.
    qsizetype memory() const;

private:
    quint64 m_serial = 0;
    QString m_notice;
    quint64 m_mergeKey = 0;
    QVector<Change> m_changes;
    // While recording: where each changed task's change is.
    QHash<TodoTask::Id, qsizetype> m_taskChanges;
};
