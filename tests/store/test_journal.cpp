// The change journal: every kind of change replayed to the same content, undo and redo included;
// a journal cut at any byte; the journal's header; deleted records leaving no trace; a quick close.
#include "failingfile.h"
#include "store/journalrecord.h"
#include "store/taskstorage.h"
#include "store/taskstoragecommiter.h"
#include "storetestutil.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

using namespace storetest;

namespace {

using Ids = QList<TodoTask::Id>;

// Long enough to keep timed commits out of the tests, so that each test decides itself when the
// database is written and which changes are left to the journal.
const int idleCommitPeriod = 3600000;

// The ids of what fill() made. Tests pick tasks by index, so the order in the list matters.
struct Fixture
{
    FocusGroup::Id work;
    FocusGroup::Id home;
    // Alpha, Beta (also in Work), Gamma (Work, completed), Delta (Trash), Epsilon (Home).
    Ids tasks;
};

// Gives null when init() reports anything but ErrorNone, so callers check the pointer before use.
// The move is needed because the other branch is nullptr: the conditional makes a new unique_ptr,
// which cannot be copied from a named one.
std::unique_ptr<TaskStorage> openStorage(const QString& path)
{
    auto storage = std::make_unique<TaskStorage>(path);
    storage->setCommitPeriod(idleCommitPeriod);
    return storage->init() == TaskStorage::ErrorNone ? std::move(storage) : nullptr;
}

// Puts one task in each state that the changes need: with a due date, in two groups at once,
// completed, in the trash, and alone in a group without an icon. A change applied to a task
// already in its target state would do nothing and prove nothing.
Fixture fill(TaskStorage& storage)
{
    Fixture f;
    f.work = storage.createGroup(QStringLiteral("Work"), QStringLiteral("star"));
    f.home = storage.createGroup(QStringLiteral("Home"), QString());
    const QDateTime due(QDate(2030, 5, 6), QTime(7, 8));
    f.tasks << storage.createTask(TaskStorage::ms_inboxId, QStringLiteral("Alpha"), due);
    f.tasks << storage.createTask(TaskStorage::ms_inboxId, QStringLiteral("Beta"));
    f.tasks << storage.createTask(f.work, QStringLiteral("Gamma"));
    f.tasks << storage.createTask(TaskStorage::ms_inboxId, QStringLiteral("Delta"));
    f.tasks << storage.createTask(f.home, QStringLiteral("Epsilon"));
    storage.addTask(f.work, f.tasks[1]);
    storage.attachNotesToTask(f.tasks[1], QStringLiteral("notes\nof two lines"));
    storage.completeTask(f.tasks[2], true, QDateTime::currentDateTime());
    // With false as the last argument the task goes to the trash; true would take it past the
    // trash.
    storage.removeTask(TaskStorage::ms_inboxId, f.tasks[3], false);
    return f;
}

// What a start on copies of the database and its journal loads, and how.
struct Replay
{
    // The defaults mark a failure, so a copy that could not be made never passes for a good load:
    // the error is not ErrorNone and the modification is neither 0 nor 1.
    TaskStorage::ErrorType error = TaskStorage::ErrorReadFailed;
    Content content;
    int modification = -1;
    QString keptAside;
};

// Loads copies in a temporary directory, so the original files, and a storage still open on them,
// are left alone. The journal comes as bytes, which lets a test pass a shortened or older one.
Replay replayCopy(const QString& path, const QByteArray& journal)
{
    Replay replay;
    const QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("database.xml"));
    // A missing database is accepted and the journal is then written alone; only a failed copy
    // ends the replay early.
    if (QFile::exists(path) && !QFile::copy(path, copy))
        return replay;
    if (!writeBytes(TaskStorage::journalOf(copy), journal))
        return replay;
    // Declared after the directory, so it is destroyed first and closes its files before the
    // directory is removed.
    TaskStorage storage(copy);
    storage.setCommitPeriod(idleCommitPeriod);
    replay.error = storage.init();
    replay.content = contentOf(storage);
    replay.modification = storage.modification();
    replay.keptAside = QFileInfo(storage.journalKeptAside()).fileName();
    // The copy is dropped: no need for its full write (a sync each, over a thousand loads).
    storage.setCloseByJournal(true);
    return replay;
}

