/*
 * Carries out add, list and done on a storage it only refers to, so the storage has to outlive the
 * executor. execute() checks the fields and picks the handler. _findGroup() turns a group's name
 * into an id for adding and listing, while _openTasks() gathers the tasks that listing and ticking
 * off both read. createTask() and completeTask() come after the last check of their handler, so a
 * refused command leaves the storage as it was.
 */
#include "commandexecutor.h"

#include "store/taskstorage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

// A task with the names of the groups it was found in, in the order of the groups.
struct CommandExecutor::OpenTask
{
    TodoTask task;
    QStringList groups;
};

namespace {

// _done() compares prefixes with this same form, so a printed id, or the beginning of it, can be
// given back as it is.
QString idText(const TodoTask::Id& id)
{
    return id.toString(QUuid::WithoutBraces);
}

// No due date gives an empty string, and midnight gives the date alone. A local 9:00 on 5 May 2027
// becomes "2027-05-05T09:00:00" for ISODate and "2027-05-05 09:00" for the other format.
QString dueText(const QDateTime& due, Qt::DateFormat format)
{
    if (!due.isValid())
        return QString();
    // An all-day task is due at the start of its day.
    if (due == due.date().startOfDay())
        return due.date().toString(Qt::ISODate);
    return format == Qt::ISODate ? due.toString(Qt::ISODate) : due.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

CommandExecutor::CommandExecutor(TaskStorage& storage, bool quickAdd, QuickAddParser parser)
    : m_storage(storage)
    , m_quickAdd(quickAdd)
    , m_parser(std::move(parser))
{
}

// Checks the request before the storage is touched, so _add() can count on a text that is not
// blank and _done() on an id that is not empty.
CommandReply CommandExecutor::execute(const CommandRequest& request) const
{
    const QString problem = request.problem();
    if (!problem.isEmpty())
        return CommandReply::failure(CommandReply::UsageError, problem);
    switch (request.m_action) {
    case CommandRequest::Add:
        return _add(request);
    case CommandRequest::List:
        return _list(request);
    case CommandRequest::Done:
        break;
    case CommandRequest::Sync:
    case CommandRequest::AddAccount:
        // The sync's own: SyncCommand carries them out.
        return CommandReply::failure(CommandReply::UsageError, tr("The program did not understand the command."));
    }
    return _done(request);
}

// The id is the Inbox until a match is found, also when the search fails, so it means something
// only after true. An empty name is the Inbox too, which is what _add() wants; _list() does not
// call this without a name.
bool CommandExecutor::_findGroup(const QString& name, FocusGroup::Id& id, CommandReply& failure) const
{
    id = TaskStorage::ms_inboxId;
    if (name.isEmpty())
        return true;
    QVector<FocusGroup::Id> groups;
    m_storage.enumGroups(groups);
    // Collects every match instead of stopping at the first: with groups "Work" and "work", the
    // name "WORK" fits both and is refused rather than guessed.
    QList<FocusGroup::Id> matches;
    for (const FocusGroup::Id& group : std::as_const(groups)) {
        if (m_storage.getGroup(group).name().compare(name, Qt::CaseInsensitive) == 0)
            matches << group;
    }
    // Tasks added to these two would not show up again, as _openTasks() leaves both groups out.
    if (matches.size() == 1
        && (matches.first() == TaskStorage::ms_trashId || matches.first() == TaskStorage::ms_completedId)) {
        failure = CommandReply::failure(
            CommandReply::Failed, tr("\"%1\" holds no open tasks: use the Inbox or a group of your own.").arg(name));
        return false;
    }
    if (matches.size() == 1) {
        id = matches.first();
        return true;
    }
    failure = CommandReply::failure(
        CommandReply::Failed,
        matches.isEmpty() ? tr("There is no group named \"%1\".").arg(name)
                          : tr("%n groups are named \"%1\"; rename one of them.", "", int(matches.size())).arg(name));
    return false;
}

CommandReply CommandExecutor::_add(const CommandRequest& request) const
{
    CommandReply reply;
    FocusGroup::Id group;
    if (!_findGroup(request.m_group, group, reply))
        return reply;
    // The due date and the repetition found in the text are the starting point. A date from --due
    // replaces the first and leaves the second as it is.
    const QuickAddResult said = m_parser.parse(request.m_text, m_quickAdd);
    QDateTime due = said.due();
    if (!request.m_due.isEmpty()) {
        due = m_parser.parseDue(request.m_due);
        if (!due.isValid())
            return CommandReply::failure(
                CommandReply::UsageError,
                tr("\"%1\" is not a date or time (try \"tomorrow 9:00\" or \"2027-05-05\").").arg(request.m_due));
    }
    const TodoTask::Id id = m_storage.createTask(group, said.m_name, due, said.m_repeat.toRRule());
    // Nothing but the id is printed, so a script can pass the output on to "done".
    reply.m_output = idText(id) + QLatin1Char('\n');
    return reply;
}

QList<CommandExecutor::OpenTask> CommandExecutor::_openTasks() const
{
    // The Inbox and the groups of one's own, in their order; each task once, with every group it is in.
    QVector<FocusGroup::Id> groups;
    m_storage.enumGroups(groups);
    QList<OpenTask> tasks;
    // Maps a task's id to its position in tasks. A task met in the Inbox as the first one is
    // stored at 0; met again in "Home", it only gets that name added to tasks[0]. A position stays
    // right when the list grows and moves its elements, a pointer would not.
    QHash<TodoTask::Id, qsizetype> index;
    for (const FocusGroup::Id& groupId : std::as_const(groups)) {
        if (groupId == TaskStorage::ms_trashId || groupId == TaskStorage::ms_completedId)
            continue;
        const FocusGroup group = m_storage.getGroup(groupId);
        for (const TodoTask::Id& taskId : group.tasks()) {
            const auto found = index.constFind(taskId);
            if (found != index.constEnd()) {
                tasks[*found].groups << group.name();
                continue;
            }
            const TodoTask task = m_storage.get(taskId);
            // Completed tasks are not put in the index, so they are looked up again in each group
            // they are in.
            if (task.completed())
                continue;
            index.insert(taskId, tasks.size());
            tasks.append({task, {group.name()}});
        }
    }
    return tasks;
}

CommandReply CommandExecutor::_list(const CommandRequest& request) const
{
    CommandReply reply;
    FocusGroup::Id group;
    // The group's id is set only when a name was given, and it is read below under the same
    // condition.
    if (!request.m_group.isEmpty() && !_findGroup(request.m_group, group, reply))
        return reply;
    const bool oneGroup = !request.m_group.isEmpty();
    const QList<TodoTask::Id> listed = oneGroup ? m_storage.getGroup(group).tasks() : QList<TodoTask::Id>();
    const QSet<TodoTask::Id> inGroup(listed.cbegin(), listed.cend());
    const QDate today = QDate::currentDate();
    // Goes through all open tasks even for one group, so that the last column still names the
    // other groups a task is in.
    for (const OpenTask& open : _openTasks()) {
        if (oneGroup && !inGroup.contains(open.task.id()))
            continue;
        // Zero and negative day counts stay, as "--today" includes what is overdue.
        if (request.m_today && open.task.daysToEvent(today) > 0)
            continue;
        if (request.m_json) {
            const QString due = dueText(open.task.timeDue(), Qt::ISODate);
            // "due" is there for a task without a date as well, as null, so a reader finds the
            // same four keys in each object.
            const QJsonObject object{{QStringLiteral("id"), idText(open.task.id())},
                                     {QStringLiteral("due"), due.isEmpty() ? QJsonValue() : QJsonValue(due)},
                                     {QStringLiteral("name"), open.task.name()},
                                     {QStringLiteral("groups"), QJsonArray::fromStringList(open.groups)}};
            reply.m_output += QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
        } else {
            // A tab or line break in a name would shift the columns or split the line, hence
            // oneLine() on both free texts.
            reply.m_output += idText(open.task.id()) + QLatin1Char('\t') + dueText(open.task.timeDue(), Qt::TextDate)
                + QLatin1Char('\t') + CommandRequest::oneLine(open.task.name()) + QLatin1Char('\t')
                + CommandRequest::oneLine(open.groups.join(QStringLiteral(", ")));
        }
        reply.m_output += QLatin1Char('\n');
    }
    return reply;
}

CommandReply CommandExecutor::_done(const CommandRequest& request) const
{
    // Printed ids are in lower case without braces, so the input is brought to that form: "{3F2A"
    // becomes "3f2a".
    QString prefix = request.m_id.toLower();
    if (prefix.startsWith(QLatin1Char('{')))
        prefix.remove(0, 1);
    if (prefix.endsWith(QLatin1Char('}')))
        prefix.chop(1);
    // The plus sign also refuses an empty prefix, left over from "{}" for instance, which would
    // otherwise fit every open task.
    static const QRegularExpression idCharacters(QStringLiteral("^[0-9a-f-]+$"));
    if (!idCharacters.match(prefix).hasMatch())
        return CommandReply::failure(CommandReply::UsageError, tr("\"%1\" is not a task's id.").arg(request.m_id));
    QList<TodoTask::Id> matches;
    // A task already completed is not among these, so repeating "done" with its id reports that no
    // open task fits.
    for (const OpenTask& open : _openTasks()) {
        if (idText(open.task.id()).startsWith(prefix))
            matches << open.task.id();
    }
    if (matches.isEmpty())
        return CommandReply::failure(CommandReply::Failed,
                                     tr("No open task has an id beginning with \"%1\".").arg(request.m_id));
    if (matches.size() > 1)
        return CommandReply::failure(
            CommandReply::Failed,
            tr("%n open tasks have ids beginning with \"%1\"; give more of the id.", "", int(matches.size()))
                .arg(request.m_id));
    m_storage.completeTask(matches.first(), true, QDateTime::currentDateTime());
    return CommandReply();
}
