// The change journal: what one change costs the calling thread at 100 and 100,000 tasks, how soon it
// is on the disk, and the quit with one pending change at 1,000,000 tasks, by the journal against
// the whole write of the database. Each size is loaded from a file of its own in a fresh folder.
#include "benchfigures.h"
#include "store/journalrecord.h"
#include "store/taskstorage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using benchfigures::median;

namespace {

const QString inboxText = QStringLiteral("{b78901e8-4787-4e9e-8977-f940608e4fb9}");

// A database of that many tasks in the Inbox, written as text (the store would journal each one).
bool writeDatabase(const QString& path, int tasks)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QVector<QUuid> ids;
    ids.reserve(tasks);
    for (int i = 0; i < tasks; ++i)
        ids.append(QUuid::createUuid());
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taskdb version=\"1\"><groups><g name=\"Inbox\" id=\""
        + inboxText.toLatin1() + "\">";
    for (const QUuid& id : ids)
        text += "<tid>" + id.toByteArray() + "</tid>";
    text += "</g></groups><todos>";
    for (int i = 0; i < tasks; ++i) {
        text += "<t><id>" + ids.at(i).toByteArray() + "</id><name>Task " + QByteArray::number(i)
            + " with a name of some forty chars</name><completed>no</completed><tcrt>1700000000000</tcrt></t>";
        if (text.size() > (1 << 24)) {
            file.write(text);
            text.clear();
        }
    }
    text += "</todos></taskdb>";
    return file.write(text) == text.size() && file.flush();
}

std::unique_ptr<TaskStorage> load(const QString& path)
{
    auto storage = std::make_unique<TaskStorage>(path);
    storage->setCommitPeriod(24 * 3600 * 1000);
    return storage->init() == TaskStorage::ErrorNone ? std::move(storage) : nullptr;
}

struct ChangeCost
{
    double rename = 0;
    double record = 0;
    double durable = 0;
};

// A rename of one task on the calling thread (the storage's work and the journal's hand-over), the
// record's encoding alone, and the time until a rename is on the disk.
ChangeCost measureChange(TaskStorage& storage)
{
    QList<TodoTask::Id> inbox;
    storage.enumGroup(TaskStorage::ms_inboxId, inbox);
    const TodoTask::Id task = inbox.at(inbox.size() / 2);
    std::vector<double> renames;
    std::vector<double> records;
    std::vector<double> durables;
    QElapsedTimer timer;
    for (int i = 0; i < 1001; ++i) {
        timer.start();
        storage.renameTask(task, QStringLiteral("Renamed task %1 with a name of some forty chars").arg(i));
        renames.push_back(double(timer.nsecsElapsed()) / 1e6);
        const TodoTask record = storage.get(task);
        timer.start();
        const QByteArray bytes = JournalRecord::encode(UndoStep::TaskChange{record, record}, true);
        records.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (bytes.isEmpty())
            std::abort();
        if (i % 50 == 0) {
            timer.start();
            storage.makeDurable();
            durables.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    return {median(renames), median(records), median(durables)};
}

// The end of a storage with one pending change: by the journal, or by writing the whole database.
double measureQuit(const QString& path, bool byJournal, int round)
{
    const QDateTime before = QFileInfo(path).lastModified();
    auto storage = load(path);
    if (!storage)
        std::abort();
    QList<TodoTask::Id> inbox;
    storage->enumGroup(TaskStorage::ms_inboxId, inbox);
    storage->renameTask(inbox.first(), QStringLiteral("the change pending at quit %1").arg(round));
    storage->setCloseByJournal(byJournal);
    QElapsedTimer timer;
    timer.start();
    storage.reset();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    // The whole write shows in the file; the journal's end leaves the file as it was.
    if ((QFileInfo(path).lastModified() > before) == byJournal)
        std::abort();
    return seconds;
}

} // namespace

int main()
{
    std::printf("one change on the calling thread (median of 1001), until durable (median of 21):\n");
    std::printf("%10s %12s %12s %12s\n", "tasks", "rename ms", "record ms", "durable ms");
    std::vector<double> renames;
    for (const int tasks : {100, 100000}) {
        const QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("database.xml"));
        if (!writeDatabase(path, tasks))
            return 1;
        auto storage = load(path);
        if (!storage)
            return 1;
        const ChangeCost cost = measureChange(*storage);
        renames.push_back(cost.rename);
        std::printf("%10d %12.4f %12.4f %12.2f\n", tasks, cost.rename, cost.record, cost.durable);
    }
    std::printf("rename 100,000 / 100: %.2f (1 is independent of the count)\n\n", renames.at(1) / renames.at(0));

    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("database.xml"));
    const int tasks = 1000000;
    if (!writeDatabase(path, tasks))
        return 1;
    std::vector<double> journal;
    std::vector<double> whole;
    for (int round = 0; round < 3; ++round) {
        journal.push_back(measureQuit(path, true, 2 * round));
        whole.push_back(measureQuit(path, false, 2 * round + 1));
    }
    std::printf("quit with one pending change at %d tasks (median of 3): by the journal %.3f s, "
                "by the whole write %.3f s\n",
                tasks, median(journal), median(whole));
    return 0;
}
