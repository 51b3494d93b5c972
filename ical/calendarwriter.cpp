/*
 * Writes tasks from a snapshot, or a single task, as the bytes of one iCalendar text. The build
 * functions pick the tasks and their group names, pass each task to a Builder, and fetch the text
 * from content() at the end. Builder collects tasks and time zones in two separate components and
 * joins them last, zones first. What a task kept from an earlier import is read before its own
 * properties are written, because a kept UID or status takes the place of the generated one.
 */
#include "ical/calendarwriter.h"

#include "app/producthelper.h"
#include "ical/icalsupport.h"
#include "store/taskstorage.h"
#include "store/taskstoragesnapsot.h"

#include <QHash>
#include <QSet>
#include <QTimeZone>

using namespace ical_support;

namespace {

// The zone due times are written in: the system's, when libical knows it by its name; null for UTC.
icaltimezone* localZone(QByteArray& name)
{
    // The name is filled in even when null is returned. Null also covers a zone libical does not
    // know, and due times are then written in UTC. The zone returned belongs to libical and must
    // not be freed.
    name = QTimeZone::systemTimeZoneId();
    if (name.isEmpty() || name == "UTC" || name == "Etc/UTC" || name == "Etc/GMT" || name == "GMT")
        return nullptr;
    return icaltimezone_get_builtin_timezone(name.constData());
}

// A task due at the start of its day is due that day, with no time.
bool isAllDay(const QDateTime& due)
{
    // startOfDay is used instead of 00:00 because a clock change can skip midnight; such a day
    // starts at 01:00, for example.
    const QDateTime local = due.toLocalTime();
    return local == local.date().startOfDay();
}

// Holds the calendar while it grows: addTask is called for each task, and content() then arranges
// and writes the whole.
class Builder
{
public:
    explicit Builder(const QDateTime& stamp)
        : m_calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT))
        , m_zones(icalcomponent_new(ICAL_VCALENDAR_COMPONENT))
        , m_stamp(utcTime(stamp))
    {
        // The zone is looked up once, so that all due times of one calendar are written in the
        // same zone.
        m_zone = localZone(m_zoneName);
        icalcomponent_add_property(m_calendar.get(), icalproperty_new_version("2.0"));
        const QString productId = QStringLiteral("-//%1//%2 %3//EN")
                                      .arg(ProductHelper::companyName(), ProductHelper::productDisplayName(),
                                           ProductHelper::productVersion().toString());
        icalcomponent_add_property(m_calendar.get(), icalproperty_new_prodid(productId.toUtf8().constData()));
    }

    void addTask(const TodoTask& task, const QStringList& groupNames);
    QByteArray content();

private:
    void _addDue(icalcomponent* todo, const QDateTime& due);
    void _addZone(icalcomponent* zone, const QByteArray& id);
    void _addKept(icalcomponent* todo, const QString& kept, bool completed, QStringList& categories);

    Component m_calendar;
    // Zones go before the tasks, which a reader may meet only after the zones they name.
    Component m_zones;
    // One stamp serves every task of the build as its DTSTAMP.
    icaltimetype m_stamp;
    QByteArray m_zoneName;
    icaltimezone* m_zone = nullptr;
    // TZIDs of the zones already put into m_zones, so that a zone shared by many tasks is written
    // once.
    QSet<QByteArray> m_zonesWritten;
};

