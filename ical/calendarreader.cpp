/*
 * Turns the bytes of an iCalendar file into task records, each with the matching group names and a
 * text of leftover properties. read runs the checks in order: size, then the BEGIN/END structure,
 * then the libical parse; only then does it walk the calendars and their tasks. The time zones of
 * one calendar are shared through m_zones while its tasks are read, and m_seen spans the whole
 * file, so a repeated id is dropped even across calendars. Ids are derived from UIDs or content
 * without randomness, which lets a second import recognise a task.
 */
#include "ical/calendarreader.h"

#include "ical/icalsupport.h"

#include <QCryptographicHash>
#include <QUuid>

#include <algorithm>

using namespace ical_support;

namespace {

// The ids of other programs' tasks are derived from their UIDs under this namespace.
const QUuid uidNamespace = QUuid::fromString(u"{6f1c3b7e-2d4a-5e8b-9c0d-1a2b3c4d5e6f}");

// Whether a task repeats from its completion: iCalendar has no word for it.
const char* const repeatFromName = "X-ORDIVO-REPEAT-FROM";

// Components nested deeper than any calendar program writes are not a calendar.
const int maxDepth = 16;

// Upper case makes "begin:vtodo" and "END:VTODO" a matching pair.
QByteArray componentName(const QByteArray& line, const char* keyword)
{
    return line.mid(qsizetype(qstrlen(keyword))).trimmed().toUpper();
}

bool startsWithKeyword(const QByteArray& line, const char* keyword)
{
    const qsizetype size = qsizetype(qstrlen(keyword));
    return line.size() >= size && qstrnicmp(line.constData(), keyword, size) == 0;
}

// The CRLF pair is replaced first, so that it becomes one space and not two.
QString oneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

// A UID as it reads once libical has written it again (escapes it cannot read and control
// characters go), so that a task exported and imported keeps its id.
QString stableUid(icalproperty* property)
{
    // The property is written out and parsed again. The buffer of the _r function belongs to the
    // caller and is freed here, as is the second property once its UID has been copied into the
    // QString. If the parse gives nothing, the UID of the original property is used.
    if (!property)
        return QString();
    char* written = icalproperty_as_ical_string_r(property);
    icalproperty* again = icalproperty_new_from_string(written);
    icalmemory_free_buffer(written);
    QString uid = QString::fromUtf8(again ? icalproperty_get_uid(again) : icalproperty_get_uid(property));
    if (again)
        icalproperty_free(again);
    uid.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    return uid;
}

// libical keeps its iteration position inside the component, so removing or looking up properties
// during a walk would disturb it. Collecting the pointers first lets callers do both.
QList<icalproperty*> propertiesOf(icalcomponent* component, icalproperty_kind kind = ICAL_ANY_PROPERTY)
{
    QList<icalproperty*> found;
    for (icalproperty* property = icalcomponent_get_first_property(component, kind); property;
         property = icalcomponent_get_next_property(component, kind))
        found.append(property);
    return found;
}

QList<icalcomponent*> componentsOf(icalcomponent* component, icalcomponent_kind kind)
{
    QList<icalcomponent*> found;
    for (icalcomponent* child = icalcomponent_get_first_component(component, kind); child;
         child = icalcomponent_get_next_component(component, kind))
        found.append(child);
    return found;
}

// Removing only detaches the property from its component; it still has to be freed.
void removeProperty(icalcomponent* component, icalproperty* property)
{
    icalcomponent_remove_property(component, property);
    icalproperty_free(property);
}

// libical's parser records what it could not read as error properties inside the component. They
// are removed at every level, also in nested components such as alarms, so that they do not end up
// in the kept text.
void dropErrors(icalcomponent* component)
{
    for (icalproperty* error : propertiesOf(component, ICAL_XLICERROR_PROPERTY))
        removeProperty(component, error);
    for (icalcomponent* child : componentsOf(component, ICAL_ANY_COMPONENT))
        dropErrors(child);
}

// Gathers the TZID parameter of properties at every level, since a nested component may name a
// zone that the task itself does not.
void collectZoneIds(icalcomponent* component, QSet<QByteArray>& out)
{
    for (icalproperty* property : propertiesOf(component)) {
        if (icalparameter* zone = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
            if (const char* id = icalparameter_get_tzid(zone))
                out.insert(QByteArray(id));
        }
    }
    for (icalcomponent* child : componentsOf(component, ICAL_ANY_COMPONENT))
        collectZoneIds(child, out);
}

// A missing property gives an invalid QDateTime, which the callers test with isValid.
QDateTime propertyTime(icalcomponent* todo, icalproperty_kind kind, icaltimetype (*get)(const icalproperty*))
{
    icalproperty* property = icalcomponent_get_first_property(todo, kind);
    return property ? instant(get(property)) : QDateTime();
}

} // namespace

