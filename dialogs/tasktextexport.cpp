#include "dialogs/tasktextexport.h"

#include "store/taskstoragesnapsot.h"
#include "ui/groupnames.h"

namespace {

const QString lineEnd = QStringLiteral("\r\n");

// Notes typed on any system end their lines like every other line of the file.
QString withFileLineEnds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), lineEnd);
}

} // namespace

QByteArray TaskTextExport::build(const TaskStorageSnapsot& snapshot, const QVector<FocusGroup::Id>& groupIds)
{
    // Joined, never formatted with arg(): names and notes may hold "%1" themselves.
    QString text;
    for (const FocusGroup::Id& groupId : groupIds) {
        const auto group = snapshot.m_groupTable.constFind(groupId);
        if (group == snapshot.m_groupTable.constEnd())
            continue;
        text += QLatin1Char('[') + GroupNames::displayName(*group) + QLatin1Char(']') + lineEnd;
        for (const TodoTask::Id& taskId : group->tasks()) {
            const auto task = snapshot.m_taskTable.constFind(taskId);
            if (task == snapshot.m_taskTable.constEnd())
                continue;
            text += (task->completed() ? QStringLiteral("= ") : QStringLiteral("- "))
                + withFileLineEnds(task->toString()) + lineEnd;
        }
        text += lineEnd;
    }
    return text.toUtf8();
}
