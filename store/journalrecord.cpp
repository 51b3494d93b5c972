/*
 * Turns changes of an undo step into binary journal records and back, and writes and checks the
 * journal's header. encode() writes a kind byte and the fields through Out, and framed() puts the
 * payload's size and checksum in front. decode() gets the bare payload, without those two, and
 * reads it through In, whose failure flag stays set until the end. The layout is held just by the
 * order of calls, so each write and its matching read must change together.
 */
#include "journalrecord.h"

#include <QtEndian>

#include <array>

namespace {

// Eight bytes without a terminating zero, so sizeof is the length both written and compared.
const char headerMark[8] = {'O', 'd', 'v', 'J', 'r', 'n', 'l', '\n'};

// These numbers stand in the written records: renumbering one makes existing records read as
// another kind. Zero is unused, and it is what an empty payload reads as, so decode() refuses
// that.
enum Kind : quint8
{
    KindTaskPut = 1,
    KindTaskDrop = 2,
    KindListEdit = 3,
    KindGroupPut = 4,
    KindGroupDrop = 5,
    KindOrder = 6,
    KindCut = 7,
};

// The CRC-32 remainder of each byte value, so that crc32() goes byte by byte instead of bit by
// bit. Entry 128 is shifted down to 1 in seven steps, and the eighth turns it into 0xEDB88320.
constexpr std::array<quint32, 256> crcTable()
{
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// Appends to a byte array it does not own, which must outlive it. Numbers go out little-endian on
// any host.
class Out
{
public:
    explicit Out(QByteArray& bytes)
        : m_bytes(bytes)
    {
    }
    void u8(quint8 value) { m_bytes.append(char(value)); }
    void u32(quint32 value)
    {
        char raw[4];
        qToLittleEndian(value, raw);
        m_bytes.append(raw, 4);
    }
    void i64(qint64 value)
    {
        char raw[8];
        qToLittleEndian(value, raw);
        m_bytes.append(raw, 8);
    }
    void uuid(const QUuid& id) { m_bytes.append(id.toRfc4122()); }
    void text(const QString& value)
    {
        // Counts UTF-16 units, not bytes: "ab" writes 2 and takes 4 + 4 = 8 bytes.
        u32(quint32(value.size()));
        m_bytes.append(reinterpret_cast<const char*>(value.utf16()), value.size() * 2);
    }
    // Valid or not, then the instant.
    void time(const QDateTime& value)
    {
        // An unset time takes one byte, a set one nine.
        u8(value.isValid() ? 1 : 0);
        if (value.isValid())
            i64(value.toMSecsSinceEpoch());
    }

private:
    QByteArray& m_bytes;
};

// Reads in the order Out wrote. After the first failure no more bytes are taken, so a caller can
// read a run of fields and ask ok() once. The bytes are not copied and must outlive the reader.
class In
{
public:
    explicit In(const QByteArray& bytes)
        : m_data(bytes.constData())
        , m_left(bytes.size())
    {
    }
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_left == 0; }
    quint8 u8() { return _take(1) ? quint8(m_at[0]) : 0; }
    quint32 u32() { return _take(4) ? qFromLittleEndian<quint32>(m_at) : 0; }
    qint64 i64() { return _take(8) ? qFromLittleEndian<qint64>(m_at) : 0; }
    QUuid uuid() { return _take(16) ? QUuid::fromRfc4122(QByteArrayView(m_at, 16)) : QUuid(); }
    QString text()
    {
        const quint32 size = u32();
        // Checked before the string is allocated, so a damaged length cannot ask for more than the
        // payload holds: 10 bytes left allow at most 5 units.
        if (!m_ok || size > quint32(m_left / 2)) {
            m_ok = false;
            return QString();
        }
        _take(qsizetype(size) * 2);
        QString value(qsizetype(size), Qt::Uninitialized);
        memcpy(value.data(), m_at, size_t(size) * 2);
        return value;
    }
    // The time as the database's text: empty when not set.
    QString timeText()
    {
        const quint8 valid = u8();
        if (valid > 1)
            m_ok = false;
        return valid == 1 ? QString::number(i64()) : QString();
    }
    // A count of items of at least the given size each that the bytes left can hold.
    quint32 count(qsizetype itemSize)
    {
        // With 100 bytes left and items of 24, a count of 4 passes and 5 fails. Callers can
        // therefore reserve or loop on the result.
        const quint32 value = u32();
        if (qsizetype(value) > m_left / itemSize)
            m_ok = false;
        return m_ok ? value : 0;
    }

private:
    // Takes the whole size or nothing. m_at then points at the bytes taken, until the next
    // successful call moves it.
    bool _take(qsizetype size)
    {
        if (!m_ok || size > m_left) {
            m_ok = false;
            return false;
        }
        m_at = m_data;
        m_data += size;
        m_left -= size;
        return true;
    }

    const char* m_data;
    const char* m_at = nullptr;
    qsizetype m_left;
    bool m_ok = true;
};

void writeEntries(Out& out, const ListEdit::Entries& entries)
{
    out.u32(quint32(entries.size()));
    for (const ListEdit::Entry& entry : entries) {
        out.i64(entry.index);
        out.uuid(entry.id);
    }
}

bool readEntries(In& in, ListEdit::Entries& entries)
{
    // An entry is an 8-byte index and a 16-byte identifier.
    const quint32 count = in.count(24);
    entries.reserve(count);
    // Starting at -1 lets index 0 through and refuses negative ones; equal indexes fail as well.
    qsizetype last = -1;
    for (quint32 n = 0; n < count && in.ok(); ++n) {
        ListEdit::Entry entry;
        entry.index = qsizetype(in.i64());
        entry.id = in.uuid();
        // Ascending indexes are what the list edit relies on.
        if (entry.index <= last || entry.id.isNull())
            return false;
        last = entry.index;
        entries.append(entry);
    }
    return in.ok();
}

// Size and checksum cover the payload alone, not themselves. A cut has 1 + 16 = 17 payload bytes
// and 25 once framed.
QByteArray framed(const QByteArray& payload)
{
    QByteArray bytes;
    bytes.reserve(JournalRecord::ms_frameSize + payload.size());
    Out out(bytes);
    out.u32(quint32(payload.size()));
    out.u32(JournalRecord::crc32(payload.constData(), payload.size()));
    bytes.append(payload);
    return bytes;
}

// readTask() reads these fields in the same order, except the kind byte, which decode() has taken
// already.
void writeTask(Out& out, const TodoTask& task)
{
    out.u8(KindTaskPut);
    out.uuid(task.id());
    out.text(task.name());
    out.text(task.notes());
    out.u8(task.completed() ? 1 : 0);
    out.time(task.timeDue());
    out.time(task.timeCreate());
    out.time(task.timeComplete());
    out.time(task.timeDelete());
    out.text(task.repeatRule());
    out.u8(task.repeatsFromCompletion() ? 1 : 0);
    out.time(task.timeModify());
    out.text(task.calendarData());
}

bool readTask(In& in, TodoTask& task)
{
    const QUuid id = in.uuid();
    const QString name = in.text();
    const QString notes = in.text();
    const quint8 completed = in.u8();
    const QString due = in.timeText();
    const QString create = in.timeText();
    const QString complete = in.timeText();
    const QString removed = in.timeText();
    const QString rule = in.text();
    const quint8 fromCompletion = in.u8();
    const QString modified = in.timeText();
    const QString calendarData = in.text();
    const auto yesNo = [](quint8 value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); };
    // Loaded like the database's own records, so that a replayed task equals one read from the file.
    if (!in.ok() || completed > 1 || fromCompletion > 1
        || !task.load(id.toString(QUuid::WithBraces), name, notes, yesNo(completed), due, create, complete, removed,
                      rule, yesNo(fromCompletion)))
        return false;
    // load() is given neither this time nor the calendar data, so both are set afterwards. An
    // unset time leaves what load() put there.
    if (!modified.isEmpty())
        task._setTimeModify(QDateTime::fromMSecsSinceEpoch(modified.toLongLong(), Qt::UTC));
    task._setCalendarData(calendarData);
    return true;
}

} // namespace

