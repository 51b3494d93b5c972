// iCalendar files: what the writer makes of each field, round trips through a second store, files in
// the style of other programs whose extra properties come back unchanged, repeated imports, and
// files that are no calendar, cut off or too large. Local time is America/Santiago, where some days
// have no midnight.
#include "ical/calendarimport.h"
#include "ical/calendarreader.h"
#include "ical/calendarwriter.h"
#include "store/taskstorage.h"
#include "storefixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <memory>

namespace {

// Runs the calendar writer, reader and importer against real stores and compares the outcome both
// as text lines and as task records. Each test gets a new StoreFixture from init, and a test that
// needs a second program's view builds a SecondStore beside it. Exports go through exportGroups,
// which takes a snapshot and writes it with this fixed stamp; unfolded, taskLines and withPrefix
// then pick out the lines to check. Most expected due dates are built from local times, so main
// sets the time zone before the application and the tests start.
const QDateTime stamp(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC);

// The file's logical lines: unfolded, without line ends.
QStringList unfolded(const QByteArray& bytes)
{
    QStringList lines;
    for (QString line : QString::fromUtf8(bytes).split(QStringLiteral("\r\n"))) {
        // A leading space marks a folded line: it is dropped and the rest joined to the line
        // before, so "SUMMARY:Ab" followed by " cd" becomes "SUMMARY:Abcd". A tab is not taken as
        // a fold.
        if (line.startsWith(QLatin1Char(' ')) && !lines.isEmpty())
            lines.last() += line.mid(1);
        else if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// The lines of the n-th VTODO, its own BEGIN and END left out.
QStringList taskLines(const QByteArray& bytes, int index = 0)
{
    QStringList lines;
    int seen = -1;
    // Counts the open components, the VTODO itself being 1. A VALARM inside raises it to 2 and its
    // END brings it back to 1, so both of its border lines are kept; only the END that reaches 0
    // is the task's own.
    int depth = 0;
    for (const QString& line : unfolded(bytes)) {
        if (line == QLatin1String("BEGIN:VTODO") && depth == 0) {
            ++seen;
            depth = 1;
            continue;
        }
        // Depth 0 is everything outside a task, such as the calendar's header and its VTIMEZONE,
        // which would otherwise mix their DTSTART and RRULE lines with those of the tasks.
        if (depth == 0)
            continue;
        if (line.startsWith(QLatin1String("BEGIN:")))
            ++depth;
        else if (line.startsWith(QLatin1String("END:")) && --depth == 0)
            continue;
        if (seen == index)
            lines.append(line);
    }
    // An index past the last task gives an empty list, so a check that a line is present fails
    // there, but a check that one is absent would pass.
    return lines;
}

// Matches the start of the line only: "DUE" finds "DUE;VALUE=DATE:20240908" whatever parameters
// follow the name, while "COMPLETED" does not find "STATUS:COMPLETED".
QStringList withPrefix(const QStringList& lines, const QString& prefix)
{
    QStringList found;
    for (const QString& line : lines) {
        if (line.startsWith(prefix))
            found.append(line);
    }
    return found;
}

// Lets test files be written with plain line breaks. The text must not hold CR LF already, or its
// CR would be doubled, and it ends at the first NUL.
QByteArray crlf(const char* text)
{
    return QByteArray(text).replace("\n", "\r\n");
}

// A scratch store of its own, next to the fixture's (which is the program's one storage).
class SecondStore
{
public:
    SecondStore()
        : m_storage(m_dir.filePath(QStringLiteral("database.xml")))
    {
        // A day in milliseconds, so that no periodic commit comes due while a test runs.
        m_storage.setCommitPeriod(24 * 3600 * 1000);
        // A constructor has no result to return, so a missing folder or a failed init is
        // remembered here and the test must ask ready() before it uses the storage.
        m_ready = m_dir.isValid() && m_storage.init() == TaskStorage::ErrorNone;
    }
    bool ready() const { return m_ready; }
    TaskStorage& storage() { return m_storage; }

private:
    // Declared before the storage on purpose: the storage's path is built from it, and members are
    // destroyed in reverse order, so the storage is gone before its folder is removed.
    QTemporaryDir m_dir;
    TaskStorage m_storage;
    bool m_ready = false;
};

// The order of the groups matters to callers, since the tasks come out group by group and
// taskLines addresses them by position.
QByteArray exportGroups(TaskStorage& storage, const QVector<FocusGroup::Id>& groups)
{
    TaskStorageSnapsot snapshot;
    storage.takeSnapshot(snapshot);
    return CalendarWriter::build(snapshot, groups, stamp);
}

QList<TodoTask> tasksOf(TaskStorage& storage, const FocusGroup::Id& group)
{
    QList<TodoTask> tasks;
    // Held in a local so that the list the loop walks stays alive to its end. The result keeps the
    // group's order, which lets tests address tasks by index.
    const FocusGroup listed = storage.getGroup(group);
    for (const TodoTask::Id& id : listed.tasks())
        tasks.append(storage.get(id));
    return tasks;
}

// Another program's task list: a custom zone, an alarm, a sub-task link, a priority, its own
// properties with parameters, a progress, a category no group has, a start and a repeat rule.
const char* const foreignFile = R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Example Corp//Task App 7.2//EN
CALSCALE:GREGORIAN
BEGIN:VTIMEZONE
TZID:Custom Central Europe
BEGIN:STANDARD
DTSTART:19701025T030000
TZOFFSETFROM:+0200
TZOFFSETTO:+0100
RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:19700329T020000
TZOFFSETFROM:+0100
TZOFFSETTO:+0200
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU
END:DAYLIGHT
END:VTIMEZONE
BEGIN:VTODO
UID:8C1F0A54-2B1E-4D0A-9E55-A1B2C3D4E5F6@tasks.example
DTSTAMP:20240420T101500Z
CREATED:20240401T090000Z
LAST-MODIFIED:20240419T171200Z
SUMMARY:Renew passport
DESCRIPTION:Photos first\nthen the form
DTSTART;TZID=Custom Central Europe:20240610T080000
DUE;TZID=Custom Central Europe:20240612T170000
STATUS:IN-PROCESS
PERCENT-COMPLETE:40
PRIORITY:1
CATEGORIES:Private
RELATED-TO;RELTYPE=PARENT:1111-2222@tasks.example
RRULE:FREQ=YEARLY;INTERVAL=10
X-TASKAPP-COLOR;X-TASKAPP-SCHEME=dark:#ff8800
X-TASKAPP-SORT:3
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:Reminder
TRIGGER;RELATED=END:-PT30M
X-TASKAPP-SNOOZED:TRUE
END:VALARM
END:VTODO
BEGIN:VTODO
UID:done-17@tasks.example
DTSTAMP:20240420T101500Z
SUMMARY:Pay the gas bill
STATUS:COMPLETED
COMPLETED:20240418T120000Z
PERCENT-COMPLETE:100
DUE;VALUE=DATE:20240415
END:VTODO
BEGIN:VEVENT
UID:event-1@tasks.example
DTSTAMP:20240420T101500Z
DTSTART:20240501T100000Z
SUMMARY:Not a task
END:VEVENT
END:VCALENDAR
)";

} // namespace

// Qt Test runs each private slot as a test, with a slot ending in _data filling the table for its
// namesake. init and cleanup run around every row of such a table too, so no row sees the tasks of
// another.
class TestCalendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // When a check fails here, Qt Test does not run the test function, so the tests use m_store
    // without looking at it again.
    void init()
    {
        m_store = std::make_unique<StoreFixture>();
        QVERIFY(m_store->ready());
    }

