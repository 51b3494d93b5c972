/*
 * Turns a snapshot into one XML document: the generation if there is one, the groups with the
 * identifiers they list, then a record for each listed task. Free text goes through xmlSafe on its
 * way to the stream, so a name or note can lose characters but cannot spoil the document. Empty
 * optional texts and invalid times get no element. Order comes from the group sequence and its
 * lists, not from the task table.
 */
#include "taskstoragewriter.h"

#include "store/taskstoragesnapsot.h"
#include "store/xmlnames.h"

#include <QSet>

#include <algorithm>

namespace {

// XML 1.0 has no room for other control characters, lone surrogates, U+FFFE and U+FFFF: one of
// them written would make the whole database unreadable.
bool isXmlChar(char16_t c)
{
    // Surrogates pass this test, as 0xD800 to 0xDFFF lie below 0xFFFE; callers have to check them
    // separately.
    return c >= 0x20 ? (c < 0xFFFE) : (c == 0x9 || c == 0xA || c == 0xD);
}

// The first pass only looks: text with nothing to drop is returned as it is, sharing its data.
// Only text with a bad unit pays for a second string.
QString xmlSafe(const QString& text)
{
    const qsizetype size = text.size();
    const char16_t* data = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype i = 0;
    for (; i < size; ++i) {
        const char16_t c = data[i];
        // A high surrogate counts only with the low one after it, so D83D DE00 moves i by two. A
        // lone half falls to the next branch and stops the scan.
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(data[i + 1]))
            ++i;
        else if (!isXmlChar(c) || QChar::isSurrogate(c))
            break;
    }
    if (i == size)
        return text;

    QString clean;
    clean.reserve(size);
    // Everything before i has passed, so it is copied in one piece: for "ab", U+0001, "c" this
    // appends "ab", and the loop drops the control character and appends "c".
    clean.append(QStringView(data, i));
    for (; i < size; ++i) {
        const char16_t c = data[i];
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(data[i + 1])) {
            clean.append(QChar(c)).append(QChar(data[++i]));
        } else if (isXmlChar(c) && !QChar::isSurrogate(c)) {
            clean.append(QChar(c));
        }
    }
    return clean;
}

} // namespace

bool TaskStorageWriter::write(QIODevice* device, const TaskStorageSnapsot& snapshot)
{
    if (!device)
        return false;
    setDevice(device);
    // The reader's direct scan takes only the writer's exact form: a change of layout or element
    // order here must be matched there, or loads fall back to the stream reader.
    setAutoFormatting(false);
    writeStartDocument(QStringLiteral("1.0"));
    writeStartElement(xml_names::docRoot);
    writeAttribute(xml_names::docRootVersion, QString::number(xml_names::formatVersion));

    if (!snapshot.m_generation.isNull())
        writeTextElement(xml_names::generation, snapshot.m_generation.toString(QUuid::WithBraces));

    writeStartElement(xml_names::groups);
    for (const FocusGroup& group : snapshot.m_groupVector) {
        writeStartElement(xml_names::group);
        // An attribute needs no special care for carriage returns: QXmlStreamWriter itself writes
        // them as character references there.
        writeAttribute(xml_names::group_name, xmlSafe(group.name()));
        writeAttribute(xml_names::group_id, group.id().toString(QUuid::WithBraces));
        if (!group.iconName().isEmpty())
            _writeText(xml_names::group_icon, group.iconName());
        for (const TodoTask::Id& task : group.tasks())
            writeTextElement(xml_names::group_tid, task.toString(QUuid::WithBraces));
        writeEndElement();
    }
    writeEndElement();

    writeStartElement(xml_names::tasks);
    for (const TodoTask* record : _taskOrder(snapshot)) {
        const TodoTask& task = *record;
        writeStartElement(xml_names::task);
        writeTextElement(xml_names::task_id, task.id().toString(QUuid::WithBraces));
        if (!task.name().isEmpty())
            _writeText(xml_names::task_name, task.name());
        if (!task.notes().isEmpty())
            _writeText(xml_names::task_notes, task.notes());
        writeTextElement(xml_names::task_completed, task.completed() ? QStringLiteral("yes") : QStringLiteral("no"));
        _writeTime(xml_names::task_duedate, task.timeDue());
        _writeTime(xml_names::task_timeCreate, task.timeCreate());
        _writeTime(xml_names::task_timeComplete, task.timeComplete());
        _writeTime(xml_names::task_timeDelete, task.timeDelete());
        if (task.repeats()) {
            _writeText(xml_names::task_repeatRule, task.repeatRule());
            if (task.repeatsFromCompletion())
                writeTextElement(xml_names::task_repeatFromCompletion, QStringLiteral("yes"));
        }
        _writeTime(xml_names::task_timeModify, task.timeModify());
        if (!task.calendarData().isEmpty())
            _writeText(xml_names::task_calendarData, task.calendarData());
        writeEndElement();
    }
    writeEndElement();

    writeEndElement();
    writeEndDocument();
    return true;
}

// Takes each task at its first listing and passes over identifiers without a record: groups
// listing A, B and B, C give A, B, C. The pointers lead into the snapshot's table, so the snapshot
// must stay alive and unchanged while they are used.
QVector<const TodoTask*> TaskStorageWriter::_taskOrder(const TaskStorageSnapsot& snapshot)
{
    // The table's own order follows its history of insertions and removals: an undo that puts a
    // task back must write the same bytes as before the change.
    QVector<const TodoTask*> ordered;
    ordered.reserve(snapshot.m_taskTable.size());
    QSet<TodoTask::Id> written;
    written.reserve(snapshot.m_taskTable.size());
    for (const FocusGroup& group : snapshot.m_groupVector) {
        for (const TodoTask::Id& id : group.tasks()) {
            const auto found = snapshot.m_taskTable.constFind(id);
            if (found == snapshot.m_taskTable.constEnd() || written.contains(id))
                continue;
            written.insert(id);
            ordered.append(&*found);
        }
    }
    // A record no group lists is deleted: it is never written again.
    return ordered;
}

void TaskStorageWriter::_writeText(const QString& name, const QString& text)
{
    const QString safe = xmlSafe(text);
    if (!safe.contains(QLatin1Char('\r'))) {
        writeTextElement(name, safe);
        return;
    }
    // A raw carriage return would be read back as a line feed.
    writeStartElement(name);
    // A reference goes between neighbouring pieces. A return at the very start or end leaves an
    // empty piece there, so its reference is still written.
    const QStringList pieces = safe.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            writeEntityReference(QStringLiteral("#13"));
        writeCharacters(pieces.at(i));
    }
    writeEndElement();
}

// Milliseconds since the epoch do not depend on the zone, so local and UTC times are stored alike.
void TaskStorageWriter::_writeTime(const QString& name, const QDateTime& time)
{
    if (time.isValid())
        writeTextElement(name, QString::number(time.toMSecsSinceEpoch()));
}
