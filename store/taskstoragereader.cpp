/*
 * Fills a TaskStorage from its XML database by one of two routes, which must give the same
 * records. The direct route scans the bytes of a buffer or a mapped file and takes only a narrow
 * form of the XML. At the first thing outside that form the storage is cleared and the stream
 * route reads the document from its start, passing over more and reporting the errors. Both gather
 * a task's texts by Slot and build the task in _addTask(). So false from a _readWritten method
 * means "not in this form", while the stream route stops through _fail().
 */
#include "taskstoragereader.h"

#include "app/loghelper.h"
#include "store/taskstorage.h"
#include "store/writtenxmlscanner.h"
#include "store/xmlnames.h"

#include <QBuffer>
#include <QFile>
#include <QIODevice>

#include <sys/mman.h>
#include <unistd.h>

namespace {

enum Slot
{
    Id,
    Name,
    Notes,
    Tags,
    Due,
    Completed,
    Create,
    Complete,
    Delete,
    Repeat,
    RepeatFrom,
    Modify,
    CalendarData,
    SlotCount
};

// Indexed by Slot, so the order must be the enum's. An entry left out would leave a null pointer
// at the end, which the lookups dereference. Addresses are held instead of copies, so the table
// does not depend on the strings being constructed first.
const QString* const slotNames[SlotCount] = {
    &xml_names::task_id,
    &xml_names::task_name,
    &xml_names::task_notes,
    &xml_names::task_tags,
    &xml_names::task_duedate,
    &xml_names::task_completed,
    &xml_names::task_timeCreate,
    &xml_names::task_timeComplete,
    &xml_names::task_timeDelete,
    &xml_names::task_repeatRule,
    &xml_names::task_repeatFromCompletion,
    &xml_names::task_timeModify,
    &xml_names::task_calendarData,
};

// Compares in place, without building a QString for each element. Taking the bytes as Latin-1 is
// exact for ASCII names.
bool isName(QByteArrayView name, const QString& known)
{
    return QLatin1StringView(name.data(), name.size()) == known;
}

// The content of a text-only element, through its end; an empty element leaves out unchanged.
bool readWrittenText(WrittenXmlScanner& scanner, QString& out)
{
    WrittenXmlScanner::Token token = scanner.next();
    if (token == WrittenXmlScanner::Text) {
        QString text;
        if (!scanner.text(text))
            return false;
        // The end must follow the text at once: a child element here puts the element outside the
        // form, and out keeps its old value.
        token = scanner.next();
        if (token == WrittenXmlScanner::EndElement)
            out = text;
    }
    return token == WrittenXmlScanner::EndElement;
}

// The next child element without attributes, passing over white space; false at the end of the
// parent (ended) or outside the form.
bool nextWrittenChild(WrittenXmlScanner& scanner, bool& ended)
{
    for (;;) {
        const WrittenXmlScanner::Token token = scanner.next();
        if (token == WrittenXmlScanner::Text && scanner.isWhitespace())
            continue;
        // Callers return ended after their loop, so a parent broken off by an unexpected token
        // counts as a failure and not as a shorter list.
        ended = token == WrittenXmlScanner::EndElement;
        return token == WrittenXmlScanner::StartElement;
    }
}

} // namespace

TaskStorageReader::TaskStorageReader(TaskStorage* storage, Path path)
    : m_storage(storage)
    , m_path(path)
{
}

int TaskStorageReader::read(QIODevice* device)
{
    if (!device)
        return TaskStorage::ErrorReadFailed;
    m_direct = false;
#ifdef ODV_READER_CROSSCHECK
    // Taken before either load: sameLoad() lets creation times from this moment on differ between
    // the two.
    m_loadStart = QDateTime::currentDateTime();
#endif
    // Only into an empty storage: giving up clears what the scan put in.
    const bool empty = m_storage->m_groups.isEmpty() && m_storage->m_tasks.isEmpty();
    if (m_path == Path::Any && empty && device->pos() == 0) {
        if (_readWritten(device)) {
            m_direct = true;
            _crossCheck(device);
            return TaskStorage::ErrorNone;
        }
        // The scan may have stopped halfway, with groups and tasks already added; the stream route
        // would add them again. It can start at once, because scanning mapped or buffered bytes
        // does not move the device's position.
        m_storage->_clearLoaded();
    }
    setDevice(device);
    while (!atEnd() && !hasError()) {
        if (readNext() != StartElement)
            continue;
        if (name() == xml_names::docRoot)
            _readRoot();
        else
            _fail(QString());
    }
    if (!hasError())
        return TaskStorage::ErrorNone;
    // m_error is set for version problems only; malformed XML, an empty file or a bad record come
    // out as ErrorReadFailed.
    return m_error != 0 ? m_error : int(TaskStorage::ErrorReadFailed);
}