// Builds one VTODO from the task's fields and then moves the kept properties and components in
// behind them. The order matters at the start: the kept data must be parsed before the UID, status
// and categories are decided.
void Builder::addTask(const TodoTask& task, const QStringList& groupNames)
{
    icalcomponent* todo = icalcomponent_new(ICAL_VTODO_COMPONENT);
    QStringList categories = groupNames;
    // What the task kept is read first: a UID from elsewhere stands instead of ours.
    Component kept(icalcomponent_new(ICAL_VTODO_COMPONENT));
    _addKept(kept.get(), task.calendarData(), task.completed(), categories);

    if (!icalcomponent_get_first_property(kept.get(), ICAL_UID_PROPERTY)) {
        icalcomponent_add_property(todo,
                                   icalproperty_new_uid(task.id().toString(QUuid::WithoutBraces).toUtf8().constData()));
    }
    icalcomponent_add_property(todo, icalproperty_new_dtstamp(m_stamp));
    if (task.timeCreate().isValid())
        icalcomponent_add_property(todo, icalproperty_new_created(utcTime(task.timeCreate())));
    // A task that was never changed takes its creation time as its last modification.
    const QDateTime modified = task.timeModify().isValid() ? task.timeModify() : task.timeCreate();
    if (modified.isValid())
        icalcomponent_add_property(todo, icalproperty_new_lastmodified(utcTime(modified)));
    if (!task.name().isEmpty())
        icalcomponent_add_property(todo, icalproperty_new_summary(task.name().toUtf8().constData()));
    if (!task.notes().isEmpty())
        icalcomponent_add_property(todo, icalproperty_new_description(task.notes().toUtf8().constData()));
    if (task.timeDue().isValid())
        _addDue(todo, task.timeDue());
    // A completed task gets its status and 100 percent from here, and _addKept has left out the
    // kept ones. An open task keeps a status such as IN-PROCESS, and NEEDS-ACTION is written only
    // if it has none.
    if (task.completed()) {
        icalcomponent_add_property(todo, icalproperty_new_status(ICAL_STATUS_COMPLETED));
        icalcomponent_add_property(todo, icalproperty_new_percentcomplete(100));
        if (task.timeComplete().isValid())
            icalcomponent_add_property(todo, icalproperty_new_completed(utcTime(task.timeComplete())));
    } else if (!icalcomponent_get_first_property(kept.get(), ICAL_STATUS_PROPERTY)) {
        icalcomponent_add_property(todo, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
    }
    if (task.repeats()) {
        // The stored rule is the bare value, such as FREQ=DAILY, so the property name is put
        // before it to let libical parse the line.
        const QByteArray line = "RRULE:" + task.repeatRule().toUtf8();
        icalproperty* rule = icalproperty_new_from_string(line.constData());
        // A rule libical cannot read is left out rather than written as an error.
        if (rule && icalproperty_isa(rule) == ICAL_RRULE_PROPERTY)
            icalcomponent_add_property(todo, rule);
        else if (rule)
            icalproperty_free(rule);
        if (task.repeatsFromCompletion()) {
            icalproperty* from = icalproperty_new_x("COMPLETION");
            // The reader looks for exactly this name and for the value COMPLETION; a change here
            // must be made there too, or the setting is lost on import.
            icalproperty_set_x_name(from, "X-ORDIVO-REPEAT-FROM");
            icalcomponent_add_property(todo, from);
        }
    }
    // The group names come first, followed by the kept categories that were not among them.
    if (!categories.isEmpty()) {
        icalcomponent_add_property(todo,
                                   icalproperty_new_categories(categories.join(QLatin1Char(',')).toUtf8().constData()));
    }
    // Then what the task kept, in its order.
    while (icalproperty* property = icalcomponent_get_first_property(kept.get(), ICAL_ANY_PROPERTY)) {
        // Each property is detached before it is added to the task, which moves it without a copy.
        // Taking the first one again each time is what lets the loop end, once kept is empty.
        icalcomponent_remove_property(kept.get(), property);
        icalcomponent_add_property(todo, property);
    }
    while (icalcomponent* child = icalcomponent_get_first_component(kept.get(), ICAL_ANY_COMPONENT)) {
        icalcomponent_remove_component(kept.get(), child);
        icalcomponent_add_component(todo, child);
    }
    // From here the calendar owns the task component.
    icalcomponent_add_component(m_calendar.get(), todo);
}

// Chooses one of three forms. A due time at the start of the day becomes a plain date; without a
// known zone the time is written in UTC; otherwise 14:30 is written as T143000 together with the
// TZID of the zone.
void Builder::_addDue(icalcomponent* todo, const QDateTime& due)
{
    if (isAllDay(due)) {
        const QDate day = due.toLocalTime().date();
        icaltimetype date = icaltime_null_date();
        date.year = day.year();
        date.month = day.month();
        date.day = day.day();
        icalproperty* property = icalproperty_new_due(date);
        // The default type of DUE is a date with a time, so a plain date has to be marked with
        // VALUE=DATE.
        icalproperty_set_parameter(property, icalparameter_new_value(ICAL_VALUE_DATE));
        icalcomponent_add_property(todo, property);
        return;
    }
    if (!m_zone) {
        icalcomponent_add_property(todo, icalproperty_new_due(utcTime(due)));
        return;
    }
    // The wall-clock time in the system's zone, named by its TZID and described by a VTIMEZONE.
    const QDateTime local = due.toLocalTime();
    icaltimetype time = icaltime_null_time();
    time.year = local.date().year();
    time.month = local.date().month();
    time.day = local.date().day();
    time.hour = local.time().hour();
    time.minute = local.time().minute();
    time.second = local.time().second();
    icalproperty* property = icalproperty_new_due(time);
    icalproperty_set_parameter(property, icalparameter_new_tzid(m_zoneName.constData()));
    icalcomponent_add_property(todo, property);
    // A zone of this name that came with a task's kept data counts as written, and no second one
    // is added. Otherwise libical's component is cloned, since its TZID is changed below and the
    // original belongs to libical.
    if (!m_zonesWritten.contains(m_zoneName)) {
        Component zone(icalcomponent_new_clone(icaltimezone_get_component(m_zone)));
        // libical names its own zones with a prefix; others know them by the plain name.
        for (icalproperty* id = icalcomponent_get_first_property(zone.get(), ICAL_TZID_PROPERTY); id;
             id = icalcomponent_get_first_property(zone.get(), ICAL_TZID_PROPERTY)) {
            icalcomponent_remove_property(zone.get(), id);
            icalproperty_free(id);
        }
        icalcomponent_add_property(zone.get(), icalproperty_new_tzid(m_zoneName.constData()));
        _addZone(zone.release(), m_zoneName);
    }
}

// Takes ownership of the component, so callers pass a clone or a released one. They check
// m_zonesWritten beforehand; this method does not.
void Builder::_addZone(icalcomponent* zone, const QByteArray& id)
{
    m_zonesWritten.insert(id);
    icalcomponent_add_component(m_zones.get(), zone);
}

// Takes the tasks out of the calendar into a holding component, then appends the zones and after
// them the tasks. Both keep the order in which they were added.
QByteArray Builder::content()
{
    // The tasks move behind the zones; libical has no insertion before a component.
    Component todos(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    while (icalcomponent* todo = icalcomponent_get_first_component(m_calendar.get(), ICAL_VTODO_COMPONENT)) {
        icalcomponent_remove_component(m_calendar.get(), todo);
        icalcomponent_add_component(todos.get(), todo);
    }
    for (Component* part : {&m_zones, &todos}) {
        while (icalcomponent* child = icalcomponent_get_first_component(part->get(), ICAL_ANY_COMPONENT)) {
            icalcomponent_remove_component(part->get(), child);
            icalcomponent_add_component(m_calendar.get(), child);
        }
    }
    return serialize(m_calendar.get()).toUtf8();
}

// Copies the kept properties and nested components into the given VTODO, the zones into m_zones
// and the category names into the list. Empty text, text that does not parse and text without a
// VTODO add nothing.
void Builder::_addKept(icalcomponent* into, const QString& kept, bool completed, QStringList& categories)
{
    if (kept.isEmpty())
        return;
    const Component parsed = parse(kept.toUtf8());
    if (!parsed)
        return;
    icalcomponent* calendar = parsed.get();
    // Both forms are accepted: a bare VTODO, which brings no zones, and a calendar around it, as
    // the reader stores it.
    icalcomponent* todo = icalcomponent_isa(calendar) == ICAL_VTODO_COMPONENT
        ? calendar
        : icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT);
    if (!todo)
        return;
    if (todo != calendar) {
        for (icalcomponent* zone = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT); zone;
             zone = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
            icalproperty* id = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY);
            const QByteArray name = id ? QByteArray(icalproperty_get_tzid(id)) : QByteArray();
            // If two tasks kept different definitions under one TZID, the first is written and
            // serves both.
            if (!name.isEmpty() && !m_zonesWritten.contains(name))
                _addZone(icalcomponent_new_clone(zone), name);
        }
    }
    for (icalproperty* property = icalcomponent_get_first_property(todo, ICAL_ANY_PROPERTY); property;
         property = icalcomponent_get_next_property(todo, ICAL_ANY_PROPERTY)) {
        const icalproperty_kind kind = icalproperty_isa(property);
        // Categories are gathered in the list instead of being copied, so that addTask can write
        // them together with the group names and without repeats.
        if (kind == ICAL_CATEGORIES_PROPERTY) {
            const QString name = text(icalproperty_get_categories(property));
            if (!name.isEmpty() && !categories.contains(name))
                categories.append(name);
            continue;
        }
        // A task finished here is written as finished, whatever its progress was.
        if (completed && (kind == ICAL_STATUS_PROPERTY || kind == ICAL_PERCENTCOMPLETE_PROPERTY))
            continue;
        // Copies are needed because the parsed tree still owns the originals and is freed at the
        // end of this method.
        icalcomponent_add_property(into, icalproperty_new_clone(property));
    }
    for (icalcomponent* child = icalcomponent_get_first_component(todo, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(todo, ICAL_ANY_COMPONENT))
        icalcomponent_add_component(into, icalcomponent_new_clone(child));
}

} // namespace

