/*
 * Checks the text log: the exact layout of a line, which severities are kept, and that the file is
 * appended to, private to its owner and free of torn lines under several threads. init() gives the
 * shared LogHelper a file named after the running case and cleanup() destroys the logger. Cases
 * log through that object and read back with fileLines(), which flushes first, as buffered lines
 * would otherwise be missing from the file.
 */
#include "app/loghelper.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <thread>
#include <vector>

class TestLogHelper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void formatsLines_data();
    void formatsLines();
    void onlyWarningsAndErrorsReachTheFile();
    void prefixesTheCallersLocation();
    void appendsToAnEarlierRun();
    void createdPrivateKeepsAnExistingMode();
    void nothingBeforeInit();
    void linesFromManyThreadsNeverInterleave();

private:
    QStringList fileLines();

    QTemporaryDir m_dir;
    QString m_path;
};

void TestLogHelper::init()
{
    // One directory serves the whole run, so the name of the test function keeps cases apart. The
    // rows of a data-driven case share a name, which does not matter to formatsLines(), as it
    // writes no line.
    m_path = m_dir.filePath(QStringLiteral("%1.txt").arg(QString::fromLatin1(QTest::currentTestFunction())));
    QVERIFY(dynamic_singleton<logging::LogHelper>::object()->init(m_path));
}

void TestLogHelper::cleanup()
{
    dynamic_singleton<logging::LogHelper>::destroy();
}

// Gives an empty list for an empty file and also for one that cannot be opened. If the last line
// lacks its line feed, a marker is returned in place of the content, so a half-written log fails
// any comparison with real lines.
QStringList TestLogHelper::fileLines()
{
    dynamic_singleton<logging::LogHelper>::object()->flush();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        return {QStringLiteral("<no final line feed>")};
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestLogHelper::formatsLines_data()
{
    // Kept as an int and cast at the call, so that a row can pass a number outside the
    // enumeration.
    QTest::addColumn<int>("severity");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");

    // Milliseconds are written without leading zeros: 7 ms gives ".7", not ".007". The stamp then
    // has 21 characters, and four spaces fill the column of 25.
    const QString pad7 = QStringLiteral("2013-03-05T09:07:03.7    ");
    QTest::newRow("warning, 7 ms unpadded") << int(logging::Warning) << QTime(9, 7, 3, 7) << "text"
                                            << "Warning         " + pad7 + " text";
    QTest::newRow("critical, 250 ms") << int(logging::Critical) << QTime(9, 7, 3, 250) << "x"
                                      << "Critical        2013-03-05T09:07:03.250   x";
    QTest::newRow("information") << int(logging::Information) << QTime(23, 59, 59, 0) << "i"
                                 << "Information     2013-03-05T23:59:59.0     i";
    QTest::newRow("debug") << int(logging::Debug) << QTime(0, 0, 0, 999) << ""
                           << "Debug           2013-03-05T00:00:00.999   ";
    // The 15 columns of the severity word stay blank, which with the space after them makes 16, so
    // the time still starts in its usual place.
    QTest::newRow("unknown severity has no word") << 7 << QTime(9, 7, 3, 7) << "t"
                                                  << "                " + pad7 + " t";
    // Replacing line feeds keeps one message on one line of the file, which reading it back line
    // by line depends on.
    QTest::newRow("line feeds become #") << int(logging::Warning) << QTime(9, 7, 3, 7) << "a\nb\nc"
                                         << "Warning         " + pad7 + " a#b#c";
}

void TestLogHelper::formatsLines()
{
    QFETCH(int, severity);
    QFETCH(QTime, time);
    QFETCH(QString, text);
    const QDateTime stamp(QDate(2013, 3, 5), time);
    QTEST(logging::LogHelper::formatLine(stamp, logging::ESeverity(severity), text), "line");
}

void TestLogHelper::onlyWarningsAndErrorsReachTheFile()
{
    logging::LogHelper* log = dynamic_singleton<logging::LogHelper>::object();
    log->info(QStringLiteral("info"));
    log->debug(QStringLiteral("debug"));
    // The file exists but stays empty: fileLines() has flushed, so the two messages were dropped
    // and are not waiting in a buffer.
    QCOMPARE(fileLines(), QStringList());

    log->warn(QStringLiteral("first\nsecond"));
    log->err(QStringLiteral("bad"));
    const QStringList lines = fileLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(QLatin1String("Warning         ")));
    QVERIFY(lines[0].endsWith(QLatin1String(" first#second")));
    QVERIFY(lines[1].startsWith(QLatin1String("Critical        ")));
    // One to three digits are allowed after the dot because milliseconds are not padded; the
    // spaces that follow make up the difference.
    const QRegularExpression shape(QStringLiteral(R"(^.{15} \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{1,3} +\S)"));
    QVERIFY2(shape.match(lines[1]).hasMatch(), qPrintable(lines[1]));
    // 15 for the severity, 1 space and 25 for the padded time put the space before the text at
    // index 41, however many digits the milliseconds have.
    QCOMPARE(lines[1].indexOf(QLatin1String(" bad")), 15 + 1 + 25);
}

