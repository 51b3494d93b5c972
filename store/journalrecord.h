#pragma once

#include "store/undostep.h"

#include <QByteArray>
#include <QUuid>

// The records of the change journal: each one change of the storage's primitives in the direction it
// was made, framed by its length and a CRC-32 of its bytes, so that a record cut off by a crash is
// told from a whole one. A cut record marks where a full write of the database took its copy: what
// follows it extends the database of that generation.
class JournalRecord
{
public:
    static constexpr quint32 ms_version = 1;
    static constexpr int ms_headerSize = 32;
    static constexpr int ms_frameSize = 8;
    // Far above any record the storage makes: a longer length is damage, not data.
    static constexpr quint32 ms_maxPayload = 1u << 30;

    // One record read back: a change to make forward, or a cut.
    struct Entry
    {
        bool cut = false;
        QUuid generation;
        UndoStep::Change change;
    };

    // The framed record of a change as it was made (forward) or taken back.
    static QByteArray encode(const UndoStep::Change& change, bool forward);
    static QByteArray encodeCut(const QUuid& generation);
    // False for bytes no encoder wrote: an unknown kind, a short or overlong field.
    static bool decode(const QByteArray& payload, Entry& out);

    // The file's first bytes: a mark, the format version and the database generation it extends.
    static QByteArray header(const QUuid& base);
    // False when the bytes are not a header; the version may be newer than this program's.
    static bool readHeader(const QByteArray& bytes, quint32& version, QUuid& base);

    static quint32 crc32(const char* data, qsizetype size);
};