CalendarReader::CalendarReader(const QSet<QString>& groupNames)
    : m_groupNames(groupNames)
{
}

// A version 5 UUID is a hash of namespace and text, so equal UIDs give equal ids. Changing
// uidNamespace would give the tasks of other programs new ids, and a later import would add them
// again.
TodoTask::Id CalendarReader::idForUid(const QString& uid)
{
    if (isOwnUid(uid))
        return QUuid::fromString(uid);
    return QUuid::createUuidV5(uidNamespace, uid);
}

// QUuid also parses braces and upper case, so the text is compared with its own rewritten form. A
// UUID in braces or in capitals therefore counts as foreign, and its exact spelling is kept.
bool CalendarReader::isOwnUid(const QString& uid)
{
    const QUuid id = QUuid::fromString(uid);
    return !id.isNull() && uid == id.toString(QUuid::WithoutBraces);
}

// Results of an earlier call are cleared first, so one reader can be used again and a failed read
// leaves entries() empty.
CalendarReader::Error CalendarReader::read(const QByteArray& bytes)
{
    m_entries.clear();
    m_seen.clear();
    if (bytes.size() > ms_maxSize)
        return ErrorTooLarge;
    const Error structure = _checkStructure(bytes);
    if (structure != ErrorNone)
        return structure;

    const Component root = parse(bytes);
    if (!root)
        return ErrorNotCalendar;
    // Several calendars in one file come back from libical under a root that is not itself a
    // VCALENDAR; then each calendar below it is read in turn.
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        _readCalendar(root.get());
    } else {
        for (icalcomponent* calendar : componentsOf(root.get(), ICAL_VCALENDAR_COMPONENT))
            _readCalendar(calendar);
    }
    return m_entries.isEmpty() ? ErrorNoTasks : ErrorNone;
}

// libical reads whatever it can: that the file is a calendar, and complete, is checked here, on the
// BEGIN and END lines of the unfolded text.
CalendarReader::Error CalendarReader::_checkStructure(const QByteArray& bytes)
{
    // libical works on C strings, where a zero byte would end the text early.
    if (bytes.contains('\0'))
        return ErrorNotCalendar;
    // Names of the components begun but not yet ended, innermost last. After BEGIN:VCALENDAR and
    // BEGIN:VTODO, an END:VCALENDAR meets VTODO at the end of the list and is refused.
    QList<QByteArray> open;
    bool anyCalendar = false;
    QByteArray line;
    // Judges the unfolded line gathered so far and empties it. It runs when the next line begins,
    // because only then is it known that no continuation follows; the very first call sees an
    // empty line and passes.
    const auto takeLine = [&]() -> Error {
        const QByteArray current = line.trimmed();
        line.clear();
        if (current.isEmpty())
            return ErrorNone;
        if (startsWithKeyword(current, "BEGIN:")) {
            const QByteArray name = componentName(current, "BEGIN:");
            // The outermost component must be a VCALENDAR. With 16 components open, a seventeenth
            // BEGIN is refused.
            if ((open.isEmpty() && name != "VCALENDAR") || open.size() >= maxDepth)
                return ErrorNotCalendar;
            open.append(name);
            anyCalendar = true;
        } else if (startsWithKeyword(current, "END:")) {
            if (open.isEmpty() || open.last() != componentName(current, "END:"))
                return ErrorNotCalendar;
            open.removeLast();
        } else if (open.isEmpty()) {
            // Text before the first BEGIN or after the last END is not part of a calendar. Blank
            // lines there have passed above.
            return ErrorNotCalendar;
        }
        return ErrorNone;
    };
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArray piece = bytes.mid(start, end - start);
        if (piece.endsWith('\r'))
            piece.chop(1);
        // Without a final line feed, end is the size of the data, so start passes it and the loop
        // stops.
        start = end + 1;
        // A line that begins with a space or a tab continues the one before.
        if (!piece.isEmpty() && (piece[0] == ' ' || piece[0] == '\t')) {
            // Only the one leading space or tab is dropped: "BEGIN:VT" followed by " ODO" reads as
            // "BEGIN:VTODO".
            line += piece.mid(1);
            continue;
        }
        if (const Error error = takeLine())
            return error;
        line = piece;
    }
    // A last line without its line end may be cut anywhere, also inside "END:VCALENDAR".
    const bool cutLine = !open.isEmpty() && !bytes.endsWith('\n');
    // cutLine is taken before this call, which may close the last component. A file ending in
    // "END:VCALEN" fails the name check and is reported as cut off, while a complete
    // "END:VCALENDAR" without a line feed closes the calendar and passes.
    if (const Error error = takeLine())
        return cutLine ? ErrorCutOff : error;
    if (!anyCalendar)
        return ErrorNotCalendar;
    return open.isEmpty() ? ErrorNone : ErrorCutOff;
}

