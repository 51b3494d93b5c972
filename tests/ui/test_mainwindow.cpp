/*
 * Runs the main window on the program's own singletons and checks its geometry, the compact view,
 * the actions, closing, and the editing of groups and tasks. The task store is opened once for the
 * whole run, so groups and tasks made by one test are still there in the next; only the settings
 * and the pretended tray are reset each time. Each test builds its own window on the stack, acts
 * through actions, panel signals or slots called by name, and reads the widgets, settings or
 * store. Dialogs block their caller, so their answers are registered before the call that opens
 * them.
 */
#include "app/programsettings.h"
#include "app/taskcore.h"
#include "dialogs/editgroupdialog.h"
#include "dialogs/selecticonwidget.h"
#include "store/taskstorage.h"
#include "ui/actionshelper.h"
#include "ui/focusgrouplistwidget.h"
#include "ui/grouphintwidget.h"
#include "ui/mainwindow.h"
#include "ui/systemtray.h"
#include "ui/tasklistwidget.h"
#include "ui/taskwidget.h"
#include "widgets/datewidget.h"
#include "widgets/fancysplitter.h"
#include "widgets/messageboxes.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidgetItem>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    ProgramSettings* settings() { return dynamic_singleton<ProgramSettings>::object(); }
    FancySplitter* splitterOf(MainWindow& window) { return window.findChild<FancySplitter*>(); }
    // The task list's parent is the pane to the right of the splitter handle, and its geometry
    // shows how much room the tasks have.
    QWidget* taskSideOf(MainWindow& window) { return window.taskList()->parentWidget(); }