// Collects the tasks in the order of the given groups and of each group's own list. A task found
// in several groups is written once, at its first place. Group or task ids that the snapshot does
// not hold are skipped.
QByteArray CalendarWriter::build(const TaskStorageSnapsot& snapshot, const QVector<FocusGroup::Id>& groupIds,
                                 const QDateTime& stamp)
{
    prepare();
    // The pointers lead into the snapshot's task table, which has to stay unchanged until the last
    // addTask.
    QList<const TodoTask*> tasks;
    QSet<TodoTask::Id> chosen;
    for (const FocusGroup::Id& groupId : groupIds) {
        const auto group = snapshot.m_groupTable.constFind(groupId);
        if (group == snapshot.m_groupTable.constEnd())
            continue;
        for (const TodoTask::Id& taskId : group->tasks()) {
            const auto task = snapshot.m_taskTable.constFind(taskId);
            if (task == snapshot.m_taskTable.constEnd() || chosen.contains(taskId))
                continue;
            chosen.insert(taskId);
            tasks.append(&*task);
        }
    }
    // The custom groups holding each task, in the panel's order.
    QHash<TodoTask::Id, QStringList> groupNames;
    for (const FocusGroup& group : snapshot.m_groupVector) {
        // All custom groups of the snapshot are searched, not just those being exported: a task
        // chosen through one group still names the other custom groups it is in. Two groups of the
        // same name give one category.
        if (!TaskStorage::isCustom(group.id()))
            continue;
        for (const TodoTask::Id& taskId : group.tasks()) {
            if (chosen.contains(taskId)) {
                QStringList& names = groupNames[taskId];
                if (!names.contains(group.name()))
                    names.append(group.name());
            }
        }
    }

    Builder builder(stamp);
    for (const TodoTask* task : tasks)
        builder.addTask(*task, groupNames.value(task->id()));
    return builder.content();
}

// Writes a single task without a snapshot, so the caller supplies the group names that become its
// categories.
QByteArray CalendarWriter::buildTask(const TodoTask& task, const QStringList& groupNames, const QDateTime& stamp)
{
    prepare();
    Builder builder(stamp);
    builder.addTask(task, groupNames);
    return builder.content();
}