// Takes the journal as it is on disk at this moment. While a storage is open, call its
// makeDurable() first, or the latest changes may not be in the file yet.
Replay replayCopy(const QString& path)
{
    return replayCopy(path, fileBytes(TaskStorage::journalOf(path)));
}

} // namespace

class TestJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_scratch.openLog()); }
    void init()
    {
        // The scratch directory is renewed before the path is taken from it, so no test sees the
        // files of the one before.
        QVERIFY(m_scratch.renew());
        m_path = m_scratch.filePath(QStringLiteral("database.xml"));
    }
    void cleanup() { m_scratch.release(); }

    void everyChangeIsReplayed();
    void cutAtEveryByte();
    void changesDuringAWriteStayInTheJournal();
    void failedWritesKeepTheChain();
    void journalOfAnotherDatabaseIsIgnored();
    void unreadableJournalIsKeptAside();
    void newerJournalIsRefused();
    void deletedTasksLeaveNoTrace();
    void duplicateListingLoadsOnce();
    void closeByJournalLeavesTheWriteToTheNextStart();
    void closeAfterARepairingLoadWritesTheDatabase();

private:
    Scratch m_scratch;
    QString m_path;
};

// Runs each change on a fresh, fully written database, then compares the live storage with a load
// of its files after the change, after undo and after redo. A new kind of change needs only a new
// row in the table.
void TestJournal::everyChangeIsReplayed()
{
    using Change = std::function<void(TaskStorage&, const Fixture&)>;
    const QDateTime due(QDate(2031, 1, 2), QTime(3, 4));
    // The name goes into the failure message. The functions get the storage and the fixture as
    // arguments, because both are made anew for every row.
    const std::vector<std::pair<const char*, Change>> changes = {
        {"create", [](TaskStorage& s, const Fixture& f) { s.createTask(f.work, QStringLiteral("New one")); }},
        {"create empty", [](TaskStorage& s, const Fixture&) { s.createTask(TaskStorage::ms_inboxId); }},
        {"rename", [](TaskStorage& s, const Fixture& f) { s.renameTask(f.tasks[0], QStringLiteral("Renamed")); }},
        {"import",
         [](TaskStorage& s, const Fixture& f) {
             TodoTask task;
             task._setId(QUuid::createUuid());
             task._setName(QStringLiteral("Imported"));
             // Both times are given explicitly and the second ends in 123 milliseconds, so a
             // replay that kept whole seconds or put in the current time would differ.
             task._setTimeCreate(QDateTime::fromMSecsSinceEpoch(1600000000000, Qt::UTC));
             task._setTimeModify(QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC));
             task._setCalendarData(QStringLiteral("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"));
             s.insertTasks(f.home, {task});
         }},
        {"notes", [](TaskStorage& s, const Fixture& f) { s.attachNotesToTask(f.tasks[0], QStringLiteral("n\r\nx")); }},
        {"due", [&](TaskStorage& s, const Fixture& f) { s.setTaskDueTime(f.tasks[1], due); }},
        {"no due", [](TaskStorage& s, const Fixture& f) { s.setTaskDueTime(f.tasks[0], QDateTime()); }},
        {"complete",
         [](TaskStorage& s, const Fixture& f) { s.completeTask(f.tasks[0], true, QDateTime::currentDateTime()); }},
        {"uncomplete", [](TaskStorage& s, const Fixture& f) { s.completeTask(f.tasks[2], false, QDateTime()); }},
        {"repeat rule",
         [](TaskStorage& s, const Fixture& f) {
             s.setTaskRepeatRule(f.tasks[0], QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=-1"), true);
         }},
        {"tick a repeating task",
         [](TaskStorage& s, const Fixture& f) {
             // Two separate changes, so the later undo() need not lead back to the starting
             // content. That is fine here, as each stage is compared with the live storage and not
             // with the content before.
             s.setTaskRepeatRule(f.tasks[0], QStringLiteral("FREQ=WEEKLY"), false);
             s.completeTask(f.tasks[0], true, QDateTime::currentDateTime());
         }},
        {"add",
         [](TaskStorage& s, const Fixture& f) {
             s.addTasks(f.home, {f.tasks[0], f.tasks[1]});
         }},
        {"move", [](TaskStorage& s, const Fixture& f) { s.moveTasks(TaskStorage::ms_inboxId, f.home, {f.tasks[1]}); }},
        {"cleanup",
         [](TaskStorage& s, const Fixture& f) { s.moveTasks(f.work, TaskStorage::ms_completedId, {f.tasks[2]}); }},
        {"reorder",
         [](TaskStorage& s, const Fixture& f) {
             s.reorderTasks(TaskStorage::ms_inboxId, f.tasks[0], true, {f.tasks[1]});
         }},
        {"to trash",
         [](TaskStorage& s, const Fixture& f) { s.removeTask(TaskStorage::ms_inboxId, f.tasks[0], false); }},
        {"still listed", [](TaskStorage& s, const Fixture& f) { s.removeTask(f.work, f.tasks[1], false); }},
        {"past trash",
         [](TaskStorage& s, const Fixture& f) { s.removeTasks(TaskStorage::ms_inboxId, {f.tasks[0]}, true); }},
        {"out of trash",
         [](TaskStorage& s, const Fixture& f) { s.removeTask(TaskStorage::ms_trashId, f.tasks[3], false); }},
        {"restore",
         [](TaskStorage& s, const Fixture& f) {
             s.moveTasks(TaskStorage::ms_trashId, TaskStorage::ms_inboxId, {f.tasks[3]});
         }},
        {"empty trash", [](TaskStorage& s, const Fixture&) { s.emptyTrash(); }},
        {"create group",
         [](TaskStorage& s, const Fixture&) { s.createGroup(QStringLiteral("Garden"), QStringLiteral("home")); }},
        {"rename group", [](TaskStorage& s, const Fixture& f) { s.renameGroup(f.work, QStringLiteral("Job")); }},
        {"rename Inbox",
         [](TaskStorage& s, const Fixture&) { s.renameGroup(TaskStorage::ms_inboxId, QStringLiteral("In")); }},
        {"icon", [](TaskStorage& s, const Fixture& f) { s.setGroupIcon(f.home, QStringLiteral("flag")); }},
        {"remove group", [](TaskStorage& s, const Fixture& f) { s.removeGroup(f.work); }},
        {"group order", [](TaskStorage& s, const Fixture& f) { s.moveGroup(0, f.home); }},
        {"group on group", [](TaskStorage& s, const Fixture& f) { s.moveGroup(f.home, f.work); }},
        {"several in one step",
         [](TaskStorage& s, const Fixture& f) {
             // The three changes between beginStep() and endStep() form one step, so a single
             // undo() takes them back together. Epsilon is moved out before its group is removed.
             s.beginStep(QStringLiteral("step"));
             s.renameTask(f.tasks[4], QStringLiteral("Eps"));
             s.moveTasks(f.home, TaskStorage::ms_inboxId, {f.tasks[4]});
             s.removeGroup(f.home);
             s.endStep();
         }},
    };
    for (const auto& [name, change] : changes) {
        // The storage of the previous row ended with its loop pass, so its closing work is over
        // before the directory is renewed.
        QVERIFY(m_scratch.renew());
        m_path = m_scratch.filePath(QStringLiteral("database.xml"));
        const auto storage = openStorage(m_path);
        QVERIFY(storage);
        const Fixture fixture = fill(*storage);
        // The full write puts the fixture into the database, so what the replay adds afterwards
        // comes from the one change under test.
        QVERIFY(storage->commitNow());
        const Content before = contentOf(*storage);

        change(*storage, fixture);
        // A change without effect would replay correctly for no reason, so the content must differ
        // first.
        QVERIFY2(!(contentOf(*storage) == before), name);
        // Made, taken back, made again: each state is what a start on the journal loads.
        for (const char* stage : {"made", "undone", "redone"}) {
            // The first letter of the stage picks the action: "undone" calls undo(), "redone"
            // calls redo(), and "made" only checks the state that the change left.
            if (stage[0] == 'u')
                QVERIFY2(storage->undo(), name);
            else if (stage[0] == 'r')
                QVERIFY2(storage->redo(), name);
            // Without this the file could lag behind the storage and the comparison would fail by
            // timing alone.
            QVERIFY(storage->makeDurable());
            const Replay replay = replayCopy(m_path);
            QCOMPARE(replay.error, TaskStorage::ErrorNone);
            QVERIFY2(replay.content == contentOf(*storage), qPrintable(QStringLiteral("%1, %2").arg(name, stage)));
            // Replayed changes wait for the next full write.
            QCOMPARE(replay.modification, 1);
        }
    }
}

