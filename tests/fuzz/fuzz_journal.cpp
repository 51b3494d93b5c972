// Fuzz target for the change journal's reader. Whatever bytes it is given, it stops at the first
// record that is not whole, and every record it accepts is encoded again to the same bytes.
#include "store/journalrecord.h"
#include "store/taskjournalreader.h"

#include <QtEndian>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    quint32 version = 0;
    QUuid base;
    const bool header = JournalRecord::readHeader(bytes, version, base);
    TaskJournalReader reader;
    // As the journal of its own base, so that every record is kept, and of some other database.
    for (const QUuid& generation : {base, QUuid::createUuid()}) {
        const TaskJournalReader::Status status = reader.parse(bytes, generation);
        if (!header && status != TaskJournalReader::Unreadable)
            std::abort();
        if (status != TaskJournalReader::Read && status != TaskJournalReader::Unrelated)
            continue;
        if (reader.validLength() + reader.passedOver() != bytes.size()
            || reader.validLength() < JournalRecord::ms_headerSize)
            std::abort();
    }
    if (!header || version > JournalRecord::ms_version || reader.parse(bytes, base) != TaskJournalReader::Read)
        return 0;
    for (const JournalRecord::Entry& entry : reader.entries()) {
        const QByteArray again = JournalRecord::encode(entry.change, true);
        JournalRecord::Entry decoded;
        if (!JournalRecord::decode(again.mid(JournalRecord::ms_frameSize), decoded) || decoded.cut
            || JournalRecord::encode(decoded.change, true) != again)
            std::abort();
    }
    return 0;
}