void TestLogHelper::prefixesTheCallersLocation()
{
    // Names the line of the LOG_WARN below, so nothing may be inserted between the two.
    const int line = __LINE__ + 1;
    LOG_WARN(QStringLiteral("located"));
    LOG_DEBUG(QStringLiteral("dropped"));
    const QStringList lines = fileLines();
    QCOMPARE(lines.size(), 1);
    // The prefix is the full signature with return type and class, so renaming this method means
    // changing the string as well.
    const QString expected = QStringLiteral("void TestLogHelper::prefixesTheCallersLocation(),%1: located").arg(line);
    QVERIFY2(lines[0].endsWith(expected), qPrintable(lines[0]));
}

void TestLogHelper::appendsToAnEarlierRun()
{
    logging::LogHelper* log = dynamic_singleton<logging::LogHelper>::object();
    log->warn(QStringLiteral("run one"));
    // Destroying the logger and making a new one stands for a second run on the same file. The
    // pointer has to be fetched again, as the old one dangles after destroy().
    dynamic_singleton<logging::LogHelper>::destroy();
    log = dynamic_singleton<logging::LogHelper>::object();
    QVERIFY(log->init(m_path));
    log->warn(QStringLiteral("run two"));
    const QStringList lines = fileLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].endsWith(QLatin1String("run one")));
    QVERIFY(lines[1].endsWith(QLatin1String("run two")));
}

// init() has just created the file, so the first comparison sees the mode of a new one. Qt reports
// the rights of the owner and of the current user separately, hence two flags for each right in
// what is mode 0600. A second init() on the existing file then has to keep the group right added
// in between.
void TestLogHelper::createdPrivateKeepsAnExistingMode()
{
    const QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    QCOMPARE(QFile(m_path).permissions(), ownerOnly);

    const QFileDevice::Permissions chosen = ownerOnly | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(m_path, chosen));
    QVERIFY(dynamic_singleton<logging::LogHelper>::object()->init(m_path));
    QCOMPARE(QFile(m_path).permissions(), chosen);
}

// Undoes the init() that ran before the case. A message logged without a file has to be lost
// quietly, not held back and written once a file is given.
void TestLogHelper::nothingBeforeInit()
{
    dynamic_singleton<logging::LogHelper>::destroy();
    logging::LogHelper* log = dynamic_singleton<logging::LogHelper>::object();
    log->warn(QStringLiteral("lost"));
    log->flush();
    QVERIFY(log->init(m_path));
    QCOMPARE(fileLines(), QStringList());
}

void TestLogHelper::linesFromManyThreadsNeverInterleave()
{
    const int threadCount = 8;
    const int linesPerThread = 2000;
    // Long lines make a torn write likely if the lock did not cover the whole line.
    const QString filler(300, QLatin1Char('x'));
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // t is copied because the loop goes on changing it. filler can be a reference, since the
        // threads are joined before it goes out of scope. The logger exists already, so the
        // threads only fetch it.
        threads.emplace_back([t, &filler]() {
            logging::LogHelper* log = dynamic_singleton<logging::LogHelper>::object();
            for (int i = 0; i < linesPerThread; ++i)
                log->warn(QStringLiteral("thread=%1 line=%2 %3 end").arg(t).arg(i).arg(filler));
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    const QStringList lines = fileLines();
    QCOMPARE(lines.size(), threadCount * linesPerThread);
    // Anchored at both ends, so a line with a piece of another one in it does not match. A single
    // digit is enough for the thread number while threadCount is at most 10.
    const QRegularExpression whole(QStringLiteral(R"(^Warning {9}\S+ +thread=(\d) line=(\d+) x{300} end$)"));
    // Holds the number expected next from each thread. Threads may mix in any order, but the lines
    // of one thread have to appear as 0, 1, 2 and so on, with none lost or repeated.
    std::vector<int> nextLine(threadCount, 0);
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = whole.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line.left(80)));
        const int thread = match.captured(1).toInt();
        QCOMPARE(match.captured(2).toInt(), nextLine[thread]++);
    }
}

QTEST_GUILESS_MAIN(TestLogHelper)
#include "test_loghelper.moc"
