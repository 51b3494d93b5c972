#include "app/loghelper.h"
#include "app/odvapp.h"
#include "app/pathhelper.h"
#include "app/programsettings.h"
#include "app/taskcore.h"
#include "filebytes.h"

#include <QFile>
#include <QSessionManager>
#include <QTest>

class TestOdvApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveCreatesNoService();
    void saveWritesSettingsAndFlushesTheLog();
    void sessionSaveRequestWritesTheDatabase();

private:
    static OdvApp* app() { return static_cast<OdvApp*>(qApp); }
};

void TestOdvApp::saveCreatesNoService()
{
    app()->saveSessionState();
    QVERIFY(!dynamic_singleton<ProgramSettings>::exists());
    QVERIFY(!dynamic_singleton<logging::LogHelper>::exists());
    QVERIFY(!QFile::exists(PathHelper::settingsFile()));
}

void TestOdvApp::saveWritesSettingsAndFlushesTheLog()
{
    logging::LogHelper* log = dynamic_singleton<logging::LogHelper>::object();
    QVERIFY(log->init(PathHelper::logFile()));
    LOG_WARN(QStringLiteral("buffered before the save"));
    ProgramSettings* settings = dynamic_singleton<ProgramSettings>::object();
    settings->m_groupPanelWidth = 321;

    app()->saveSessionState();

    QVERIFY(fileBytes(PathHelper::logFile()).contains("buffered before the save\n"));
    // The bytes on disk: a QSettings in this process could answer from its cache.
    const QList<QByteArray> settingsLines = fileBytes(PathHelper::settingsFile()).split('\n');
    QVERIFY(settingsLines.contains("general.group_panel_width=321"));
    QVERIFY(settingsLines.contains("version=" ODV_PROJECT_VERSION));
}

// The desktop's save request, as the session manager sends it, puts pending changes on disk at once:
// the session may end before the commit thread's next cycle or the event loop's return.
void TestOdvApp::sessionSaveRequestWritesTheDatabase()
{
    QCOMPARE(dynamic_singleton<TaskCore>::object()->init(), TaskStorage::ErrorNone);
    const auto storage = TaskCore::store();
    storage->renameTask(storage->createTask(TaskStorage::ms_inboxId), QStringLiteral("saved as the session ends"));
    QVERIFY(!QFile::exists(PathHelper::databaseFile()));

    auto* manager = app()->findChild<QSessionManager*>();
    QVERIFY(manager);
    Q_EMIT app()->commitDataRequest(*manager);
    QVERIFY(fileBytes(PathHelper::databaseFile()).contains("<name>saved as the session ends</name>"));
    dynamic_singleton<TaskCore>::destroy();
}

int main(int argc, char** argv)
{
    OdvApp app(QStringLiteral("odv-test-odvapp"), argc, argv);
    TestOdvApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_odvapp.moc"
