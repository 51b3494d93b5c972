#pragma once

#include "store/basicxmlreader.h"
#include "store/focusgroup.h"

#include <QDateTime>

class QIODevice;
class TaskStorage;
class WrittenXmlScanner;

// Reads the database file into a storage whose lock the caller holds. Unknown elements are passed
// over, but identifiers and the version mark are strict: any failure stops the read. A file or
// buffer in exactly the writer's own form is read by a direct scan of its bytes; anything else,
// and any failure there, is read again from the start by the XML stream reader, which decides.
class TaskStorageReader : public BasicXmlReader
{
public:
    enum class Path
    {
        Any,
        StreamOnly
    };

    explicit TaskStorageReader(TaskStorage* storage, Path path = Path::Any);

    // A TaskStorage::ErrorType value: 0 success, 1 newer version, 2 bad version mark, 3 other.
    int read(QIODevice* device);
    // Whether the last read was the direct scan.
    bool readDirectly() const { return m_direct; }
    // Whether two storages hold the same load (groups, their order and lists, records, generation,
    // duplicates passed over): the direct scan and the stream reader must give the same. A record
    // without a creation time takes the clock's: any two from clockFrom on count as equal.
    static bool sameLoad(const TaskStorage& one, const TaskStorage& other, const QDateTime& clockFrom);

private:
    bool _readWritten(QIODevice* device);
    bool _readWritten(const char* data, qsizetype size);
    bool _readWrittenRoot(WrittenXmlScanner& scanner);
    bool _readWrittenGroups(WrittenXmlScanner& scanner);
    bool _readWrittenGroup(WrittenXmlScanner& scanner);
    bool _readWrittenTasks(WrittenXmlScanner& scanner);
    bool _readWrittenTask(WrittenXmlScanner& scanner);
    bool _addTask(const QString* texts);
    void _crossCheck(QIODevice* device);
    void _releaseRead(const WrittenXmlScanner& scanner);
    void _readRoot();
    void _readGroups();
    void _readGroup();
    void _readTasks();
    void _readTask();

    int m_error = 0;
    TaskStorage* m_storage;
    const Path m_path;
    bool m_direct = false;
    // The file's mapping while the direct scan reads it, and how much of it was given back.
    char* m_mapped = nullptr;
    qsizetype m_released = 0;
    QDateTime m_loadStart;
};