// Records the journal's size and the expected content after each change, then loads every possible
// beginning of the journal. Each load must give the state after the last whole record, without an
// error.
void TestJournal::cutAtEveryByte()
{
    const auto storage = openStorage(m_path);
    QVERIFY(storage);
    const Fixture fixture = fill(*storage);
    QVERIFY(storage->commitNow());
    QVERIFY(storage->makeDurable());
    const QString journal = TaskStorage::journalOf(m_path);
    // Changes of one record each: the state after every whole record is known.
    QVector<qint64> ends{fileBytes(journal).size()};
    // Runs parallel to ends: states[i] is the content once the journal has reached ends[i] bytes.
    // Entry 0 is the journal right after the full write.
    QVector<Content> states{contentOf(*storage)};
    const std::vector<std::function<void()>> changes = {
        [&] { storage->renameTask(fixture.tasks[0], QStringLiteral("First \u0416")); },
        [&] { storage->attachNotesToTask(fixture.tasks[1], QStringLiteral("Second")); },
        [&] { storage->setTaskDueTime(fixture.tasks[2], QDateTime(QDate(2029, 3, 4), QTime(5, 6))); },
        [&] { storage->completeTask(fixture.tasks[0], true, QDateTime::fromMSecsSinceEpoch(1234567)); },
        [&] { storage->renameGroup(fixture.work, QStringLiteral("Job")); },
        [&] { storage->moveGroup(0, fixture.home); },
        [&] { storage->setGroupIcon(fixture.home, QStringLiteral("flag")); },
    };
    for (const auto& change : changes) {
        change();
        // Makes the file end exactly at this change's record before its size is measured.
        QVERIFY(storage->makeDurable());
        ends << fileBytes(journal).size();
        states << contentOf(*storage);
        // A change that wrote nothing would give two equal ends, and one size would then stand for
        // two states.
        QVERIFY(ends.last() > ends.at(ends.size() - 2));
    }
    const QByteArray whole = fileBytes(journal);
    // Runs up to and including the full size, so the uncut journal is tested as well.
    for (qsizetype size = 0; size <= whole.size(); ++size) {
        // The mark limits the log to the messages of this one load, which are counted below.
        const qsizetype logStart = m_scratch.log().mark();
        const Replay replay = replayCopy(m_path, whole.left(size));
        const QString log = m_scratch.log().since(logStart);
        const QString at = QString::number(size);
        QCOMPARE(replay.error, TaskStorage::ErrorNone);
        if (size < ends.first()) {
            // Not even a header: kept aside, the database alone loads.
            QVERIFY2(replay.content == states.first(), qPrintable(at));
            QCOMPARE(replay.keptAside, QStringLiteral("database.xml.journal.unreadable"));
            continue;
        }
        // Counts the whole records within the cut; inside the loop it hides the journal bytes of
        // the same name. With ends of 40, 100 and 160 and a size of 120, it stops at 1: states[1]
        // is expected, and the 20 bytes left over are reported.
        qsizetype whole = 0;
        while (whole + 1 < ends.size() && ends.at(whole + 1) <= size)
            ++whole;
        QVERIFY2(replay.content == states.at(whole), qPrintable(at));
        QVERIFY2(replay.keptAside.isEmpty(), qPrintable(at));
        // A cut exactly at the end of a record looks like a shorter but complete journal, so it
        // must not be reported as damage.
        const bool cutOff = size != ends.at(whole);
        QVERIFY2(log.count(QStringLiteral("cut off or damaged")) == (cutOff ? 1 : 0), qPrintable(at + log));
    }
}