private slots:
    // Runs once before the tests; if the store cannot be opened, Qt Test runs none of them.
    void initTestCase() { QCOMPARE(dynamic_singleton<TaskCore>::object()->init(), TaskStorage::ErrorNone); }

    void init()
    {
        // A window writes its frame to the settings when it goes, so without this reset one test's
        // size would be the next one's start.
        settings()->resetToDefaults();
        SystemTray::setAvailableForTesting(true);
    }

    void cleanupTestCase()
    {
        // Done by hand so that both are gone while the application object still exists.
        dynamic_singleton<TaskCore>::destroy();
        dynamic_singleton<ActionsHelper>::destroy();
    }

    void firstStartIsCentredAndSavedAtExit()
    {
        // Lives outside the block below, because the frame is saved only when the window is
        // destroyed and is compared after that.
        QRect shown;
        {
            MainWindow window(nullptr);
            QCOMPARE(window.windowTitle(), QStringLiteral("Ordivo"));
            QCOMPARE(window.size(), QSize(800, 450));
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            // Halving odd sizes can shift the centre by a pixel, hence the tolerance.
            QVERIFY(qAbs(window.geometry().center().x() - screen.center().x()) <= 1);
            QVERIFY(qAbs(window.geometry().center().y() - screen.center().y()) <= 1);
            window.show();
            window.setGeometry(40, 50, 640, 380);
            shown = window.geometry();
        }
        QCOMPARE(settings()->m_mainWindowFrame, shown);

        // A second window must open with the saved frame instead of being centred again.
        MainWindow again(nullptr);
        QCOMPARE(again.geometry(), shown);
    }

    void windowFlags()
    {
        MainWindow window(nullptr);
        // CustomizeWindowHint turns off the default title bar buttons, so each wanted one has to
        // be listed. Comparing the whole set also catches an extra flag.
        const Qt::WindowFlags expected = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
            | Qt::WindowCloseButtonHint;
        QCOMPARE(window.windowFlags(), expected);
    }

    void compactAtStartIsImmediate()
    {
        // Set before the window is built. The checks follow with no waiting, so an animated start
        // would fail them.
        settings()->m_compactView = true;
        MainWindow window(nullptr);
        window.show();
        QCOMPARE(splitterOf(window)->handlePos(), 0);
        QVERIFY(!window.groupPanel()->isVisible());
        // The splitter keeps its one-pixel handle column even with the first pane gone.
        QCOMPARE(taskSideOf(window)->geometry().left(), splitterOf(window)->handleWidth());
        QCOMPARE(taskSideOf(window)->geometry().right(), window.width() - 1);
        // The action is named after the view it leads to, not after the current one.
        QCOMPARE(ActionsHelper::switchView()->text(), QStringLiteral("Normal"));
    }

    void animatedSwitchSettlesAndKeepsPanelWidth()
    {
        settings()->m_groupPanelWidth = 190;
        MainWindow window(nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(ActionsHelper::switchView()->text(), QStringLiteral("Compact"));
        QCOMPARE(splitterOf(window)->handlePos(), 190);

        // The user drags the panel wider; the compact switch remembers that width.
        splitterOf(window)->setHandlePos(230);
        ActionsHelper::switchView()->trigger();
        QVERIFY(settings()->m_compactView);
        // The choice and the panel width are stored as soon as the switch begins. The text below
        // still reads "Compact", because it changes only when the animation has ended.
        QCOMPARE(settings()->m_groupPanelWidth, 230);
        QCOMPARE(ActionsHelper::switchView()->text(), QStringLiteral("Compact"));
        // Keeps processing events until the text changes, which marks the end of the animation;
        // the positions are final only then.
        QTRY_COMPARE(ActionsHelper::switchView()->text(), QStringLiteral("Normal"));
        QCOMPARE(splitterOf(window)->handlePos(), 0);
        QVERIFY(!window.groupPanel()->isVisible());
        QCOMPARE(taskSideOf(window)->geometry().left(), splitterOf(window)->handleWidth());

        ActionsHelper::switchView()->trigger();
        QTRY_COMPARE(ActionsHelper::switchView()->text(), QStringLiteral("Compact"));
        // The panel returns to the 230 it was dragged to, not to the 190 it started with.
        QCOMPARE(splitterOf(window)->handlePos(), 230);
        QCOMPARE(window.groupPanel()->width(), 230);
        QCOMPARE(taskSideOf(window)->geometry().left(), 230 + splitterOf(window)->handleWidth());
    }

    void twoQuickSwitchesEndInTheLastChoice()
    {
        MainWindow window(nullptr);
        window.show();
        ActionsHelper::switchView()->trigger();
        // Comes while the first switch is still under way and must turn it round.
        ActionsHelper::switchView()->trigger();
        QVERIFY(!settings()->m_compactView);
        // A fixed wait, because the text reads "Compact" from the start and QTRY_COMPARE would
        // pass at once. It has to be longer than the animation.
        QTest::qWait(400);
        QCOMPARE(ActionsHelper::switchView()->text(), QStringLiteral("Compact"));
        QCOMPARE(splitterOf(window)->handlePos(), settings()->m_groupPanelWidth);
    }

    void newAndCleanupFollowTheGroup_data()
    {
        QTest::addColumn<QUuid>("group");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("trash") << TaskStorage::ms_trashId << false;
        QTest::newRow("completed") << TaskStorage::ms_completedId << false;
        QTest::newRow("inbox") << TaskStorage::ms_inboxId << true;
        // Null: a custom group made by the test.
        QTest::newRow("custom") << QUuid() << true;
    }

    void newAndCleanupFollowTheGroup()
    {
        QFETCH(QUuid, group);
        QFETCH(bool, enabled);
        const FocusGroup::Id id =
            group.isNull() ? TaskCore::store()->createGroup(QStringLiteral("Work"), QStringLiteral("star")) : group;
        MainWindow window(nullptr);
        // Both actions start in the opposite state, so the result can only come from the
        // activation. Editing starts disabled and has to stay so, as choosing a group selects no
        // task.
        ActionsHelper::newTask()->setEnabled(!enabled);
        ActionsHelper::cleanup()->setEnabled(!enabled);
        ActionsHelper::editTask()->setEnabled(false);
        // Emitted directly, which tests the window's reaction without needing the group to be
        // selected in the panel.
        emit window.groupPanel()->activated(id);
        QCOMPARE(ActionsHelper::newTask()->isEnabled(), enabled);
        QCOMPARE(ActionsHelper::cleanup()->isEnabled(), enabled);
        QVERIFY(!ActionsHelper::editTask()->isEnabled());
        QCOMPARE(window.taskList()->groupId(), id);
    }

    void escapeAndCloseHideWithATray()
    {
        MainWindow window(nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Sent to the task list, not to the window, since Escape has to work from inside it.
        QTest::keyClick(window.taskList(), Qt::Key_Escape);
        QVERIFY(!window.isVisible());

        window.show();
        // close() reports success although the window is only hidden; it stays usable and is
        // destroyed at the end of the test.
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
    }

    void closeMinimisesWithoutATray()
    {
        SystemTray::setAvailableForTesting(false);
        MainWindow window(nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.close();
        // Without a tray there would be no way to bring a hidden window back, so closing must only
        // minimise it.
        QVERIFY(window.isVisible());
        QTRY_VERIFY(window.isMinimized());
    }

    void removingAGroupDropsItsEmptyNewTask()
    {
        const auto storage = TaskCore::store();
        const FocusGroup::Id group = storage->createGroup(QStringLiteral("Errands"), QString());
        MainWindow window(nullptr);
        window.show();
        window.groupPanel()->refresh();
        window.groupPanel()->setCurrentGroup(group);
        const TodoTask::Id kept = storage->createTask(group);
        storage->renameTask(kept, QStringLiteral("post the letter"));
        window.taskList()->updateGroup();
        // Opens an entry for a task without a name. Its id is read right away, because the entry
        // is gone once the group is removed.
        window.taskList()->newTask();
        const TodoTask::Id empty = window.taskList()->editingEntry()->taskId();

        // The question blocks inside the slot called next, so its answer has to be waiting
        // beforehand.
        MessageBoxes::answerNext(QMessageBox::Yes);
        // Called by name as the slot is not public; invokeMethod() returns false if no slot has
        // that name.
        QVERIFY(QMetaObject::invokeMethod(window.groupPanel(), "_onRemoveGroup"));
        // Compares the whole content of the Trash. The store is shared by all tests, so those
        // running earlier must leave no tasks there.
        QCOMPARE(storage->getGroup(TaskStorage::ms_trashId).tasks(), QList<TodoTask::Id>({kept}));
        for (const FocusGroup::Id& id : {TaskStorage::ms_inboxId, TaskStorage::ms_completedId, TaskStorage::ms_trashId})
            QVERIFY(!storage->getGroup(id).contains(empty));
        QVERIFY(!window.taskList()->editingEntry());
    }

    void editingTheShownGroupUpdatesItsBanner()
    {
        const auto storage = TaskCore::store();
        const FocusGroup::Id group = storage->createGroup(QStringLiteral("Errands"), QStringLiteral("star_blue"));
        MainWindow window(nullptr);
        window.show();
        window.groupPanel()->refresh();
        window.groupPanel()->setCurrentGroup(group);
        // Returns the first picture found among the banner's labels, or a null image if there is
        // none.
        const auto bannerPicture = [&window] {
            for (const QLabel* label : window.taskList()->hint()->findChildren<QLabel*>()) {
                if (!label->pixmap().isNull())
                    return label->pixmap().toImage();
            }
            return QImage();
        };
        const QImage before = bannerPicture();
        QVERIFY(!before.isNull());

        // The callback runs once the dialog is open, while _onEditGroup is still waiting for it.
        EditGroupDialog::answerNext([](EditGroupDialog& dialog) {
            // Picked with a click, as the user would.
            SelectIconWidget* icons = dialog.iconWidget();
            QListWidgetItem* money = icons->findItems(QStringLiteral("Money"), Qt::MatchExactly).value(0);
            // The click position is counted from the visible area, so an item scrolled out of view
            // would be missed.
            icons->scrollToItem(money);
            QTest::mouseClick(icons->viewport(), Qt::LeftButton, Qt::NoModifier, icons->visualItemRect(money).center());
            dialog.accept();
        });
        QVERIFY(QMetaObject::invokeMethod(window.groupPanel(), "_onEditGroup"));
        QCOMPARE(storage->getGroup(group).iconName(), QStringLiteral("money"));
        // The banner has to change without the group being chosen again.
        QVERIFY(bannerPicture() != before);
    }

    void hidingEndsTheEditingAndItsCalendar()
    {
        const auto storage = TaskCore::store();
        const TodoTask::Id task = storage->createTask(TaskStorage::ms_inboxId);
        storage->renameTask(task, QStringLiteral("Book the flight"));
        MainWindow window(nullptr);
        window.show();
        // Going to another group and back makes sure the Inbox is chosen anew, whatever group the
        // window started with.
        window.groupPanel()->setCurrentGroup(TaskStorage::ms_completedId);
        window.groupPanel()->setCurrentGroup(TaskStorage::ms_inboxId);
        window.taskList()->showTask(task);
        window.taskList()->editTask();
        TaskWidget* entry = window.taskList()->editingEntry();
        QVERIFY(entry);
        entry->dueDateEdit()->showCalendarPopup(true);
        // The calendar is a window of its own and not a child of the entry, so it is looked up by
        // class name among all top-level widgets.
        const auto calendarShown = [] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->inherits("CalendarPopup") && top->isVisible())
                    return true;
            }
            return false;
        };
        QVERIFY(calendarShown());
        // Hiding the window does not by itself close a separate popup, so the calendar and the
        // editing have to be ended explicitly.
        window.reject();
        QVERIFY(!window.isVisible());
        QVERIFY(!calendarShown());
        QVERIFY(!window.taskList()->editingEntry());
    }

    void movingTellsListeners()
    {
        MainWindow window(nullptr);
        window.show();
        QSignalSpy moved(&window, &MainWindow::widgetMoved);
        window.move(window.pos() + QPoint(30, 20));
        // The move event may arrive only after move() has returned, so the check waits for the
        // signal.
        QTRY_VERIFY(!moved.isEmpty());
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
