/*
 * Drives the group panel as a user would, with presses, right clicks, drags and menu actions, and
 * checks the outcome in the storage, in the entries and in the panel's signals. Each test gets a
 * new store with two custom groups and builds the panel itself: what is set up earlier is counted
 * at the start, what comes later has to be followed. Message boxes, the group dialog and file
 * choosers take their answers from queues, so an answer must be queued before the action that asks
 * for it. Counters are compared with recounts written separately here.
 */
#include "app/programsettings.h"
#include "dialogs/editgroupdialog.h"
#include "dialogs/exportdialog.h"
#include "dialogs/filedialogs.h"
#include "dialogs/selecticonwidget.h"
#include "filebytes.h"
#include "storefixture.h"
#include "ui/draghelper.h"
#include "ui/dueentrywidget.h"
#include "ui/dueview.h"
#include "ui/focusgrouplistwidget.h"
#include "ui/focusgroupwidget.h"
#include "ui/tasklistwidget.h"
#include "widgetinput.h"
#include "widgets/countwidget.h"
#include "widgets/daywatcher.h"
#include "widgets/fancylineedit.h"
#include "widgets/messageboxes.h"
#include "widgets/today.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <ctime>
#include <functional>
#include <memory>

using GroupIds = QList<FocusGroup::Id>;
using TaskIds = QList<TodoTask::Id>;

namespace {

// In the order the panel keeps its entries, which can be ahead of the layout; screenOrder reads
// the order from their positions.
GroupIds idsOf(const FocusGroupListWidget& panel)
{
    GroupIds ids;
    for (const FocusGroupWidget* entry : panel.entries())
        ids.append(entry->groupId());
    return ids;
}

// The entries from top to bottom as they stand on screen.
GroupIds screenOrder(const FocusGroupListWidget& panel)
{
    // Works on a copy, so that sorting leaves the panel's own list alone. y() is relative to the
    // parent widget, so the comparison makes sense for entries that share one.
    QList<FocusGroupWidget*> entries = panel.entries();
    std::sort(entries.begin(), entries.end(), [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    GroupIds ids;
    for (const FocusGroupWidget* entry : entries)
        ids.append(entry->groupId());
    return ids;
}

// Returns null when the panel has no entry for the id. The callers use the result without asking,
// so pass only groups that are shown.
FocusGroupWidget* entryOf(const FocusGroupListWidget& panel, const FocusGroup::Id& id)
{
    for (FocusGroupWidget* entry : panel.entries()) {
        if (entry->groupId() == id)
            return entry;
    }
    return nullptr;
}

// Returns a list and not a single id, so that a comparison also catches two entries selected at
// once, or none.
GroupIds selectedOf(const FocusGroupListWidget& panel)
{
    GroupIds ids;
    for (const FocusGroupWidget* entry : panel.entries()) {
        if (entry->selected())
            ids.append(entry->groupId());
    }
    return ids;
}

// The centre of the entry in viewport coordinates, since that is where the mouse events go. It
// holds for the current layout and scroll position only; take it again after entries have moved.
QPoint pointOf(FocusGroupListWidget& panel, const FocusGroup::Id& id)
{
    QWidget* entry = entryOf(panel, id);
    return entry->mapTo(panel.viewport(), entry->rect().center());
}

// What a right click does: the press selects, then the context menu opens. Returns the menu's
// entries other than separators.
QList<QAction*> rightClick(FocusGroupListWidget& panel, const QPoint& at)
{
    QTest::mousePress(panel.viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(panel.viewport(), Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, panel.viewport()->mapToGlobal(at));
    // The panel opens its menu without waiting for it to close, so control comes back here while
    // the menu is still visible.
    QApplication::sendEvent(panel.viewport(), &event);
    QList<QAction*> actions;
    for (QMenu* menu : panel.findChildren<QMenu*>()) {
        // findChildren goes through all levels, so menus that are not open, such as the one under
        // Appearance, have to be passed over.
        if (!menu->isVisible())
            continue;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                actions.append(action);
        }
        // Closed here so that the next right click doesn't find this menu still open. The tests
        // trigger the returned actions afterwards, so the actions have to outlive the visible
        // menu.
        menu->hide();
    }
    return actions;
}

// Compares the beginning of the text, because the name of the Trash follows "Empty". Null if
// nothing fits. rightClick also returns hidden actions, so a match doesn't prove that the user
// could see it.
QAction* actionNamed(const QList<QAction*>& actions, const QString& prefix)
{
    for (QAction* action : actions) {
        if (action->text().startsWith(prefix))
            return action;
    }
    return nullptr;
}

// The full sequence of a double click: the second press arrives as the double-click event, so the
// first one has already selected the entry by then.
void doubleClick(FocusGroupListWidget& panel, const QPoint& at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease})
        widgetinput::sendMouse(panel.viewport(), type, at);
}

// Builds an answer to be queued for the next dialog. Both strings are captured by value because
// the answer runs later, once the dialog is open.
EditGroupDialog::Answer typeAndAccept(const QString& name, const QString& iconKey)
{
    return [name, iconKey](EditGroupDialog& dialog) {
        dialog.nameEdit()->setText(name);
        dialog.iconWidget()->setIconKey(iconKey);
        dialog.accept();
    };
}

// Under America/Santiago 2024-09-08 has no midnight: the day after this one starts at 01:00.
const QDate countedDay(2024, 9, 7);

// The tasks the counter table changes, one in each state that counts differently.
struct CountedTasks
{
    FocusGroup::Id work;
    FocusGroup::Id home;
    TodoTask::Id overdue; // Inbox
    TodoTask::Id shared; // Inbox and work, due tomorrow
    TodoTask::Id plain; // work, no due date
    TodoTask::Id soon; // home, due at the end of the day after tomorrow
    TodoTask::Id done; // Inbox, completed
    TodoTask::Id trashed; // Trash, due in three days
    TodoTask::Id finished; // Completed
};

// What a change does, given the panel for the changes made through its menus.
using CountedChange = std::function<void(TaskStorage&, CountedTasks&, FocusGroupListWidget&)>;

// The counts of a group by a full walk over its tasks, written apart from the program's counting.
QVector<int> recounted(const TaskStorage& storage, const FocusGroup::Id& group, const QDate& today)
{
    QVector<int> counts(3, 0);
    // Kept in a local for the length of the loop; looping over tasks() of a temporary group could
    // leave the range without its owner.
    const FocusGroup listed = storage.getGroup(group);
    for (const TodoTask::Id& id : listed.tasks()) {
        const TodoTask task = storage.get(id);
        if (task.completed())
            continue;
        // A task without a due date is treated as three days off. Days up to 0 go to section 0,
        // days 1 and 2 to section 1, and the rest to section 2, so yesterday's task gives -1 and
        // lands in section 0.
        const qint64 days = task.timeDue().isValid() ? today.daysTo(task.timeDue().date()) : 3;
        ++counts[days < 1 ? 0 : (days <= 2 ? 1 : 2)];
    }
    return counts;
}

// The counts of "Today" or "Upcoming" by a full walk: each open task of the Inbox and the custom
// groups once, due up to today, or in the next seven days.
QVector<int> recountedDue(const TaskStorage& storage, DueView::Span span, const QDate& today)
{
    QVector<int> counts(3, 0);
    QVector<FocusGroup::Id> groups;
    storage.enumGroups(groups);
    // A task listed by two groups is counted at the first one; at the second it is found here and
    // skipped.
    QSet<TodoTask::Id> seen;
    for (const FocusGroup::Id& group : std::as_const(groups)) {
        if (group == TaskStorage::ms_completedId || group == TaskStorage::ms_trashId)
            continue;
        const FocusGroup listed = storage.getGroup(group);
        for (const TodoTask::Id& id : listed.tasks()) {
            const TodoTask task = storage.get(id);
            if (task.completed() || !task.timeDue().isValid() || seen.contains(id))
                continue;
            // For Upcoming, 2 days off goes to section 1, 7 days to section 2 and 8 days nowhere.
            // For Today, anything below 1 goes to section 0 and the other two sections stay at 0.
            const qint64 days = today.daysTo(task.timeDue().date());
            if (span == DueView::Today && days < 1)
                ++counts[0];
            else if (span == DueView::Upcoming && days >= 1 && days <= 7)
                ++counts[days <= 2 ? 1 : 2];
            else
                continue;
            seen.insert(id);
        }
    }
    return counts;
}

QVector<int> shownCounts(const QWidget* entry)
{
    // Takes a plain QWidget because group entries and due entries both hold a CountWidget among
    // their children.
    const auto* counter = entry->findChild<CountWidget*>();
    return {counter->sectionValue(0), counter->sectionValue(1), counter->sectionValue(2)};
}

} // namespace