// A change belongs to one side of the copy that a full write takes. What came before it goes into
// the database, and what comes after it must stay in the journal, or it would be lost at the next
// start.
void TestJournal::changesDuringAWriteStayInTheJournal()
{
    auto storage = openStorage(m_path);
    QVERIFY(storage);
    const Fixture fixture = fill(*storage);
    QVERIFY(storage->commitNow());
    storage->renameTask(fixture.tasks[0], QStringLiteral("in the write"));
    {
        // The file is made after the copy was taken, with the storage's lock held on this thread: a
        // change made there comes after the copy, so only the journal holds it.
        TaskStorageCommiter commiter(storage.get());
        // The factory is called from within forcedCommit(), which gives the test a fixed point in
        // the middle of the write without a second thread.
        commiter.setFileFactory([&](const QString& path) {
            storage->renameTask(fixture.tasks[1], QStringLiteral("after the copy"));
            return std::make_unique<QFile>(path);
        });
        QVERIFY(commiter.forcedCommit());
    }
    QVERIFY(storage->makeDurable());
    QVERIFY(!fileBytes(m_path).contains("after the copy"));
    QVERIFY(fileBytes(m_path).contains("in the write"));
    const QByteArray journal = fileBytes(TaskStorage::journalOf(m_path));
    QVERIFY(!journal.contains(QStringLiteral("in the write").toUtf8().constData()));
    // The database holds the first rename and the journal the second, so only both together give
    // the live content.
    const Replay replay = replayCopy(m_path);
    QVERIFY(replay.content == contentOf(*storage));
}

