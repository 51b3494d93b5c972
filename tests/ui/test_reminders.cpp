// Reminders on a real session bus (the test runs under dbus-run-session) with a notification service
// of the test's own: what the program sends, and what the actions Done, Snooze and Open do.
#include "app/programsettings.h"
#include "app/taskcore.h"
#include "net/netservices.h"
#include "notificationservice.h"
#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"
#include "ui/actionshelper.h"
#include "ui/desktopnotifications.h"
#include "ui/focusgrouplistwidget.h"
#include "ui/mainwindow.h"
#include "ui/reminders.h"
#include "ui/systemtray.h"
#include "ui/tasklistwidget.h"
#include "ui/trayicon.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Ids = QList<TodoTask::Id>;

namespace {

// The longest a poll waits before the test fails. Polls end as soon as their condition holds, so
// the large value costs nothing in a passing run.
const int waitMsecs = 30000;

// Soon enough for a quick test, late enough to be set before it comes.
QDateTime soon()
{
    return QDateTime::currentDateTime().addMSecs(400);
}

} // namespace

// Runs a real MainWindow against a NotificationService that records the Notify calls it gets and
// can play back a user's click. Tests create a task due in a moment, take the resulting call with
// waitForCall(), answer it with invoke(), and poll the storage, the schedule or the closed ids for
// the effect. The storage is opened once and shared by all tests, while service and window are
// made anew for each. The service must be up before the window, and must outlive it.
class TestReminders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void oneTaskWithItsActions();
    void doneTicksTheTaskOff();
    void snoozeBringsItBackInTenMinutes();
    void openShowsTheTaskInItsGroup();
    void severalAtOnceInOneNotification();
    void actionsOfOtherNotificationsAreIgnored();
    void theEndClosesWhatIsShown();
    void withoutServiceTheTrayBalloon();
    void settingTurnsThemOff();

private:
    // Waits for the next Notify call and gives it.
    bool waitForCall(NotificationService::Call& call);

    // Held from initTestCase() to cleanupTestCase(), so tasks made by one test are still stored
    // while later ones run.
    std::shared_ptr<TaskStorage> m_storage;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<NotificationService> m_service;
    // Index of the first call waitForCall() has not yet handed out. It belongs to the current
    // m_service and starts at 0 with each new one.
    qsizetype m_seenCalls = 0;
};

void TestReminders::initTestCase()
{
    QCOMPARE(dynamic_singleton<TaskCore>::object()->init(), TaskStorage::ErrorNone);
    m_storage = TaskStorageAccess::storage();
    QVERIFY(m_storage);
    // Tests run as if the desktop had no tray. The balloon test turns it on for itself.
    SystemTray::setAvailableForTesting(false);
}

void TestReminders::init()
{
    // The defaults have reminders switched on, which the check below that the schedule is running
    // relies on.
    dynamic_singleton<ProgramSettings>::object()->resetToDefaults();
    m_service = std::make_unique<NotificationService>();
    QVERIFY2(m_service->start(), "no session bus: run the test under dbus-run-session");
    m_seenCalls = 0;
    m_window = std::make_unique<MainWindow>(nullptr);
    QVERIFY(m_window->reminders());
    QVERIFY(m_window->reminders()->schedule()->isRunning());
}

void TestReminders::cleanup()
{
    // The window goes first: its destruction closes notifications still on show, and the service
    // has to be there to receive that.
    m_window.reset();
    m_service.reset();
}

void TestReminders::cleanupTestCase()
{
    // An empty optional lifts the override set in initTestCase().
    SystemTray::setAvailableForTesting(std::nullopt);
    // The tray icon's update check started the network services.
    NetServices::destroyShared();
    // The test's own reference to the storage is dropped before TaskCore is destroyed.
    m_storage.reset();
    dynamic_singleton<TaskCore>::destroy();
    dynamic_singleton<ActionsHelper>::destroy();
    dynamic_singleton<ProgramSettings>::destroy();
}

