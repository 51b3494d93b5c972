// The real update check: the tray icon asks the update service once at start-up over HTTPS, and the
// newer version it names reaches the about box's update line. The service is a local server in a
// network and mount namespace of the program's own (in-service-namespace.sh), so the program runs
// unchanged, host name and certificate checks included.
#include "desktopdriver.h"
#include "filebytes.h"
#include "mainwindowspots.h"
#include "programrun.h"
#include "saveddatabase.h"
#include "xserver.h"

#include "app/producthelper.h"
#include "app/usermetrics.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

const QString newerVersion = QStringLiteral("0.3.0");
// The window class of every window of the program's, named after its binary.
const QString programClass = QStringLiteral("^ordivo$");

QString systemTestFile(const QString& name)
{
    return QStringLiteral(ODV_SYSTEM_TESTS_DIR "/") + name;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The requests the service answered, one JSON object each.
QList<QJsonObject> answeredRequests(const QTemporaryDir& scratch)
{
    QList<QJsonObject> requests;
    const QList<QByteArray> lines = fileBytes(scratch.filePath(QStringLiteral("requests.log"))).split('\n');
    for (const QByteArray& line : lines) {
        if (!line.isEmpty())
            requests << QJsonDocument::fromJson(line).object();
    }
    return requests;
}

QJsonArray queryItem(const QString& key, const QString& value)
{
    return QJsonArray{key, value};
}

QByteArray answerNaming(const QString& version)
{
    const QJsonObject entry{{QStringLiteral("id"), ProductHelper::productId().toString()},
                            {QStringLiteral("version"), version},
                            {QStringLiteral("url"), ProductHelper::productUrl()}};
    return QJsonDocument(QJsonObject{{QStringLiteral("updates"), QJsonArray{entry}}}).toJson();
}

QProcessEnvironment withoutProxies(QProcessEnvironment environment)
{
    for (const QString& name :
         {QStringLiteral("http_proxy"), QStringLiteral("https_proxy"), QStringLiteral("all_proxy"),
          QStringLiteral("HTTP_PROXY"), QStringLiteral("HTTPS_PROXY"), QStringLiteral("ALL_PROXY")})
        environment.remove(name);
    return environment;
}

// Colours only: a screenshot and a rendering carry different colour-space tags.
bool samePixels(const QImage& one, const QImage& other, const QRect& area)
{
    if (!one.rect().contains(area) || !other.rect().contains(area))
        return false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (one.pixel(x, y) != other.pixel(x, y))
                return false;
        }
    }
    return true;
}

// The about box as the program builds it, rendered by aboutboxreference on the same display.
struct AboutBoxPicture
{
    QImage picture;
    QRect updateLine;
};

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void newerVersionReachesTheAboutBox();
    void serviceWithAnUntrustedCertificateIsRefused();
    void quittingDoesNotWaitForAHangingService();
    void offlineCheckLogsNothing();

private:
    QProcess* startWithService(ProgramRun& run, const QTemporaryDir& scratch, const QString& trust,
                               const QByteArray& answer = answerNaming(newerVersion)) const;
    QString trayIconWindow() const;
    QStringList otherWindows(const QStringList& known) const;
    bool chooseFromTrayMenu(int entry) const;
    QImage aboutBoxOnScreen(const QString& windowId) const;
    AboutBoxPicture reference(const QString& latestVersion) const;

    XServer m_x;
    std::unique_ptr<DesktopDriver> m_driver;
};

void TestUpdateCheck::initTestCase()
{
    QProcess check;
    check.start(systemTestFile(QStringLiteral("in-service-namespace.sh")), {QStringLiteral("--check")});
    QVERIFY(check.waitForFinished(10000));
    if (check.exitCode() == 3)
        QSKIP("This machine cannot make network and mount namespaces (unshare), in which a local server "
              "stands in for the update service.");
    QCOMPARE(check.exitCode(), 0);

    QVERIFY2(m_x.start(), "Xvfb did not start");
    QVERIFY2(m_x.startTray(), "trayer did not start");
    m_driver = std::make_unique<DesktopDriver>(m_x.environment());
}

QProcess* TestUpdateCheck::startWithService(ProgramRun& run, const QTemporaryDir& scratch, const QString& trust,
                                            const QByteArray& answer) const
{
    const QString answerFile = scratch.filePath(QStringLiteral("answer.json"));
    if (!writeFile(answerFile, answer))
        return nullptr;
    return run.startThrough({systemTestFile(QStringLiteral("in-service-namespace.sh")), scratch.path(),
                             ProductHelper::serviceHost(), answerFile, trust});
}

