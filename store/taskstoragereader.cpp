#include "taskstoragereader.h"

#include "app/loghelper.h"
#include "store/taskstorage.h"
#include "store/xmlnames.h"

#include <QIODevice>

TaskStorageReader::TaskStorageReader(TaskStorage* storage)
    : m_storage(storage)
{
}

int TaskStorageReader::read(QIODevice* device)
{
    if (!device)
        return TaskStorage::ErrorReadFailed;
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
    static const QString* const slotNames[SlotCount] = {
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
    QString texts[SlotCount];

    int depth = 0;
    while (_nextChild(depth)) {
        const QStringView element = name();
        int slot = 0;
        while (slot < SlotCount && element != *slotNames[slot])
            ++slot;
        if (slot == SlotCount)
            continue;
        if (!_readNextText(texts[slot]))
            return;
        _childDone(depth);
    }
    if (hasError())
        return;

    TodoTask task;
    if (!task.load(texts[Id], texts[Name], texts[Notes], texts[Completed], texts[Due], texts[Create], texts[Complete],
                   texts[Delete], texts[Repeat], texts[RepeatFrom])) {
        _fail(QString());
        return;
    }
    bool modifyOk = false;
    const qint64 modified = texts[Modify].toLongLong(&modifyOk);
    if (modifyOk)
        task._setTimeModify(QDateTime::fromMSecsSinceEpoch(modified, Qt::UTC));
    task._setCalendarData(texts[CalendarData]);
    m_storage->_addTask(task);
}