// The zone pointers belong to the parsed tree that read holds. They are cleared again at the end,
// so none outlives that tree or serves the next calendar. Of two zones with one TZID the first
// counts.
void CalendarReader::_readCalendar(icalcomponent* calendar)
{
    m_zones.clear();
    for (icalcomponent* zone : componentsOf(calendar, ICAL_VTIMEZONE_COMPONENT)) {
        icalproperty* id = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY);
        const QByteArray name = id ? QByteArray(icalproperty_get_tzid(id)) : QByteArray();
        if (!name.isEmpty() && !m_zones.contains(name))
            m_zones.insert(name, zone);
    }
    for (icalcomponent* todo : componentsOf(calendar, ICAL_VTODO_COMPONENT))
        _readTask(todo);
    m_zones.clear();
}

void CalendarReader::_readTask(icalcomponent* todo)
{
    const QString uid = stableUid(icalcomponent_get_first_property(todo, ICAL_UID_PROPERTY));
    TodoTask::Id id;
    if (!uid.isEmpty()) {
        id = idForUid(uid);
    } else {
        // Without a UID the content itself tells the same task in a second import.
        Component copy(icalcomponent_new_clone(todo));
        for (icalproperty* stamp : propertiesOf(copy.get(), ICAL_DTSTAMP_PROPERTY))
            removeProperty(copy.get(), stamp);
        // DTSTAMP is left out because it may differ between two exports of the same task. Any
        // other change to the content gives a new id.
        id = QUuid::createUuidV5(uidNamespace, QStringLiteral("content:") + serialize(copy.get()));
    }
    if (m_seen.contains(id))
        return;
    m_seen.insert(id);

    Entry entry;
    TodoTask& record = entry.record;
    record._setId(id);
    record._setName(oneLine(text(icalcomponent_get_summary(todo))));
    record._setNotes(text(icalcomponent_get_description(todo)));
    // A due value that gives no valid time leaves the task without one; the others are stored as
    // local time.
    if (icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY)) {
        const QDateTime due = instant(icalcomponent_get_due(todo));
        if (due.isValid())
            record._setTimeDue(due.timeSpec() == Qt::LocalTime ? due : due.toLocalTime());
    }

    const QDateTime stamp = propertyTime(todo, ICAL_DTSTAMP_PROPERTY, icalproperty_get_dtstamp);
    const QDateTime created = propertyTime(todo, ICAL_CREATED_PROPERTY, icalproperty_get_created);
    const QDateTime modified = propertyTime(todo, ICAL_LASTMODIFIED_PROPERTY, icalproperty_get_lastmodified);
    const QDateTime completedAt = propertyTime(todo, ICAL_COMPLETED_PROPERTY, icalproperty_get_completed);
    // The creation time falls back from CREATED to DTSTAMP to the current time, and is stored in
    // UTC.
    record._setTimeCreate((created.isValid()     ? created
                               : stamp.isValid() ? stamp
                                                 : QDateTime::currentDateTimeUtc())
                              .toUTC());
    if (modified.isValid())
        record._setTimeModify(modified.toUTC());

    icalproperty* status = icalcomponent_get_first_property(todo, ICAL_STATUS_PROPERTY);
    icalproperty* percent = icalcomponent_get_first_property(todo, ICAL_PERCENTCOMPLETE_PROPERTY);
    // Any one of the three signs is enough: a task with STATUS:NEEDS-ACTION and
    // PERCENT-COMPLETE:100 is read as completed.
    const bool completed = (status && icalproperty_get_status(status) == ICAL_STATUS_COMPLETED) || completedAt.isValid()
        || (percent && icalproperty_get_percentcomplete(percent) >= 100);
    if (completed) {
        // Without a COMPLETED time, the last change is the nearest known moment; without that, the
        // time of the import is taken.
        const QDateTime at = completedAt.isValid() ? completedAt
            : modified.isValid()                   ? modified
                                                   : QDateTime::currentDateTimeUtc();
        record._setCompleted(true, at.toUTC());
    }
    // The property telling where repeating starts from is looked at only when there is a rule. Its
    // name must match exactly, its value in any case.
    if (icalproperty* rule = icalcomponent_get_first_property(todo, ICAL_RRULE_PROPERTY)) {
        bool fromCompletion = false;
        for (icalproperty* extra : propertiesOf(todo, ICAL_X_PROPERTY)) {
            if (qstrcmp(icalproperty_get_x_name(extra), repeatFromName) == 0)
                fromCompletion = qstricmp(icalproperty_get_value_as_string(extra), "COMPLETION") == 0;
        }
        record._setRepeatRule(text(icalproperty_get_value_as_string(rule)), fromCompletion);
    }
    // This call also fills entry.groups, so it has to come before the entry is copied into the
    // list.
    record._setCalendarData(_keptData(todo, completed, entry.groups));
    m_entries.append(entry);
}