void TaskStorageReader::_readRoot()
{
    const QXmlStreamAttributes attrs = attributes();
    if (!attrs.hasAttribute(xml_names::docRootVersion)) {
        LOG_ERR(QStringLiteral("Database version is missing"));
        m_error = TaskStorage::ErrorBadVersion;
    } else {
        const QString text = attrs.value(xml_names::docRootVersion).toString();
        bool ok = false;
        // Older versions are read, newer ones refused. Were formatVersion 2, "1" and "2" would
        // pass, "3" would give ErrorNewerVersion, and "abc" or "-1" ErrorBadVersion.
        const uint version = text.toUInt(&ok);
        if (!ok) {
            LOG_ERR(QStringLiteral("Database version is corrupted: \"") + text + QLatin1Char('"'));
            m_error = TaskStorage::ErrorBadVersion;
        } else if (version > xml_names::formatVersion) {
            LOG_ERR(QStringLiteral("Database version is not supported. (Reader ver - ")
                    + QString::number(xml_names::formatVersion) + QStringLiteral("; Database ver - ")
                    + QString::number(version) + QLatin1Char(')'));
            m_error = TaskStorage::ErrorNewerVersion;
        }
    }
    if (m_error != 0) {
        _fail(QString());
        return;
    }

    int depth = 0;
    while (_nextChild(depth)) {
        if (name() == xml_names::groups) {
            _readGroups();
        } else if (name() == xml_names::generation) {
            QString text;
            if (!_readNextText(text))
                return;
            // Text that is not a UUID gives the null id here and the load goes on, whereas a null
            // task id in a group fails it.
            m_storage->m_generation = QUuid::fromString(text);
        } else if (name() == xml_names::tags) {
            skipCurrentElement(); // "t" inside are tags, not tasks
        } else if (name() == xml_names::tasks) {
            _readTasks();
        } else {
            continue;
        }
        _childDone(depth);
    }
}

void TaskStorageReader::_readGroups()
{
    int depth = 0;
    while (_nextChild(depth)) {
        if (name() != xml_names::group)
            continue;
        _readGroup();
        _childDone(depth);
    }
}

void TaskStorageReader::_readGroup()
{
    const QXmlStreamAttributes attrs = attributes();
    if (!attrs.hasAttribute(xml_names::group_name) || !attrs.hasAttribute(xml_names::group_id)) {
        LOG_ERR(QStringLiteral("Group is missing attributes: ") + xml_names::group_name + QStringLiteral(" or ")
                + xml_names::group_id);
        _fail(QString());
        return;
    }
    FocusGroup group;
    if (!group.load(attrs.value(xml_names::group_id).toString(), attrs.value(xml_names::group_name).toString())) {
        _fail(QString());
        return;
    }
    const FocusGroup::Id id = group.id();
    // Added before its children are read, since the task ids and the icon below reach the storage
    // through the group's id.
    m_storage->_addGroup(group);

    int depth = 0;
    while (_nextChild(depth)) {
        if (name() == xml_names::group_tid) {
            QString text;
            if (!_readNextText(text))
                return;
            const TodoTask::Id task = QUuid::fromString(text);
            if (task.isNull()) {
                _fail(QString());
                return;
            }
            m_storage->_appendLoadedTask(id, task);
        } else if (name() == xml_names::group_icon) {
            QString icon;
            if (!_readNextText(icon))
                return;
            m_storage->_setGroupIcon(id, icon);
        } else {
            continue;
        }
        _childDone(depth);
    }
}

void TaskStorageReader::_readTasks()
{
    int depth = 0;
    while (_nextChild(depth)) {
        if (name() != xml_names::task)
            continue;
        _readTask();
        _childDone(depth);
    }
}

void TaskStorageReader::_readTask()
{
    // Elements may come in any order; one that is absent leaves its text empty for _addTask() to
    // deal with.
    QString texts[SlotCount];
    int depth = 0;
    while (_nextChild(depth)) {
        const QStringView element = name();
        int slot = 0;
        // The index where the search stops is the slot: task_duedate stops at 4, Due. Reaching 13,
        // SlotCount, means the name is unknown.
        while (slot < SlotCount && element != *slotNames[slot])
            ++slot;
        if (slot == SlotCount)
            continue;
        if (!_readNextText(texts[slot]))
            return;
        _childDone(depth);
    }
    // The loop can also end on an error, and a task read halfway must not reach the storage.
    if (hasError())
        return;
    if (!_addTask(texts))
        _fail(QString());
}