// Lets the test table hold functions and QFETCH read them back. The macro has to stand at global
// scope, outside the namespace above.
Q_DECLARE_METATYPE(CountedChange)

class TestFocusGroupListWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void orderAndStart();
    void dueListsShownAndHidden();
    void keyboardFocusShows();
    void pressSelects();
    void contextMenu_data();
    void contextMenu();
    void importTakesTheGroupUnderThePointer();
    void emptyTrashText();
    void exportTakesTheGroupUnderThePointer();
    void addGroup();
    void editGroup();
    void dialogCancelled();
    void editOnlyCustom();
    void removeGroup();
    void emptyTrash();
    void groupDragReorders();
    void groupDragOverPanel();
    void highlightGroups();
    void keysConsumed();
    void countersFollowChanges_data();
    void countersFollowChanges();
    void fiveDigitCountersKeepTheNames();
    void hoverEndsWithTheMenusAction();

private:
    // Called by each test and not by init, because several of them prepare tasks or groups that
    // the panel should find when it is built.
    void _makePanel();

    std::unique_ptr<StoreFixture> m_store;
    FocusGroup::Id m_first;
    FocusGroup::Id m_second;
    // Declared after m_store, so it is also destroyed before it; cleanup keeps to the same order.
    std::unique_ptr<FocusGroupListWidget> m_panel;
};

void TestFocusGroupListWidget::init()
{
    m_store = std::make_unique<StoreFixture>();
    QVERIFY(m_store->ready());
    // dueListsShownAndHidden switches this setting, so it is set for each test and not taken as it
    // was left.
    dynamic_singleton<ProgramSettings>::object()->m_showDueLists = true;
    m_first = m_store->storage().createGroup(QStringLiteral("First"), QStringLiteral("home"));
    m_second = m_store->storage().createGroup(QStringLiteral("Second"), QString());
}

void TestFocusGroupListWidget::cleanup()
{
    m_panel.reset();
    m_store.reset();
    // Takes the record of shown boxes away, so the next test doesn't find them. The two counts
    // then fail a test that queued an answer nobody asked for.
    MessageBoxes::takeShown();
    QCOMPARE(MessageBoxes::pendingAnswers(), 0);
    QCOMPARE(EditGroupDialog::pendingAnswers(), 0);
}

// Clicks, positions and grabs need a panel of known size that is on screen, hence the wait. A
// failed QVERIFY leaves only this function; the calling test runs on with the failure recorded.
void TestFocusGroupListWidget::_makePanel()
{
    m_panel = std::make_unique<FocusGroupListWidget>(nullptr);
    m_panel->resize(220, 500);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
}

void TestFocusGroupListWidget::orderAndStart()
{
    _makePanel();
    const GroupIds expected = {TaskStorage::ms_inboxId, m_first, m_second, TaskStorage::ms_completedId,
                               TaskStorage::ms_trashId};
    QCOMPARE(idsOf(*m_panel), expected);
    QCOMPARE(screenOrder(*m_panel), expected);
    QCOMPARE(m_panel->currentGroup(), TaskStorage::ms_inboxId);
    QCOMPARE(selectedOf(*m_panel), GroupIds{TaskStorage::ms_inboxId});

    // The stretch keeps Completed and Trash at the bottom, the custom layout's margins set off the groups.
    const FocusGroupWidget* trash = entryOf(*m_panel, TaskStorage::ms_trashId);
    // bottom() names the last pixel row inside a rectangle, so the viewport's own last row is
    // height - 1, and the 7 is the margin below the Trash. In a viewport 500 high, the Trash ends
    // at 492.
    QCOMPARE(trash->geometry().bottom(), m_panel->viewport()->height() - 1 - 7);
    // "Today" and "Upcoming" follow the Inbox, then the custom groups.
    const QList<DueEntryWidget*>& due = m_panel->dueEntries();
    QCOMPARE(due.size(), 2);
    QCOMPARE(due.at(0)->id(), DueView::ms_todayId);
    // bottom() + 1 is the first row below an entry, so the due lists follow the Inbox without a
    // gap. The extra 10 before the first custom group is the space that sets the groups off.
    QCOMPARE(due.at(0)->y(), entryOf(*m_panel, TaskStorage::ms_inboxId)->geometry().bottom() + 1);
    QCOMPARE(due.at(1)->y(), due.at(0)->geometry().bottom() + 1);
    QCOMPARE(entryOf(*m_panel, m_first)->y(), due.at(1)->geometry().bottom() + 1 + 10);
    // entryIds() covers both kinds of entry in panel order, while entries() holds the groups
    // alone.
    QCOMPARE(m_panel->entryIds(),
             (QVector<QUuid>{TaskStorage::ms_inboxId, DueView::ms_todayId, DueView::ms_upcomingId, m_first, m_second,
                             TaskStorage::ms_completedId, TaskStorage::ms_trashId}));
    QCOMPARE(trash->x(), 15);
}

void TestFocusGroupListWidget::keyboardFocusShows()
{
    _makePanel();
    QLineEdit elsewhere;
    elsewhere.show();
    // Three pixels more on each side, so that a frame drawn just outside the entry is also in the
    // picture.
    const QRect inbox = entryOf(*m_panel, TaskStorage::ms_inboxId)->geometry().adjusted(-3, -3, 3, 3);
    m_panel->activateWindow();
    m_panel->setFocus(Qt::TabFocusReason);
    QVERIFY(m_panel->hasFocus());
    // Compares pictures and not a property: the area around the current entry has to look
    // different with and without the focus, however it is drawn.
    const QImage focused = m_panel->viewport()->grab(inbox).toImage();
    elsewhere.activateWindow();
    elsewhere.setFocus(Qt::TabFocusReason);
    // The panel is made the active window again and then loses only its focus, so that the second
    // picture doesn't differ merely through the look of an inactive window.
    m_panel->activateWindow();
    m_panel->viewport()->update();
    m_panel->clearFocus();
    QVERIFY(!m_panel->hasFocus());
    QVERIFY(m_panel->viewport()->grab(inbox).toImage() != focused);
}

