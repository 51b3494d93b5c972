// Undo in the window: the shortcuts, the bar and its Undo, and the views following what an undo
// changes, with the database bytes compared before the change and after its undo.
#include "app/programsettings.h"
#include "store/taskstorage.h"
#include "store/taskstoragesnapsot.h"
#include "store/taskstoragewriter.h"
#include "storefixture.h"
#include "ui/actionshelper.h"
#include "ui/draggroup.h"
#include "ui/draghelper.h"
#include "ui/focusgrouplistwidget.h"
#include "ui/focusgroupwidget.h"
#include "ui/mainwindow.h"
#include "ui/systemtray.h"
#include "ui/tasklistwidget.h"
#include "ui/taskwidget.h"
#include "ui/undobar.h"
#include "widgets/fancylineedit.h"
#include "widgets/hintededitt.h"
#include "widgets/messageboxes.h"
#include <QToolButton>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <memory>

using Ids = QList<TodoTask::Id>;

namespace {

// Writes a snapshot of the storage into memory through the same writer class the store has, so two
// states compare equal only if everything written is equal, including the order of tasks.
QByteArray databaseBytes(const TaskStorage& storage)
{
    TaskStorageSnapsot snapshot;
    storage.takeSnapshot(snapshot);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TaskStorageWriter().write(&buffer, snapshot);
    return buffer.data();
}

} // namespace

