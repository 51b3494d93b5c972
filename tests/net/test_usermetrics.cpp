/*
 * Checks how an installation id is made, written to an XML file and read back, with the one shared
 * UserMetrics object as the subject. cleanup() destroys that object after each test function and
 * data row, so the next one begins without an id. init() empties the log beforehand, which lets a
 * test count the log lines its own calls caused. Files go into a temporary folder, except in the
 * first-run test, which uses the path given by PathHelper.
 */
#include "loglines.h"

#include "app/loghelper.h"
#include "app/pathhelper.h"
#include "app/unique.h"
#include "app/usermetrics.h"
#include "app/usermetricswriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <thread>
#include <vector>

class TestUserMetrics : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void uniqueForm();
    void firstRunCreatesIdThatNextStartReads();
    void concurrentFirstUseMakesOneId();
    void writerOutput();
    void load_data();
    void load();
    void saveFailures_data();
    void saveFailures();

private:
    static UserMetrics* _metrics() { return dynamic_singleton<UserMetrics>::object(); }
    static bool _writeFile(const QString& path, const QByteArray& bytes);

    QTemporaryDir m_dir;
    QString m_logPath;
};

void TestUserMetrics::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_logPath = m_dir.filePath(QStringLiteral("log.txt"));
}

void TestUserMetrics::init()
{
    QVERIFY(dynamic_singleton<logging::LogHelper>::object()->init(m_logPath));
    QFile::resize(m_logPath, 0);
}

void TestUserMetrics::cleanup()
{
    // The next object() call makes a new instance, so no id leaks from one data row into the next.
    dynamic_singleton<UserMetrics>::destroy();
}