void TestFocusGroupListWidget::dueListsShownAndHidden()
{
    _makePanel();
    // Attached after the panel has started on the Inbox, so the first selection is not counted.
    QSignalSpy activated(m_panel.get(), &FocusGroupListWidget::activated);
    QTest::mousePress(m_panel->viewport(), Qt::LeftButton, Qt::NoModifier,
                      m_panel->dueEntries().at(1)->geometry().center());
    QCOMPARE(m_panel->currentGroup(), DueView::ms_upcomingId);
    QCOMPARE(activated.count(), 1);
    QVERIFY(m_panel->dueEntries().at(1)->selected());
    // A due list is current in place of a group, so no group entry may stay selected beside it.
    QVERIFY(selectedOf(*m_panel).isEmpty());
    QCOMPARE(m_panel->dueView(DueView::ms_upcomingId)->span(), DueView::Upcoming);
    // dueView answers null for an id that isn't one of the due lists, which tells groups and due
    // lists apart.
    QVERIFY(!m_panel->dueView(TaskStorage::ms_inboxId));

    // Hidden from the menu opened on empty space: the setting follows, and the Inbox takes over as
    // the current entry.
    const QPoint space(30, entryOf(*m_panel, m_second)->geometry().bottom() + 40);
    // The point lies 40 pixels below the last custom group, in the stretch above Completed, where
    // no entry takes the click.
    QAction* toggle = actionNamed(rightClick(*m_panel, space), QStringLiteral("Show Today and Upcoming"));
    QVERIFY(toggle->isChecked());
    toggle->trigger();
    QVERIFY(!dynamic_singleton<ProgramSettings>::object()->m_showDueLists);
    QVERIFY(m_panel->dueEntries().at(0)->isHidden());
    QCOMPARE(m_panel->currentGroup(), TaskStorage::ms_inboxId);
    // Seven entries less the two hidden due lists.
    QCOMPARE(m_panel->entryIds().size(), 5);
    actionNamed(rightClick(*m_panel, space), QStringLiteral("Show Today and Upcoming"))->trigger();
    QVERIFY(dynamic_singleton<ProgramSettings>::object()->m_showDueLists);
    QVERIFY(!m_panel->dueEntries().at(0)->isHidden());
}

void TestFocusGroupListWidget::pressSelects()
{
    _makePanel();
    QSignalSpy activated(m_panel.get(), &FocusGroupListWidget::activated);
    QTest::mousePress(m_panel->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(*m_panel, m_second));
    QTest::mouseRelease(m_panel->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(*m_panel, m_second));
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).value<FocusGroup::Id>(), m_second);
    // The whole selection is compared, so an Inbox entry that stayed selected next to the new one
    // would fail here.
    QCOMPARE(selectedOf(*m_panel), GroupIds{m_second});

    // Pressing the current group again, or empty space, changes nothing.
    QTest::mousePress(m_panel->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(*m_panel, m_second));
    // x = 2 is left of the entries, which start at 15, so this misses them at any height.
    QTest::mousePress(m_panel->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 300));
    QCOMPARE(activated.count(), 1);
    QCOMPARE(m_panel->currentGroup(), m_second);
}

void TestFocusGroupListWidget::contextMenu_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("trashFull");
    // Visible: Edit, Add group, Empty, Remove.
    QTest::addColumn<QVector<bool>>("visible");
    // Compared only in rows where Empty is visible; in the others its value has no effect.
    QTest::addColumn<bool>("emptyEnabled");
    // True only with the Inbox or a custom group under the pointer, since the import goes into
    // that group. Empty space names no group, and so does not offer it.
    QTest::addColumn<bool>("importShown");

    QTest::newRow("inbox") << "inbox" << false << QVector<bool>{false, true, false, false} << true << true;
    QTest::newRow("custom") << "custom" << false << QVector<bool>{true, true, false, true} << true << true;
    QTest::newRow("completed") << "completed" << false << QVector<bool>{false, false, false, false} << true << false;
    QTest::newRow("empty trash") << "trash" << false << QVector<bool>{false, false, true, false} << false << false;
    QTest::newRow("full trash") << "trash" << true << QVector<bool>{false, false, true, false} << true << false;
    QTest::newRow("empty space") << "space" << false << QVector<bool>{false, true, false, false} << true << false;
}

void TestFocusGroupListWidget::contextMenu()
{
    QFETCH(QString, where);
    QFETCH(bool, trashFull);
    QFETCH(QVector<bool>, visible);
    QFETCH(bool, emptyEnabled);
    QFETCH(bool, importShown);

    // The false lets the deleted task go to the Trash and not vanish, so this leaves exactly one
    // task there before the panel is built.
    if (trashFull)
        m_store->storage().removeTask(TaskStorage::ms_inboxId, m_store->addTask(TaskStorage::ms_inboxId), false);
    _makePanel();
    const QHash<QString, FocusGroup::Id> groups = {
        {"inbox", TaskStorage::ms_inboxId},
        {"custom", m_second},
        {"completed", TaskStorage::ms_completedId},
        {"trash", TaskStorage::ms_trashId},
    };
    const FocusGroupWidget* lastCustom = entryOf(*m_panel, m_second);
    const QPoint space =
        where == "space" ? QPoint(30, lastCustom->geometry().bottom() + 40) : pointOf(*m_panel, groups.value(where));
    // Fails if the point meant as empty space has run into Completed, which would open the menu of
    // another case.
    QVERIFY(where != "space" || entryOf(*m_panel, TaskStorage::ms_completedId)->y() > space.y());

    const QList<QAction*> actions = rightClick(*m_panel, space);
    // Eight actions in every case: those that don't apply are hidden and not left out, so the
    // positions used below hold for each row.
    QCOMPARE(actions.size(), 8);
    QCOMPARE(actions.at(0)->text(), QStringLiteral("Edit"));
    // Bold marks the action that a double click on a custom group performs.
    QCOMPARE(actions.at(0)->font().weight(), QFont::Bold);
    QCOMPARE(actions.at(1)->text(), QStringLiteral("Add group"));
    QCOMPARE(actions.at(3)->text(), QStringLiteral("Remove"));
    QCOMPARE(actions.at(4)->text(), QStringLiteral("Export..."));
    QVERIFY(actions.at(4)->isVisible());
    QCOMPARE(actions.at(5)->text(), QStringLiteral("Import iCalendar..."));
    QCOMPARE(actions.at(5)->isVisible(), importShown);
    QCOMPARE(actions.at(6)->text(), QStringLiteral("Show Today and Upcoming"));
    QVERIFY(actions.at(6)->isCheckable() && actions.at(6)->isChecked());
    QCOMPARE(actions.at(7)->text(), QStringLiteral("Appearance"));
    QVERIFY(actions.at(7)->menu());
    QVector<bool> shown;
    // The first four are in the order of the visible column: Edit, Add group, Empty, Remove.
    for (const QAction* action : actions.mid(0, 4))
        shown.append(action->isVisible());
    QCOMPARE(shown, visible);
    if (visible.at(2))
        QCOMPARE(actions.at(2)->isEnabled(), emptyEnabled);
    // The right press made the group under the pointer current.
    QCOMPARE(m_panel->currentGroup(), where == "space" ? TaskStorage::ms_inboxId : groups.value(where));
}

