#pragma once

#include "store/undostep.h"

#include <QObject>

#include <deque>
#include <functional>
#include <optional>

// The undo history of one run: the steps done, then the steps undone that Redo brings back. The
// storage feeds it from its primitives under its lock; what one public operation changes outside
// an open step becomes a step of its own. It is bounded by a number of steps and an estimate of
// their memory, the oldest going first; the newest step always stays.
class UndoHistory : public QObject
{
    Q_OBJECT

public:
    static const int ms_defaultMaxSteps = 1000;
    static const qsizetype ms_defaultMaxMemory = 64 * 1024 * 1024;

    void setBounds(int maxSteps, qsizetype maxMemory);
    // Told of every change as it is recorded (the change journal), before any step is made of it.
    void setObserver(std::function<void(const UndoStep::Change&)> observer) { m_observer = std::move(observer); }

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    // The serial of the step Undo takes back, 0 when none.
    quint64 undoSerial() const;
    int count() const { return int(m_steps.size()); }
    qsizetype memory() const { return m_memory; }
    void clear();

    // A step from the outermost begin to its end; nested ones join it.
    void begin(const QString& notice, quint64 mergeKey);
    void end();
    // Replaces the notice of the step being recorded, once its action knows what it did.
    void setNotice(const QString& notice);

    // What the storage's primitives changed, while they change it.
    void taskChanged(const TodoTask& before, const TodoTask& after);
    // Before tasks leave a list: the set's tasks, one task, or all.
    void unlisting(const FocusGroup::Id& group, const QList<TodoTask::Id>& list, const QSet<TodoTask::Id>& tasks);
    void unlisting(const FocusGroup::Id& group, const QList<TodoTask::Id>& list, const TodoTask::Id& task);
    void unlistingAll(const FocusGroup::Id& group, const QList<TodoTask::Id>& list);
    // After tasks were appended from an index on, or placed anywhere (the set's tasks, where they are now).
    void appended(const FocusGroup::Id& group, const QList<TodoTask::Id>& list, qsizetype from);
    void placed(const FocusGroup::Id& group, const QList<TodoTask::Id>& list, const QSet<TodoTask::Id>& tasks);
    void groupChanged(const FocusGroup& before, const FocusGroup& after);
    void orderChanged(const QList<FocusGroup::Id>& before, const QList<FocusGroup::Id>& after);
    // The end of one public operation of the storage.
    void operationDone();

    // The step to take back or make again, which then counts as undone or done; null when none.
    const UndoStep* stepToUndo();
    const UndoStep* stepToRedo();
    // Sent by the storage once a step was taken back or made again.
    void replayed();

signals:
    // A new step is on top, with what the bar says about it (empty: nothing).
    void stepAdded(quint64 serial, const QString& notice);
    // What Undo and Redo would do changed.
    void stepsChanged();

private:
    void _record(UndoStep::Change change);
    void _close();
    void _push(UndoStep step);
    void _trim();

    std::deque<UndoStep> m_steps;
    std::size_t m_done = 0;
    qsizetype m_memory = 0;
    int m_maxSteps = ms_defaultMaxSteps;
    qsizetype m_maxMemory = ms_defaultMaxMemory;
    quint64 m_nextSerial = 1;
    int m_depth = 0;
    std::optional<UndoStep> m_open;
    // Whether the top step was the last one recorded, with nothing undone since: only then may a
    // step join it.
    bool m_topJoinable = false;
    std::function<void(const UndoStep::Change&)> m_observer;
};