bool TestUserMetrics::_writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // write() returns -1 on an error and may return less than asked, so comparing with the size
    // catches both.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void TestUserMetrics::uniqueForm()
{
    // The 4 opening the third group is the version of a random UUID, and 8, 9, a or b opening the
    // fourth is its variant. The anchors rule out braces, and the classes rule out upper case.
    const QRegularExpression form(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    const QUuid uuid = Unique::generate();
    const QString text = Unique::toString(uuid);
    QVERIFY2(form.match(text).hasMatch(), qPrintable(text));
    QCOMPARE(QUuid::fromString(text), uuid);
    QVERIFY(Unique::toString(Unique::generate()) != text);
    // A null id becomes an empty string, not a row of zeros, so "no id" can be tested with
    // isEmpty().
    QCOMPARE(Unique::toString(QUuid()), QString());
}

void TestUserMetrics::firstRunCreatesIdThatNextStartReads()
{
    const QString path = PathHelper::metricsFile();
    // The test needs a path with no file yet; one left there by an earlier run fails it here.
    QVERIFY(!QFile::exists(path));
    QVERIFY(!_metrics()->load(path));
    // Reading the current id makes none; only installationId() does, on its first call.
    QCOMPARE(_metrics()->currentInstallationId(), QString());

    const QString id = UserMetrics::installationId();
    // 32 hexadecimal digits and 4 hyphens; with braces it would be 38.
    QCOMPARE(id.size(), 36);
    QVERIFY(!id.contains(QLatin1Char('{')) && !id.contains(QLatin1Char('}')));
    QCOMPARE(UserMetrics::installationId(), id);
    _metrics()->save(path);
    // Qt reports the rights of the current user beside those of the owner, so mode 0600 shows as
    // four flags. Any group or other right breaks the equality.
    QCOMPARE(QFile(path).permissions(),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

    // Stands for a restart: the new object can know the id only from the file.
    dynamic_singleton<UserMetrics>::destroy();
    QVERIFY(_metrics()->load(path));
    QCOMPARE(UserMetrics::installationId(), id);
    QVERIFY(logLines(m_logPath).isEmpty());
}

void TestUserMetrics::concurrentFirstUseMakesOneId()
{
    // The update check asks on its worker while the GUI thread saves: all must see one id.
    const QString path = m_dir.filePath(QStringLiteral("concurrent.xml"));
    // Sized before the threads start, so each one assigns to an element of its own and the list is
    // not resized while they run.
    QStringList ids(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < ids.size(); ++i)
        threads.emplace_back([&ids, i] { ids[i] = UserMetrics::installationId(); });
    _metrics()->save(path);
    for (std::thread& thread : threads)
        thread.join();

    QCOMPARE(ids.count(ids.first()), ids.size());
    dynamic_singleton<UserMetrics>::destroy();
    QVERIFY(_metrics()->load(path));
    const QString saved = _metrics()->currentInstallationId();
    // The save may come before any thread has asked for an id, and then the file rightly holds
    // none. It must not hold an id that differs from the one the threads got.
    QVERIFY(saved.isEmpty() || saved == ids.first());
}

void TestUserMetrics::writerOutput()
{
    _metrics()->setInstallationId(QStringLiteral("0f8e4c2a-1b3d-4e5f-8a9b-0c1d2e3f4a5b"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(UserMetricsWriter::write(&buffer, *_metrics()));
    // Compared byte for byte: no indentation, and one newline at the end.
    QCOMPARE(buffer.data(),
             QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><metrics>"
                        "<id>0f8e4c2a-1b3d-4e5f-8a9b-0c1d2e3f4a5b</id></metrics>\n"));
    QVERIFY(!UserMetricsWriter::write(nullptr, *_metrics()));
}

// The columns are the file's bytes, the result of load(), the id held afterwards, and whether the
// failure leaves a line in the log.
void TestUserMetrics::load_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("logged");

    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    QTest::newRow("id among other elements")
        << head + "<metrics><other>x</other><id>abc</id><more/></metrics>" << true << "abc" << false;
    QTest::newRow("last id wins") << head + "<metrics><id>first</id><id>second</id></metrics>" << true << "second"
                                  << false;
    QTest::newRow("empty id") << head + "<metrics><id></id></metrics>" << true << "" << false;
    QTest::newRow("no id") << head + "<metrics/>" << true << "" << false;
    QTest::newRow("wrong root") << head + "<statistics><id>abc</id></statistics>" << false << "" << true;
    QTest::newRow("element inside id") << head + "<metrics><id><b/></id></metrics>" << false << "" << true;
    // Unlike the two rows above, a syntax error fails without a log line, and the text read before
    // it does not become the id.
    QTest::newRow("not well-formed") << head + "<metrics><id>abc</metrics>" << false << "" << false;
    QTest::newRow("empty file") << QByteArray() << false << "" << false;
}

void TestUserMetrics::load()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, ok);
    QFETCH(QString, id);
    QFETCH(bool, logged);

    const QString path = m_dir.filePath(QStringLiteral("metrics.xml"));
    QVERIFY(_writeFile(path, content));
    QCOMPARE(_metrics()->load(path), ok);
    // Rows without an id expect "", which compares equal to a null QString.
    QCOMPARE(_metrics()->currentInstallationId(), id);

    const QStringList lines = logLines(m_logPath);
    QCOMPARE(lines.size(), logged ? 1 : 0);
    if (logged)
        QVERIFY2(lines.first().contains(QLatin1String("Xml reader failed: ")), qPrintable(lines.first()));

    // Whatever the file held, an id is made when first asked for.
    const QString made = UserMetrics::installationId();
    // A loaded id is kept whatever its form: "abc" stays 3 characters long, while an empty one
    // gives way to a new id of 36.
    QCOMPARE(made.size(), id.isEmpty() ? 36 : id.size());
}

void TestUserMetrics::saveFailures_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");

    QTest::newRow("folder missing") << "missing/metrics.xml"
                                    << "Failed to open file for writing: ";
    // The test makes a directory of this name, which a file cannot replace, so the failure comes
    // only after the new content could be written.
    QTest::newRow("target cannot be replaced") << "folder"
                                               << "Safe file update failed. Updating ";
}

void TestUserMetrics::saveFailures()
{
    QFETCH(QString, target);
    QFETCH(QString, message);

    // A folder for each row, so the listing below shows only what this save left.
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));
    const QString path = folder.filePath(target);
    _metrics()->setInstallationId(QStringLiteral("kept"));
    _metrics()->save(path);

    const QStringList lines = logLines(m_logPath);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(message + path), qPrintable(lines.first()));
    // In the second row the path must still be the directory; in the first nothing may have
    // appeared.
    QVERIFY(QFileInfo(path).isDir() || !QFile::exists(path));
    // No temporary file is left behind.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(_metrics()->currentInstallationId(), QStringLiteral("kept"));
}

QTEST_GUILESS_MAIN(TestUserMetrics)
#include "test_usermetrics.moc"