void TestFocusGroupListWidget::emptyTrashText()
{
    m_store->storage().renameGroup(TaskStorage::ms_trashId, QStringLiteral("<b>Bin</b> & co"));
    _makePanel();
    const QList<QAction*> actions = rightClick(*m_panel, pointOf(*m_panel, TaskStorage::ms_trashId));
    // The doubled "&" shows as one; no mnemonic is made of it.
    QCOMPARE(actions.at(2)->text(), QStringLiteral("Empty <b>Bin</b> && co"));
    // The label holds the name unchanged, with a single "&"; doubling it is a matter of the menu
    // text alone.
    QCOMPARE(entryOf(*m_panel, TaskStorage::ms_trashId)->findChild<QLabel*>(QStringLiteral("nameLabel"))->text(),
             QStringLiteral("<b>Bin</b> & co"));
}

void TestFocusGroupListWidget::exportTakesTheGroupUnderThePointer()
{
    // Second and the Inbox get one task each. First stays empty, so it must not be chosen when the
    // export starts from empty space.
    m_store->addTask(m_second);
    m_store->addTask(TaskStorage::ms_inboxId);
    _makePanel();
    actionNamed(rightClick(*m_panel, pointOf(*m_panel, m_second)), QStringLiteral("Export..."))->trigger();
    QVERIFY(ExportDialog::instance());
    QCOMPARE(ExportDialog::instance()->selectedGroups(), (QVector<QUuid>{m_second}));
    ExportDialog::instance()->reject();
    // instance() turns null some time after the dialog is rejected, so the test waits before it
    // opens the next one.
    QTRY_VERIFY(!ExportDialog::instance());

    // From empty space: every group that has tasks.
    const QPoint space(30, entryOf(*m_panel, m_second)->geometry().bottom() + 40);
    actionNamed(rightClick(*m_panel, space), QStringLiteral("Export..."))->trigger();
    QVERIFY(ExportDialog::instance());
    QCOMPARE(ExportDialog::instance()->selectedGroups(), (QVector<QUuid>{TaskStorage::ms_inboxId, m_second}));
    ExportDialog::instance()->reject();
    QTRY_VERIFY(!ExportDialog::instance());
}

// The import goes into the group right-clicked.
void TestFocusGroupListWidget::importTakesTheGroupUnderThePointer()
{
    _makePanel();
    const QString path = m_store->filePath(QStringLiteral("one.ics"));
    // One VTODO with a UID and a summary is enough for a task. Lines of an iCalendar file end in
    // CR LF.
    QVERIFY(writeFileBytes(path,
                           "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:panel@example\r\nSUMMARY:Imported\r\n"
                           "END:VTODO\r\nEND:VCALENDAR\r\n"));
    // The file name and the answer to the message that follows are both queued first, because the
    // whole import runs inside trigger().
    FileDialogs::answerNext(path);
    MessageBoxes::answerNext(QMessageBox::Ok);
    actionNamed(rightClick(*m_panel, pointOf(*m_panel, m_second)), QStringLiteral("Import iCalendar..."))->trigger();
    QCOMPARE(MessageBoxes::takeShown().size(), 1);
    // Takes the record of the file question away, so that it doesn't stay behind for a later test.
    FileDialogs::takeAsked();
    const QList<TodoTask::Id> tasks = m_store->storage().getGroup(m_second).tasks();
    QCOMPARE(tasks.size(), 1);
    QCOMPARE(m_store->storage().get(tasks.first()).name(), QStringLiteral("Imported"));
}

void TestFocusGroupListWidget::addGroup()
{
    _makePanel();
    QSignalSpy activated(m_panel.get(), &FocusGroupListWidget::activated);
    // The outer spaces are deliberate: the name has to reach the storage as typed, without
    // trimming.
    EditGroupDialog::answerNext(typeAndAccept(QStringLiteral(" Errands "), QStringLiteral("money")));
    actionNamed(rightClick(*m_panel, QPoint(30, 300)), QStringLiteral("Add group"))->trigger();

    QVector<FocusGroup::Id> stored;
    m_store->storage().enumGroups(stored);
    // Inbox, Completed, Trash, First and Second make five, and the new group is the sixth. The
    // storage lists it last, although the panel shows it above Completed.
    QCOMPARE(stored.size(), 6);
    const FocusGroup::Id added = stored.last();
    QCOMPARE(m_store->storage().getGroup(added).name(), QStringLiteral(" Errands "));
    QCOMPARE(m_store->storage().getGroup(added).iconName(), QStringLiteral("money"));

    const GroupIds expected = {TaskStorage::ms_inboxId, m_first, m_second, added, TaskStorage::ms_completedId,
                               TaskStorage::ms_trashId};
    // The new entry gets its place only when the layout runs, which takes a turn of the event
    // loop.
    QTRY_COMPARE(screenOrder(*m_panel), expected);
    QCOMPARE(m_panel->currentGroup(), added);
    QCOMPARE(selectedOf(*m_panel), GroupIds{added});
    // The right click on empty space activates nothing, so the only signal is the one for the new
    // group.
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).value<FocusGroup::Id>(), added);
}