// Shared by both routes, so that they cannot differ in how texts become a task. False means that
// load() refused them and nothing was added.
bool TaskStorageReader::_addTask(const QString* texts)
{
    TodoTask task;
    // The arguments are not in Slot order: Completed comes before Due. All are strings, so the
    // compiler would not notice a swap.
    if (!task.load(texts[Id], texts[Name], texts[Notes], texts[Completed], texts[Due], texts[Create], texts[Complete],
                   texts[Delete], texts[Repeat], texts[RepeatFrom]))
        return false;
    // Milliseconds since 1970 in UTC: "1500" is one and a half seconds after the epoch. Missing or
    // unreadable text leaves the time as load() left it, and the task is still taken.
    bool modifyOk = false;
    const qint64 modified = texts[Modify].toLongLong(&modifyOk);
    if (modifyOk)
        task._setTimeModify(QDateTime::fromMSecsSinceEpoch(modified, Qt::UTC));
    task._setCalendarData(texts[CalendarData]);
    m_storage->_addTask(task);
    return true;
}

bool TaskStorageReader::sameLoad(const TaskStorage& one, const TaskStorage& other, const QDateTime& clockFrom)
{
    if (one.m_groups != other.m_groups || one.m_customGroups != other.m_customGroups
        || one.m_generation != other.m_generation || one.m_loadDuplicates != other.m_loadDuplicates
        || one.m_tasks.size() != other.m_tasks.size())
        return false;
    // With equal sizes, finding each key of one in the other is enough to show that the keys are
    // the same.
    for (auto it = one.m_tasks.cbegin(); it != one.m_tasks.cend(); ++it) {
        const auto found = other.m_tasks.constFind(it.key());
        if (found == other.m_tasks.cend())
            return false;
        if (*found == *it)
            continue;
        // Only tasks that both have a creation time at or after clockFrom get a second comparison.
        // With clockFrom at 12:00:00, times of 12:00:01 and 12:00:02 may differ, but 11:59:59 on
        // either side makes the loads unequal.
        if (found->timeCreate() < clockFrom || it->timeCreate() < clockFrom)
            return false;
        // With the creation time made equal on a copy, the comparison still covers everything else
        // in the task.
        TodoTask same = *found;
        same._setTimeCreate(it->timeCreate());
        if (same != *it)
            return false;
    }
    return true;
}

void TaskStorageReader::_crossCheck([[maybe_unused]] QIODevice* device)
{
#ifdef ODV_READER_CROSSCHECK
    // Builds for the tests only: every direct read is read again by the stream reader.
    const QDateTime clockFrom = m_loadStart;
    // Read into a separate storage. StreamOnly matters: with Any this read could go direct again
    // and check itself without end.
    TaskStorage again(m_storage->m_filePath);
    if (TaskStorageReader(&again, Path::StreamOnly).read(device) != TaskStorage::ErrorNone
        || !sameLoad(*m_storage, again, clockFrom))
        qFatal("The direct read of the database differs from the stream reader's");
    device->seek(0);
#endif
}

bool TaskStorageReader::_readWritten(QIODevice* device)
{
    // A buffer is scanned where it lies and a file through a mapping. Other devices, empty files
    // and failed mappings return false and go to the stream route.
    if (const auto* buffer = qobject_cast<QBuffer*>(device))
        return _readWritten(buffer->data().constData(), buffer->data().size());
    auto* file = qobject_cast<QFile*>(device);
    const qint64 size = file ? file->size() : 0;
    uchar* mapped = size > 0 ? file->map(0, size) : nullptr;
    if (!mapped)
        return false;
    m_mapped = reinterpret_cast<char*>(mapped);
    m_released = 0;
    const bool read = _readWritten(m_mapped, size);
    // Cleared before the unmapping, so that _releaseRead() has no stale address to work on.
    m_mapped = nullptr;
    file->unmap(mapped);
    return read;
}

void TaskStorageReader::_releaseRead(const WrittenXmlScanner& scanner)
{
    // The pages read are dropped from the process as the scan goes (a later look is read from the
    // file again): the whole file resident beside the records taken from it would be a third more
    // memory at the peak.
    constexpr qsizetype step = qsizetype(16) << 20;
    // m_mapped is null while a buffer is scanned. That matters, because dropping pages of ordinary
    // memory would lose their content, while a file's pages can be read again.
    if (!m_mapped || scanner.offset() - m_released < step)
        return;
    static const qsizetype pageSize = sysconf(_SC_PAGESIZE);
    // Rounded down, as madvise() needs a page-aligned start and the page being scanned should
    // stay. With 4096-byte pages, offset 16780000 gives 16777216, and the next release waits for
    // offset 33554432. If the call fails, m_released stays and a later call tries the longer
    // range.
    const qsizetype end = scanner.offset() / pageSize * pageSize;
    if (madvise(m_mapped + m_released, size_t(end - m_released), MADV_DONTNEED) == 0)
        m_released = end;
}

