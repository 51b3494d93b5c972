#include "app/singleapplication.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

class TestSingleApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void messageBringsTheWindowBack_data();
    void messageBringsTheWindowBack();
    void otherDataFolderNeverMeets();
    void firstInstanceCannotSend();
    void rendezvousDependsOnIdAndFolder();
    void uncheckableLockIsTakenOver_data();
    void uncheckableLockIsTakenOver();
    void unreachableLiveInstanceKeepsItsLock();
    void requestIsAnswered();
    void oversizedMessageIsNotRead();

private:
    int runProbe(const QString& message, const QString& home = QString(), QByteArray* output = nullptr);
};

namespace {

// This process's own lock file with lines replaced; its lines are pid, name, host, machine id, boot id.
QByteArray ownLockWith(const QList<QPair<int, QByteArray>>& replacements)
{
    QTemporaryDir dir;
    QLockFile lock(dir.filePath(QStringLiteral("own.lock")));
    if (!lock.tryLock(0))
        return QByteArray();
    QFile file(lock.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QList<QByteArray> lines = file.readAll().split('\n');
    for (const auto& [line, text] : replacements) {
        if (line < lines.size())
            lines[line] = text;
    }
    return lines.join('\n');
}

bool writeLock(const QString& home, const QByteArray& content)
{
    const QString folder = home + QStringLiteral("/.Ordivo/User Data/");
    QFile file(folder + QStringLiteral("instance.lock"));
    return QDir().mkpath(folder) && file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

int TestSingleApplication::runProbe(const QString& message, const QString& home, QByteArray* output)
{
    QProcess probe;
    if (!home.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        probe.setProcessEnvironment(env);
    }
    probe.start(QStringLiteral(ODV_PROBE_PATH), {message});
    // The probe blocks while it waits for our answer: keep our event loop turning.
    if (!QTest::qWaitFor([&probe]() { return probe.state() == QProcess::NotRunning; }, 20000))
        return -1;
    if (output)
        *output = probe.readAllStandardOutput();
    return probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -2;
}

void TestSingleApplication::messageBringsTheWindowBack_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("shows");
    QTest::newRow("show") << QStringLiteral("show") << true;
    // A start under Wayland passes the compositor's activation token along.
    QTest::newRow("with a token") << SingleApplication::showMessage(QStringLiteral("9f3c0a17e2")) << true;
    QTest::newRow("empty token") << QStringLiteral("show ") << false;
    QTest::newRow("other word") << QStringLiteral("showing") << false;
}

void TestSingleApplication::messageBringsTheWindowBack()
{
    QFETCH(QString, message);
    QFETCH(bool, shows);
    auto* app = qobject_cast<SingleApplication*>(qApp);
    QVERIFY(!app->isRunning());
    QWidget window;
    window.showMinimized();
    window.hide();
    app->setActivationWindow(&window, true);
    QSignalSpy received(app, &SingleApplication::messageReceived);

    QCOMPARE(runProbe(message), 0);
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.first().first().toString(), message);
    QCOMPARE(window.isVisible(), shows);
    QCOMPARE(!(window.windowState() & Qt::WindowMinimized), shows);

    app->setActivationWindow(nullptr, false);
}

void TestSingleApplication::otherDataFolderNeverMeets()
{
    QTemporaryDir otherHome;
    QCOMPARE(runProbe(QStringLiteral("show"), otherHome.path()), 4);
}

void TestSingleApplication::firstInstanceCannotSend()
{
    QVERIFY(!qobject_cast<SingleApplication*>(qApp)->sendMessage(QStringLiteral("show"), 100));
}

void TestSingleApplication::rendezvousDependsOnIdAndFolder()
{
    const QString name =
        SingleApplication::serverName(QStringLiteral("id"), QStringLiteral("/home/a/.Ordivo/User Data/"));
    QCOMPARE(name, SingleApplication::serverName(QStringLiteral("id"), QStringLiteral("/home/a/.Ordivo/User Data/")));
    QVERIFY(name != SingleApplication::serverName(QStringLiteral("id2"), QStringLiteral("/home/a/.Ordivo/User Data/")));
    QVERIFY(name != SingleApplication::serverName(QStringLiteral("id"), QStringLiteral("/home/b/.Ordivo/User Data/")));
    QVERIFY(name.size() < 64);
}

// Restored from another machine's backup, or left empty or garbled: no instance answers, so the
// next start takes the lock over instead of handing over to nobody forever.
void TestSingleApplication::uncheckableLockIsTakenOver_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("garbled") << QByteArray("\x01\x02 not a lock\n");
    // The pid is this test's own, alive: only the host tells that it is not ours.
    QTest::newRow("another host") << ownLockWith({{2, "elsewhere.example"}});
    QTest::newRow("another machine id") << ownLockWith({{0, "999999999"}, {3, "00000000000000000000000000000000"}});
}

