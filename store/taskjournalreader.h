#pragma once

#include "store/journalrecord.h"

#include <QString>
#include <QUuid>
#include <QVector>

// Reads the change journal beside a database: the changes that extend the database of the given
// generation, in order. Records before the cut of that generation belong to an older database and
// are passed over; a journal that never reaches it extends another database and is left unused.
class TaskJournalReader
{
public:
    enum Status
    {
        Missing,
        // Not a journal at all, or not readable: to be kept aside, never used or overwritten.
        Unreadable,
        NewerVersion,
        // A journal of another (older) database.
        Unrelated,
        Read,
    };

    Status read(const QString& path, const QUuid& generation);
    // The same on the file's bytes (Missing and Unreadable come from the file itself).
    Status parse(const QByteArray& bytes, const QUuid& generation);

    const QVector<JournalRecord::Entry>& entries() const { return m_entries; }
    // The bytes up to the end of the last whole record: what the journal continues from.
    qint64 validLength() const { return m_validLength; }
    // Bytes after the last whole record, passed over (a record cut off by a crash).
    qint64 passedOver() const { return m_passedOver; }

private:
    QVector<JournalRecord::Entry> m_entries;
    qint64 m_validLength = 0;
    qint64 m_passedOver = 0;
};
