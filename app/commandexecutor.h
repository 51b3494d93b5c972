#pragma once

#include "app/commandreply.h"
#include "app/commandrequest.h"
#include "store/focusgroup.h"
#include "store/quickaddparser.h"

#include <QCoreApplication>

class TaskStorage;

// Carries out a task command on a storage: the running program's, or one loaded for the command.
// A command that fails changes nothing.
class CommandExecutor
{
    Q_DECLARE_TR_FUNCTIONS(CommandExecutor)

public:
    // quickAdd: whether the phrases of dates, times and repetitions are taken out of the text.
    CommandExecutor(TaskStorage& storage, bool quickAdd, QuickAddParser parser = QuickAddParser());

    CommandReply execute(const CommandRequest& request) const;

private:
    struct OpenTask;

    CommandReply _add(const CommandRequest& request) const;
    CommandReply _list(const CommandRequest& request) const;
    CommandReply _done(const CommandRequest& request) const;
    // The group of open tasks of that name, case aside; a failure says why there is none.
    bool _findGroup(const QString& name, FocusGroup::Id& id, CommandReply& failure) const;
    QList<OpenTask> _openTasks() const;

    TaskStorage& m_storage;
    bool m_quickAdd;
    QuickAddParser m_parser;
};