bool TestReminders::waitForCall(NotificationService::Call& call)
{
    const QDeadlineTimer deadline(waitMsecs);
    // Polls until there is a call beyond those already handed out. With m_seenCalls at 0, the
    // first recorded call makes the size 1, so the loop ends, calls().at(0) is returned and the
    // index moves to 1. On timeout the result is false and the argument stays untouched.
    while (m_service->calls().size() <= m_seenCalls) {
        if (deadline.hasExpired())
            return false;
        // qWait() runs the event loop, without which neither the reminder timer nor the bus
        // messages would get through.
        QTest::qWait(20);
    }
    call = m_service->calls().at(m_seenCalls++);
    return true;
}

void TestReminders::oneTaskWithItsActions()
{
    // Kept in a variable because the body is compared with this very time, in the program's own
    // time format.
    const QDateTime due = soon();
    m_storage->createTask(TaskStorage::ms_inboxId, QStringLiteral("Call Ann"), due);
    NotificationService::Call call;
    QVERIFY(waitForCall(call));
    QCOMPARE(call.summary, QStringLiteral("Call Ann"));
    QCOMPARE(call.body, QStringLiteral("Due at %1").arg(due.time().toString(ProgramSettings::timeFormat())));
    // The list alternates key and label, as the notification protocol lays down: the key comes
    // back when the action is chosen, the label is what the user reads. "default" stands for a
    // click on the notification itself.
    QCOMPARE(call.actions,
             (QStringList{QStringLiteral("done"), QStringLiteral("Done"), QStringLiteral("snooze"),
                          QStringLiteral("Snooze 10 minutes"), QStringLiteral("default"), QStringLiteral("Open")}));
    QCOMPARE(call.appName, QStringLiteral("example.vornu.Ordivo"));
    QCOMPARE(call.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("example.vornu.Ordivo"));
    // Once only.
    QTest::qWait(200);
    QCOMPARE(m_service->calls().size(), 1);
}

void TestReminders::doneTicksTheTaskOff()
{
    const TodoTask::Id id = m_storage->createTask(TaskStorage::ms_inboxId, QStringLiteral("Pay rent"), soon());
    NotificationService::Call call;
    QVERIFY(waitForCall(call));
    m_service->invoke(call.id, QStringLiteral("done"));
    // The click travels over the bus, so its effect is polled for and not read at once.
    QTRY_VERIFY_WITH_TIMEOUT(m_storage->get(id).completed(), waitMsecs);
    // The notification goes once it has done its work.
    QTRY_COMPARE_WITH_TIMEOUT(m_service->closedIds(), QList<uint>{call.id}, waitMsecs);
    // One undo step takes it back.
    QVERIFY(m_storage->undo());
    QVERIFY(!m_storage->get(id).completed());
}

void TestReminders::snoozeBringsItBackInTenMinutes()
{
    const TodoTask::Id id = m_storage->createTask(TaskStorage::ms_inboxId, QStringLiteral("Stretch"), soon());
    NotificationService::Call call;
    QVERIFY(waitForCall(call));
    ReminderSchedule* schedule = m_window->reminders()->schedule();
    // The reminder just shown is no longer pending, so the single entry expected further down can
    // only be the snoozed one.
    QCOMPARE(schedule->pendingCount(), 0);
    // Taken before the click, which makes the snooze length a firm lower bound. If the click is
    // handled 50 ms later, the wait measures ms_snoozeMsecs + 50; the upper bound leaves waitMsecs
    // for such delay.
    const QDateTime asked = QDateTime::currentDateTime();
    m_service->invoke(call.id, QStringLiteral("snooze"));
    QTRY_COMPARE_WITH_TIMEOUT(schedule->pendingCount(), 1, waitMsecs);
    const qint64 wait = asked.msecsTo(schedule->nextReminder());
    QVERIFY2(wait >= Reminders::ms_snoozeMsecs && wait < Reminders::ms_snoozeMsecs + waitMsecs,
             qPrintable(QString::number(wait)));
    QVERIFY(!m_storage->get(id).completed());
    QTRY_COMPARE_WITH_TIMEOUT(m_service->closedIds(), QList<uint>{call.id}, waitMsecs);
}

