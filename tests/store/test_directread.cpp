// The direct scan of the writer's own form against the stream reader: the same result for every
// file, the scan taking exactly the forms it knows and leaving all others to the stream reader.
#include "store/taskstorage.h"
#include "store/taskstoragereader.h"
#include "store/taskstoragewriter.h"
#include "storetestutil.h"

#include <QBuffer>
#include <QTest>

using namespace storetest;

namespace {

// The exact opening the scan is meant for. Its XML declaration is 38 bytes long, a length the
// doctype row uses to cut it off.
const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taskdb version=\"1\">";
const QByteArray inbox = "<g name=\"Inbox\" id=\"{b78901e8-4787-4e9e-8977-f940608e4fb9}\">";
const QByteArray taskA = "{00000000-0000-4000-8000-00000000000a}";
const QByteArray taskB = "{00000000-0000-4000-8000-00000000000b}";

// The Inbox listing tasks A and B, and the tasks' elements as given.
QByteArray listing(const QByteArray& taskElements, const QByteArray& groupElements = QByteArray())
{
    // Both ids are listed whatever taskElements holds, so in many rows B has no record; reading
    // accepts that. groupElements goes behind the two tids, inside the Inbox.
    return head + "<groups>" + inbox + "<tid>" + taskA + "</tid><tid>" + taskB + "</tid>" + groupElements
        + "</g></groups><todos>" + taskElements + "</todos></taskdb>\n";
}

QByteArray task(const QByteArray& id, const QByteArray& elements)
{
    return "<t><id>" + id + "</id>" + elements + "</t>";
}

// The outcome of one load: the reader's code and whether the direct scan did the work. The initial
// -1 is none of the codes expected in this file, so an unset result cannot pass for a real one.
struct Read
{
    int result = -1;
    bool direct = false;
};

Read readWith(TaskStorage& storage, const QByteArray& bytes, TaskStorageReader::Path path)
{
    QBuffer buffer;
    // The data is set before opening, because QBuffer ignores setData() while it is open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // With Path::Any the reader may use the direct scan and falls back to the stream reader;
    // Path::StreamOnly rules the scan out. readDirectly() describes the read() just made, so it is
    // asked afterwards.
    TaskStorageReader reader(&storage, path);
    Read read;
    read.result = reader.read(&buffer);
    read.direct = reader.readDirectly();
    return read;
}

} // namespace

