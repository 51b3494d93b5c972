#include "app/loghelper.h"
#include "app/odvapp.h"
#include "app/pathhelper.h"
#include "app/programsettings.h"

#include <QFile>
#include <QSettings>
#include <QTest>

class TestOdvApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveCreatesNoService();
    void saveWritesSettingsAndFlushesTheLog();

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

    QFile logFile(PathHelper::logFile());
    QVERIFY(logFile.open(QIODevice::ReadOnly));
    QVERIFY(logFile.readAll().contains("buffered before the save\n"));
    const QSettings file(PathHelper::settingsFile(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("general.group_panel_width")).toInt(), 321);
    QCOMPARE(file.value(QStringLiteral("version")).toString(), QStringLiteral(ODV_PROJECT_VERSION));
}

int main(int argc, char** argv)
{
    OdvApp app(QStringLiteral("odv-test-odvapp"), argc, argv);
    TestOdvApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_odvapp.moc"