bool TaskStorageReader::_readWritten(const char* data, qsizetype size)
{
    WrittenXmlScanner scanner(data, size);
    bool rootRead = false;
    for (;;) {
        switch (scanner.next()) {
        case WrittenXmlScanner::Text:
            if (!scanner.isWhitespace())
                return false;
            break;
        case WrittenXmlScanner::StartElement:
            if (rootRead || !isName(scanner.name(), xml_names::docRoot) || !_readWrittenRoot(scanner))
                return false;
            rootRead = true;
            break;
        case WrittenXmlScanner::Finished:
            // A document that ends without a root is not accepted as an empty database.
            return rootRead;
        default:
            return false;
        }
    }
}

bool TaskStorageReader::_readWrittenRoot(WrittenXmlScanner& scanner)
{
    // Any doubt about the version is for the stream reader to report.
    QString text;
    if (scanner.attributeCount() != 1 || !isName(scanner.attributeName(0), xml_names::docRootVersion)
        || !scanner.attributeValue(0, text) || text.isEmpty())
        return false;
    // toUInt() alone would also take surrounding spaces; only plain digits are accepted here.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    // toUInt() gives 0 on overflow, so "4294967296" passes the comparison and is caught by ok.
    if (text.toUInt(&ok) > xml_names::formatVersion || !ok)
        return false;

    bool ended = false;
    while (nextWrittenChild(scanner, ended)) {
        if (scanner.attributeCount() != 0)
            return false;
        const QByteArrayView element = scanner.name();
        if (isName(element, xml_names::groups)) {
            if (!_readWrittenGroups(scanner))
                return false;
        } else if (isName(element, xml_names::generation)) {
            QString generation;
            if (!readWrittenText(scanner, generation))
                return false;
            m_storage->m_generation = QUuid::fromString(generation);
        } else if (isName(element, xml_names::tasks)) {
            if (!_readWrittenTasks(scanner))
                return false;
        } else {
            // Nothing unknown is skipped on this route: even a tags element, which the stream
            // route passes over, sends the whole document there.
            return false;
        }
    }
    return ended;
}

bool TaskStorageReader::_readWrittenGroups(WrittenXmlScanner& scanner)
{
    bool ended = false;
    while (nextWrittenChild(scanner, ended)) {
        if (!isName(scanner.name(), xml_names::group) || !_readWrittenGroup(scanner))
            return false;
    }
    return ended;
}

bool TaskStorageReader::_readWrittenGroup(WrittenXmlScanner& scanner)
{
    if (scanner.attributeCount() != 2)
        return false;
    QString name;
    QString id;
    for (int i = 0; i < 2; ++i) {
        const QByteArrayView attribute = scanner.attributeName(i);
        // The two attributes may come in either order; another name gives nullptr and ends the
        // direct read.
        QString* value = isName(attribute, xml_names::group_name) ? &name
            : isName(attribute, xml_names::group_id)              ? &id
                                                                  : nullptr;
        if (!value || !scanner.attributeValue(i, *value))
            return false;
    }
    FocusGroup group;
    if (!group.load(id, name))
        return false;
    const FocusGroup::Id groupId = group.id();
    m_storage->_addGroup(group);

    bool ended = false;
    while (nextWrittenChild(scanner, ended)) {
        if (scanner.attributeCount() != 0)
            return false;
        QString text;
        if (!readWrittenText(scanner, text))
            return false;
        // The child's text has been read through its end by now, so this relies on the scanner's
        // name() still giving that child.
        if (isName(scanner.name(), xml_names::group_tid)) {
            const TodoTask::Id task = QUuid::fromString(text);
            if (task.isNull())
                return false;
            m_storage->_appendLoadedTask(groupId, task);
            // Called within the member lists as well as after each task, so that long lists of ids
            // do not keep their pages either.
            _releaseRead(scanner);
        } else if (isName(scanner.name(), xml_names::group_icon)) {
            m_storage->_setGroupIcon(groupId, text);
        } else {
            return false;
        }
    }
    return ended;
}

bool TaskStorageReader::_readWrittenTasks(WrittenXmlScanner& scanner)
{
    bool ended = false;
    while (nextWrittenChild(scanner, ended)) {
        if (scanner.attributeCount() != 0 || !isName(scanner.name(), xml_names::task) || !_readWrittenTask(scanner))
            return false;
    }
    return ended;
}

bool TaskStorageReader::_readWrittenTask(WrittenXmlScanner& scanner)
{
    QString texts[SlotCount];
    bool ended = false;
    while (nextWrittenChild(scanner, ended)) {
        const QByteArrayView element = scanner.name();
        int slot = 0;
        while (slot < SlotCount && !isName(element, *slotNames[slot]))
            ++slot;
        // Tags and unknown elements are the stream reader's to pass over.
        if (slot == SlotCount || slot == Tags || scanner.attributeCount() != 0
            || !readWrittenText(scanner, texts[slot]))
            return false;
    }
    _releaseRead(scanner);
    // The task is added only once its end was seen; a broken one adds nothing.
    return ended && _addTask(texts);
}
