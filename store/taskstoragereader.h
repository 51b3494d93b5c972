#pragma once

#include "store/basicxmlreader.h"
#include "store/focusgroup.h"

class QIODevice;
class TaskStorage;

// Reads the database file into a storage whose lock the caller holds. Unknown elements are passed
// over, but identifiers and the version mark are strict: any failure stops the read.
class TaskStorageReader : public BasicXmlReader
{
public:
    explicit TaskStorageReader(TaskStorage* storage);

    // A TaskStorage::ErrorType value: 0 success, 1 newer version, 2 bad version mark, 3 other.
    int read(QIODevice* device);

private:
    void _readRoot();
    void _readGroups();
    void _readGroup();
    void _readTasks();
    void _readTask();

    int m_error = 0;
    TaskStorage* m_storage;
};