void TestSingleApplication::uncheckableLockIsTakenOver()
{
    QFETCH(QByteArray, content);
    QTemporaryDir home;
    QVERIFY(writeLock(home.path(), content));
    QCOMPARE(runProbe(QStringLiteral("show"), home.path()), 5);
    // The lock was the probe's own, and went with it.
    QVERIFY(!QFile::exists(home.filePath(QStringLiteral(".Ordivo/User Data/instance.lock"))));
}

// A live first instance whose socket file was cleaned away is busy or unreachable, not gone.
void TestSingleApplication::unreachableLiveInstanceKeepsItsLock()
{
    auto* server = qApp->findChild<QLocalServer*>();
    QVERIFY(server);
    const QString name = server->serverName();
    QVERIFY(QLocalServer::removeServer(name));
    QCOMPARE(runProbe(QStringLiteral("show")), 3);
    server->close();
    QVERIFY(server->listen(name));
    QCOMPARE(runProbe(QStringLiteral("show")), 0);
}

void TestSingleApplication::requestIsAnswered()
{
    InstanceChannel* channel = qobject_cast<SingleApplication*>(qApp)->channel();
    QSignalSpy received(channel, &InstanceChannel::messageReceived);
    // Without a handler a request goes unanswered; with one its answer travels back whole.
    channel->setRequestHandler(nullptr);
    QCOMPARE(runProbe(QStringLiteral("{\"ping\":1}")), 3);
    channel->setRequestHandler([](const QByteArray& request, const InstanceChannel::Reply& reply) {
        reply(request + QByteArray(100000, 'x'));
    });
    QByteArray answer;
    QCOMPARE(runProbe(QStringLiteral("{\"ping\":2}"), QString(), &answer), 0);
    QCOMPARE(answer, QByteArray("{\"ping\":2}") + QByteArray(100000, 'x'));
    // Answered later, while the event loop goes on: the sender waits for it.
    channel->setRequestHandler([](const QByteArray& request, const InstanceChannel::Reply& reply) {
        QTimer::singleShot(300, [request, reply] { reply(request + "later"); });
    });
    QCOMPARE(runProbe(QStringLiteral("{\"ping\":3}"), QString(), &answer), 0);
    QCOMPARE(answer, QByteArray("{\"ping\":3}later"));
    // Never answered: the sender gives up, and the answer that comes after it left goes nowhere.
    InstanceChannel::Reply kept;
    channel->setRequestHandler([&kept](const QByteArray&, const InstanceChannel::Reply& reply) { kept = reply; });
    QCOMPARE(runProbe(QStringLiteral("{\"ping\":4}")), 3);
    QVERIFY(kept);
    QTRY_COMPARE(qApp->findChild<QLocalServer*>()->findChildren<QLocalSocket*>().size(), 0);
    kept(QByteArray("too late"));
    channel->setRequestHandler(nullptr);
    // Requests are no messages: nothing was shown.
    QCOMPARE(received.size(), 0);
}

void TestSingleApplication::oversizedMessageIsNotRead()
{
    InstanceChannel* channel = qobject_cast<SingleApplication*>(qApp)->channel();
    QSignalSpy received(channel, &InstanceChannel::messageReceived);
    QLocalSocket socket;
    socket.connectToServer(qApp->findChild<QLocalServer*>()->serverName());
    QVERIFY(socket.waitForConnected(1000));
    // Announces one byte more than the limit, then sends that much: the instance hangs up unread.
    const quint32 size = InstanceChannel::ms_maxMessageBytes + 1;
    const char length[] = {char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
    socket.write(length, 4);
    socket.write(QByteArray(int(size), 's'));
    QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(received.size(), 0);
}

int main(int argc, char** argv)
{
    SingleApplication app(QStringLiteral(ODV_TEST_APP_ID), argc, argv);
    TestSingleApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_singleapplication.moc"