// Two full writes fail in a row, with changes before, between and after them. The database on disk
// remains the earlier one, so the journal has to carry all of these changes.
void TestJournal::failedWritesKeepTheChain()
{
    auto storage = openStorage(m_path);
    QVERIFY(storage);
    const Fixture fixture = fill(*storage);
    QVERIFY(storage->commitNow());
    storage->renameTask(fixture.tasks[0], QStringLiteral("before the failed write"));
    // The two limits make the write fail at different points; both must leave the database and the
    // journal fitting each other.
    for (const qint64 limit : {qint64(0), qint64(300)}) {
        TaskStorageCommiter commiter(storage.get());
        commiter.setFileFactory([limit](const QString& path) { return std::make_unique<FailingFile>(path, limit); });
        QVERIFY(!commiter.forcedCommit());
        // Made after the failure, so it shows that the journal still takes changes and that they
        // follow on from the earlier ones.
        storage->renameTask(fixture.tasks[1], QStringLiteral("after %1").arg(limit));
    }
    QVERIFY(storage->makeDurable());
    QVERIFY(!fileBytes(m_path).contains("before the failed write"));
    const Replay replay = replayCopy(m_path);
    QVERIFY(replay.content == contentOf(*storage));
}

// A journal may be applied only to the database it extends. Both ways of parting them are tried:
// an old journal beside a newer database, and a current journal beside a restored older database.
void TestJournal::journalOfAnotherDatabaseIsIgnored()
{
    auto storage = openStorage(m_path);
    QVERIFY(storage);
    const Fixture fixture = fill(*storage);
    QVERIFY(storage->commitNow());
    storage->renameTask(fixture.tasks[0], QStringLiteral("only in the old journal"));
    QVERIFY(storage->makeDurable());
    // Taken before the next full write, after which the database is no longer the one that these
    // bytes extend.
    const QByteArray oldJournal = fileBytes(TaskStorage::journalOf(m_path));
    QVERIFY(storage->commitNow());
    const Content written = contentOf(*storage);
    storage.reset();

    // A journal older than its database: its changes are in the database already, or lost to it.
    const qsizetype logStart = m_scratch.log().mark();
    const Replay replay = replayCopy(m_path, oldJournal);
    QCOMPARE(replay.error, TaskStorage::ErrorNone);
    QVERIFY(replay.content == written);
    // Nothing was replayed, so nothing waits for a full write; a load that applied changes reports
    // 1.
    QCOMPARE(replay.modification, 0);
    QVERIFY(m_scratch.log().since(logStart).contains(QStringLiteral("Journal extends another database")));
    // The same with a database restored from elsewhere.
    storage = openStorage(m_path);
    QVERIFY(storage);
    storage->renameTask(fixture.tasks[0], QStringLiteral("renamed again"));
    QVERIFY(storage->makeDurable());
    QVERIFY(QFile::remove(m_path));
    // The backup is the database from before the last full write, in which the first task is still
    // called Alpha.
    QVERIFY(QFile::copy(m_path + QStringLiteral(".bak"), m_path));
    // The rename is still pending, and an ordinary close would write the database in full over the
    // restored file.
    storage->setCloseByJournal(true);
    storage.reset();
    const Replay restored = replayCopy(m_path);
    QCOMPARE(restored.error, TaskStorage::ErrorNone);
    // The backup is older than both renames. The name shows that the journal's "renamed again" was
    // not applied to it.
    QCOMPARE(restored.content.tasks.value(fixture.tasks[0]).name(), QStringLiteral("Alpha"));
}