// The icon docked in the tray is the program's small window.
QString TestUpdateCheck::trayIconWindow() const
{
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        for (const QString& id : m_driver->visibleWindowsOfClass(programClass)) {
            const QSize size = m_driver->geometry(id).size();
            if (!size.isEmpty() && size.width() <= 64 && size.height() <= 64)
                return id;
        }
        QTest::qWait(100);
    }
    return QString();
}

// The program's visible windows other than the known ones.
QStringList TestUpdateCheck::otherWindows(const QStringList& known) const
{
    QStringList windows = m_driver->visibleWindowsOfClass(programClass);
    windows.removeIf([&](const QString& id) { return known.contains(id); });
    return windows;
}

// Opens the tray icon's menu with a right click and picks an entry with the keyboard:
// 1 "Show", 2 "Export...", 3 "Import iCalendar into", 4 "Sync...", 5 "Reminders", 6 "About", 7 "Exit"
// (separators are skipped).
bool TestUpdateCheck::chooseFromTrayMenu(int entry) const
{
    const QString icon = trayIconWindow();
    if (icon.isEmpty())
        return false;
    const QStringList windowsBefore = m_driver->visibleWindowsOfClass(programClass);
    if (!m_driver->click(icon, QPoint(11, 11), 3))
        return false;
    // The menu is a new window of the program's.
    const QDeadlineTimer deadline(10000);
    while (otherWindows(windowsBefore).isEmpty()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    QStringList keys(entry, QStringLiteral("Down"));
    keys << QStringLiteral("Return");
    return m_driver->pressKeys(keys);
}

QImage TestUpdateCheck::aboutBoxOnScreen(const QString& windowId) const
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("screen.png"));
    if (!m_driver->screenshot(path))
        return QImage();
    return QImage(path).copy(m_driver->geometry(windowId));
}

AboutBoxPicture TestUpdateCheck::reference(const QString& latestVersion) const
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("reference.png"));
    QProcess renderer;
    renderer.setProcessEnvironment(m_x.environment());
    QStringList arguments{path};
    if (!latestVersion.isEmpty())
        arguments << latestVersion;
    renderer.start(QStringLiteral(ODV_ABOUTBOX_REFERENCE_PATH), arguments);
    if (!renderer.waitForFinished(30000) || renderer.exitCode() != 0)
        return AboutBoxPicture();
    const QList<QByteArray> rect = renderer.readAllStandardOutput().simplified().split(' ');
    AboutBoxPicture result{QImage(path), QRect()};
    if (rect.size() == 4)
        result.updateLine = QRect(rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt());
    return result;
}