void TestReminders::openShowsTheTaskInItsGroup()
{
    const FocusGroup::Id group = m_storage->createGroup(QStringLiteral("Home"), QString());
    // Another task in the same group, without a due time, so that Open has to pick the right row
    // and not just the right group.
    m_storage->createTask(group, QStringLiteral("Before"));
    const TodoTask::Id id = m_storage->createTask(group, QStringLiteral("Water plants"), soon());
    NotificationService::Call call;
    QVERIFY(waitForCall(call));
    // The window has not been shown up to here, so its visibility afterwards comes from the
    // action.
    QVERIFY(!m_window->isVisible());
    m_service->invoke(call.id, QStringLiteral("default"));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isVisible(), waitMsecs);
    QCOMPARE(m_window->groupPanel()->currentGroup(), group);
    TaskListWidget* list = m_window->taskList();
    QCOMPARE(list->taskAt(list->currentIndex()), id);
}

void TestReminders::severalAtOnceInOneNotification()
{
    // 400 + 1600 ms, about two seconds ahead: both tasks must be stored before the shared due time
    // arrives, or they would not come up together.
    const QDateTime due = soon().addMSecs(1600);
    const TodoTask::Id first = m_storage->createTask(TaskStorage::ms_inboxId, QStringLiteral("Tom & Jerry"), due);
    const TodoTask::Id second = m_storage->createTask(TaskStorage::ms_inboxId, QStringLiteral("<b>Bold</b>"), due);
    NotificationService::Call call;
    QVERIFY(waitForCall(call));
    QCOMPARE(call.summary, QStringLiteral("2 tasks due"));
    // The body is markup to the service: the names come escaped.
    QVERIFY2(call.body.contains(QStringLiteral("Tom &amp; Jerry")), qPrintable(call.body));
    QVERIFY2(call.body.contains(QStringLiteral("&lt;b&gt;Bold&lt;/b&gt;")), qPrintable(call.body));
    // One line break means two lines, one for each task.
    QCOMPARE(call.body.count(QLatin1Char('\n')), 1);
    m_service->invoke(call.id, QStringLiteral("done"));
    // Done on a joint notification completes every task it names, not just the first.
    QTRY_VERIFY_WITH_TIMEOUT(m_storage->get(first).completed() && m_storage->get(second).completed(), waitMsecs);
    QTest::qWait(200);
    QCOMPARE(m_service->calls().size(), 1);
}

void TestReminders::actionsOfOtherNotificationsAreIgnored()
{
    const TodoTask::Id id = m_storage->createTask(TaskStorage::ms_inboxId, QStringLiteral("Mine"), soon());
    NotificationService::Call call;
    QVERIFY(waitForCall(call));
    // Another program's notification, then this one's: only the second counts.
    m_service->invoke(call.id + 1000, QStringLiteral("done"));
    // Snooze is chosen here because it leaves the task open: were the foreign "done" taken as this
    // program's, the task would show up as completed.
    m_service->invoke(call.id, QStringLiteral("snooze"));
    QTRY_COMPARE_WITH_TIMEOUT(m_service->closedIds(), QList<uint>{call.id}, waitMsecs);
    QVERIFY(!m_storage->get(id).completed());
    // A second click on the handled notification does nothing either.
    m_service->invoke(call.id, QStringLiteral("done"));
    // There is no event to wait for when nothing should happen, so a short fixed wait gives a
    // wrong reaction time to appear.
    QTest::qWait(200);
    QVERIFY(!m_storage->get(id).completed());
}