// Bytes that are no journal are moved aside and not deleted, the database loads alone, and new
// changes go to a fresh journal.
void TestJournal::unreadableJournalIsKeptAside()
{
    auto storage = openStorage(m_path);
    QVERIFY(storage);
    fill(*storage);
    storage.reset();
    // The reference content is loaded from the closed files, before the journal is overwritten.
    const Content saved = replayCopy(m_path).content;
    const QString journal = TaskStorage::journalOf(m_path);
    QVERIFY(writeBytes(journal, "not a journal at all, but someone's bytes"));
    // Occupies the first name for a file kept aside, so the storage has to find another one,
    // ending in -1.
    QVERIFY(writeBytes(journal + QStringLiteral(".unreadable"), "an earlier one"));

    const qsizetype logStart = m_scratch.log().mark();
    storage = openStorage(m_path);
    QVERIFY(storage);
    QVERIFY(contentOf(*storage) == saved);
    QCOMPARE(storage->journalKeptAside(), journal + QStringLiteral(".unreadable-1"));
    QVERIFY(m_scratch.log().since(logStart).contains(QStringLiteral("kept as ") + journal
                                                     + QStringLiteral(".unreadable-1")));
    QCOMPARE(fileBytes(journal + QStringLiteral(".unreadable-1")),
             QByteArray("not a journal at all, but someone's bytes"));
    // The file kept earlier must survive: a plain rename onto its name would have destroyed it or
    // failed.
    QCOMPARE(fileBytes(journal + QStringLiteral(".unreadable")), QByteArray("an earlier one"));
    // A fresh journal takes its place and works.
    storage->renameTask(saved.groups.first().tasks().first(), QStringLiteral("journalled"));
    QVERIFY(storage->makeDurable());
    QVERIFY(replayCopy(m_path).content == contentOf(*storage));
}

