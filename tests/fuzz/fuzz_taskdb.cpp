// Fuzz target for the database reader. Whatever it accepts must also survive being written and read
// back: the writer may never produce a file that the reader refuses, nor lose a record a group lists.
#include "store/taskstorage.h"
#include "store/taskstoragereader.h"
#include "store/taskstoragewriter.h"

#include <QBuffer>
#include <QSet>

#include <cstdint>
#include <cstdlib>

namespace {

int readInto(TaskStorage& storage, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return TaskStorageReader(&storage).read(&buffer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TaskStorage storage(QStringLiteral("/nonexistent/database.xml"));
    if (readInto(storage, QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))) != 0)
        return 0;

    TaskStorageSnapsot snapshot;
    storage.takeSnapshot(snapshot);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    TaskStorageWriter writer;
    writer.write(&out, snapshot);

    TaskStorage again(QStringLiteral("/nonexistent/database.xml"));
    if (writer.hasError() || readInto(again, out.data()) != 0)
        std::abort();
    TaskStorageSnapsot second;
    again.takeSnapshot(second);
    // Records no group lists are deleted ones: they are not written.
    QSet<TodoTask::Id> listed;
    for (const FocusGroup& group : snapshot.m_groupVector) {
        for (const TodoTask::Id& id : group.tasks()) {
            if (snapshot.m_taskTable.contains(id))
                listed.insert(id);
        }
    }
    if (second.m_taskTable.size() != listed.size() || second.m_groupVector.size() != snapshot.m_groupVector.size())
        std::abort();
    return 0;
}