    // Without this, the next init would build its new fixture while the old one was still alive,
    // and the two would overlap.
    void cleanup() { m_store.reset(); }

    // Each field as written: a timed due date in the local zone with its VTIMEZONE, an all-day one
    // as a DATE (also on a day without midnight), finished and open tasks, the custom groups as
    // categories, the task's id as UID, and a task listed by two chosen groups written once.
    void writesEveryField()
    {
        TaskStorage& storage = m_store->storage();
        const FocusGroup::Id work = storage.createGroup(QStringLiteral("Work"), QStringLiteral("star"));
        const FocusGroup::Id home = storage.createGroup(QStringLiteral("Home"), QStringLiteral("star"));
        // The name holds a semicolon and a comma because both have to be escaped in iCalendar
        // text.
        const TodoTask::Id timed = storage.createTask(work, QStringLiteral("Call; the bank, now"),
                                                      QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
        storage.attachNotesToTask(timed, QStringLiteral("Line one\nLine two"));
        storage.addTask(home, timed);
        // On 8 September 2024 clocks in Santiago go from 00:00 straight to 01:00, so startOfDay()
        // gives 01:00. The writer must still see the start of a day there and not a task due at
        // one o'clock.
        const TodoTask::Id allDay =
            storage.createTask(TaskStorage::ms_inboxId, QStringLiteral("Water plants"), QDate(2024, 9, 8).startOfDay());
        const TodoTask::Id done = storage.createTask(TaskStorage::ms_inboxId, QStringLiteral("Done"));
        // The odd 5 seconds show that COMPLETED is written to the second: 10:00:05 becomes 100005.
        const QDateTime doneAt(QDate(2024, 4, 2), QTime(10, 0, 5), Qt::UTC);
        storage.completeTask(done, true, doneAt);

        const QByteArray bytes = exportGroups(storage, {TaskStorage::ms_inboxId, work, home});
        const QStringList all = unfolded(bytes);
        QCOMPARE(all.first(), QStringLiteral("BEGIN:VCALENDAR"));
        QCOMPARE(all.last(), QStringLiteral("END:VCALENDAR"));
        QVERIFY(all.contains(QStringLiteral("VERSION:2.0")));
        QCOMPARE(withPrefix(all, QStringLiteral("PRODID:")).size(), 1);
        // The chosen groups hold four listings: two in the Inbox, one in Work and one in Home. The
        // timed task accounts for two of them, which leaves three tasks.
        QCOMPARE(all.count(QStringLiteral("BEGIN:VTODO")), 3);
        // Only the timed due date names a zone. The all-day date has none and the other times are
        // in UTC, so a single definition is enough.
        QCOMPARE(all.count(QStringLiteral("BEGIN:VTIMEZONE")), 1);
        QVERIFY(all.contains(QStringLiteral("TZID:America/Santiago")));
        // The definition has to precede the first task, so that a program reading from top to
        // bottom knows the zone when a due date names it.
        QVERIFY(all.indexOf(QStringLiteral("BEGIN:VTIMEZONE")) < all.indexOf(QStringLiteral("BEGIN:VTODO")));

        // Inbox first, then Work: the timed task, which Home lists too, comes once, after the others.
        const QStringList water = taskLines(bytes, 0);
        QVERIFY(water.contains(QStringLiteral("UID:") + allDay.toString(QUuid::WithoutBraces)));
        QVERIFY(water.contains(QStringLiteral("SUMMARY:Water plants")));
        QVERIFY(water.contains(QStringLiteral("DUE;VALUE=DATE:20240908")));
        QVERIFY(water.contains(QStringLiteral("STATUS:NEEDS-ACTION")));
        QVERIFY(water.contains(QStringLiteral("DTSTAMP:20240501T080000Z")));
        // The Inbox is not written as a category, and a field without a value leaves no line at
        // all, not an empty one.
        QVERIFY(withPrefix(water, QStringLiteral("CATEGORIES")).isEmpty());
        QVERIFY(withPrefix(water, QStringLiteral("COMPLETED")).isEmpty());
        QVERIFY(withPrefix(water, QStringLiteral("DESCRIPTION")).isEmpty());

        const QStringList finished = taskLines(bytes, 1);
        QVERIFY(finished.contains(QStringLiteral("STATUS:COMPLETED")));
        QVERIFY(finished.contains(QStringLiteral("PERCENT-COMPLETE:100")));
        QVERIFY(finished.contains(QStringLiteral("COMPLETED:20240402T100005Z")));
        QVERIFY(withPrefix(finished, QStringLiteral("DUE")).isEmpty());

        const QStringList call = taskLines(bytes, 2);
        QVERIFY(call.contains(QStringLiteral("UID:") + timed.toString(QUuid::WithoutBraces)));
        // The doubled backslashes are C++ escapes; the file holds one before the semicolon, one
        // before the comma and one before the n that stands for the line break.
        QVERIFY(call.contains(QStringLiteral("SUMMARY:Call\\; the bank\\, now")));
        QVERIFY(call.contains(QStringLiteral("DESCRIPTION:Line one\\nLine two")));
        QVERIFY(call.contains(QStringLiteral("DUE;TZID=America/Santiago:20240315T093000")));
        // The names follow the order in which the groups were chosen. The comma between them
        // separates two values and so is not escaped, unlike the one in the summary.
        QCOMPARE(withPrefix(call, QStringLiteral("CATEGORIES")), QStringList{QStringLiteral("CATEGORIES:Work,Home")});
        const TodoTask record = storage.get(timed);
        // Creation and change times come from the clock, so the expected text is made from the
        // stored record, in UTC and without fractions of a second.
        QVERIFY(call.contains(QStringLiteral("CREATED:")
                              + record.timeCreate().toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))));
        QVERIFY(call.contains(QStringLiteral("LAST-MODIFIED:")
                              + record.timeModify().toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))));
        QCOMPARE(all.count(QStringLiteral("BEGIN:VTODO")), all.count(QStringLiteral("END:VTODO")));
    }

    // Exported here and imported into another store: every field and the ids come back, a category
    // naming a group there joins the task to it, one naming none is kept and written again.
    void roundTripThroughAnotherStore_data()
    {
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("fromCompletion");
        // An invalid QDateTime stands for a task without a due date, and an empty string for one
        // without a repeat rule.
        QTest::newRow("no due date") << QDateTime() << false << QString() << false;
        QTest::newRow("timed") << QDateTime(QDate(2024, 3, 15), QTime(9, 30, 15)) << false << QString() << false;
        QTest::newRow("all day") << QDate(2024, 12, 24).startOfDay() << true << QString() << false;
        // The day starts at 01:00 here. Read back from a bare DATE, it must become that same first
        // moment of the day again.
        QTest::newRow("all day without midnight") << QDate(2024, 9, 8).startOfDay() << false << QString() << false;
        // The last minute before the clocks jump from midnight to 01:00, so a wrong offset would
        // move the task to the next day.
        QTest::newRow("late in the evening")
            << QDateTime(QDate(2024, 9, 7), QTime(23, 59)) << false << QString() << false;
        // Clocks go back from midnight to 23:00 on this evening, so 22:30 is still summer time,
        // half an hour before the hour that comes twice.
        QTest::newRow("summer time ends") << QDateTime(QDate(2024, 4, 6), QTime(22, 30)) << true << QString() << false;
        // A negative BYMONTHDAY counts from the end of the month; 31 January is such a last day,
        // so the due date fits its own rule.
        QTest::newRow("monthly on the last day")
            << QDate(2024, 1, 31).startOfDay() << false << "FREQ=MONTHLY;BYMONTHDAY=-1" << false;
        // 4 March 2024 is a Monday and so one of the rule's two days. This is the row that sets
        // the flag for counting from completion, which has to survive the file as well.
        QTest::newRow("weekly from completion")
            << QDateTime(QDate(2024, 3, 4), QTime(8, 0)) << false << "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,FR" << true;
    }

    void roundTripThroughAnotherStore()
    {
        QFETCH(QDateTime, due);
        QFETCH(bool, completed);
        QFETCH(QString, rule);
        QFETCH(bool, fromCompletion);
        TaskStorage& storage = m_store->storage();
        const FocusGroup::Id work = storage.createGroup(QStringLiteral("Work"), QStringLiteral("star"));
        const FocusGroup::Id home = storage.createGroup(QStringLiteral("Home"), QStringLiteral("star"));
        const TodoTask::Id id = storage.createTask(work, QStringLiteral("Report"), due);
        storage.setTaskRepeatRule(id, rule, fromCompletion);
        // The CR LF in the notes is deliberate: the file's escaped line break has only one form,
        // so the copy is expected with a plain LF.
        storage.attachNotesToTask(id, QStringLiteral("Notes with a, comma; and\r\nlines"));
        storage.addTask(home, id);
        // The rows that complete the task have no rule, so no next occurrence appears and the
        // export still holds a single task.
        if (completed)
            storage.completeTask(id, true, QDateTime(QDate(2024, 4, 1), QTime(7, 0), Qt::UTC));
        // Read after the last change, because every change of a field may set a new modification
        // time.
        const TodoTask original = storage.get(id);
        // Only Work is exported, yet the task must still name Home as a category, because it is
        // listed there too.
        const QByteArray bytes = exportGroups(storage, {work});

        SecondStore other;
        QVERIFY(other.ready());
        // Work exists in the second store and Home does not, which puts both ways of treating a
        // category into one import.
        const FocusGroup::Id otherWork = other.storage().createGroup(QStringLiteral("Work"), QStringLiteral("star"));
        const CalendarImport::Result result =
            CalendarImport::importBytes(other.storage(), bytes, TaskStorage::ms_inboxId);
        QCOMPARE(result.status, CalendarImport::Imported);
        QCOMPARE(result.added, 1);
        QCOMPARE(result.present, 0);

        const TodoTask copy = other.storage().get(id);
        // The UID written is the task's id without braces, so the reader must arrive at the same
        // id and not make up a new one.
        QCOMPARE(copy.id(), id);
        QCOMPARE(copy.name(), original.name());
        QCOMPARE(copy.notes(), QStringLiteral("Notes with a, comma; and\nlines"));
        QCOMPARE(copy.timeDue(), due);
        QCOMPARE(copy.completed(), completed);
        QCOMPARE(copy.repeatRule(), rule);
        QCOMPARE(copy.repeatsFromCompletion(), fromCompletion);
        // Without a rule the expected list is empty: no RRULE line may appear, not even one
        // without a value.
        QCOMPARE(withPrefix(taskLines(bytes), QStringLiteral("RRULE")),
                 rule.isEmpty() ? QStringList() : QStringList{QStringLiteral("RRULE:") + rule});
        QCOMPARE(copy.timeComplete(), original.timeComplete());
        // Compared in whole seconds, since iCalendar times carry no fractions and the store's own
        // may.
        QCOMPARE(copy.timeCreate().toSecsSinceEpoch(), original.timeCreate().toSecsSinceEpoch());
        QCOMPARE(copy.timeModify().toSecsSinceEpoch(), original.timeModify().toSecsSinceEpoch());
        QCOMPARE(other.storage().getGroup(TaskStorage::ms_inboxId).tasks(), QList<TodoTask::Id>{id});
        QCOMPARE(other.storage().getGroup(otherWork).tasks(), QList<TodoTask::Id>{id});
        // "Home" names no group there: kept, and written back as a category.
        QVERIFY(copy.calendarData().contains(QStringLiteral("CATEGORIES:Home")));
        // Here Work comes from a group of the second store and Home from the kept data, and both
        // must end up in one line with the group's name first.
        const QStringList again = taskLines(exportGroups(other.storage(), {TaskStorage::ms_inboxId}));
        QCOMPARE(withPrefix(again, QStringLiteral("CATEGORIES")), QStringList{QStringLiteral("CATEGORIES:Work,Home")});
        QCOMPARE(withPrefix(again, QStringLiteral("UID")), withPrefix(taskLines(bytes), QStringLiteral("UID")));
    }

    // A file of another program: its fields map, what the program does not use comes back line for
    // line (with the zone it names), also after the task was changed here; the event is no task.
    void foreignTaskKeepsWhatItHeld()
    {
        TaskStorage& storage = m_store->storage();
        const QByteArray file = crlf(foreignFile);
        const CalendarImport::Result result = CalendarImport::importBytes(storage, file, TaskStorage::ms_inboxId);
        QCOMPARE(result.status, CalendarImport::Imported);
        QCOMPARE(result.added, 2);

        const QList<TodoTask> tasks = tasksOf(storage, TaskStorage::ms_inboxId);
        QCOMPARE(tasks.size(), 2);
        const TodoTask passport = tasks[0];
        // This UID is more than a bare UUID, so the task's id is derived from it by idForUid. The
        // text itself is kept as well, since the export has to name the task as the other program
        // did.
        QCOMPARE(passport.id(),
                 CalendarReader::idForUid(QStringLiteral("8C1F0A54-2B1E-4D0A-9E55-A1B2C3D4E5F6@tasks.example")));
        QCOMPARE(passport.name(), QStringLiteral("Renew passport"));
        QCOMPARE(passport.notes(), QStringLiteral("Photos first\nthen the form"));
        // 17:00 at +02:00 is 15:00 UTC.
        QCOMPARE(passport.timeDue().toUTC(), QDateTime(QDate(2024, 6, 12), QTime(15, 0), Qt::UTC));
        QVERIFY(!passport.completed());
        QCOMPARE(passport.timeCreate(), QDateTime(QDate(2024, 4, 1), QTime(9, 0), Qt::UTC));
        QCOMPARE(passport.timeModify(), QDateTime(QDate(2024, 4, 19), QTime(17, 12), Qt::UTC));
        QCOMPARE(passport.repeatRule(), QStringLiteral("FREQ=YEARLY;INTERVAL=10"));
        QVERIFY(!passport.repeatsFromCompletion());
        // A rule the program understands lives in the task's own field. If it stayed in the kept
        // data too, an export could write it twice, or go on writing the old one after a change.
        QVERIFY(!passport.calendarData().contains(QStringLiteral("INTERVAL=10")));
        const TodoTask gas = tasks[1];
        QCOMPARE(gas.name(), QStringLiteral("Pay the gas bill"));
        QVERIFY(gas.completed());
        QCOMPARE(gas.timeComplete(), QDateTime(QDate(2024, 4, 18), QTime(12, 0), Qt::UTC));
        QCOMPARE(gas.timeDue(), QDate(2024, 4, 15).startOfDay());
        // Created unknown: the file's stamp stands in.
        QCOMPARE(gas.timeCreate(), QDateTime(QDate(2024, 4, 20), QTime(10, 15), Qt::UTC));
        QVERIFY(gas.calendarData().contains(QStringLiteral("UID:done-17@tasks.example")));
        // The status is represented by completed(), so it is not kept beside it, where the two
        // could later contradict each other.
        QVERIFY(!gas.calendarData().contains(QStringLiteral("STATUS")));

        // Lines that must come back unchanged in any state of the task. The repeat rule is not
        // among them, as it moves to the next occurrence once the task is finished.
        const QStringList kept = {
            QStringLiteral("UID:8C1F0A54-2B1E-4D0A-9E55-A1B2C3D4E5F6@tasks.example"),
            QStringLiteral("DTSTART;TZID=Custom Central Europe:20240610T080000"),
            QStringLiteral("PRIORITY:1"),
            QStringLiteral("CATEGORIES:Private"),
            QStringLiteral("RELATED-TO;RELTYPE=PARENT:1111-2222@tasks.example"),
            QStringLiteral("X-TASKAPP-COLOR;X-TASKAPP-SCHEME=dark:#ff8800"),
            QStringLiteral("X-TASKAPP-SORT:3"),
        };
        // Compared as one unbroken run, because these lines only have meaning inside their VALARM;
        // the reminder's DESCRIPTION must not be taken for the task's notes.
        const QStringList alarm = {
            QStringLiteral("BEGIN:VALARM"),           QStringLiteral("ACTION:DISPLAY"),
            QStringLiteral("DESCRIPTION:Reminder"),   QStringLiteral("TRIGGER;RELATED=END:-PT30M"),
            QStringLiteral("X-TASKAPP-SNOOZED:TRUE"), QStringLiteral("END:VALARM"),
        };
        // A failed check returns from the lambda only: the test is marked as failed, but the code
        // after the call still runs. The position is a parameter because finishing the task puts
        // another one above it.
        const auto checkKept = [&](const QByteArray& bytes, int at, const QString& status, const QString& percent) {
            const QStringList lines = taskLines(bytes, at);
            for (const QString& line : kept)
                QVERIFY2(lines.contains(line), qPrintable(line));
            const qsizetype alarmAt = lines.indexOf(alarm.first());
            QVERIFY(alarmAt >= 0);
            QCOMPARE(lines.mid(alarmAt, alarm.size()), alarm);
            // Exactly one line of each: the kept UID takes the place of the one made from the
            // task's id, and a new status or progress replaces the old one.
            QCOMPARE(withPrefix(lines, QStringLiteral("UID")).size(), 1);
            QCOMPARE(withPrefix(lines, QStringLiteral("STATUS")), QStringList{status});
            QCOMPARE(withPrefix(lines, QStringLiteral("PERCENT-COMPLETE")), QStringList{percent});
            // The zone its start names goes with it (libical puts the parts of a rule in its own order).
            const QStringList all = unfolded(bytes);
            QVERIFY(all.contains(QStringLiteral("TZID:Custom Central Europe")));
            QVERIFY(all.contains(QStringLiteral("RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10")));
        };
        const QString rule = QStringLiteral("RRULE:FREQ=YEARLY;INTERVAL=10");
        const QByteArray imported = exportGroups(storage, {TaskStorage::ms_inboxId});
        // The task is still open, so the finer state of the other program, in process at 40
        // percent, is written back and not flattened to NEEDS-ACTION.
        checkKept(imported, 0, QStringLiteral("STATUS:IN-PROCESS"), QStringLiteral("PERCENT-COMPLETE:40"));
        QVERIFY(taskLines(imported, 0).contains(rule));

        // Changed here: the new name, and finished, its progress gives way; the rest stays. Its next
        // occurrence comes above it as a task of this program's own.
        storage.renameTask(passport.id(), QStringLiteral("Renew both passports"));
        storage.completeTask(passport.id(), true, QDateTime(QDate(2024, 5, 2), QTime(9, 0), Qt::UTC));
        // The order is now the next occurrence at 0, the finished passport task at 1 and the gas
        // bill at 2.
        const QByteArray changed = exportGroups(storage, {TaskStorage::ms_inboxId});
        checkKept(changed, 1, QStringLiteral("STATUS:COMPLETED"), QStringLiteral("PERCENT-COMPLETE:100"));
        QVERIFY(taskLines(changed, 1).contains(QStringLiteral("SUMMARY:Renew both passports")));
        QVERIFY(taskLines(changed, 1).contains(QStringLiteral("COMPLETED:20240502T090000Z")));
        QVERIFY(taskLines(changed, 0).contains(QStringLiteral("SUMMARY:Renew both passports")));
        // The next occurrence must not take over the foreign UID, or the file would hold two tasks
        // that other programs regard as one.
        QVERIFY(!taskLines(changed, 0).contains(kept.first()));
        // The rule goes on with the next occurrence.
        QVERIFY(taskLines(changed, 0).contains(rule));
        QVERIFY(!taskLines(changed, 1).contains(rule));
        QVERIFY(taskLines(changed, 2).contains(QStringLiteral("UID:done-17@tasks.example")));

        // The kept part survives the database file.
        QVERIFY(storage.commitNow());
        TaskStorage reloaded(storage.filePath());
        QCOMPARE(reloaded.init(), TaskStorage::ErrorNone);
        QCOMPARE(reloaded.get(passport.id()), storage.get(passport.id()));
        QCOMPARE(reloaded.get(gas.id()), storage.get(gas.id()));
    }

    // The same file again, a file of our own back into the store it came from, and a task without
    // UID add nothing twice; two tasks of one UID in a file are one task.
    void importingTwiceAddsNothingTwice()
    {
        TaskStorage& storage = m_store->storage();
        // Three VTODOs that make two tasks: one without a UID, which must get the same id on every
        // reading, and a pair sharing one UID, of which the first is kept.
        const QByteArray noUid = crlf("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nDTSTAMP:20240101T000000Z\n"
                                      "SUMMARY:No uid\nEND:VTODO\nBEGIN:VTODO\nUID:same\nSUMMARY:First\nEND:VTODO\n"
                                      "BEGIN:VTODO\nUID:same\nSUMMARY:Second\nEND:VTODO\nEND:VCALENDAR\n");
        for (const QByteArray& file : {crlf(foreignFile), noUid}) {
            const CalendarImport::Result first = CalendarImport::importBytes(storage, file, TaskStorage::ms_inboxId);
            QCOMPARE(first.status, CalendarImport::Imported);
            QCOMPARE(first.added, 2);
            // Taken between the two imports, so that the second is shown to leave the store
            // untouched and not merely to report nothing added.
            const int modification = storage.modification();
            const CalendarImport::Result second = CalendarImport::importBytes(storage, file, TaskStorage::ms_inboxId);
            QCOMPARE(second.status, CalendarImport::Imported);
            QCOMPARE(second.added, 0);
            QCOMPARE(second.present, 2);
            QCOMPARE(storage.modification(), modification);
        }
        // Both files have put two tasks each into the Inbox, in file order, so index 3 is the last
        // of the second file.
        QCOMPARE(tasksOf(storage, TaskStorage::ms_inboxId)[3].name(), QStringLiteral("First"));

        // Exported from here and imported into another group: the tasks are there already.
        const FocusGroup::Id work = storage.createGroup(QStringLiteral("Work"), QStringLiteral("star"));
        const CalendarImport::Result own =
            CalendarImport::importBytes(storage, exportGroups(storage, {TaskStorage::ms_inboxId}), work);
        QCOMPARE(own.added, 0);
        QCOMPARE(own.present, 4);
        // A task that is present stays where it is: importing into another group neither moves it
        // nor lists it there as well.
        QVERIFY(storage.getGroup(work).tasks().isEmpty());
        QCOMPARE(storage.getGroup(TaskStorage::ms_inboxId).tasks().size(), 4);
    }

    // An import is one step: undone, the tasks leave every group they joined.
    void importIsUndoneAsOneStep()
    {
        TaskStorage& storage = m_store->storage();
        const FocusGroup::Id privateGroup = storage.createGroup(QStringLiteral("Private"), QStringLiteral("star"));
        const FocusGroup::Id work = storage.createGroup(QStringLiteral("Work"), QStringLiteral("star"));
        // The caller draws the borders of the step. Whatever the import changes up to endStep,
        // adding tasks and joining groups, is taken back by the single undo below.
        storage.beginStep(QStringLiteral("Import"));
        const CalendarImport::Result result = CalendarImport::importBytes(storage, crlf(foreignFile), work);
        storage.endStep();
        QCOMPARE(result.added, 2);
        QCOMPARE(storage.getGroup(work).tasks().size(), 2);
        // "Private" names a group here: the task joins it and the category is no longer kept.
        const TodoTask::Id passport = storage.getGroup(work).tasks().first();
        QCOMPARE(storage.getGroup(privateGroup).tasks(), QList<TodoTask::Id>{passport});
        QVERIFY(!storage.get(passport).calendarData().contains(QStringLiteral("CATEGORIES")));
        QVERIFY(storage.undo());
        QVERIFY(storage.getGroup(work).tasks().isEmpty());
        QVERIFY(storage.getGroup(privateGroup).tasks().isEmpty());
        // Asking for a task that is no longer there gives a record with a null id.
        QVERIFY(storage.get(passport).id().isNull());
    }

    void badFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        // The table's column is an int, so the status values are converted here and compared as
        // numbers.
        const int notCalendar = CalendarImport::NotCalendar;
        const int cutOff = CalendarImport::CutOff;
        QTest::newRow("empty") << QByteArray() << notCalendar;
        QTest::newRow("blank lines") << QByteArray("\r\n\r\n  \r\n") << notCalendar;
        QTest::newRow("plain text") << QByteArray("[Inbox]\r\n- Buy milk\r\n") << notCalendar;
        // The marker does occur in this text but not as a line of its own, so finding it somewhere
        // must not be enough.
        QTest::newRow("html") << QByteArray("<!DOCTYPE html><html><body>BEGIN:VCALENDAR</body></html>") << notCalendar;
        QTest::newRow("json") << QByteArray("{\"BEGIN\": \"VCALENDAR\"}") << notCalendar;
        QTest::newRow("a card") << crlf("BEGIN:VCARD\nVERSION:3.0\nFN:Ann\nEND:VCARD\n") << notCalendar;
        QTest::newRow("a bare task") << crlf("BEGIN:VTODO\nSUMMARY:x\nEND:VTODO\n") << notCalendar;
        QTest::newRow("nul byte") << QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nSUMMARY:a\0b\r\nEND:VTODO\r\n"
                                                "END:VCALENDAR\r\n",
                                                56)
                                  << notCalendar;
        QTest::newRow("ends crossed") << crlf("BEGIN:VCALENDAR\nBEGIN:VTODO\nEND:VCALENDAR\nEND:VTODO\n")
                                      << notCalendar;
        QTest::newRow("text after the end") << crlf("BEGIN:VCALENDAR\nEND:VCALENDAR\nSUMMARY:x\n") << notCalendar;
        // These 40 levels are unfinished as well, yet the expected answer is not "cut off":
        // nesting this deep is refused as no calendar at all.
        QByteArray deep = "BEGIN:VCALENDAR\r\n";
        for (int i = 0; i < 40; ++i)
            deep += "BEGIN:VTODO\r\n";
        QTest::newRow("nested without end") << deep << notCalendar;
        // From here the text starts as a calendar and stops before its END:VCALENDAR, once after a
        // whole task and once within a line.
        QTest::newRow("no end") << crlf("BEGIN:VCALENDAR\nBEGIN:VTODO\nSUMMARY:x\nEND:VTODO\n") << cutOff;
        QTest::newRow("cut in a line") << crlf("BEGIN:VCALENDAR\nBEGIN:VTODO\nSUMMARY:Half a na") << cutOff;
        // A whole and valid calendar, so it gets a status of its own instead of being called
        // damaged.
        QTest::newRow("only events") << crlf("BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:e\nEND:VEVENT\nEND:VCALENDAR\n")
                                     << int(CalendarImport::NoTasks);
        // One byte past the limit. The content is blank and would otherwise count as no calendar,
        // so the status shows that the size is checked first.
        QTest::newRow("too large") << QByteArray(CalendarReader::ms_maxSize + 1, ' ') << int(CalendarImport::TooLarge);
    }

    void badFilesChangeNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        TaskStorage& storage = m_store->storage();
        const int modification = storage.modification();
        const CalendarImport::Result result = CalendarImport::importBytes(storage, bytes, TaskStorage::ms_inboxId);
        QCOMPARE(int(result.status), status);
        QCOMPARE(result.added, 0);
        QCOMPARE(storage.modification(), modification);
        QVERIFY(storage.getGroup(TaskStorage::ms_inboxId).tasks().isEmpty());
    }

    // Whatever point a file is cut at, before its last line is whole, nothing is imported; once its
    // first line is there, the file is called cut off.
    void everyCutIsRefused()
    {
        const QByteArray file = crlf(foreignFile);
        // The offset just behind the last END:VCALENDAR. The line end after it is left out,
        // because the calendar is whole without it.
        const qsizetype complete = file.lastIndexOf("END:VCALENDAR") + qsizetype(qstrlen("END:VCALENDAR"));
        const qsizetype firstLine = file.indexOf("\r\n");
        TaskStorage& storage = m_store->storage();
        for (qsizetype size = 0; size < complete; ++size) {
            // "BEGIN:VCALENDAR" has 15 characters, so cuts at 0 to 14 leave no recognisable first
            // line, while a cut at 15, even before the line end, already counts as a calendar cut
            // off.
            const CalendarImport::Status expected =
                size < firstLine ? CalendarImport::NotCalendar : CalendarImport::CutOff;
            const CalendarImport::Result result =
                CalendarImport::importBytes(storage, file.left(size), TaskStorage::ms_inboxId);
            QVERIFY2(result.status == expected,
                     qPrintable(QStringLiteral("cut at %1: %2").arg(size).arg(int(result.status))));
        }
        QCOMPARE(storage.modification(), 0);
        // The counterpart to the loop: at exactly this length the import works, so the refusals
        // above are not those of a reader that refuses everything.
        QCOMPARE(CalendarImport::importBytes(storage, file.left(complete), TaskStorage::ms_inboxId).added, 2);
    }

    // A file past the limit is refused before it is read; one that cannot be opened is unreadable.
    void fileChecks()
    {
        TaskStorage& storage = m_store->storage();
        const QString huge = m_store->filePath(QStringLiteral("huge.ics"));
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(crlf(foreignFile)) > 0);
        // The file begins with a valid calendar and is only stretched, so its size is the one
        // reason left to refuse it.
        QVERIFY(file.resize(CalendarReader::ms_maxSize + 1));
        file.close();
        QCOMPARE(CalendarImport::importFile(storage, huge, TaskStorage::ms_inboxId).status, CalendarImport::TooLarge);
        QCOMPARE(CalendarImport::importFile(storage, m_store->filePath(QStringLiteral("missing.ics")),
                                            TaskStorage::ms_inboxId)
                     .status,
                 CalendarImport::Unreadable);
        // A folder exists but cannot be read as a file, which must give the same answer as a
        // missing one.
        QCOMPARE(CalendarImport::importFile(storage, m_store->folder(), TaskStorage::ms_inboxId).status,
                 CalendarImport::Unreadable);
        QCOMPARE(storage.modification(), 0);

        // The same path with the same calendar at its normal size imports, which shows that
        // neither the name nor the content was the cause before.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(crlf(foreignFile)) > 0);
        file.close();
        QCOMPARE(CalendarImport::importFile(storage, huge, TaskStorage::ms_inboxId).added, 2);
    }

    // Tolerated as other readers do: LF line ends, lower-case names, a value libical cannot read
    // (dropped, not kept), no VERSION, and several calendars in one file.
    void lenientWhereOthersAre()
    {
        const QByteArray file = "begin:vcalendar\nBEGIN:VTODO\nUID:a\nsummary:Lower\nDUE:not a date\n"
                                "END:VTODO\nEND:VCALENDAR\nBEGIN:VCALENDAR\nBEGIN:VTODO\nUID:b\nSUMMARY:Second\n"
                                "DUE:20240301T120000Z\nEND:VTODO\nEND:VCALENDAR\n";
        // The reader is used without a store here, since only the parsing is in question.
        CalendarReader reader;
        QCOMPARE(reader.read(file), CalendarReader::ErrorNone);
        QCOMPARE(reader.entries().size(), 2);
        QCOMPARE(reader.entries()[0].record.name(), QStringLiteral("Lower"));
        QVERIFY(!reader.entries()[0].record.timeDue().isValid());
        // libical puts properties with an X-LIC prefix in the place of values it cannot parse.
        // They are notes of the library, not part of the file, and must not be kept and exported.
        QVERIFY(!reader.entries()[0].record.calendarData().contains(QStringLiteral("X-LIC")));
        QCOMPARE(reader.entries()[1].record.timeDue().toUTC(), QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC));
    }

    // A rule libical cannot read is left out of the file, which stays readable; a rule changed here
    // stamps the task.
    void unreadableRuleIsLeftOut()
    {
        TaskStorage& storage = m_store->storage();
        const TodoTask::Id id = storage.createTask(TaskStorage::ms_inboxId, QStringLiteral("Odd"));
        // The store takes the text as it is; it is the writer that has to leave it out.
        storage.setTaskRepeatRule(id, QStringLiteral("every other blue moon"), false);
        QVERIFY(storage.get(id).timeModify().isValid());
        const QByteArray bytes = exportGroups(storage, {TaskStorage::ms_inboxId});
        QVERIFY(withPrefix(taskLines(bytes), QStringLiteral("RRULE")).isEmpty());
        QVERIFY(!bytes.contains("X-LIC"));
        CalendarReader reader;
        // The export is read back to show that the task itself is still written, and that dropping
        // its rule did not damage the file.
        QCOMPARE(reader.read(bytes), CalendarReader::ErrorNone);
        QCOMPARE(reader.entries().size(), 1);
    }

    // A change of a field stamps the task; reading and writing the database keeps the stamp.
    void changesStampTheTask()
    {
        TaskStorage& storage = m_store->storage();
        const TodoTask::Id id = storage.createTask(TaskStorage::ms_inboxId, QStringLiteral("New"));
        // A task that was never changed has no modification time, so an invalid one means "not
        // changed since it was created".
        QVERIFY(!storage.get(id).timeModify().isValid());
        // A second of slack, so that a stamp with less precision than the clock does not seem to
        // lie before the change.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        storage.renameTask(id, QStringLiteral("Renamed"));
        const QDateTime renamed = storage.get(id).timeModify();
        QVERIFY(renamed >= before && renamed <= QDateTime::currentDateTimeUtc());
        // Giving a task the name it already has is no change and must leave the stamp alone.
        storage.renameTask(id, QStringLiteral("Renamed"));
        QCOMPARE(storage.get(id).timeModify(), renamed);
        storage.completeTask(id, true, QDateTime::currentDateTimeUtc());
        // Not strictly later, since both changes can fall within the same tick of the clock.
        QVERIFY(storage.get(id).timeModify() >= renamed);
        QVERIFY(storage.commitNow());
        TaskStorage reloaded(storage.filePath());
        QCOMPARE(reloaded.init(), TaskStorage::ErrorNone);
        QCOMPARE(reloaded.get(id).timeModify(), storage.get(id).timeModify());
    }

private:
    // Holds the store of the running test; it is null before the first init and after each
    // cleanup.
    std::unique_ptr<StoreFixture> m_store;
};

int main(int argc, char** argv)
{
    // Set before the application exists and before the first local time is asked for, as a zone
    // looked up earlier could be remembered. The rows about 8 September and 6 April 2024 test
    // their special cases only in this zone.
    qputenv("TZ", "America/Santiago");
    tzset();
    QCoreApplication app(argc, argv);
    TestCalendar test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_calendar.moc"
