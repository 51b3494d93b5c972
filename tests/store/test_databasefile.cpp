// The database file: what the writer produces, what the reader accepts and how it fails, and the
// storage's loading, repair and backup fallback around it.
#include "store/taskstorage.h"
#include "store/taskstoragewriter.h"
#include "storetestutil.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace storetest;

namespace {

// The Inbox's fixed id in the braced lower-case form the writer uses. roundTripKeepsEverything
// expects this same text at the head of a new storage's output, so the two must change together.
const QString inboxText = QStringLiteral("{b78901e8-4787-4e9e-8977-f940608e4fb9}");
const QString taskA = QStringLiteral("{00000000-0000-4000-8000-00000000000a}");
const QString taskB = QStringLiteral("{00000000-0000-4000-8000-00000000000b}");
const QString groupW = QStringLiteral("{00000000-0000-4000-8000-0000000000f0}");

// The version argument is the whole attribute, not just its value, so an empty string produces a
// root without any version. Nothing follows the closing tag, unlike the writer's output, which
// ends in a line feed; truncatedAtEveryOffsetFails relies on that, because a file short of its
// final line feed would still be complete.
QByteArray database(const QString& inside, const QString& version = QStringLiteral("version=\"1\""))
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><taskdb ") + version + QLatin1Char('>') + inside
            + QStringLiteral("</taskdb>"))
        .toUtf8();
}

// The Inbox listing one task: a record no group lists is not written.
QString inboxListing(const QString& task)
{
    // Both markers are filled by one arg() call, so text that is inserted is not searched for
    // further markers.
    return QStringLiteral("<groups><g name=\"Inbox\" id=\"%1\"><tid>%2</tid></g></groups>").arg(inboxText, task);
}

// Runs a storage through snapshot and writer in memory, without touching its file. An empty array
// stands for a failed write; no successful output is empty, so callers notice the failure when
// they compare or reload the bytes.
QByteArray written(const TaskStorage& storage)
{
    TaskStorageSnapsot snapshot;
    storage.takeSnapshot(snapshot);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TaskStorageWriter writer;
    // The return value and the error flag are both checked, so a writer that reports trouble
    // through either one yields no bytes.
    if (!writer.write(&buffer, snapshot) || writer.hasError())
        return QByteArray();
    return buffer.data();
}

} // namespace