// Each test starts with the tasks a, b and c in the Inbox, the group Work, an empty history and an
// active window whose task list has the focus. The tests change things through keys, actions or
// the storage, then check the storage, the history and the views against each other.
class TestUndo : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        dynamic_singleton<ProgramSettings>::object()->resetToDefaults();
        SystemTray::setAvailableForTesting(true);
        m_store = std::make_unique<StoreFixture>();
        QVERIFY(m_store->ready());
        for (const QString& name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
            storage().renameTask(m_store->addTask(TaskStorage::ms_inboxId), name);
        m_work = storage().createGroup(QStringLiteral("Work"), QString());
        // The tasks and the group above are history steps too. Cleared, they cannot be undone by a
        // test, and counts such as the 2 in shortcutsUndoAndRedo() start from zero.
        storage().history()->clear();
        m_window = std::make_unique<MainWindow>(nullptr);
        m_window->show();
        // Shortcuts work only in an active window, and the list needs the focus for the keys the
        // tests send it.
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        list()->setFocus();
    }

    void cleanup()
    {
        // The window shows what is in the store, so it goes first.
        m_window.reset();
        m_store.reset();
    }

    // The actions are shared by the windows of all tests, so they are destroyed once, after the
    // last.
    void cleanupTestCase() { dynamic_singleton<ActionsHelper>::destroy(); }

    // A new task typed in is two steps, the creation and the typing; the keys take them back and
    // bring them again, and the list shows each state.
    void shortcutsUndoAndRedo()
    {
        const QByteArray before = databaseBytes(storage());
        ActionsHelper::newTask()->trigger();
        QVERIFY(list()->editingEntry());
        QTest::keyClicks(list()->editingEntry()->nameEdit(), QStringLiteral("Buy milk"));
        QTest::keyClick(list()->editingEntry()->nameEdit(), Qt::Key_Return);
        // The three tasks from init() and the new one, which is at row 3.
        QCOMPARE(list()->count(), 4);
        const QByteArray typed = databaseBytes(storage());
        QCOMPARE(storage().history()->count(), 2);

        // The first undo takes back only the typing, so the new task stays at row 3 without a
        // name; the second takes back its creation.
        QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(storage().get(list()->taskAt(3)).name(), QString());
        QCOMPARE(list()->entryAt(3)->task().name(), QString());
        QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(list()->count(), 3);
        QCOMPARE(databaseBytes(storage()), before);
        // Nothing is left to undo, as init() cleared the steps before the test.
        QVERIFY(!ActionsHelper::undo()->isEnabled());

        // Redo has two shortcuts, Ctrl+Shift+Z and Ctrl+Y, and each brings back one of the two
        // steps.
        QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(list()->count(), 4);
        QTest::keyClick(list(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(list()->entryAt(3)->task().name(), QStringLiteral("Buy milk"));
        QCOMPARE(databaseBytes(storage()), typed);
        QVERIFY(!ActionsHelper::redo()->isEnabled());
    }

    // In a text field the keys belong to the field: the program's history is left alone.
    void textFieldKeepsItsKeys()
    {
        // A step undone, so that Redo has something to bring back.
        storage().renameTask(list()->taskAt(2), QStringLiteral("renamed"));
        // Gives the third task its name "c" back, with "renamed" waiting for a redo.
        QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(ActionsHelper::redo()->isEnabled());
        QTest::keyClick(list(), Qt::Key_Down);
        list()->editTask();
        QVERIFY(list()->editingEntry());
        HintedEditT<FancyLineEdit>* name = list()->editingEntry()->nameEdit();
        // The keys below must reach the field, and the focus may arrive only after events are
        // handled.
        QTRY_COMPARE(QApplication::focusWidget(), name);
        // A redo by the program would turn "c" into "renamed" here.
        QTest::keyClick(name, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(storage().get(list()->taskAt(2)).name(), QStringLiteral("c"));
        QVERIFY(list()->editingEntry());

        QTest::keyClicks(name, QStringLiteral("xy"));
        // The two letters make one step, not two.
        QCOMPARE(storage().history()->count(), 1);
        QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
        // The field's own undo took its typing back, and the storage followed the field; the task
        // list's rows and the history's other steps stay.
        QCOMPARE(storage().get(list()->taskAt(0)).name(), QStringLiteral("a"));
        QCOMPARE(list()->count(), 3);
        QVERIFY(list()->editingEntry());
    }

    // The action number picks the branch in the test, and the notice is the bar's exact text, so
    // the rows cover both "1 task" and "2 tasks".
    void barUndoesDeleteCleanupAndEmptyTrash_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("notice");
        QTest::newRow("delete") << 0 << QStringLiteral("2 tasks moved to the Trash");
        QTest::newRow("cleanup") << 1 << QStringLiteral("1 task moved to Completed");
        QTest::newRow("empty trash") << 2 << QStringLiteral("3 tasks deleted from the Trash");
        QTest::newRow("moved to the trash") << 3 << QStringLiteral("1 task moved to the Trash");
        QTest::newRow("dropped on the trash") << 4 << QStringLiteral("2 tasks moved to the Trash");
    }

    void barUndoesDeleteCleanupAndEmptyTrash()
    {
        QFETCH(int, action);
        QFETCH(QString, notice);
        // Taken before anything moves, so the ids still name a, b and c after the Inbox has
        // changed.
        const Ids inbox = storage().getGroup(TaskStorage::ms_inboxId).tasks();
        if (action == 2) {
            // Emptying needs a filled Trash on show. The move is made before the bytes are taken,
            // so the undo has to bring back the full Trash and not the Inbox.
            storage().removeTasks(TaskStorage::ms_inboxId, inbox, false);
            m_window->groupPanel()->setCurrentGroup(TaskStorage::ms_trashId);
        }
        // Cleanup needs a completed task to move. Ticking it is a step of its own, made before the
        // bytes are taken, so undoing the cleanup leaves it ticked.
        if (action == 1)
            storage().completeTask(inbox.at(1), true, QDateTime::currentDateTime());
        const QByteArray before = databaseBytes(storage());
        UndoBar* bar = m_window->undoBar();
        QVERIFY(!bar->isVisible());
        if (action == 0) {
            // Down selects one row and Shift+Down adds the next, giving the 2 tasks of the notice.
            QTest::keyClick(list(), Qt::Key_Down);
            QTest::keyClick(list(), Qt::Key_Down, Qt::ShiftModifier);
            QTest::keyClick(list(), Qt::Key_Delete);
        } else if (action == 1) {
            ActionsHelper::cleanup()->trigger();
        } else if (action == 2) {
            // Queued first, because the question comes up inside the call below.
            MessageBoxes::answerNext(QMessageBox::Ok);
            // Called by name through the meta-object, so the compiler does not notice if the slot
            // is renamed.
            QMetaObject::invokeMethod(m_window->groupPanel(), "_onEmptyTrash");
        } else if (action == 3) {
            QTest::keyClick(list(), Qt::Key_Down);
            list()->moveSelectedTo(TaskStorage::ms_trashId, false);
        } else {
            // The tasks are added as c, then a, against their order in the Inbox; the byte
            // comparison after the undo shows that both went back to their old places.
            auto drag = std::make_shared<DragGroup>(DragGroup::TaskDrag);
            drag->addTask(TaskStorage::ms_inboxId, inbox.at(2));
            drag->addTask(TaskStorage::ms_inboxId, inbox.at(0));
            const int id = DragHelper::startDrag(drag);
            // Held here because the drag events only point to the data, which must outlive both.
            const std::unique_ptr<QMimeData> data(DragHelper::createMimeData(id));
            // The Trash is the last entry of the panel.
            QWidget* trash = m_window->groupPanel()->entries().last();
            // A drop reaches only the widget that took the drag's entry.
            QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(trash, &enter);
            QDropEvent drop(QPointF(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(trash, &drop);
            DragHelper::dragDone(id);
            QVERIFY(drop.isAccepted());
        }
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->text(), notice);
        // Without this, an action that changed nothing would pass the comparison after the undo.
        QVERIFY(databaseBytes(storage()) != before);

        QTest::mouseClick(bar->undoButton(), Qt::LeftButton);
        QVERIFY(!bar->isVisible());
        QCOMPARE(databaseBytes(storage()), before);
        // Asks the list for its group, since the "empty trash" row shows the Trash and the others
        // the Inbox.
        QCOMPARE(list()->count(), int(storage().getGroup(list()->groupId()).tasks().size()));
        QCOMPARE(list()->taskAt(0), storage().getGroup(list()->groupId()).tasks().first());
    }

    // The bar goes by itself after its time, when another step comes and when the list shows another group.
    void barGoes()
    {
        UndoBar* bar = m_window->undoBar();
        // Short enough for the test to see the time run out.
        bar->setShowTime(50);
        QTest::keyClick(list(), Qt::Key_Down);
        QTest::keyClick(list(), Qt::Key_Delete);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->text(), QStringLiteral("1 task moved to the Trash"));
        QTRY_VERIFY(!bar->isVisible());

        QTest::keyClick(list(), Qt::Key_Down);
        QTest::keyClick(list(), Qt::Key_Delete);
        QVERIFY(bar->isVisible());
        // A rename made straight in the storage is a new step, and that alone takes the bar away.
        storage().renameTask(list()->taskAt(0), QStringLiteral("other"));
        QVERIFY(!bar->isVisible());

        // With the usual time back, it is the change of group that hides the bar and not the
        // timer.
        bar->setShowTime(UndoBar::ms_defaultShowMsecs);
        // Two tasks are in the Trash by now; the next delete makes three, and the undo at the end
        // brings it back to two. The shortcut works although the bar has gone.
        const qsizetype trashed = storage().getGroup(TaskStorage::ms_trashId).tasks().size();
        QTest::keyClick(list(), Qt::Key_Down);
        QTest::keyClick(list(), Qt::Key_Delete);
        QVERIFY(bar->isVisible());
        m_window->groupPanel()->setCurrentGroup(TaskStorage::ms_trashId);
        QVERIFY(!bar->isVisible());
        QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(storage().getGroup(TaskStorage::ms_trashId).tasks().size(), trashed);
    }

    // Undo of group changes rebuilds the panel; a current group taken away leaves the Inbox current.
    void panelFollowsGroupUndo()
    {
        FocusGroupListWidget* panel = m_window->groupPanel();
        const int entries = int(panel->entries().size());
        const FocusGroup::Id added = storage().createGroup(QStringLiteral("New"), QString());
        // The group was created directly in the storage, so the panel is told to read the groups
        // again before the new one is made current.
        panel->refresh();
        panel->setCurrentGroup(added);
        QCOMPARE(panel->entries().size(), entries + 1);
        storage().renameGroup(m_work, QStringLiteral("Job"));

        // Takes back the later step, the rename to "Job"; the group at index 1, after the Inbox,
        // is Work again.
        QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(panel->entries().at(1)->name(), QStringLiteral("Work"));
        // Takes back the creation of the group that is current, so both the panel and the list
        // have to fall back to the Inbox.
        QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(panel->entries().size(), entries);
        QCOMPARE(panel->currentGroup(), TaskStorage::ms_inboxId);
        QCOMPARE(list()->groupId(), TaskStorage::ms_inboxId);
        QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(panel->entries().size(), entries + 1);
    }

    // A tick undone shows in the row.
    void viewsFollowTaskUndo()
    {
        // Ticked through the row and not the storage, so the check below also shows that the row
        // passes its tick on.
        list()->entryAt(1)->setCompleted(true);
        QVERIFY(storage().get(list()->taskAt(1)).completed());
        QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!storage().get(list()->taskAt(1)).completed());
        QVERIFY(!list()->entryAt(1)->completed());
    }

private:
    // Valid only between init() and cleanup(), as is list().
    TaskStorage& storage() const { return m_store->storage(); }
    TaskListWidget* list() const { return m_window->taskList(); }

    // Declared before the window, so that it is also destroyed after it when the members go.
    std::unique_ptr<StoreFixture> m_store;
    std::unique_ptr<MainWindow> m_window;
    FocusGroup::Id m_work;
};

QTEST_MAIN(TestUndo)
#include "test_undo.moc"
