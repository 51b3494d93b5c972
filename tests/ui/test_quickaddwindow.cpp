// The quick-add window: Return adds to the Inbox and closes, Escape closes, the setting keeps the text whole.
#include "app/pathhelper.h"
#include "app/programsettings.h"
#include "app/taskcore.h"
#include "ui/quickaddwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

// Types phrases into a QuickAddWindow with simulated keys and reads the outcome back from the task
// store. init() brings up TaskCore and default settings before a test, and cleanup() destroys both
// and deletes the database, so the tasks of one test never count in the next. A test builds its
// own window, lets present() show it and hand back the line edit, sends keys, and then checks
// inbox() and the window's visibility.
class TestQuickAddWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void returnAddsToTheInboxAndCloses();
    void repetitionBecomesTheRule();
    void blankLineAddsNothing();
    void escapeClosesWithoutAdding();
    void settingOffKeepsTheWholeText();

private:
    static QList<TodoTask::Id> inbox();
    QLineEdit* present(QuickAddWindow& window);
};

void TestQuickAddWindow::init()
{
    // The database's directory has to exist before TaskCore opens its storage there.
    QVERIFY(QDir().mkpath(QFileInfo(PathHelper::databaseFile()).absolutePath()));
    QCOMPARE(dynamic_singleton<TaskCore>::object()->init(), TaskStorage::ErrorNone);
    dynamic_singleton<ProgramSettings>::object()->resetToDefaults();
}

void TestQuickAddWindow::cleanup()
{
    // TaskCore goes before its database file is removed, so the storage is no longer in use when
    // the file disappears.
    dynamic_singleton<TaskCore>::destroy();
    dynamic_singleton<ProgramSettings>::destroy();
    QFile::remove(PathHelper::databaseFile());
}

QList<TodoTask::Id> TestQuickAddWindow::inbox()
{
    return TaskCore::store()->getGroup(TaskStorage::ms_inboxId).tasks();
}

QLineEdit* TestQuickAddWindow::present(QuickAddWindow& window)
{
    window.present();
    // An inactive window gives a warning and not a failure: the keys are sent straight to the line
    // edit, and the test that needs focus checks it itself.
    if (!QTest::qWaitForWindowActive(&window))
        qWarning("quick-add window not active");
    return window.findChild<QLineEdit*>();
}

void TestQuickAddWindow::returnAddsToTheInboxAndCloses()
{
    QuickAddWindow window;
    QSignalSpy closed(&window, &QuickAddWindow::closed);
    QLineEdit* line = present(window);
    QVERIFY(line->hasFocus());
    QTest::keyClicks(line, QStringLiteral("Call Ann tomorrow 9am"));
    QTest::keyClick(line, Qt::Key_Return);

    QCOMPARE(inbox().size(), 1);
    const TodoTask task = TaskCore::store()->get(inbox().first());
    QCOMPARE(task.name(), QStringLiteral("Call Ann"));
    // The phrase is split three ways: "Call Ann" stays as the name, "tomorrow" becomes today plus
    // one day, and "9am" becomes 9:00.
    QCOMPARE(task.timeDue(), QDateTime(QDate::currentDate().addDays(1), QTime(9, 0)));
    QVERIFY(!task.repeats());
    QVERIFY(!window.isVisible());
    // Exactly one closed() signal, so adding and hiding together do not report the end twice.
    QCOMPARE(closed.size(), 1);

    // Opened again, it starts empty.
    QCOMPARE(present(window)->text(), QString());
}

void TestQuickAddWindow::repetitionBecomesTheRule()
{
    QuickAddWindow window;
    QTest::keyClicks(present(window), QStringLiteral("Water plants every 2 weeks"));
    QTest::keyClick(window.findChild<QLineEdit*>(), Qt::Key_Return);
    QCOMPARE(inbox().size(), 1);
    const TodoTask task = TaskCore::store()->get(inbox().first());
    QCOMPARE(task.name(), QStringLiteral("Water plants"));
    // "every 2 weeks" leaves the name and becomes a weekly rule with interval 2. As the phrase
    // gives no date, the first due date is today.
    QCOMPARE(task.repeatRule(), QStringLiteral("FREQ=WEEKLY;INTERVAL=2"));
    QCOMPARE(task.timeDue().date(), QDate::currentDate());
}

void TestQuickAddWindow::blankLineAddsNothing()
{
    QuickAddWindow window;
    QLineEdit* line = present(window);
    // Three spaces rather than an empty line, so text without any visible character has to count
    // as blank too.
    QTest::keyClicks(line, QStringLiteral("   "));
    QTest::keyClick(line, Qt::Key_Return);
    QVERIFY(inbox().isEmpty());
    // Return on a blank line leaves the window open, ready for a real entry.
    QVERIFY(window.isVisible());
}

void TestQuickAddWindow::escapeClosesWithoutAdding()
{
    QuickAddWindow window;
    QSignalSpy closed(&window, &QuickAddWindow::closed);
    QLineEdit* line = present(window);
    QTest::keyClicks(line, QStringLiteral("Not this one"));
    QTest::keyClick(line, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QCOMPARE(closed.size(), 1);
    QVERIFY(inbox().isEmpty());
}

void TestQuickAddWindow::settingOffKeepsTheWholeText()
{
    // Set before the window is built. The next init() resets it to the default.
    dynamic_singleton<ProgramSettings>::object()->m_quickAddPhrases = false;
    QuickAddWindow window;
    QLineEdit* line = present(window);
    QTest::keyClicks(line, QStringLiteral("Call Ann tomorrow 9am"));
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(inbox().size(), 1);
    const TodoTask task = TaskCore::store()->get(inbox().first());
    QCOMPARE(task.name(), QStringLiteral("Call Ann tomorrow 9am"));
    // With phrases off, "tomorrow 9am" is plain text, so the task has no due time.
    QVERIFY(!task.timeDue().isValid());
}

QTEST_MAIN(TestQuickAddWindow)
#include "test_quickaddwindow.moc"