void TestFocusGroupListWidget::editGroup()
{
    _makePanel();
    QSignalSpy changed(m_panel.get(), &FocusGroupListWidget::changed);
    QString shownName;
    QString shownIcon;
    // Runs while the dialog is open: it first reads what the panel filled in, then hands over to
    // typeAndAccept for the new values. Capturing locals by reference works here because the
    // dialog has finished when trigger() returns.
    EditGroupDialog::answerNext([&](EditGroupDialog& dialog) {
        shownName = dialog.groupName();
        shownIcon = dialog.iconName();
        typeAndAccept(QStringLiteral("a & <i>b</i>"), QStringLiteral("party"))(dialog);
    });
    actionNamed(rightClick(*m_panel, pointOf(*m_panel, m_first)), QStringLiteral("Edit"))->trigger();
    QCOMPARE(shownName, QStringLiteral("First"));
    QCOMPARE(shownIcon, QStringLiteral("home"));
    QCOMPARE(m_store->storage().getGroup(m_first).name(), QStringLiteral("a & <i>b</i>"));
    QCOMPARE(m_store->storage().getGroup(m_first).iconName(), QStringLiteral("party"));
    QCOMPARE(entryOf(*m_panel, m_first)->findChild<QLabel*>(QStringLiteral("nameLabel"))->text(),
             QStringLiteral("a & <i>b</i>"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<FocusGroup::Id>(), m_first);

    // A double click edits too.
    EditGroupDialog::answerNext(typeAndAccept(QStringLiteral("Again"), QStringLiteral("party")));
    // Second is not current before this. The first press selects it, so the edit that follows
    // applies to it and not to First.
    doubleClick(*m_panel, pointOf(*m_panel, m_second));
    QCOMPARE(m_store->storage().getGroup(m_second).name(), QStringLiteral("Again"));
    QCOMPARE(changed.count(), 2);
}

void TestFocusGroupListWidget::dialogCancelled()
{
    _makePanel();
    QSignalSpy changed(m_panel.get(), &FocusGroupListWidget::changed);
    QSignalSpy activated(m_panel.get(), &FocusGroupListWidget::activated);
    // Compared at the end, so that a write is noticed even if it leaves all names looking the
    // same.
    const int modification = m_store->storage().modification();

    // The user types, then cancels.
    auto typeAndCancel = [](EditGroupDialog& dialog) {
        dialog.nameEdit()->setText(QStringLiteral("Never"));
        dialog.reject();
    };
    EditGroupDialog::answerNext(typeAndCancel);
    actionNamed(rightClick(*m_panel, QPoint(30, 300)), QStringLiteral("Add group"))->trigger();
    // Each queued answer serves one dialog, so the second dialog needs its own.
    EditGroupDialog::answerNext(typeAndCancel);
    actionNamed(rightClick(*m_panel, pointOf(*m_panel, m_first)), QStringLiteral("Edit"))->trigger();

    QCOMPARE(m_store->storage().modification(), modification);
    QCOMPARE(idsOf(*m_panel).size(), 5);
    QCOMPARE(m_store->storage().getGroup(m_first).name(), QStringLiteral("First"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(activated.count(), 1); // the right press on "First"
}

void TestFocusGroupListWidget::editOnlyCustom()
{
    _makePanel();
    // Neither a double click, Edit nor Remove does anything to the fixed groups.
    EditGroupDialog::answerNext(typeAndAccept(QStringLiteral("Renamed"), QString()));
    for (const FocusGroup::Id& fixed :
         {TaskStorage::ms_inboxId, TaskStorage::ms_completedId, TaskStorage::ms_trashId}) {
        doubleClick(*m_panel, pointOf(*m_panel, fixed));
        QCOMPARE(m_panel->currentGroup(), fixed);
        // The menu hides Edit and Remove for the fixed groups, so the slots are called by name to
        // show that they refuse by themselves as well.
        QMetaObject::invokeMethod(m_panel.get(), "_onRemoveGroup");
        QMetaObject::invokeMethod(m_panel.get(), "_onEditGroup");
        // The single queued answer has to remain unused through all three groups. The double click
        // on First further down takes it, which shows that the answer itself would have worked.
        QCOMPARE(EditGroupDialog::pendingAnswers(), 1);
    }
    QVERIFY(MessageBoxes::takeShown().isEmpty());
    QCOMPARE(idsOf(*m_panel).size(), 5);
    QCOMPARE(m_store->storage().getGroup(TaskStorage::ms_inboxId).name(), QStringLiteral("Inbox"));

    doubleClick(*m_panel, pointOf(*m_panel, m_first));
    QCOMPARE(EditGroupDialog::pendingAnswers(), 0);
    QCOMPARE(m_store->storage().getGroup(m_first).name(), QStringLiteral("Renamed"));
}

void TestFocusGroupListWidget::removeGroup()
{
    const TodoTask::Id task = m_store->addTask(m_first);
    _makePanel();
    QSignalSpy activated(m_panel.get(), &FocusGroupListWidget::activated);

    MessageBoxes::answerNext(QMessageBox::No);
    actionNamed(rightClick(*m_panel, pointOf(*m_panel, m_first)), QStringLiteral("Remove"))->trigger();
    const QList<MessageBoxes::Shown> asked = MessageBoxes::takeShown();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).text, QStringLiteral("Remove the group \"First\"? Its tasks go to the Trash."));
    QCOMPARE(asked.at(0).buttons, QMessageBox::Yes | QMessageBox::No);
    // With No as the default, pressing Enter without reading does not remove the group.
    QCOMPARE(asked.at(0).defaultButton, QMessageBox::No);
    QVERIFY(!asked.at(0).title.isEmpty());
    QCOMPARE(idsOf(*m_panel).size(), 5);
    // The storage answers with a null id for a group it doesn't have, so a non-null one means the
    // group has survived the No.
    QVERIFY(!m_store->storage().getGroup(m_first).id().isNull());

    MessageBoxes::answerNext(QMessageBox::Yes);
    actionNamed(rightClick(*m_panel, pointOf(*m_panel, m_first)), QStringLiteral("Remove"))->trigger();
    QCOMPARE(idsOf(*m_panel),
             (GroupIds{TaskStorage::ms_inboxId, m_second, TaskStorage::ms_completedId, TaskStorage::ms_trashId}));
    QVERIFY(m_store->storage().getGroup(m_first).id().isNull());
    QVERIFY(m_store->storage().getGroup(TaskStorage::ms_trashId).contains(task));
    QCOMPARE(m_panel->currentGroup(), TaskStorage::ms_inboxId);
    QCOMPARE(selectedOf(*m_panel), GroupIds{TaskStorage::ms_inboxId});
    // Only the last signal is of interest: the right presses on First come before it, and the
    // Inbox takes over once the current group is gone.
    QCOMPARE(activated.last().at(0).value<FocusGroup::Id>(), TaskStorage::ms_inboxId);
    // The Trash counts the task that came with the removed group.
    QCOMPARE(entryOf(*m_panel, TaskStorage::ms_trashId)->findChild<CountWidget*>()->sectionValue(2), 1);
    // The removed entry leaves entries() at once, but its widget is deleted later, so the number
    // of children is waited for.
    QTRY_COMPARE(m_panel->findChildren<FocusGroupWidget*>().size(), 4);
}

void TestFocusGroupListWidget::emptyTrash()
{
    m_store->storage().removeTask(TaskStorage::ms_inboxId, m_store->addTask(TaskStorage::ms_inboxId), false);
    _makePanel();
    // The same counter is read again at the end, so the entry has to be updated in place. The task
    // has no due date and therefore counts in the last section.
    const CountWidget* trashCounter = entryOf(*m_panel, TaskStorage::ms_trashId)->findChild<CountWidget*>();
    QCOMPARE(trashCounter->sectionValue(2), 1);

    MessageBoxes::answerNext(QMessageBox::Cancel);
    actionNamed(rightClick(*m_panel, pointOf(*m_panel, TaskStorage::ms_trashId)), QStringLiteral("Empty"))->trigger();
    QCOMPARE(m_store->storage().getGroup(TaskStorage::ms_trashId).tasks().size(), 1);
    const QList<MessageBoxes::Shown> asked = MessageBoxes::takeShown();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).text,
             QStringLiteral("Once your tasks leave the trash group you can't get them back. Continue?"));
    QCOMPARE(asked.at(0).buttons, QMessageBox::Ok | QMessageBox::Cancel);
    // Emptying can't be taken back by the user from the box, so Cancel is what Enter chooses.
    QCOMPARE(asked.at(0).defaultButton, QMessageBox::Cancel);

    MessageBoxes::answerNext(QMessageBox::Ok);
    actionNamed(rightClick(*m_panel, pointOf(*m_panel, TaskStorage::ms_trashId)), QStringLiteral("Empty"))->trigger();
    QVERIFY(m_store->storage().getGroup(TaskStorage::ms_trashId).tasks().isEmpty());
    QCOMPARE(trashCounter->sectionValue(2), 0);
}