// Works on a clone and removes what the record or its groups already hold ("mapped"); the rest is
// returned as text. The caller's component stays as it was, and matching category names are added
// to groups.
QString CalendarReader::_keptData(icalcomponent* todo, bool completed, QStringList& groups) const
{
    Component kept(icalcomponent_new_clone(todo));
    dropErrors(kept.get());
    const icalproperty* firstUid = icalcomponent_get_first_property(kept.get(), ICAL_UID_PROPERTY);
    for (icalproperty* property : propertiesOf(kept.get())) {
        bool mapped = false;
        switch (icalproperty_isa(property)) {
        case ICAL_DTSTAMP_PROPERTY:
        case ICAL_SUMMARY_PROPERTY:
        case ICAL_DESCRIPTION_PROPERTY:
        case ICAL_DUE_PROPERTY:
        case ICAL_CREATED_PROPERTY:
        case ICAL_LASTMODIFIED_PROPERTY:
        case ICAL_COMPLETED_PROPERTY:
            mapped = true;
            break;
        // The first UID is the task's; a second one, which no file may hold, is dropped.
        case ICAL_UID_PROPERTY:
            // One of this program's own UIDs can be written again from the task's id. A foreign
            // UID cannot be recovered from the hash, so it has to stay in the kept text.
            mapped = property != firstUid || isOwnUid(stableUid(property));
            break;
        // An open task keeps its own progress ("in process", 40 %); a finished one is written as such.
        case ICAL_STATUS_PROPERTY:
        case ICAL_PERCENTCOMPLETE_PROPERTY:
            mapped = completed;
            break;
        // The first rule is the task's; more are kept (RFC 5545 advises against them).
        case ICAL_RRULE_PROPERTY:
            mapped = property == icalcomponent_get_first_property(kept.get(), ICAL_RRULE_PROPERTY);
            break;
        case ICAL_X_PROPERTY:
            mapped = qstrcmp(icalproperty_get_x_name(property), repeatFromName) == 0;
            break;
        case ICAL_CATEGORIES_PROPERTY: {
            // libical gives each value of a line as a property of its own.
            const QString name = text(icalproperty_get_categories(property));
            // With a group "Work", the categories Work and Home part ways: Work goes to groups,
            // Home stays in the kept text. The comparison is exact, including case.
            mapped = m_groupNames.contains(name);
            if (mapped && !groups.contains(name))
                groups.append(name);
            break;
        }
        default:
            break;
        }
        if (mapped)
            removeProperty(kept.get(), property);
    }
    // With no property and no nested component left, an empty text is stored instead of an empty
    // calendar.
    if (!icalcomponent_get_first_property(kept.get(), ICAL_ANY_PROPERTY)
        && !icalcomponent_get_first_component(kept.get(), ICAL_ANY_COMPONENT))
        return QString();

    // The kept text is a calendar of its own: with the time zones its times name.
    Component wrapper(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    QSet<QByteArray> zoneIds;
    collectZoneIds(kept.get(), zoneIds);
    // The order of a QSet can differ between runs; sorting gives the same task the same kept text
    // each time.
    QList<QByteArray> orderedIds = zoneIds.values();
    std::sort(orderedIds.begin(), orderedIds.end());
    for (const QByteArray& zoneId : orderedIds) {
        // A TZID without a VTIMEZONE in this calendar is passed over. The zone is cloned because
        // the parsed tree owns the original and other tasks may need it too.
        if (icalcomponent* zone = m_zones.value(zoneId))
            icalcomponent_add_component(wrapper.get(), icalcomponent_new_clone(zone));
    }
    // The wrapper takes over the component, so release keeps it from being freed twice.
    icalcomponent_add_component(wrapper.get(), kept.release());
    // Plain line feeds: the database would write every carriage return as a character reference.
    return serialize(wrapper.get()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}
