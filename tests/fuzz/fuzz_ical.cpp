// Fuzz target for the iCalendar reader. What it accepts must survive being written and read back:
// the writer may never produce a file that the reader refuses, or that holds other tasks.
#include "ical/calendarreader.h"
#include "ical/calendarwriter.h"
#include "store/taskstorage.h"
#include "store/taskstoragesnapsot.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CalendarReader reader({QStringLiteral("Work")});
    if (reader.read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))) != CalendarReader::ErrorNone)
        return 0;

    TaskStorageSnapsot snapshot;
    FocusGroup inbox;
    inbox.load(TaskStorage::ms_inboxId.toString(), QStringLiteral("Inbox"));
    for (const CalendarReader::Entry& entry : reader.entries()) {
        inbox._add(entry.record.id());
        snapshot.m_taskTable.insert(entry.record.id(), entry.record);
    }
    snapshot.m_groupVector.append(inbox);
    snapshot.m_groupTable.insert(inbox.id(), inbox);
    const QByteArray written = CalendarWriter::build(snapshot, {inbox.id()});

    CalendarReader again;
    if (again.read(written) != CalendarReader::ErrorNone || again.entries().size() != reader.entries().size())
        abort();
    for (qsizetype i = 0; i < again.entries().size(); ++i) {
        if (again.entries()[i].record.id() != reader.entries()[i].record.id())
            abort();
    }
    return 0;
}