// The usual CRC-32, inverted at the start and the end; no bytes at all give 0.
quint32 JournalRecord::crc32(const char* data, qsizetype size)
{
    static constexpr std::array<quint32, 256> table = crcTable();
    quint32 c = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i)
        c = table[(c ^ quint8(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Writes the state a change leads to: the after side when forward, the before side when it is
// taken back. Undoing is thus recorded as one more ordinary change.
QByteArray JournalRecord::encode(const UndoStep::Change& change, bool forward)
{
    QByteArray payload;
    Out out(payload);
    if (const auto* task = std::get_if<UndoStep::TaskChange>(&change)) {
        const TodoTask& record = forward ? task->after : task->before;
        // A null record means that the task does not exist on that side, so the id comes from the
        // other. Taking back a creation, for instance, writes a drop with the id of the after
        // record.
        if (record.id().isNull()) {
            out.u8(KindTaskDrop);
            out.uuid(forward ? task->before.id() : task->after.id());
        } else {
            writeTask(out, record);
        }
    } else if (const auto* edit = std::get_if<ListEdit>(&change)) {
        // Taken back, the edit's insertions go out and its removals come back in.
        out.u8(KindListEdit);
        out.uuid(edit->group());
        writeEntries(out, forward ? edit->removed() : edit->inserted());
        writeEntries(out, forward ? edit->inserted() : edit->removed());
    } else if (const auto* group = std::get_if<UndoStep::GroupChange>(&change)) {
        const UndoStep::GroupRecord& record = forward ? group->after : group->before;
        if (record.id.isNull()) {
            out.u8(KindGroupDrop);
            out.uuid(forward ? group->before.id : group->after.id);
        } else {
            out.u8(KindGroupPut);
            out.uuid(record.id);
            out.text(record.name);
            out.text(record.iconName);
        }
    } else if (const auto* order = std::get_if<UndoStep::OrderChange>(&change)) {
        const QList<FocusGroup::Id>& ids = forward ? order->after : order->before;
        out.u8(KindOrder);
        out.u32(quint32(ids.size()));
        for (const FocusGroup::Id& id : ids)
            out.uuid(id);
    }
    return framed(payload);
}

QByteArray JournalRecord::encodeCut(const QUuid& generation)
{
    QByteArray payload;
    Out out(payload);
    out.u8(KindCut);
    out.uuid(generation);
    return framed(payload);
}

// Rebuilds what is needed to apply the change, not to undo it: the before side stays empty, or
// holds just the id for a drop. The result counts only when this returns true, since out is reset
// first and may be filled before a later check fails.
bool JournalRecord::decode(const QByteArray& payload, Entry& out)
{
    In in(payload);
    out = Entry();
    switch (in.u8()) {
    case KindTaskPut: {
        TodoTask task;
        if (!readTask(in, task))
            return false;
        out.change = UndoStep::TaskChange{TodoTask(), task};
        break;
    }
    case KindTaskDrop: {
        TodoTask task;
        const QUuid id = in.uuid();
        if (!in.ok() || !task.load(id.toString(QUuid::WithBraces), {}, {}, {}, {}, {}, {}, {}))
            return false;
        out.change = UndoStep::TaskChange{task, TodoTask()};
        break;
    }
    case KindListEdit: {
        const QUuid group = in.uuid();
        ListEdit::Entries removed;
        ListEdit::Entries inserted;
        if (group.isNull() || !readEntries(in, removed) || !readEntries(in, inserted))
            return false;
        out.change = ListEdit(group, std::move(removed), std::move(inserted));
        break;
    }
    case KindGroupPut: {
        UndoStep::GroupRecord record;
        record.id = in.uuid();
        record.name = in.text();
        record.iconName = in.text();
        // A failed read also gives a null id, so this covers both cases; a failure in the texts is
        // caught by the last check.
        if (record.id.isNull())
            return false;
        out.change = UndoStep::GroupChange{UndoStep::GroupRecord(), record};
        break;
    }
    case KindGroupDrop: {
        UndoStep::GroupRecord record;
        record.id = in.uuid();
        if (record.id.isNull())
            return false;
        out.change = UndoStep::GroupChange{record, UndoStep::GroupRecord()};
        break;
    }
    case KindOrder: {
        UndoStep::OrderChange order;
        const quint32 count = in.count(16);
        for (quint32 n = 0; n < count && in.ok(); ++n)
            order.after.append(in.uuid());
        out.change = order;
        break;
    }
    case KindCut:
        out.cut = true;
        out.generation = in.uuid();
        break;
    default:
        return false;
    }
    // Bytes left over mean that the payload does not match its kind's layout, so it is refused
    // even though each field could be read.
    return in.ok() && in.atEnd();
}

// Mark, version, base and checksum take 8 + 4 + 16 + 4 = 32 bytes. The checksum is computed over
// the first 28, before it is appended itself.
QByteArray JournalRecord::header(const QUuid& base)
{
    QByteArray bytes(headerMark, sizeof headerMark);
    Out out(bytes);
    out.u32(ms_version);
    out.uuid(base);
    out.u32(crc32(bytes.constData(), bytes.size()));
    return bytes;
}

bool JournalRecord::readHeader(const QByteArray& bytes, quint32& version, QUuid& base)
{
    // The size comes first because the fixed offsets below rely on it. On this exit version and
    // base are left untouched.
    if (bytes.size() < ms_headerSize || memcmp(bytes.constData(), headerMark, sizeof headerMark) != 0)
        return false;
    const char* at = bytes.constData() + sizeof headerMark;
    version = qFromLittleEndian<quint32>(at);
    base = QUuid::fromRfc4122(QByteArrayView(at + 4, 16));
    // Counted from the end of the mark: version at 0, base at 4, checksum at 20. Both outputs are
    // already set when the checksum fails, and the version is handed back without being judged.
    return qFromLittleEndian<quint32>(at + 20) == crc32(bytes.constData(), ms_headerSize - 4);
}
