// Fuzz target for the database reader. Whatever it accepts must also survive being written and read
// back: the writer may never produce a file that the reader refuses, nor lose a record a group lists.
// The direct scan of the writer's own form and the stream reader must give the same result.
#include "store/taskstorage.h"
#include "store/taskstoragereader.h"
#include "store/taskstoragewriter.h"

#include <QBuffer>
#include <QSet>

#include <cstdint>
#include <cstdlib>

namespace {

int readInto(TaskStorage& storage, const QByteArray& bytes, TaskStorageReader::Path path = TaskStorageReader::Path::Any)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return TaskStorageReader(&storage, path).read(&buffer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QDateTime clockFrom = QDateTime::currentDateTime();
    TaskStorage storage(QStringLiteral("/nonexistent/database.xml"));
    const int result = readInto(storage, input);
    TaskStorage streamed(QStringLiteral("/nonexistent/database.xml"));
    if (readInto(streamed, input, TaskStorageReader::Path::StreamOnly) != result
        || (result == 0 && !TaskStorageReader::sameLoad(storage, streamed, clockFrom)))
        std::abort();
    if (result != 0)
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