void TestUpdateCheck::newerVersionReachesTheAboutBox()
{
    QVERIFY(ProductHelper::productVersion() < ProductVersion(newerVersion));
    QTemporaryDir scratch;
    ProgramRun run(withoutProxies(m_x.environment()));
    QProcess* program = startWithService(run, scratch, QStringLiteral("trusted"));
    QVERIFY(program);
    // The service logs a request once it has sent the answer.
    QTRY_COMPARE_WITH_TIMEOUT(answeredRequests(scratch).size(), 1, 20000);

    // The balloon announcing the version is the program's one window beside the main window and the
    // tray icon. Wait for it to go: a click on the tray icon while it shows counts as a click on it,
    // which opens the product page.
    const QStringList mainWindowAndIcon{m_driver->waitForMainWindow(), trayIconWindow()};
    QVERIFY(!mainWindowAndIcon.contains(QString()));
    QTRY_VERIFY_WITH_TIMEOUT(!otherWindows(mainWindowAndIcon).isEmpty(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(otherWindows(mainWindowAndIcon).isEmpty(), 15000);

    QVERIFY(chooseFromTrayMenu(6));
    const QString aboutBox = m_driver->waitForWindow(QStringLiteral("^About Ordivo$"));
    QVERIFY(!aboutBox.isEmpty());
    const QImage onScreen = aboutBoxOnScreen(aboutBox);

    const AboutBoxPicture withLine = reference(newerVersion);
    const AboutBoxPicture withoutLine = reference(QString());
    QVERIFY(!withLine.updateLine.isEmpty());
    QVERIFY(withoutLine.updateLine.isEmpty());
    QCOMPARE(onScreen.size(), withLine.picture.size());
    // The comparison can tell a line from none, so the match below shows the line with this version.
    QVERIFY(!samePixels(withLine.picture, withoutLine.picture, withLine.updateLine));
    QVERIFY2(samePixels(onScreen, withLine.picture, withLine.updateLine),
             "the about box does not show the update line for the version the service named");

    QVERIFY(m_driver->pressKey(aboutBox, QStringLiteral("Escape")));
    QVERIFY(m_driver->waitForVisible(aboutBox, false));
    QVERIFY(chooseFromTrayMenu(7));
    QVERIFY(ProgramRun::endsWith(program, 0, 15000));

    // One request in the whole run, asking as this installation of this version.
    const QList<QJsonObject> requests = answeredRequests(scratch);
    QCOMPARE(requests.size(), 1);
    UserMetrics* metrics = dynamic_singleton<UserMetrics>::object();
    QVERIFY(metrics->load(run.dataFile(QStringLiteral("metrics.xml"))));
    const QString installationId = metrics->currentInstallationId();
    dynamic_singleton<UserMetrics>::destroy();
    QVERIFY(!installationId.isEmpty());
    QCOMPARE(requests.first().value(QStringLiteral("path")).toString(), QStringLiteral("/updates"));
    const QJsonArray expectedQuery{queryItem(QStringLiteral("id"), installationId),
                                   queryItem(QStringLiteral("p"), ProductHelper::productId().toString()),
                                   queryItem(QStringLiteral("v"), ProductHelper::productVersion().toString())};
    QCOMPARE(requests.first().value(QStringLiteral("query")).toArray(), expectedQuery);
    QCOMPARE(requests.first().value(QStringLiteral("user_agent")).toString(),
             ProductHelper::productDisplayName() + QLatin1Char(' ') + ProductHelper::productVersion().toString());
}

void TestUpdateCheck::serviceWithAnUntrustedCertificateIsRefused()
{
    QTemporaryDir scratch;
    ProgramRun run(withoutProxies(m_x.environment()));
    QProcess* program = startWithService(run, scratch, QStringLiteral("untrusted"));
    QVERIFY(program);
    QVERIFY(run.waitUntilReady());

    // The check was queued before the tray icon showed, and shutdown waits for a running request.
    QVERIFY(chooseFromTrayMenu(7));
    QVERIFY(ProgramRun::endsWith(program, 0, 15000));
    // The connection broke off in the handshake: the service answered nothing, and the log says why.
    QVERIFY(answeredRequests(scratch).isEmpty());
    QVERIFY(fileBytes(run.dataFile(QStringLiteral("log.txt"))).contains("some error happened SSL handshake failed"));
}

void TestUpdateCheck::quittingDoesNotWaitForAHangingService()
{
    QTemporaryDir scratch;
    ProgramRun run(withoutProxies(m_x.environment()));
    // An empty answer: the service takes the request and never answers.
    QProcess* program = startWithService(run, scratch, QStringLiteral("trusted"), QByteArray());
    QVERIFY(program);
    QTRY_COMPARE_WITH_TIMEOUT(answeredRequests(scratch).size(), 1, 20000);
    // A change still pending when Exit comes.
    const QString window = m_driver->waitForWindow(DesktopDriver::programTitle);
    QVERIFY(!window.isEmpty());
    QVERIFY(m_driver->click(window, MainWindowSpots::taskListSpace(), 1, 2));
    QVERIFY(m_driver->typeText(QStringLiteral("Buy milk")));
    QVERIFY(m_driver->pressKey(window, QStringLiteral("Return")));

    // Waiting out the request took 10 s and more; a person sees the program end at once, the
    // change written.
    QVERIFY(chooseFromTrayMenu(7));
    QVERIFY2(ProgramRun::endsWith(program, 0, 3000), "quitting waited for the hanging update check");
    QVERIFY(!fileBytes(run.dataFile(QStringLiteral("log.txt"))).contains("Critical"));
    QCOMPARE(SavedDatabase(run.dataFile(QStringLiteral("database.xml"))).outline(),
             QStringLiteral("Inbox: Buy milk | Completed: | Trash:"));
}

// Without any network (a namespace with a loopback device only, and no service) the failed check
// leaves no line in the log.
void TestUpdateCheck::offlineCheckLogsNothing()
{
    ProgramRun run(withoutProxies(m_x.environment()));
    QStringList offline{QStringLiteral("unshare"), QStringLiteral("--net")};
    if (getuid() != 0)
        offline.insert(1, QStringLiteral("--map-root-user"));
    QProcess* program = run.startThrough(offline);
    QVERIFY(program);
    QVERIFY(run.waitUntilReady());
    QVERIFY(!trayIconWindow().isEmpty());
    // The name lookup fails at once without a network; give the check ample time to end.
    QTest::qWait(2000);
    QVERIFY(chooseFromTrayMenu(7));
    QVERIFY(ProgramRun::endsWith(program, 0, 15000));
    const QByteArray log = fileBytes(run.dataFile(QStringLiteral("log.txt")));
    QVERIFY2(!log.contains("some error happened"), log.constData());
}

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "test_updatecheck.moc"