void TestReminders::theEndClosesWhatIsShown()
{
    m_storage->createTask(TaskStorage::ms_inboxId, QStringLiteral("Water the plants"), soon());
    NotificationService::Call call;
    QVERIFY(waitForCall(call));
    // The service recording the call does not yet mean that the program knows the notification's
    // id, which comes with the reply. The window may go only after the id is listed, or there
    // would be nothing for it to close.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->reminders()->shownNotifications(), QList<uint>{call.id}, waitMsecs);
    QVERIFY(m_service->closedIds().isEmpty());
    // Its buttons would do nothing once the program is gone.
    m_window.reset();
    QTRY_COMPARE_WITH_TIMEOUT(m_service->closedIds(), QList<uint>{call.id}, waitMsecs);
}

void TestReminders::withoutServiceTheTrayBalloon()
{
    // The tray has to count as available before the icon is made and shown.
    SystemTray::setAvailableForTesting(true);
    TrayIcon tray(m_window.get(), nullptr);
    tray.setVisible(true);
    m_window->setTrayIcon(&tray);
    // Stopped but not destroyed: the reminder finds no service, and calls() can still be asked
    // further down.
    m_service->stop();
    QSignalSpy notified(m_window->reminders(), &Reminders::notified);
    const TodoTask::Id id = m_storage->createTask(TaskStorage::ms_inboxId, QStringLiteral("Balloon"), soon());
    QTRY_COMPARE_WITH_TIMEOUT(notified.count(), 1, waitMsecs);
    // Id 0 stands for a reminder that went out without the notification service. The second
    // argument carries the tasks it was about.
    QCOMPARE(notified.at(0).at(0).toUInt(), 0u);
    QCOMPARE(notified.at(0).at(1).value<Ids>(), Ids{id});
    QVERIFY(m_service->calls().isEmpty());
    // A click on the balloon opens the task.
    emit tray.messageClicked();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isVisible(), waitMsecs);
    QCOMPARE(m_window->taskList()->taskAt(m_window->taskList()->currentIndex()), id);
    // The icon is a local object and the window outlives it, so the window must let go of it
    // before the test returns.
    m_window->setTrayIcon(nullptr);
    // cleanup() does not restore this, so the state from initTestCase() is put back here for the
    // tests that follow.
    SystemTray::setAvailableForTesting(false);
}

void TestReminders::settingTurnsThemOff()
{
    Reminders* reminders = m_window->reminders();
    QMenu* menu = reminders->menu();
    QCOMPARE(menu->title(), QStringLiteral("Reminders"));
    // Actions are found by position: the switch comes first, the submenu with the times second.
    QAction* toggle = menu->actions().first();
    QVERIFY(toggle->isChecked());
    toggle->trigger();
    QVERIFY(!dynamic_singleton<ProgramSettings>::object()->m_reminders);
    QVERIFY(!reminders->schedule()->isRunning());
    m_storage->createTask(TaskStorage::ms_inboxId, QStringLiteral("Quiet"), soon());
    // Twice the 400 ms after which the task falls due, so a reminder would have come by now.
    QTest::qWait(800);
    QVERIFY(m_service->calls().isEmpty());

    // The time of day for all-day tasks, from the menu; back on, the reminders run from now.
    QMenu* times = menu->actions().at(1)->menu();
    QVERIFY(times);
    QAction* eight = nullptr;
    // Entries are matched by their text, formatted as the program does it, so the search does not
    // depend on a 12 or 24 hour clock.
    for (QAction* action : times->actions()) {
        if (action->text() == QTime(8, 0).toString(ProgramSettings::timeFormat()))
            eight = action;
    }
    QVERIFY(eight);
    eight->trigger();
    QCOMPARE(dynamic_singleton<ProgramSettings>::object()->m_allDayReminderTime, QTime(8, 0));
    // The choice reaches the running program's schedule as well as the stored setting.
    QCOMPARE(reminders->schedule()->allDayTime(), QTime(8, 0));
    toggle->trigger();
    QVERIFY(reminders->schedule()->isRunning());
    // "Quiet" fell due while reminders were off, and switching them on again must not bring it up
    // late.
    QTest::qWait(200);
    QVERIFY(m_service->calls().isEmpty());
}

QTEST_MAIN(TestReminders)
#include "test_reminders.moc"