// Two ways of loading are exercised here. readBytes() feeds bytes straight to the reader and
// yields its code: 0 for success, 1 for a newer version, 2 for a bad version, 3 for other
// failures. TaskStorage::init() goes through the file at m_path and adds the default groups, the
// orphan repair and the backup fallback. Tests of the format use the first way, tests of files on
// disk the second.
class TestDatabaseFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_scratch.openLog()); }

    // Qt Test runs this before each test function and again before each data row, so every case
    // starts with a fresh folder and a path at which no database exists yet.
    void init()
    {
        QVERIFY(m_scratch.renew());
        m_path = m_scratch.filePath(QStringLiteral("database.xml"));
    }

    void roundTripKeepsEverything()
    {
        TaskStorage source(m_path);
        // No check here waits for a commit to disk: the compared bytes come from written(), and
        // the copy is filled from them.
        source.setCommitPeriod(3600000);
        QCOMPARE(source.init(), TaskStorage::ErrorNone);
        // All five characters with a predefined XML entity appear in this name. It is stored as an
        // attribute, where a raw double quote would end the value.
        const FocusGroup::Id first = source.createGroup(QStringLiteral("A & <B> \"q\" 'a'"), QStringLiteral("star"));
        const FocusGroup::Id second = source.createGroup(QString(), QString());
        const FocusGroup::Id third =
            source.createGroup(QStringLiteral("Cyrillic \u0417\u0430\u0434\u0430\u0447\u0438"), QStringLiteral("home"));
        // Position 0 counts from behind the three groups that lead the list. The order check at
        // the end skips those three and expects third, first, second.
        source.moveGroup(0, third);
        source.setGroupIcon(TaskStorage::ms_trashId, QStringLiteral("bin"));
        const TodoTask::Id full = source.createTask(first);
        // The literal text &amp; must come back as five characters rather than as a single
        // ampersand, so the writer has to escape the ampersand itself. The outer spaces must
        // survive, and the emoji takes two UTF-16 units.
        source.renameTask(full, QStringLiteral("  <b>&amp;</b> \U0001F600 "));
        // An XML parser turns a raw carriage return and line feed into one line feed, so the
        // return survives only when written as a character reference. The sequence ]]> may not
        // stand unescaped in element text.
        source.attachNotesToTask(full, QStringLiteral("line 1\nline 2\r\n\tend ]]> --"));
        // A date before 1970 gives a negative millisecond count, and the 16 milliseconds would be
        // lost if times were cut to whole seconds.
        source.setTaskDueTime(full, QDateTime(QDate(1960, 2, 29), QTime(13, 14, 15, 16)));
        // One millisecond before the epoch is a real time; code that took -1 to mean no time would
        // lose it here.
        source.completeTask(full, true, QDateTime::fromMSecsSinceEpoch(-1));
        source.setTaskRepeatRule(full, QStringLiteral("FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=-1"), true);
        const TodoTask::Id plain = source.createTask(second);
        source.setTaskRepeatRule(plain, QStringLiteral("FREQ=WEEKLY;BYDAY=MO,FR"), false);
        // Together with the next call this puts one task into three groups: second, the Inbox and
        // first. Membership lives in the groups' lists, so each of them must come back naming the
        // same id.
        source.addTask(TaskStorage::ms_inboxId, plain);
        source.addTask(first, plain);
        const TodoTask::Id unlisted = source.createTask(TaskStorage::ms_inboxId);
        source.removeTask(TaskStorage::ms_inboxId, unlisted, true);

        const QByteArray bytes = written(source);
        QVERIFY(bytes.startsWith(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taskdb version=\"1\"><groups><g name=\"Inbox\" "
            "id=\"{b78901e8-4787-4e9e-8977-f940608e4fb9}\">"));
        QVERIFY(bytes.endsWith("</todos></taskdb>\n"));
        // The markup stays on one line. Line feeds inside notes are allowed, since a less-than
        // sign in text is escaped and so cannot follow one directly; the final line feed has
        // nothing after it.
        QVERIFY(!bytes.contains('\n' + QByteArray("<")));

        TaskStorage copy(m_path);
        QCOMPARE(readBytes(copy, bytes), 0);
        QVERIFY(contentOf(copy) == contentOf(source));
        // Deleted for good: no group lists it, and it is not written again.
        QVERIFY(copy.get(unlisted).id().isNull());
        QVERIFY(!bytes.contains(unlisted.toString(QUuid::WithBraces).toLatin1()));
        // contentOf() compares the storages as a whole; the order of the groups is also checked by
        // itself, against the move made above.
        QVector<FocusGroup::Id> order;
        copy.enumGroups(order);
        QCOMPARE(order.mid(3), (QVector<FocusGroup::Id>{third, first, second}));
    }

    void taskElementsAsWritten()
    {
        TaskStorage source(m_path);
        QCOMPARE(readBytes(source,
                           database(inboxListing(taskA)
                                    + QStringLiteral("<todos><t><id>%1</id><tcrt>5</tcrt></t></todos>").arg(taskA))),
                 0);
        QCOMPARE(
            QString::fromUtf8(written(source)).section(QStringLiteral("<todos>"), 1),
            QStringLiteral("<t><id>%1</id><completed>no</completed><tcrt>5</tcrt></t></todos></taskdb>\n").arg(taskA));
    }

    // The repetition is two elements an older program passes over; without them a task does not repeat.
    void repeatElements_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("fromCompletion");
        // The repetition elements expected right after tcrt when the loaded task is written again.
        // They may differ from the input, because the writer has one form for each state.
        QTest::addColumn<QString>("rewritten");
        QTest::newRow("none") << ""
                              << "" << false << "";
        QTest::newRow("from the due date") << "<rrule>FREQ=DAILY</rrule>"
                                           << "FREQ=DAILY" << false << "<rrule>FREQ=DAILY</rrule>";
        // The mark comes before the rule here, so the reader must not depend on their order. The
        // writer puts the rule first.
        QTest::newRow("from completion") << "<rrcmpl>yes</rrcmpl><rrule>FREQ=YEARLY</rrule>"
                                         << "FREQ=YEARLY" << true << "<rrule>FREQ=YEARLY</rrule><rrcmpl>yes</rrcmpl>";
        // An explicit no means the same as a missing mark, and it disappears on rewriting.
        QTest::newRow("no mark") << "<rrule>FREQ=DAILY</rrule><rrcmpl>no</rrcmpl>"
                                 << "FREQ=DAILY" << false << "<rrule>FREQ=DAILY</rrule>";
        // A mark has no meaning without a rule. The task reads as not repeating from completion,
        // and neither element is written back; the empty rule in the next row ends the same way.
        QTest::newRow("mark without a rule") << "<rrcmpl>yes</rrcmpl>"
                                             << "" << false << "";
        QTest::newRow("empty rule") << "<rrule/><rrcmpl>yes</rrcmpl>"
                                    << "" << false << "";
    }

    void repeatElements()
    {
        QFETCH(QString, elements);
        QFETCH(QString, rule);
        QFETCH(bool, fromCompletion);
        QFETCH(QString, rewritten);
        TaskStorage source(m_path);
        QCOMPARE(
            readBytes(
                source,
                database(inboxListing(taskA)
                         + QStringLiteral("<todos><t><id>%1</id>%2<tcrt>5</tcrt></t></todos>").arg(taskA, elements))),
            0);
        const TodoTask task = source.get(QUuid::fromString(taskA));
        QCOMPARE(task.repeatRule(), rule);
        QCOMPARE(task.repeatsFromCompletion(), fromCompletion);
        QCOMPARE(QString::fromUtf8(written(source)).section(QStringLiteral("<todos>"), 1),
                 QStringLiteral("<t><id>%1</id><completed>no</completed><tcrt>5</tcrt>%2</t></todos></taskdb>\n")
                     .arg(taskA, rewritten));
    }

    void missingCreationTimeIsLoadingTime()
    {
        // Both bounds are inclusive: the clock is read in milliseconds, and the load may finish
        // within the same one.
        const QDateTime before = QDateTime::currentDateTime();
        TaskStorage storage(m_path);
        QCOMPARE(
            readBytes(storage,
                      database(inboxListing(taskA) + QStringLiteral("<todos><t><id>%1</id></t></todos>").arg(taskA))),
            0);
        const QDateTime created = storage.get(QUuid::fromString(taskA)).timeCreate();
        QVERIFY(created >= before && created <= QDateTime::currentDateTime());
        // The time filled in on loading is written out like any other. Once saved, the task has a
        // fixed creation time and a later load no longer makes one up.
        QVERIFY(written(storage).contains("<tcrt>" + QByteArray::number(created.toMSecsSinceEpoch()) + "</tcrt>"));
    }

    void version_data()
    {
        QTest::addColumn<QString>("mark");
        // 0 means accepted, 1 a version above the reader's own, 2 a version that is absent or is
        // not a plain non-negative number. Version 0 is accepted, so there is no lower limit
        // beyond that, and -1 counts as corrupted rather than old.
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("0") << "version=\"0\"" << 0 << "";
        QTest::newRow("1") << "version=\"1\"" << 0 << "";
        QTest::newRow("2") << "version=\"2\"" << 1
                           << "Database version is not supported. (Reader ver - 1; Database ver - 2)";
        QTest::newRow("abc") << "version=\"abc\"" << 2 << "Database version is corrupted: \"abc\"";
        QTest::newRow("-1") << "version=\"-1\"" << 2 << "Database version is corrupted: \"-1\"";
        QTest::newRow("missing") << "" << 2 << "Database version is missing";
    }

    // The body holds one valid group, so whether it turns up in the storage shows if reading went
    // past the version check.
    void version()
    {
        QFETCH(QString, mark);
        QFETCH(int, result);
        QFETCH(QString, logLine);
        const qsizetype logStart = m_scratch.log().mark();
        TaskStorage storage(m_path);
        QCOMPARE(readBytes(storage,
                           database(QStringLiteral("<groups><g name=\"W\" id=\"%1\"/></groups>").arg(groupW), mark)),
                 result);
        const QString log = m_scratch.log().since(logStart);
        // An unknown group id yields a group whose own id is null. A refused version must
        // therefore leave the storage without the group, not with a partly read one.
        QCOMPARE(storage.getGroup(QUuid::fromString(groupW)).id().isNull(), result != 0);
        if (result != 0) {
            QVERIFY2(log.contains(logLine), qPrintable(log));
            // The specific reason must come before the general failure line. logLine was just
            // found, so its position is at least 0, and a missing general line, reported as -1,
            // fails this check too.
            QVERIFY2(log.indexOf(QStringLiteral("Xml reader failed: ")) > log.indexOf(logLine), qPrintable(log));
        } else {
            QVERIFY2(log.isEmpty(), qPrintable(log));
        }
    }

    void readerFailures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Text that the log must contain. An empty string asks for the opposite: the document is
        // not well-formed XML, and "Xml reader failed" must not appear, as that line belongs to
        // content the reader itself rejects.
        QTest::addColumn<QString>("logLine");
        // These two helpers wrap a fragment in a valid database, so that the fragment is the only
        // cause of failure in the rows using them.
        const auto group = [](const QString& body) {
            return database(QStringLiteral("<groups>%1</groups>").arg(body));
        };
        const auto task = [](const QString& body) {
            return database(QStringLiteral("<todos><t>%1</t></todos>").arg(body));
        };
        QTest::newRow("other root") << QByteArray("<?xml version=\"1.0\"?><db version=\"1\"/>")
                                    << "Xml reader failed: ";
        QTest::newRow("group without id")
            << group(QStringLiteral("<g name=\"x\"/>")) << "Group is missing attributes: name or id";
        QTest::newRow("group without name")
            << group(QStringLiteral("<g id=\"%1\"/>").arg(groupW)) << "Group is missing attributes: name or id";
        QTest::newRow("group id not a uuid")
            << group(QStringLiteral("<g name=\"x\" id=\"7\"/>")) << "Xml reader failed: ";
        QTest::newRow("empty tid") << group(QStringLiteral("<g name=\"x\" id=\"%1\"><tid/></g>").arg(groupW))
                                   << "Xml reader failed: ";
        QTest::newRow("tid holds element")
            << group(QStringLiteral("<g name=\"x\" id=\"%1\"><tid><b/></tid></g>").arg(groupW))
            << "Xml reader failed: ";
        // Even a comment, which leaves the text of an element unchanged in XML, makes an icon
        // unreadable; the element must hold plain text alone.
        QTest::newRow("icon holds comment")
            << group(QStringLiteral("<g name=\"x\" id=\"%1\"><icon>a<!-- c --></icon></g>").arg(groupW))
            << "Xml reader failed: ";
        QTest::newRow("task without id") << task(QStringLiteral("<name>x</name>")) << "Xml reader failed: ";
        QTest::newRow("task id not a uuid") << task(QStringLiteral("<id>abc</id>")) << "Xml reader failed: ";
        QTest::newRow("task tags hold element")
            << task(QStringLiteral("<id>%1</id><tags><t>x</t></tags>").arg(taskA)) << "Xml reader failed: ";
        QTest::newRow("name holds element then text")
            << task(QStringLiteral("<id>%1</id><name>a<i/>b</name>").arg(taskA)) << "Xml reader failed: ";
        QTest::newRow("not well-formed") << database(
            QStringLiteral("<groups><g name=\"x\" id=\"%1\"></groups>").arg(groupW))
                                         << "";
        QTest::newRow("empty file") << QByteArray() << "";
        QTest::newRow("declaration only") << QByteArray("<?xml version=\"1.0\"?>") << "";
        // The literal holds the characters U+00FF and U+00FE, which toUtf8() encodes as C3 BF C3
        // BE. Replacing those four bytes with a bare FF FE gives input that cannot be UTF-8,
        // something a QString could not carry by itself.
        QTest::newRow("invalid UTF-8")
            << database(QStringLiteral("<todos><t><id>%1</id><name>\xff\xfe</name></t></todos>").arg(taskA))
                   .replace("\xc3\xbf\xc3\xbe", "\xff\xfe")
            << "";
    }

    void readerFailures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, logLine);
        // The log is shared by all tests of the class, so only what was added after this mark is
        // examined.
        const qsizetype logStart = m_scratch.log().mark();
        TaskStorage storage(m_path);
        QCOMPARE(readBytes(storage, bytes), 3);
        const QString log = m_scratch.log().since(logStart);
        if (logLine.isEmpty())
            QVERIFY2(!log.contains(QStringLiteral("Xml reader failed")), qPrintable(log));
        else
            QVERIFY2(log.contains(logLine), qPrintable(log));
    }

    // What the reader passes over, and what it still finds inside elements it does not know.
    void lenientReading()
    {
        TaskStorage storage(m_path);
        // %1 is the group, %2 task A, %3 task B. Task A occurs twice: first inside an unknown x
        // element with the name "first", then with its name inside an unknown u element. The group
        // also occurs twice, the second time without tasks. The t inside tags looks like a task
        // but must not become one.
        const QString body =
            QStringLiteral("<extra><groups><g name=\"\" "
                           "id=\"%1\"><icon/><x><tid>%2</tid></x><tid>%2</tid><tid>%3</tid></g></groups></extra>"
                           "<tags><t><id>{00000000-0000-4000-8000-0000000000cc}</id></t></tags>"
                           "<todos><x><t><id>%2</id><name>first</name></t></x><t><id>%2</id><u><name>second</name></u>"
                           "<tags>home</tags><completed>yes</completed></t>"
                           "<t><id>%3</id><name>a<![CDATA[<b>]]>&amp;c</name></t></todos>"
                           "<groups><g name=\"again\" id=\"%1\"/></groups>");
        QCOMPARE(readBytes(storage, database(body.arg(groupW, taskA, taskB))), 0);

        const FocusGroup group = storage.getGroup(QUuid::fromString(groupW));
        // The later element with the same id decides the name, so "again" replaces the empty name
        // read first.
        QCOMPARE(group.name(), QStringLiteral("again"));
        TaskStorageSnapsot snapshot;
        storage.takeSnapshot(snapshot);
        // Tasks A and B only: the second record of A updates the first, and the id below tags is
        // not counted.
        QCOMPARE(snapshot.m_taskTable.size(), 2);
        // The one group is the one in the file. Reading alone does not add the Inbox or other
        // default groups; init() does that.
        QCOMPARE(snapshot.m_groupVector.size(), 1);
        const TodoTask a = storage.get(QUuid::fromString(taskA));
        QCOMPARE(a.name(), QStringLiteral("second"));
        QVERIFY(a.completed());
        // The name is joined from three pieces: a, the CDATA section <b>, and &amp;c, which reads
        // as &c.
        QCOMPARE(storage.get(QUuid::fromString(taskB)).name(), QStringLiteral("a<b>&c"));
    }

    void duplicateTidsListedOnce()
    {
        TaskStorage storage(m_path);
        QCOMPARE(readBytes(storage,
                           database(QStringLiteral("<groups><g name=\"w\" id=\"%1\"><icon>x</icon><tid>%2</tid>"
                                                   "<tid>%3</tid><tid>%2</tid></g></groups>")
                                        .arg(groupW, taskA, taskB))),
                 0);
        const FocusGroup group = storage.getGroup(QUuid::fromString(groupW));
        // The list A, B, A becomes A, B: the first position counts. Neither id has a record in
        // this file, which the reader accepts; dropping such ids is left to init(), as
        // orphansAreRemovedAndRewritten shows.
        QCOMPARE(group.tasks(), (QList<TodoTask::Id>{QUuid::fromString(taskA), QUuid::fromString(taskB)}));
        QCOMPARE(group.iconName(), QStringLiteral("x"));
    }

    void truncatedAtEveryOffsetFails()
    {
        TaskStorage source(m_path);
        const QString body =
            QStringLiteral("<groups><g name=\"w &amp; v\" id=\"%1\"><icon>i</icon><tid>%2</tid></g></groups>"
                           "<todos><t><id>%2</id><name>n</name><completed>no</completed>"
                           "<tcrt>-5</tcrt></t></todos>");
        const QByteArray bytes = database(body.arg(groupW, taskA));
        // The complete document must load, or the failures below would prove nothing about cutting
        // it.
        QCOMPARE(readBytes(source, bytes), 0);
        // Runs from 0 bytes up to one byte short of the whole, so even a missing final > counts as
        // failure. Each length gets its own storage, so nothing carries over from the previous
        // attempt.
        for (qsizetype size = 0; size < bytes.size(); ++size) {
            TaskStorage storage(m_path);
            QVERIFY2(readBytes(storage, bytes.left(size)) == 3, qPrintable(QString::number(size)));
        }
    }

    void largeInputs()
    {
        TaskStorage source(m_path);
        source.setCommitPeriod(3600000);
        QCOMPARE(source.init(), TaskStorage::ErrorNone);
        const TodoTask::Id big = source.createTask(TaskStorage::ms_inboxId);
        // A single name of 10 * 1024 * 1024 = 10,485,760 characters, which must come back at its
        // full length.
        source.renameTask(big, QString(10 * 1024 * 1024, QLatin1Char('x')));
        const FocusGroup::Id crowded = source.createGroup(QStringLiteral("crowded"), QString());
        QList<TodoTask::Id> many;
        for (int i = 0; i < 100000; ++i)
            many.append(source.createTask(TaskStorage::ms_trashId));
        // The 100,000 tasks already sit in the Trash, so each is now listed twice in the file. The
        // last check compares the whole list, order included.
        source.addTasks(crowded, many);

        TaskStorage copy(m_path);
        QCOMPARE(readBytes(copy, written(source)), 0);
        QCOMPARE(copy.get(big).name().size(), 10 * 1024 * 1024);
        QCOMPARE(copy.getGroup(crowded).tasks(), many);
    }

    // Characters XML 1.0 cannot hold are dropped on writing, so that the file still loads.
    void unwritableCharactersAreDropped()
    {
        TaskStorage source(m_path);
        source.setCommitPeriod(3600000);
        QCOMPARE(source.init(), TaskStorage::ErrorNone);
        const TodoTask::Id id = source.createTask(TaskStorage::ms_inboxId);
        // The space after \x1f also ends that escape; without it the b, a hexadecimal digit, would
        // be taken into the number. The tab is a control character too, but XML allows it, so it
        // must stay.
        QString name = QStringLiteral("a\x01\x08\x0b\x0c\x1f b\tc");
        // Unpaired surrogates are added as single QChars because a string literal cannot spell
        // them. D800 is followed by d, and DC00 by the first half of the emoji, so neither forms a
        // pair; the genuine pair after them must stay whole.
        name += QChar(0xD800);
        name += QStringLiteral("d");
        name += QChar(0xFFFE);
        name += QChar(0xFFFF);
        name += QChar(0xDC00);
        name += QStringLiteral("\U0001F600");
        source.renameTask(id, name);
        source.attachNotesToTask(id, QStringLiteral("\x02"));
        source.renameGroup(TaskStorage::ms_inboxId, QStringLiteral("In\x07"));

        TaskStorage copy(m_path);
        QCOMPARE(readBytes(copy, written(source)), 0);
        // What remains is a, space, b, tab, c from the literal, then d and the emoji.
        QCOMPARE(copy.get(id).name(), QStringLiteral("a b\tcd\U0001F600"));
        QCOMPARE(copy.get(id).notes(), QString());
        QCOMPARE(copy.getGroup(TaskStorage::ms_inboxId).name(), QStringLiteral("In"));
    }

    void orphansAreRemovedAndRewritten()
    {
        // Task A is listed but has no record, while B has both. Only A may be removed. The file
        // has no Inbox either, so init() must supply one.
        QVERIFY(writeBytes(m_path,
                           database(QStringLiteral("<groups><g name=\"w\" id=\"%1\"><tid>%2</tid><tid>%3</tid>"
                                                   "</g></groups><todos><t><id>%3</id></t></todos>")
                                        .arg(groupW, taskA, taskB))));
        const qsizetype logStart = m_scratch.log().mark();
        {
            TaskStorage storage(m_path);
            storage.setCommitPeriod(3600000);
            QCOMPARE(storage.init(), TaskStorage::ErrorNone);
            // The repair counts as a change to the storage; that is what gets the file rewritten
            // although no caller has edited anything.
            QCOMPARE(storage.modification(), 1);
            QCOMPARE(storage.getGroup(QUuid::fromString(groupW)).tasks(),
                     QList<TodoTask::Id>{QUuid::fromString(taskB)});
            QCOMPARE(storage.getGroup(TaskStorage::ms_inboxId).name(), QStringLiteral("Inbox"));
        }
        QVERIFY(m_scratch.log().since(logStart).contains(
            QStringLiteral("Removing orphaned task id %1 from w %2").arg(taskA, groupW)));
        // Read after the block has destroyed the storage, by which time the repaired content must
        // be on disk.
        const QByteArray rewritten = fileBytes(m_path);
        QVERIFY(!rewritten.contains(taskA.toLatin1()));
        QVERIFY(rewritten.contains(taskB.toLatin1()));
    }

    void missingDatabaseLoadsBackup()
    {
        const QByteArray backup = database(
            inboxListing(taskA) + QStringLiteral("<todos><t><id>%1</id><name>kept</name></t></todos>").arg(taskA));
        // Only the .bak file is created; the database itself stays absent.
        QVERIFY(writeBytes(m_path + QStringLiteral(".bak"), backup));
        const qsizetype logStart = m_scratch.log().mark();
        {
            TaskStorage storage(m_path);
            storage.setCommitPeriod(3600000);
            QCOMPARE(storage.init(), TaskStorage::ErrorNone);
            // Loading from the backup counts as a change, so that a new database file gets written
            // from it.
            QCOMPARE(storage.modification(), 1);
            QCOMPARE(storage.get(QUuid::fromString(taskA)).name(), QStringLiteral("kept"));
        }
        QVERIFY(m_scratch.log().since(logStart).contains(QStringLiteral("loading its backup")));
        TaskStorage reloaded(m_path);
        QCOMPARE(readBytes(reloaded, fileBytes(m_path)), 0);
        QCOMPARE(reloaded.get(QUuid::fromString(taskA)).name(), QStringLiteral("kept"));
        // The backup must still hold its original bytes after the database has been written again,
        // not the rewritten form.
        QCOMPARE(fileBytes(m_path + QStringLiteral(".bak")), backup);
    }

    // A failed load leaves the file exactly as it was: no commit thread ever writes it.
    void failedLoadLeavesFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The code expected from init(), which matches what the reader returns for the same kinds
        // of content.
        QTest::addColumn<int>("result");
        QTest::newRow("newer") << database(QStringLiteral("<todos/>"), QStringLiteral("version=\"2\"")) << 1;
        QTest::newRow("bad version") << database(QStringLiteral("<todos/>"), QStringLiteral("version=\"x\"")) << 2;
        QTest::newRow("broken") << database(QStringLiteral("<todos><t><id>%1</id></todos>").arg(taskA)) << 3;
    }

    void failedLoadLeavesFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, result);
        QVERIFY(writeBytes(m_path, bytes));
        const qsizetype logStart = m_scratch.log().mark();
        {
            TaskStorage storage(m_path);
            // A short period together with the task created below gives a commit every reason to
            // happen, so an unchanged file shows that the failed load prevented it.
            storage.setCommitPeriod(1);
            QCOMPARE(int(storage.init()), result);
            storage.createTask(TaskStorage::ms_inboxId);
        }
        QVERIFY(m_scratch.log().since(logStart).contains(QStringLiteral("Database failed to load")));
        QCOMPARE(fileBytes(m_path), bytes);
        // Neither a backup nor a temporary file may have been left beside the database.
        QCOMPARE(QDir(m_scratch.folder()).entryList(QDir::Files), QStringList{QStringLiteral("database.xml")});
    }

    void unreadableDatabaseIsNotReplaced()
    {
        // A folder in the database's place exists but cannot be opened as a file. init() must
        // report a read failure rather than treat the database as missing and start a new one.
        QVERIFY(QDir(m_scratch.folder()).mkdir(QStringLiteral("database.xml")));
        TaskStorage storage(m_path);
        QCOMPARE(storage.init(), TaskStorage::ErrorReadFailed);
    }

private:
    Scratch m_scratch;
    // Set again by init() for each case, since the scratch folder is renewed.
    QString m_path;
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestDatabaseFile)
#include "test_databasefile.moc"