class TestDirectRead : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_scratch.openLog()); }

    void sameAsStreamReader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Whether the scan handles the input when allowed to. The result column holds for both
        // paths, so a file left to the stream reader may still load well: direct false with result
        // 0 is not a failure.
        QTest::addColumn<bool>("direct");
        QTest::addColumn<int>("result");

        const QByteArray plain = task(taskA, "<name>a</name><completed>no</completed><tcrt>5</tcrt>")
            + task(taskB, "<name>b</name><completed>yes</completed><tcrt>6</tcrt><tcmpl>7</tcmpl>");
        QTest::newRow("as written") << listing(plain) << true << 0;
        // Covers the elements a task can carry in the direct form, including ical, whose line ends
        // are a carriage return reference followed by a raw line feed.
        QTest::newRow("every element") << listing(
            task(taskA,
                 "<name>n</name><notes>x\ny</notes><completed>yes</completed><due>1</due><tcrt>2</tcrt>"
                 "<tcmpl>3</tcmpl><tdel>4</tdel><rrule>FREQ=DAILY</rrule><rrcmpl>yes</rrcmpl>"
                 "<tmod>9</tmod><ical>BEGIN:VTODO&#13;\nEND:VTODO</ical>"),
            "<icon>star</icon>") << true
                                       << 0;
        QTest::newRow("generation")
            << (head + "<generation>{00000000-0000-4000-8000-0000000000c1}</generation><groups/><todos/></taskdb>")
            << true << 0;
        // In an attribute, tab, line feed and carriage return are written as references, because a
        // parser turns the raw characters into spaces.
        QTest::newRow("entities") << (head
                                      + "<groups><g name=\"&amp;&lt;&gt;&quot;&apos;&#9;&#10;&#13; \u00e9\" "
                                        "id=\"{00000000-0000-4000-8000-0000000000f0}\"/></groups><todos/></taskdb>")
                                  << true << 0;
        // In element text only the carriage return needs a reference; the tab and both kinds of
        // quote may stand raw.
        QTest::newRow("text entities") << listing(task(taskA, "<name>&amp;&lt;&gt;&quot;&apos;&#13;\t\"'</name>"))
                                       << true << 0;
        // One character each of two, three and four bytes, so every multi-byte length of UTF-8 is
        // covered.
        QTest::newRow("utf-8") << listing(task(taskA, "<name>\xd0\x97 \xe2\x82\xac \xf0\x9f\x98\x80</name>")) << true
                               << 0;
        QTest::newRow("empty elements") << listing(task(taskA, "<name/><notes></notes><tcrt>5</tcrt>")) << true << 0;
        QTest::newRow("later element wins, empty leaves it")
            << listing(task(taskA, "<name>one</name><name>two</name><name/>")) << true << 0;
        QTest::newRow("id before name")
            << (head + "<groups><g id=\"{00000000-0000-4000-8000-0000000000f0}\" name=\"w\"></g></groups></taskdb>")
            << true << 0;
        // White space between elements, before the > of a start tag and after the root does not
        // stop the scan, nor does a declaration without an encoding. A raw carriage return is
        // accepted here, but not inside a text.
        QTest::newRow("indented") << ("<?xml version=\"1.0\"?>\n<taskdb version=\"1\">\n  <groups>\n    " + inbox
                                      + "\n      <tid>" + taskA + "</tid>\n    </g>\n  </groups>\n  <todos >\r\n    "
                                      + task(taskA, "\n  <name>a</name>\n") + "\n  </todos>\n</taskdb>\n\n")
                                  << true << 0;
        QTest::newRow("listed twice") << listing(plain, "<tid>" + taskA + "</tid>") << true << 0;
        // The second Inbox element lists nothing. Both paths must agree on what is left of the
        // first one's list.
        QTest::newRow("group read twice")
            << (head + "<groups>" + inbox + "<tid>" + taskA + "</tid></g>" + inbox + "</g></groups><todos>"
                + task(taskA, QByteArray()) + "</todos></taskdb>")
            << true << 0;
        QTest::newRow("no root") << QByteArray() << false << 3;
        // The task's record comes before the group that lists it, so the scan may not rely on the
        // writer's order of sections.
        QTest::newRow("tasks before groups") << (head + "<todos>" + task(taskA, "<name>a</name>") + "</todos><groups>"
                                                 + inbox + "<tid>" + taskA + "</tid></g></groups></taskdb>")
                                             << true << 0;

        // Left to the stream reader, which takes some and refuses others.
        QTest::newRow("comment") << listing("<!-- c -->" + plain) << false << 0;
        QTest::newRow("cdata") << listing(task(taskA, "<name><![CDATA[a<b]]></name>")) << false << 0;
        QTest::newRow("processing instruction") << listing("<?pi x?>" + plain) << false << 0;
        // mid(38) drops the 38-byte XML declaration of listing(), since the row brings its own and
        // a second one would not be well-formed.
        QTest::newRow("doctype") << ("<?xml version=\"1.0\"?><!DOCTYPE taskdb>" + listing(plain).mid(38)) << false << 0;
        QTest::newRow("byte order mark") << ("\xef\xbb\xbf" + listing(plain)) << false << 0;
        // The byte E9 is é in ISO-8859-1 but an incomplete sequence in UTF-8, so reading these
        // bytes without regard to the declared encoding would go wrong.
        QTest::newRow("other encoding")
            << ("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><taskdb version=\"1\"><groups/><todos>"
                + task(taskA, "<name>\xe9</name>") + "</todos></taskdb>")
            << false << 0;
        QTest::newRow("unknown element") << listing(task(taskA, "<future><name>x</name></future>")) << false << 0;
        QTest::newRow("unknown root child") << (head + "<later/><groups/></taskdb>") << false << 0;
        QTest::newRow("tags") << (head + "<tags><t>x</t></tags><groups/></taskdb>") << false << 0;
        QTest::newRow("task tags") << listing(task(taskA, "<tags>x</tags>")) << false << 0;
        // These stand for A and B. Valid XML, but the writer has no need of them, so the scan
        // gives up on such references.
        QTest::newRow("character reference") << listing(task(taskA, "<name>&#65;&#x42;</name>")) << false << 0;
        // XML turns each raw carriage return, alone or before a line feed, into a single line
        // feed: the name reads as a, b and c on three lines. The scan leaves that conversion to
        // the stream reader.
        QTest::newRow("raw carriage return") << listing(task(taskA, "<name>a\r\nb\rc</name>")) << false << 0;
        // A raw line feed in an attribute becomes a space, so the name reads "a b". Copying the
        // bytes unchanged would give another result than the stream.
        QTest::newRow("raw line feed in attribute")
            << (head + "<groups><g name=\"a\nb\" id=\"{00000000-0000-4000-8000-0000000000f0}\"/></groups></taskdb>")
            << false << 0;
        QTest::newRow("single quotes")
            << (head + "<groups><g name='a' id='{00000000-0000-4000-8000-0000000000f0}'/></groups></taskdb>") << false
            << 0;
        QTest::newRow("extra attribute")
            << (head
                + "<groups><g name=\"a\" id=\"{00000000-0000-4000-8000-0000000000f0}\" x=\"1\"/></groups></taskdb>")
            << false << 0;
        QTest::newRow("text between elements") << listing("words" + plain) << false << 0;
        QTest::newRow("raw greater-than") << listing(task(taskA, "<name>a>b</name>")) << false << 0;
        QTest::newRow("namespace") << listing(task(taskA, "<x:name xmlns:x=\"u\">a</x:name>")) << false << 0;
        QTest::newRow("newer version") << QByteArray("<?xml version=\"1.0\"?><taskdb version=\"2\"><todos/></taskdb>")
                                       << false << 1;
        QTest::newRow("bad version") << QByteArray("<taskdb version=\"1x\"/>") << false << 2;
        // The stream reader accepts +1 as version 1. The scan does not, and hands the file over
        // instead of refusing it.
        QTest::newRow("signed version") << QByteArray("<taskdb version=\"+1\"/>") << false << 0;
        QTest::newRow("no version") << QByteArray("<taskdb/>") << false << 2;
        // Empty braces give a null id, which cannot name a task, so the whole load fails.
        QTest::newRow("null task in a group") << listing(plain, "<tid>{}</tid>") << false << 3;
        QTest::newRow("task without id") << listing("<t><name>x</name></t>") << false << 3;
        QTest::newRow("group without id") << (head + "<groups><g name=\"a\"/></groups></taskdb>") << false << 3;
        QTest::newRow("element in a text") << listing(task(taskA, "<name>a<b/></name>")) << false << 3;
        QTest::newRow("cut short") << listing(plain).chopped(12) << false << 3;
        QTest::newRow("end tag mismatch") << listing(task(taskA, "<name>a</notes>")) << false << 3;
        QTest::newRow("duplicate attribute")
            << (head
                + "<groups><g name=\"a\" name=\"b\" id=\"{00000000-0000-4000-8000-0000000000f0}\"/></groups></taskdb>")
            << false << 3;
        // C3 announces a two-byte character, but 28 is not a continuation byte. The next row
        // encodes the surrogate D800, which has the shape of a three-byte character but is not
        // allowed in UTF-8.
        QTest::newRow("bad utf-8") << listing(task(taskA, "<name>\xc3\x28</name>")) << false << 3;
        QTest::newRow("encoded surrogate") << listing(task(taskA, "<name>\xed\xa0\x80</name>")) << false << 3;
        QTest::newRow("control character") << listing(task(taskA, "<name>\x01</name>")) << false << 3;
        QTest::newRow("unknown entity") << listing(task(taskA, "<name>&nbsp;</name>")) << false << 3;
        // Here and in the next row everything up to the end of the root is in the direct form;
        // only what follows makes the file invalid. The scan must look beyond the root before it
        // claims success.
        QTest::newRow("second root") << (listing(plain) + "<taskdb version=\"1\"/>") << false << 3;
        QTest::newRow("junk after root") << (listing(plain) + "x") << false << 3;
    }

    // Loads each input into two separate storages, once with the scan allowed and once by stream
    // only. Both codes are compared with the expected one, not just with each other, so a mistake
    // common to both paths shows as well.
    void sameAsStreamReader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, direct);
        QFETCH(int, result);
        // No file is needed: the bytes come from a buffer and init() is not called.
        const QString path = QStringLiteral("/nonexistent/database.xml");
        // Taken before both loads. A task without tcrt gets the time of loading, so the two
        // storages may differ there by the moment between the loads; sameLoad() receives this time
        // as the start.
        const QDateTime clockFrom = QDateTime::currentDateTime();
        TaskStorage any(path);
        TaskStorage streamed(path);
        const Read first = readWith(any, bytes, TaskStorageReader::Path::Any);
        const Read second = readWith(streamed, bytes, TaskStorageReader::Path::StreamOnly);
        QCOMPARE(first.direct, direct);
        QVERIFY(!second.direct);
        QCOMPARE(first.result, result);
        QCOMPARE(second.result, result);
        // After a refusal only the code counts, and what the storages hold is not compared.
        if (result == 0)
            QVERIFY(TaskStorageReader::sameLoad(any, streamed, clockFrom));
    }

    // What the writer makes from awkward content is read directly, and the same as by the stream.
    void writerOutputIsReadDirectly()
    {
        QVERIFY(m_scratch.renew());
        TaskStorage source(m_scratch.filePath(QStringLiteral("database.xml")));
        source.setCommitPeriod(3600000);
        QCOMPARE(source.init(), TaskStorage::ErrorNone);
        const FocusGroup::Id group = source.createGroup(QStringLiteral("A & <B> \"q\" 'a'\t\n\r\x01"), QString());
        source.createGroup(QString(), QStringLiteral("star"));
        // Markup, an emoji, mixed line ends and ]]> come first, and three characters XML cannot
        // hold come last: FFFF, an unpaired D800 and the control character 1B.
        const QString awkward = QStringLiteral("  <b>&amp;</b> \U0001F600 \r\n\r\t]]> \u00e9") + QChar(0xFFFF)
            + QChar(0xD800) + QChar(0x1B);
        for (int i = 0; i < 3; ++i) {
            const TodoTask::Id id = source.createTask(i == 0 ? group : TaskStorage::ms_inboxId);
            // The lengths are 0, 9 and 18. The first name is empty, the second stops at "&amp"
            // just before its semicolon, and the third reaches past the emoji without splitting
            // its surrogate pair.
            source.renameTask(id, awkward.left(i * 9));
            // Starting at 0, 1 or 2, the notes keep the whole rest of the text, so the unwritable
            // characters at its end occur in all three tasks.
            source.attachNotesToTask(id, awkward.mid(i));
            source.setTaskDueTime(id, QDateTime(QDate(1960, 2, 29), QTime(13, 14, 15, 16)));
            source.setTaskRepeatRule(id, QStringLiteral("FREQ=WEEKLY;BYDAY=MO,FR"), i == 1);
            source.completeTask(id, i == 2, QDateTime::fromMSecsSinceEpoch(-1));
        }
        TaskStorageSnapsot snapshot;
        source.takeSnapshot(snapshot);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        TaskStorageWriter writer;
        QVERIFY(writer.write(&buffer, snapshot));

        TaskStorage any(source.filePath());
        TaskStorage streamed(source.filePath());
        const Read first = readWith(any, buffer.data(), TaskStorageReader::Path::Any);
        QCOMPARE(readWith(streamed, buffer.data(), TaskStorageReader::Path::StreamOnly).result, 0);
        QCOMPARE(first.result, 0);
        // A result of 0 would also come from the fallback, so the direct path has to be confirmed
        // separately.
        QVERIFY(first.direct);
        QVERIFY(TaskStorageReader::sameLoad(any, streamed, QDateTime::currentDateTime()));
        // The writer drops what XML cannot hold; the rest comes back.
        QCOMPARE(any.getGroup(group).name(), QStringLiteral("A & <B> \"q\" 'a'\t\n\r"));
    }

    // The storage's own load maps its file and takes the direct path.
    void fileIsReadDirectly()
    {
        QVERIFY(m_scratch.renew());
        const QString path = m_scratch.filePath(QStringLiteral("database.xml"));
        QVERIFY(writeBytes(path, listing(task(taskA, "<name>a</name>"))));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        TaskStorage storage(path);
        // No path is given, so this also checks that the default lets the scan run.
        TaskStorageReader reader(&storage);
        QCOMPARE(reader.read(&file), 0);
        QVERIFY(reader.readDirectly());
        QCOMPARE(storage.get(TodoTask::Id::fromString(QLatin1String(taskA))).name(), QStringLiteral("a"));
    }

    // A file larger than the part of the mapping given back at a time, read from its file both ways.
    void largeFileIsReadDirectly()
    {
        QVERIFY(m_scratch.renew());
        const QString path = m_scratch.filePath(QStringLiteral("database.xml"));
        QByteArray groups = head + "<groups>" + inbox;
        QByteArray tasks;
        // Forty notes of 1 << 20 bytes each make a file of about 40 MiB. The filling letter
        // changes from task to task, returning to a at task 26, so text taken from a neighbouring
        // task would show. The &amp; at the end makes each text need decoding.
        for (int i = 0; i < 40; ++i) {
            // The number is padded to the 12 digits of a UUID's last part: task 7 ends in
            // 000000000007.
            const QByteArray id = "{00000000-0000-4000-8000-" + QByteArray::number(i).rightJustified(12, '0') + '}';
            groups += "<tid>" + id + "</tid>";
            tasks += task(id, "<notes>" + QByteArray(1 << 20, char('a' + i % 26)) + "&amp;</notes><tcrt>5</tcrt>");
        }
        QVERIFY(writeBytes(path, groups + "</g></groups><todos>" + tasks + "</todos></taskdb>"));

        TaskStorage any(path);
        TaskStorage streamed(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        TaskStorageReader reader(&any);
        QCOMPARE(reader.read(&file), 0);
        QVERIFY(reader.readDirectly());
        // The first read may leave the file at another position, and the second reader must start
        // from the beginning of the same open file.
        QVERIFY(file.seek(0));
        QCOMPARE(TaskStorageReader(&streamed, TaskStorageReader::Path::StreamOnly).read(&file), 0);
        // Each task carries its own tcrt, so neither load fills in the clock and a time taken
        // after both of them will do.
        QVERIFY(TaskStorageReader::sameLoad(any, streamed, QDateTime::currentDateTime()));
        QCOMPARE(any.getGroup(TaskStorage::ms_inboxId).tasks().size(), 40);
    }

private:
    // Provides the log and the scratch folder. Tests that use files renew the folder themselves,
    // as there is no init() here to do it for each row.
    Scratch m_scratch;
};

QTEST_GUILESS_MAIN(TestDirectRead)
#include "test_directread.moc"
