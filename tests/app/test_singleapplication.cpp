#include "app/singleapplication.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

class TestSingleApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void messageBringsTheWindowBack();
    void otherDataFolderNeverMeets();
    void firstInstanceCannotSend();
    void rendezvousDependsOnIdAndFolder();

private:
    int runProbe(const QString& message, const QString& home = QString());
};

int TestSingleApplication::runProbe(const QString& message, const QString& home)
{
    QProcess probe;
    if (!home.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        probe.setProcessEnvironment(env);
    }
    probe.start(QStringLiteral(ODV_PROBE_PATH), {message});
    // The probe blocks while it waits for our answer: keep our event loop turning.
    if (!QTest::qWaitFor([&probe]() { return probe.state() == QProcess::NotRunning; }, 10000))
        return -1;
    return probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -2;
}

void TestSingleApplication::messageBringsTheWindowBack()
{
    auto* app = qobject_cast<SingleApplication*>(qApp);
    QVERIFY(!app->isRunning());
    QWidget window;
    window.showMinimized();
    window.hide();
    app->setActivationWindow(&window, true);
    QSignalSpy received(app, &SingleApplication::messageReceived);

    QCOMPARE(runProbe(QStringLiteral("show")), 0);
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.first().first().toString(), QStringLiteral("show"));
    QVERIFY(window.isVisible());
    QVERIFY(!(window.windowState() & Qt::WindowMinimized));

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
    const QString name = SingleApplication::serverName(QStringLiteral("id"), QStringLiteral("/home/a/.Ordivo/User Data/"));
    QCOMPARE(name, SingleApplication::serverName(QStringLiteral("id"), QStringLiteral("/home/a/.Ordivo/User Data/")));
    QVERIFY(name != SingleApplication::serverName(QStringLiteral("id2"), QStringLiteral("/home/a/.Ordivo/User Data/")));
    QVERIFY(name != SingleApplication::serverName(QStringLiteral("id"), QStringLiteral("/home/b/.Ordivo/User Data/")));
    QVERIFY(name.size() < 64);
}

int main(int argc, char** argv)
{
    SingleApplication app(QStringLiteral(ODV_TEST_APP_ID), argc, argv);
    TestSingleApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_singleapplication.moc"
