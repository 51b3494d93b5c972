// The real program's reminders on a session bus of the test's own (run under dbus-run-session): a
// task falling due sends a Notify call to the notification service, and "Done" on it ticks the task
// off in the database the program writes.
#include "notificationservice.h"
#include "programrun.h"
#include "saveddatabase.h"
#include "xserver.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QSettings>
#include <QTest>

#include <csignal>

namespace {

const int waitMsecs = 60000;

} // namespace

class TestReminderProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void reminderOnTheBusAndDoneTicksTheTaskOff();

private:
    XServer m_x;
};

void TestReminderProgram::initTestCase()
{
    QVERIFY2(m_x.start(), "Xvfb did not start");
}

void TestReminderProgram::reminderOnTheBusAndDoneTicksTheTaskOff()
{
    NotificationService service;
    QVERIFY2(service.start(), "no session bus: run the test under dbus-run-session");
    ProgramRun run(m_x.environment());

    // Due a few seconds from now; reminders were last given now, so a slow start still reminds
    // (as a missed one) rather than passing the task over.
    const QDateTime now = QDateTime::currentDateTime();
    QVERIFY(run.writeDataFile(QStringLiteral("settings.ini"),
                              QByteArray("[General]\ngeneral.reminded_until=")
                                  + QByteArray::number(now.toMSecsSinceEpoch()) + '\n'));
    {
        TaskStorage storage(run.dataFile(QStringLiteral("database.xml")));
        QCOMPARE(storage.init(), TaskStorage::ErrorNone);
        storage.createTask(TaskStorage::ms_inboxId, QStringLiteral("Call the dentist"), now.addSecs(3));
        storage.createTask(TaskStorage::ms_inboxId, QStringLiteral("Someday"), now.addDays(30));
        QVERIFY(storage.commitNow());
    }

    QProcess* program = run.start();
    QVERIFY(run.waitUntilReady());
    const QDeadlineTimer deadline(waitMsecs);
    while (service.calls().isEmpty() && !deadline.hasExpired())
        QTest::qWait(50);
    QCOMPARE(service.calls().size(), 1);
    const NotificationService::Call call = service.calls().first();
    QVERIFY2((call.summary + call.body).contains(QStringLiteral("Call the dentist")),
             qPrintable(call.summary + QLatin1Char('|') + call.body));
    QVERIFY(!(call.summary + call.body).contains(QStringLiteral("Someday")));
    QVERIFY(call.actions.contains(QStringLiteral("done")));

    service.invoke(call.id, QStringLiteral("done"));
    // The program closes the notification once it has acted on it.
    QTRY_COMPARE_WITH_TIMEOUT(service.closedIds(), QList<uint>{call.id}, waitMsecs);
    QVERIFY(ProgramRun::stopsCleanlyOn(program, SIGTERM));

    const SavedDatabase saved(run.dataFile(QStringLiteral("database.xml")));
    QVERIFY(saved.task(QStringLiteral("Call the dentist")).completed());
    QVERIFY(!saved.task(QStringLiteral("Someday")).completed());
    // Reminded up to the end of the run: the next start owes nothing.
    const QSettings settings(run.dataFile(QStringLiteral("settings.ini")), QSettings::IniFormat);
    QVERIFY(settings.value(QStringLiteral("general.reminded_until")).toLongLong() > now.toMSecsSinceEpoch());
}

QTEST_MAIN(TestReminderProgram)
#include "test_reminderprogram.moc"
