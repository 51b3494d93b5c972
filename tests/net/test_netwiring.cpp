/*
 * Runs the real application object to check that saving the session writes an installation id that
 * exists but does not create one, and that the task core sets and clears itself as the client's
 * delegate. The second test writes the metrics file that the first expects to be missing, so their
 * order matters.
 */
#include "app/odvapp.h"
#include "app/pathhelper.h"
#include "app/taskcore.h"
#include "app/usermetrics.h"
#include "net/taskapiclient.h"

#include <QFile>
#include <QTest>

// How the application object and the task core take part in the installation id and the
// task-server client.
class TestNetWiring : public QObject
{
    Q_OBJECT

private slots:
    void sessionSaveLeavesMissingIdAlone();
    void sessionSaveWritesTheId();
    void taskCoreIsTheClientDelegate();

private:
    static OdvApp* app() { return static_cast<OdvApp*>(qApp); }
};

void TestNetWiring::sessionSaveLeavesMissingIdAlone()
{
    app()->saveSessionState();
    QVERIFY(!dynamic_singleton<UserMetrics>::exists());
    QVERIFY(!QFile::exists(PathHelper::metricsFile()));
}

void TestNetWiring::sessionSaveWritesTheId()
{
    const QString id = UserMetrics::installationId();
    app()->saveSessionState();
    // Without this the id would still be in memory and the comparison would not prove that it came
    // from the file.
    dynamic_singleton<UserMetrics>::destroy();

    QVERIFY(dynamic_singleton<UserMetrics>::object()->load(PathHelper::metricsFile()));
    QCOMPARE(UserMetrics::installationId(), id);
    dynamic_singleton<UserMetrics>::destroy();
}

void TestNetWiring::taskCoreIsTheClientDelegate()
{
    TaskCore* core = dynamic_singleton<TaskCore>::object();
    QCOMPARE(core->init(), TaskStorage::ErrorNone);
    QCOMPARE(taskapi::TaskApiClient::shared()->delegate(), static_cast<taskapi::ITaskApiClientDelegate*>(core));
    dynamic_singleton<TaskCore>::destroy();
    QCOMPARE(taskapi::TaskApiClient::shared()->delegate(), nullptr);
}

int main(int argc, char** argv)
{
    // The tests cast qApp to OdvApp, so the usual Qt Test main, which makes a plain application,
    // will not do.
    OdvApp app(QStringLiteral("odv-test-netwiring"), argc, argv);
    TestNetWiring test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_netwiring.moc"