// A journal of a later format may hold changes that this code cannot read, so the start is refused
// and both files stay as they were.
void TestJournal::newerJournalIsRefused()
{
    auto storage = openStorage(m_path);
    QVERIFY(storage);
    fill(*storage);
    storage.reset();
    const QString journal = TaskStorage::journalOf(m_path);
    QByteArray bytes = fileBytes(journal);
    QVERIFY(bytes.size() >= JournalRecord::ms_headerSize);
    quint32 version = 0;
    QUuid base;
    // Supplies the id of the database that the journal extends, so the new header can name the
    // same one and differ in the version alone.
    QVERIFY(JournalRecord::readHeader(bytes, version, base));
    // The same header from a later version, its checksum made right.
    QByteArray header = JournalRecord::header(base);
    header[8] = char(JournalRecord::ms_version + 1);
    // The checksum covers the header except its last four bytes, where it is stored itself with
    // the lowest byte first: 0x11223344 becomes 44 33 22 11. It has to match, so that only the
    // version can be the cause of the refusal.
    const quint32 crc = JournalRecord::crc32(header.constData(), JournalRecord::ms_headerSize - 4);
    for (int i = 0; i < 4; ++i)
        header[JournalRecord::ms_headerSize - 4 + i] = char((crc >> (8 * i)) & 0xFF);
    bytes.replace(0, JournalRecord::ms_headerSize, header);
    QVERIFY(writeBytes(journal, bytes));
    const QByteArray database = fileBytes(m_path);

    // Made directly and not by openStorage(), which would turn the error into a null pointer and
    // hide which one it was.
    TaskStorage refused(m_path);
    QCOMPARE(refused.init(), TaskStorage::ErrorNewerVersion);
    QCOMPARE(fileBytes(journal), bytes);
    QCOMPARE(fileBytes(m_path), database);
}

// Two tasks are deleted in different ways, one through the emptied trash and one past it. After a
// single full write their texts must be gone from the database, the backup and the journal.
void TestJournal::deletedTasksLeaveNoTrace()
{
    auto storage = openStorage(m_path);
    QVERIFY(storage);
    const Fixture fixture = fill(*storage);
    const TodoTask::Id secret = storage->createTask(TaskStorage::ms_inboxId, QStringLiteral("Secret name"));
    storage->attachNotesToTask(secret, QStringLiteral("Secret notes"));
    const TodoTask::Id skipped = storage->createTask(fixture.work, QStringLiteral("Skipped name"));
    QVERIFY(storage->commitNow());
    // Gives the second full write something new to save. That write turns the first database, with
    // both tasks in it, into the backup.
    storage->renameTask(fixture.tasks[0], QStringLiteral("between"));
    QVERIFY(storage->commitNow());
    const QString backup = m_path + QStringLiteral(".bak");
    // Makes sure that the backup did hold the text; otherwise finding no trace of it later would
    // prove nothing.
    QVERIFY(fileBytes(backup).contains("Secret notes"));

    storage->removeTask(TaskStorage::ms_inboxId, secret, false);
    storage->removeTask(fixture.work, skipped, true);
    storage->emptyTrash();
    // Asking for a deleted task gives a task with a null id.
    QVERIFY(storage->get(secret).id().isNull());
    QVERIFY(storage->commitNow());
    QVERIFY(storage->makeDurable());
    for (const QString& file : {m_path, backup, TaskStorage::journalOf(m_path)}) {
        const QByteArray bytes = fileBytes(file);
        // The database must have content, or the searches below would pass on an unreadable file.
        // The backup and the journal may be empty.
        QVERIFY2(!bytes.isEmpty() || file != m_path, qPrintable(file));
        for (const char* trace : {"Secret", "Skipped"}) {
            QVERIFY2(!bytes.contains(trace), qPrintable(file));
            QVERIFY2(!bytes.contains(QString::fromLatin1(trace).toUtf8()), qPrintable(file));
            // The journal holds texts as UTF-16.
            const QString text = QString::fromLatin1(trace);
            // The size counts 16-bit units, so it is doubled to get bytes: "Secret" is searched
            // for as 12 bytes.
            QVERIFY2(!bytes.contains(QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)),
                     qPrintable(file));
        }
    }
    // The rename of a task that was kept is still there, so the traces did not vanish along with
    // the rest of the data.
    QVERIFY(fileBytes(m_path).contains("between"));
}

