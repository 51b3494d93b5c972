// Test helper: commits the database in a loop until it is killed. Each state N renames one task
// to "state N"; "begin N" is printed before its commit and "done N" after it.
#include "store/taskstorage.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <unistd.h>

namespace {

void say(const QByteArray& line)
{
    const QByteArray text = line + '\n';
    if (::write(STDOUT_FILENO, text.constData(), size_t(text.size())) != text.size())
        _exit(3);
}

TodoTask::Id findState(const TaskStorage& storage, int& state)
{
    TaskStorageSnapsot snapshot;
    storage.takeSnapshot(snapshot);
    for (const TodoTask& task : snapshot.m_taskTable) {
        if (task.name().startsWith(QLatin1String("state "))) {
            state = task.name().mid(6).toInt();
            return task.id();
        }
    }
    return TodoTask::Id();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const QString path = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("database.xml"));
    // The database file alone is under test: the journal of the killed run would carry it further.
    QFile::remove(TaskStorage::journalOf(path));
    TaskStorage storage(path);
    storage.setCommitPeriod(3600000);
    if (storage.init() != TaskStorage::ErrorNone)
        return 1;

    int state = 0;
    TodoTask::Id stateTask = findState(storage, state);
    if (stateTask.isNull()) {
        // Enough content that a kill often lands inside the write.
        for (int i = 0; i < 500; ++i) {
            const TodoTask::Id id = storage.createTask(TaskStorage::ms_inboxId);
            storage.renameTask(id, QStringLiteral("task %1 with a name of some forty characters").arg(i));
            storage.attachNotesToTask(id, QStringLiteral("notes of about sixty characters for task number %1").arg(i));
        }
        stateTask = storage.createTask(TaskStorage::ms_inboxId);
        storage.renameTask(stateTask, QStringLiteral("state 0"));
        storage.commitNow();
    }
    say("ready " + QByteArray::number(state));
    for (;;) {
        ++state;
        storage.renameTask(stateTask, QStringLiteral("state %1").arg(state));
        say("begin " + QByteArray::number(state));
        storage.commitNow();
        say("done " + QByteArray::number(state));
    }
}