void TestFocusGroupListWidget::groupDragReorders()
{
    const FocusGroup::Id third = m_store->storage().createGroup(QStringLiteral("Third"), QString());
    // A panel whose drag loop is played here: the drop lands on the first custom group's entry.
    class DragProbePanel : public FocusGroupListWidget
    {
    public:
        using FocusGroupListWidget::FocusGroupListWidget;
        // The entry the played drag enters and drops on. It has to be set before the mouse move
        // that starts the drag.
        FocusGroupWidget* m_target = nullptr;
        bool m_accepted = false;

    protected:
        // Takes the place of the drag loop, which would wait for a real pointer. Enter comes
        // before drop, in the order Qt sends them, and both must be accepted for the panel to be
        // told that the group was moved.
        Qt::DropAction _execDrag(QDrag* drag) override
        {
            QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(m_target, &enter);
            QDropEvent drop(QPointF(5, 5), Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(m_target, &drop);
            m_accepted = enter.isAccepted() && drop.isAccepted();
            return m_accepted ? Qt::MoveAction : Qt::IgnoreAction;
        }
    };
    // _makePanel would build a plain panel, so its steps are repeated here. m_panel owns the
    // object; probe only gives access to the members added above.
    auto* probe = new DragProbePanel(nullptr);
    m_panel.reset(probe);
    m_panel->resize(220, 500);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    probe->m_target = entryOf(*m_panel, m_first);
    const QPoint from = pointOf(*m_panel, third);
    QTest::mousePress(m_panel->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    // Attached after the press, which has already activated Third. The one signal expected below
    // therefore comes from the drag and not from the press.
    QSignalSpy activated(m_panel.get(), &FocusGroupListWidget::activated);
    // A drag starts only once the pointer is further than startDragDistance() from the press with
    // the left button still held. No button changes during a move, so the button is NoButton and
    // LeftButton stands among the held ones.
    QMouseEvent move(QEvent::MouseMove, from + QPoint(0, QApplication::startDragDistance() + 2),
                     m_panel->viewport()->mapToGlobal(from), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_panel->viewport(), &move);
    QVERIFY(probe->m_accepted);

    // The panel shows the new order by itself once its drag loop ends with a move.
    const GroupIds expected = {TaskStorage::ms_inboxId, third, m_first, m_second, TaskStorage::ms_completedId,
                               TaskStorage::ms_trashId};
    // A group dropped on the entry of First is placed before it, so Third goes from last of the
    // custom groups to first.
    QCOMPARE(idsOf(*m_panel), expected);
    QTRY_COMPARE(screenOrder(*m_panel), expected);
    QCOMPARE(m_panel->currentGroup(), third);
    QCOMPARE(selectedOf(*m_panel), GroupIds{third});
    QCOMPARE(activated.count(), 1);
    // Waits until the widgets below the panel match the six groups again, with no old entry left
    // over.
    QTRY_COMPARE(m_panel->findChildren<FocusGroupWidget*>().size(), 6);
}

void TestFocusGroupListWidget::groupDragOverPanel()
{
    _makePanel();
    auto drag = std::make_shared<DragGroup>(DragGroup::GroupDrag);
    drag->m_groupId = m_first;
    const int dragId = DragHelper::startDrag(drag);
    std::unique_ptr<QMimeData> data(DragHelper::createMimeData(dragId));
    const QPoint space(30, 300);

    QDragEnterEvent enter(space, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_panel->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(space, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_panel->viewport(), &drop);
    // Over empty space the panel takes the drag but not the drop, so the source learns that
    // nothing was moved.
    QVERIFY(!drop.isAccepted());
    DragHelper::dragDone(dragId);

    // A task drag, or a drag that has ended, is not taken by the panel.
    QDragEnterEvent stale(space, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // This is the data that was accepted before. Only its registration is gone, so the number no
    // longer leads to a group drag.
    QApplication::sendEvent(m_panel->viewport(), &stale);
    QVERIFY(!stale.isAccepted());
    const int taskDragId = DragHelper::startDrag(std::make_shared<DragGroup>(DragGroup::TaskDrag));
    std::unique_ptr<QMimeData> taskData(DragHelper::createMimeData(taskDragId));
    QDragEnterEvent tasks(space, Qt::MoveAction, taskData.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_panel->viewport(), &tasks);
    QVERIFY(!tasks.isAccepted());
    DragHelper::dragDone(taskDragId);
}

void TestFocusGroupListWidget::highlightGroups()
{
    const TodoTask::Id task = m_store->addTask(TaskStorage::ms_inboxId);
    // The task is now in two groups, so this one task has to light up two entries.
    m_store->storage().addTask(m_second, task);
    const TodoTask::Id done = m_store->addTask(TaskStorage::ms_completedId);
    _makePanel();
    // Reads the entries anew at each call and in panel order, which is why Second comes before
    // Completed in the expected lists.
    auto highlighted = [this] {
        GroupIds ids;
        for (const FocusGroupWidget* entry : m_panel->entries()) {
            if (entry->highlighted())
                ids.append(entry->groupId());
        }
        return ids;
    };
    m_panel->_onHighlightGroups({task});
    QCOMPARE(highlighted(), (GroupIds{TaskStorage::ms_inboxId, m_second}));
    // Every group holding any of the dragged tasks, not only the last one's.
    m_panel->_onHighlightGroups({task, done});
    QCOMPARE(highlighted(), (GroupIds{TaskStorage::ms_inboxId, m_second, TaskStorage::ms_completedId}));
    // An empty list clears the highlights of the call before.
    m_panel->_onHighlightGroups({});
    QVERIFY(highlighted().isEmpty());
}

void TestFocusGroupListWidget::keysConsumed()
{
    // Thirty more groups make the entries taller than the panel. Without something to scroll, a
    // scroll value of 0 after the keys would prove nothing.
    for (int i = 0; i < 30; ++i)
        m_store->storage().createGroup(QStringLiteral("Group %1").arg(i), QString());
    _makePanel();
    QVERIFY(m_panel->verticalScrollBar()->maximum() > 0);
    m_panel->setFocus();
    QTest::keyClick(m_panel.get(), Qt::Key_PageDown);
    QTest::keyClick(m_panel.get(), Qt::Key_Down);
    QCOMPARE(m_panel->verticalScrollBar()->value(), 0);

    // Selecting the Trash at the bottom scrolls it into view.
    m_panel->setCurrentGroup(TaskStorage::ms_trashId);
    const FocusGroupWidget* trash = entryOf(*m_panel, TaskStorage::ms_trashId);
    // The lowest line of the Trash is checked, as that is the part that comes into view last when
    // scrolling down.
    QVERIFY(m_panel->viewport()->rect().contains(trash->mapTo(m_panel->viewport(), trash->rect().bottomLeft())));
}

void TestFocusGroupListWidget::countersFollowChanges_data()
{
    QTest::addColumn<bool>("acrossMidnight");
    QTest::addColumn<CountedChange>("change");
    const QDate day = countedDay;
    // A change only acts and checks nothing, since the same recount follows each of them. The
    // panel argument serves those that go through its menu.
    const std::pair<const char*, CountedChange> changes[] = {
        {"nothing", [](TaskStorage&, CountedTasks&, FocusGroupListWidget&) {}},
        {"name", [](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) { s.renameTask(t.overdue, "Renamed"); }},
        {"notes", [](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) { s.attachNotesToTask(t.shared, "x"); }},
        {"an empty task named",
         [](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) { s.renameTask(t.plain, "x"); }},
        {"a task emptied",
         [](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) {
             // Takes away two of the things that keep a task from being empty: the name of plain
             // and the due date of overdue. Both affect what Cleanup would take.
             s.renameTask(t.plain, "x");
             s.renameTask(t.plain, "");
             s.setTaskDueTime(t.overdue, QDateTime());
         }},
        {"due: none to today's first moment",
         [day](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) {
             // Crosses from the last section to the first: no date counts with the far ones, while
             // the first moment of the day already counts as today.
             s.setTaskDueTime(t.plain, day.startOfDay());
         }},
        {"due: today's last moment, then tomorrow's first",
         [day](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) {
             // The two moments are one millisecond apart, on either side of the change of day,
             // which falls at 01:00 on 8 September. Seen from countedDay the task goes from
             // section 0 to section 1.
             s.setTaskDueTime(t.overdue, day.addDays(1).startOfDay().addMSecs(-1));
             s.setTaskDueTime(t.overdue, day.addDays(1).startOfDay());
         }},
        {"due: the third day's first moment",
         [day](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) {
             // soon was due one millisecond earlier, at the end of the second day. Seen from
             // countedDay it now is three days off and goes from section 1 to section 2.
             s.setTaskDueTime(t.soon, day.addDays(3).startOfDay());
         }},
        {"due: removed from a task of two groups",
         [](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) { s.setTaskDueTime(t.shared, QDateTime()); }},
        {"due: yesterday's last moment",
         [day](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) {
             // One millisecond before countedDay begins, so the task goes straight from section 1
             // to the overdue ones in section 0.
             s.setTaskDueTime(t.soon, day.startOfDay().addMSecs(-1));
         }},
        {"tick a task of two groups",
         [](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) {
             // The call names no group, yet the Inbox and work both have to stop counting the
             // task.
             s.completeTask(t.shared, true, QDateTime::currentDateTime());
         }},
        {"untick", [](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) { s.completeTask(t.done, false, {}); }},
        {"tick in the Trash",
         [](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) {
             s.completeTask(t.trashed, true, QDateTime::currentDateTime());
         }},
        {"move",
         [](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) {
             s.moveTasks(TaskStorage::ms_inboxId, t.home, {t.overdue});
         }},
        {"move onto a group that lists it",
         [](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) {
             // work lists the task already, so the move only takes it out of the Inbox and must
             // not count it in work a second time.
             s.moveTasks(TaskStorage::ms_inboxId, t.work, {t.shared});
         }},
        {"Shift-add",
         [](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) {
             // Adding keeps the earlier listings: shared ends up in three groups, and overdue,
             // plain and soon in two each.
             s.addTasks(t.home, {t.overdue, t.plain, t.shared});
             s.addTask(TaskStorage::ms_inboxId, t.soon);
         }},
        {"delete a task another group lists",
         [](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) {
             // work still lists the task, so it lives on there and only the Inbox's count drops.
             s.removeTask(TaskStorage::ms_inboxId, t.shared, false);
         }},
        {"delete to the Trash",
         [](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) {
             // The list mixes an open task, a completed one and one that work lists too, and each
             // of them changes the counts in its own way.
             s.removeTasks(TaskStorage::ms_inboxId, {t.overdue, t.done, t.shared}, false);
             s.removeTask(t.work, t.plain, false);
         }},
        {"delete skipping the Trash",
         [](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) { s.removeTask(t.home, t.soon, true); }},
        {"delete from the Trash",
         [](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) {
             s.removeTask(TaskStorage::ms_trashId, t.trashed, false);
         }},
        {"Cleanup",
         [](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) {
             s.completeTask(t.overdue, true, QDateTime::currentDateTime());
             s.createTask(TaskStorage::ms_inboxId); // empty: Cleanup drops it
             // Cleanup is started from a task list, so one is built for the Inbox just for this.
             // By now overdue is ticked off as done already was, and the new task is empty, so
             // there are finished and empty tasks to take.
             TaskListWidget list(TaskStorage::ms_inboxId, nullptr);
             list.cleanup();
         }},
        {"restore from the Trash",
         [](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) {
             s.moveTasks(TaskStorage::ms_trashId, TaskStorage::ms_inboxId, {t.trashed});
         }},
        {"group removed",
         [](TaskStorage&, CountedTasks& t, FocusGroupListWidget& panel) {
             // The answer has to be waiting before the action asks. takeShown afterwards clears
             // the record, so the box doesn't stay for a later test.
             MessageBoxes::answerNext(QMessageBox::Yes);
             actionNamed(rightClick(panel, pointOf(panel, t.work)), QStringLiteral("Remove"))->trigger();
             MessageBoxes::takeShown();
         }},
        {"Trash emptied", [](TaskStorage& s, CountedTasks&, FocusGroupListWidget&) { s.emptyTrash(); }},
        {"Trash emptied, undone",
         [](TaskStorage& s, CountedTasks&, FocusGroupListWidget&) {
             s.emptyTrash();
             s.undo();
         }},
        {"tick and move, undone",
         [](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) {
             s.completeTask(t.shared, true, QDateTime::currentDateTime());
             s.moveTasks(TaskStorage::ms_inboxId, t.home, {t.overdue});
             // The tick and the move are two separate steps, so it takes two undos to get back to
             // the start.
             s.undo();
             s.undo();
         }},
        {"delete, undone and done again",
         [](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) {
             s.removeTasks(TaskStorage::ms_inboxId, {t.overdue, t.done, t.shared}, false);
             s.undo();
             s.redo();
         }},
        {"group removed, undone",
         [](TaskStorage& s, CountedTasks& t, FocusGroupListWidget& panel) {
             MessageBoxes::answerNext(QMessageBox::Yes);
             actionNamed(rightClick(panel, pointOf(panel, t.work)), QStringLiteral("Remove"))->trigger();
             MessageBoxes::takeShown();
             s.undo();
         }},
        {"new task and reorder",
         [](TaskStorage& s, CountedTasks& t, FocusGroupListWidget&) {
             const TodoTask::Id added = s.createTask(t.home);
             // Reordering alone must not change a count; only the task created before it adds to
             // home.
             s.reorderTasks(t.home, t.soon, true, {added});
             // soon is in home and not in the Inbox, so this reorder also names a task that its
             // group doesn't list.
             s.reorderTasks(TaskStorage::ms_inboxId, t.overdue, false, {t.done, t.soon});
         }},
    };
    // Runs each change twice, once on the counts the panel started with and once after it has
    // counted again for a new day.
    for (const bool acrossMidnight : {false, true}) {
        for (const auto& [name, change] : changes) {
            QTest::addRow("%s%s", name, acrossMidnight ? ", after midnight" : "") << acrossMidnight << change;
        }
    }
}

// Each change keeps every entry's counters (those of Today and Upcoming too), the storage's index
// of who lists what and its tasks for Cleanup equal to a full recount; across midnight the panel counts once for the
// new day, then follows changes again.
void TestFocusGroupListWidget::countersFollowChanges()
{
    QFETCH(bool, acrossMidnight);
    QFETCH(CountedChange, change);
    Today::pin(countedDay);
    TaskStorage& storage = m_store->storage();
    CountedTasks t;
    t.work = m_first;
    t.home = m_second;
    const QDate day = countedDay;
    t.overdue = m_store->addTask(TaskStorage::ms_inboxId, day.addDays(-1));
    t.shared = m_store->addTask(TaskStorage::ms_inboxId);
    // Dated through the storage because the exact moment matters, where addTask is given a whole
    // day. Here it is the first moment of tomorrow, for soon below the last one of the second day.
    storage.setTaskDueTime(t.shared, day.addDays(1).startOfDay());
    storage.addTask(t.work, t.shared);
    t.plain = m_store->addTask(t.work);
    t.soon = m_store->addTask(t.home);
    storage.setTaskDueTime(t.soon, day.addDays(3).startOfDay().addMSecs(-1));
    t.done = m_store->addTask(TaskStorage::ms_inboxId, day, true);
    t.trashed = m_store->addTask(TaskStorage::ms_inboxId, day.addDays(3));
    // Trash and Completed are filled by deleting and moving, so these tasks get there through the
    // same operations the table tests.
    storage.removeTask(TaskStorage::ms_inboxId, t.trashed, false);
    t.finished = m_store->addTask(TaskStorage::ms_inboxId, day, true);
    storage.moveTasks(TaskStorage::ms_inboxId, TaskStorage::ms_completedId, {t.finished});
    // The panel takes its counts here. Whatever happens from now on has to reach it as a change.
    _makePanel();
    // Copied before the change, so tasks that it deletes for good are asked about at the end as
    // well; no group may still be named for them.
    const TaskIds tasks = {t.overdue, t.shared, t.plain, t.soon, t.done, t.trashed, t.finished};
    // From here on the storage keeps what Cleanup would take in each group.
    storage.tasksToClean(TaskStorage::ms_inboxId);

    QDate today = day;
    if (acrossMidnight) {
        // The recounts below use the new day as well: shared, due on 8 September, was one day off
        // in section 1 and now belongs to section 0.
        today = day.addDays(1);
        Today::pin(today);
        auto* watcher = m_panel->findChild<DayWatcher*>();
        QVERIFY(watcher);
        // Checks the day by hand, so that the panel learns of the new one now and not whenever the
        // watcher would next look.
        watcher->check();
    }
    change(storage, t, *m_panel);

    QVector<FocusGroup::Id> groups;
    storage.enumGroups(groups);
    for (const FocusGroupWidget* entry : m_panel->entries()) {
        // Without this, an entry left over from a removed group could pass with zeros on both
        // sides. Comparing the sizes below rules out a missing entry.
        QVERIFY2(groups.contains(entry->groupId()), qPrintable(entry->name()));
        QCOMPARE(shownCounts(entry), recounted(storage, entry->groupId(), today));
    }
    QCOMPARE(m_panel->entries().size(), groups.size());
    for (const FocusGroup::Id& group : std::as_const(groups)) {
        // Cleanup takes a task that is completed, whatever it contains, or one that has neither
        // name, notes nor due date. A due date alone is enough to keep an open task.
        QSet<TodoTask::Id> finishedOrEmpty;
        const FocusGroup listed = storage.getGroup(group);
        for (const TodoTask::Id& id : listed.tasks()) {
            const TodoTask task = storage.get(id);
            if (task.completed() || (task.name().isEmpty() && task.notes().isEmpty() && !task.timeDue().isValid()))
                finishedOrEmpty.insert(id);
        }
        QCOMPARE(storage.tasksToClean(group), finishedOrEmpty);
    }
    // The entries of "Today" and "Upcoming" count once the burst of changes is over.
    for (const DueEntryWidget* entry : m_panel->dueEntries())
        QTRY_COMPARE(shownCounts(entry), recountedDue(storage, entry->view()->span(), today));
    for (const TodoTask::Id& task : tasks) {
        // Worked out from each group's own task list, so it does not depend on the index that
        // groupsHolding answers from.
        QSet<FocusGroup::Id> listing;
        for (const FocusGroup::Id& group : std::as_const(groups)) {
            if (storage.getGroup(group).contains(task))
                listing.insert(group);
        }
        const QVector<FocusGroup::Id> holding = storage.groupsHolding(task);
        QCOMPARE(QSet<FocusGroup::Id>(holding.cbegin(), holding.cend()), listing);
        // The random id belongs to no task. The answer therefore has to depend on the second id,
        // even though the first one is unknown.
        for (const FocusGroup::Id& group : std::as_const(groups))
            QCOMPARE(storage.groupHoldsAny(group, {QUuid::createUuid(), task}), listing.contains(group));
    }
    Today::pin(QDate());
}

void TestFocusGroupListWidget::fiveDigitCountersKeepTheNames()
{
    // 12,345 tasks in each section of a group, in a panel too narrow for all of it.
    const QString fullName = QStringLiteral("Kitchen renovation");
    const FocusGroup::Id group = m_store->storage().createGroup(fullName, QString());
    // Days 0, 2 and 9 fall into the first, second and third section. The dates count from the real
    // day, as this test pins none.
    for (const int days : {0, 2, 9}) {
        for (int i = 0; i < 12345; ++i)
            m_store->addTask(group, QDate::currentDate().addDays(days));
    }
    _makePanel();
    m_panel->resize(130, 500);
    // Resizing leads to posted layout requests. Delivering them now lets the widths be read at
    // once, without running the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    const QLabel* name = entryOf(*m_panel, group)->findChild<QLabel*>(QStringLiteral("nameLabel"));
    // U+2026 is the ellipsis character. The name is cut to three letters so that the counters can
    // stay whole; the exact cut follows from the font and the 130 pixels.
    QCOMPARE(name->text(), QStringLiteral("Kit") + QChar(0x2026));
    QVERIFY(name->fontMetrics().horizontalAdvance(name->text()) <= name->contentsRect().width());
    // The tooltip keeps the whole name within reach when the label can't show it.
    QCOMPARE(name->toolTip(), fullName);
    // The panel asks for the room its entries need, which the window's splitter gives it.
    QVERIFY(m_panel->minimumSizeHint().width() >= entryOf(*m_panel, group)->minimumSizeHint().width() + 30);

    // Neither a scroll bar nor a sideways wheel, nor bringing an entry into view, scrolls sideways.
    QVERIFY(!m_panel->horizontalScrollBar()->isVisible());
    // The -120 in the horizontal part of the angle is one wheel notch sideways; the vertical part
    // is 0, so nothing else could scroll.
    QWheelEvent wheel(QPointF(20, 20), m_panel->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(-120, 0), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_panel->viewport(), &wheel);
    m_panel->setCurrentGroup(group);
    QCOMPARE(m_panel->horizontalScrollBar()->value(), 0);
    // Entries start 15 pixels from the left edge, as in the wide panel. A sideways scroll would
    // make this smaller.
    QCOMPARE(entryOf(*m_panel, group)->mapTo(m_panel.get(), QPoint()).x(), 15);
}

void TestFocusGroupListWidget::hoverEndsWithTheMenusAction()
{
    // Empty is enabled only while the Trash holds a task, so one is put there first.
    m_store->storage().removeTask(TaskStorage::ms_inboxId, m_store->addTask(TaskStorage::ms_inboxId), false);
    _makePanel();
    FocusGroupWidget* trash = entryOf(*m_panel, TaskStorage::ms_trashId);
    // The cursor is placed and the enter event also sent by hand, so the hover doesn't depend on
    // the platform reporting a cursor moved by the program.
    QCursor::setPos(trash->mapToGlobal(trash->rect().center()));
    QEnterEvent enter(trash->rect().center(), trash->rect().center(), trash->mapToGlobal(trash->rect().center()));
    QApplication::sendEvent(trash, &enter);
    QVERIFY(trash->hovered());

    // The box took the pointer, which ended up over the Inbox; the Trash never heard of its leave.
    const QPoint inbox = pointOf(*m_panel, TaskStorage::ms_inboxId);
    QAction* empty =
        actionNamed(rightClick(*m_panel, pointOf(*m_panel, TaskStorage::ms_trashId)), QStringLiteral("Empty"));
    // Moved before the trigger, so the pointer is already over the Inbox when the box closes. The
    // panel then has to work out from the pointer's position which entry is hovered.
    QCursor::setPos(m_panel->viewport()->mapToGlobal(inbox));
    MessageBoxes::answerNext(QMessageBox::Ok);
    empty->trigger();
    QVERIFY(!trash->hovered());
    QVERIFY(entryOf(*m_panel, TaskStorage::ms_inboxId)->hovered());
}

// Written out in place of QTEST_MAIN, because the time zone has to be set before the application
// object exists.
int main(int argc, char** argv)
{
    // A zone where some days have no midnight; every test of the panel runs under it.
    qputenv("TZ", "America/Santiago");
    // Makes the C library read the TZ variable just set, so that the new zone applies from here
    // on.
    tzset();
    QApplication app(argc, argv);
    TestFocusGroupListWidget test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_focusgrouplistwidget.moc"