// The database is written by hand with one id listed three times in a group. Loading must keep one
// listing and the task itself.
void TestJournal::duplicateListingLoadsOnce()
{
    const QString task = QStringLiteral("{00000000-0000-4000-8000-00000000000a}");
    QVERIFY(writeBytes(m_path,
                       QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><taskdb version=\"1\"><groups>"
                                      "<g name=\"Inbox\" id=\"{b78901e8-4787-4e9e-8977-f940608e4fb9}\">"
                                      "<tid>%1</tid><tid>%1</tid><tid>%1</tid></g></groups>"
                                      "<todos><t><id>%1</id><name>twice</name></t></todos></taskdb>")
                           .arg(task)
                           .toUtf8()));
    const qsizetype logStart = m_scratch.log().mark();
    const auto storage = openStorage(m_path);
    QVERIFY(storage);
    QCOMPARE(storage->getGroup(TaskStorage::ms_inboxId).tasks(), Ids{QUuid::fromString(task)});
    const QString log = m_scratch.log().since(logStart);
    // The two surplus listings are reported once together, and the next check shows that this is
    // the only line the load logged.
    QCOMPARE(log.count(QStringLiteral("more than once")), 1);
    QCOMPARE(log.count(QLatin1Char('\n')), 1);
}

// With setCloseByJournal(true) the end skips the full write and relies on the journal, so a
// pending change must reach the next start through it.
void TestJournal::closeByJournalLeavesTheWriteToTheNextStart()
{
    auto storage = openStorage(m_path);
    QVERIFY(storage);
    const Fixture fixture = fill(*storage);
    QVERIFY(storage->commitNow());
    storage->renameTask(fixture.tasks[0], QStringLiteral("pending at the end"));
    const Content expected = contentOf(*storage);
    storage->setCloseByJournal(true);
    storage.reset();
    QVERIFY(!fileBytes(m_path).contains("pending at the end"));

    // The next start has it, pending for its own full write, which comes soon in the background.
    storage = openStorage(m_path);
    QVERIFY(storage);
    QVERIFY(contentOf(*storage) == expected);
    // One modification is pending, which tells the storage that the database on disk is behind its
    // content.
    QCOMPARE(storage->modification(), 1);
    // The wait runs the event loop so that the background write can happen. It must come although
    // openStorage() set the long idle period, so a start with replayed changes does not wait for
    // that period.
    QTRY_VERIFY_WITH_TIMEOUT(fileBytes(m_path).contains("pending at the end"), 20000);
    QVERIFY(storage->makeDurable());
    // Once the database holds everything, the journal is back to its bare header without records.
    QCOMPARE(fileBytes(TaskStorage::journalOf(m_path)).size(), qsizetype(JournalRecord::ms_headerSize));
}

// Closing by the journal works only if the journal extends the database on disk. After a load from
// the backup this is not so, and the request must give way to a full write.
void TestJournal::closeAfterARepairingLoadWritesTheDatabase()
{
    auto storage = openStorage(m_path);
    QVERIFY(storage);
    fill(*storage);
    QVERIFY(storage->commitNow());
    storage.reset();
    // QFile::rename() does not overwrite, so there must be no backup yet. One full write leaves it
    // so; another before this point would make a backup and fail the test here.
    QVERIFY(QFile::rename(m_path, m_path + QStringLiteral(".bak")));

    // Loaded from the backup: the journal holds none of that, so the end writes the database itself.
    storage = openStorage(m_path);
    QVERIFY(storage);
    storage->setCloseByJournal(true);
    storage.reset();
    // Without the full write there would be no file at this path, as the rename took it away. The
    // last task of the fixture shows that the content is back.
    QVERIFY(fileBytes(m_path).contains("Epsilon"));
}

// Runs the tests under a QCoreApplication, which gives the event loop needed for the timed wait
// without a display.
QTEST_GUILESS_MAIN(TestJournal)
#include "test_journal.moc"
