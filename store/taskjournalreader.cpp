/*
 * Takes the journal in as one byte array and walks it frame by frame, each a little-endian length
 * and checksum before its payload, up to the first frame that does not hold. The generation in the
 * header, or a later cut record, decides from where the decoded entries are kept. read() deals
 * with the file and its errors and leaves the rest to parse(), which starts from empty results, so
 * one reader can be used again.
 */
#include "taskjournalreader.h"

#include "app/loghelper.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

TaskJournalReader::Status TaskJournalReader::read(const QString& path, const QUuid& generation)
{
    m_entries.clear();
    m_validLength = 0;
    m_passedOver = 0;
    QFile file(path);
    // exists() follows links and is false for one that points nowhere; such a link goes on to the
    // open and ends as Unreadable, not as Missing.
    if (!file.exists() && !QFileInfo(path).isSymLink())
        return Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        LOG_ERR(QStringLiteral("Journal cannot be opened: ") + path + QStringLiteral(": ") + file.errorString());
        return Unreadable;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        LOG_ERR(QStringLiteral("Journal cannot be read: ") + path + QStringLiteral(": ") + file.errorString());
        return Unreadable;
    }
    const Status status = parse(bytes, generation);
    if (status == Unreadable)
        LOG_ERR(QStringLiteral("Journal has no valid header: ") + path);
    return status;
}

TaskJournalReader::Status TaskJournalReader::parse(const QByteArray& bytes, const QUuid& generation)
{
    m_entries.clear();
    m_validLength = 0;
    m_passedOver = 0;
    quint32 version = 0;
    QUuid base;
    if (!JournalRecord::readHeader(bytes, version, base))
        return Unreadable;
    if (version > JournalRecord::ms_version) {
        LOG_ERR(QStringLiteral("Journal version is not supported. (Reader ver - ")
                + QString::number(JournalRecord::ms_version) + QStringLiteral("; Journal ver - ")
                + QString::number(version) + QLatin1Char(')'));
        return NewerVersion;
    }

    // The records up to the first that is cut off or damaged: what follows it cannot be trusted.
    bool extends = base == generation;
    bool reached = extends;
    qint64 at = JournalRecord::ms_headerSize;
    const qint64 size = bytes.size();
    while (at < size) {
        if (size - at < JournalRecord::ms_frameSize)
            break;
        const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + at);
        const quint32 crc = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        // The length comes from the file, so it is compared in 64 bits with what is left before
        // the payload is touched.
        if (length > JournalRecord::ms_maxPayload || qint64(length) > size - at - JournalRecord::ms_frameSize)
            break;
        const char* payload = bytes.constData() + at + JournalRecord::ms_frameSize;
        if (JournalRecord::crc32(payload, length) != crc)
            break;
        JournalRecord::Entry entry;
        // fromRawData() shares the file's bytes, so the entry must own what it keeps: the bytes go
        // when read() returns.
        if (!JournalRecord::decode(QByteArray::fromRawData(payload, length), entry))
            break;
        at += JournalRecord::ms_frameSize + length;
        if (entry.cut) {
            // A database of this generation is the copy taken here: what follows extends it.
            if (entry.generation == generation) {
                // The copy already holds the changes before its cut. With header A and records 1,
                // 2, cut B, 3, asking for A gives 1, 2, 3 and asking for B gives 3 alone.
                m_entries.clear();
                extends = true;
                reached = true;
            }
            continue;
        }
        if (extends)
            m_entries.append(std::move(entry));
    }
    m_validLength = at;
    m_passedOver = size - at;
    if (m_passedOver > 0)
        LOG_WARN(QStringLiteral("Journal ends in a record cut off or damaged: passed over ")
                 + QString::number(m_passedOver) + QStringLiteral(" bytes at offset ") + QString::number(at));
    if (!reached) {
        m_entries.clear();
        return Unrelated;
    }
    return Read;
}
