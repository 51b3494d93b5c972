/*
 * Drives a group's list entry against a real task storage and checks its three counters, its
 * shortened or translated name, its icon, its painted states and the drops it takes. Around every
 * test function and data row, init() pins the current day and builds a new store and host widget,
 * and cleanup() takes them down again. The tests create entries as children of that host, change
 * the storage or send events straight to the entry, then read its child widgets, its rendered
 * pixels or the storage. Drag tests keep a LiveDrag alive while they send a drag enter followed by
 * a drop, and read the result from the group it shares with DragHelper.
 */
#include "storefixture.h"
#include "ui/draghelper.h"
#include "ui/focusgroupwidget.h"
#include "ui/iconshelper.h"
#include "widgetinput.h"
#include "widgets/countwidget.h"
#include "widgets/today.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QScopeGuard>
#include <QTranslator>
#include <QtTest>

#include <memory>

using Ids = QList<TodoTask::Id>;

namespace {

// Due dates in the tests are given relative to this day, so the expected counters do not depend on
// the date of the run.
const QDate pinnedDay(2024, 3, 10);

// Reads the counter sections in order of urgency: 0 for overdue and today, 1 for the next days, 2
// for later or undated tasks. The entry must have a CountWidget among its children, and no events
// are processed here, so the numbers are those the entry holds at this moment.
QVector<int> countsOf(FocusGroupWidget& entry)
{
    auto* counter = entry.findChild<CountWidget*>();
    return {counter->sectionValue(0), counter->sectionValue(1), counter->sectionValue(2)};
}

// Found by object name, so the label has to keep the name "nameLabel"; otherwise this returns
// null.
QLabel* nameLabel(FocusGroupWidget& entry)
{
    return entry.findChild<QLabel*>(QStringLiteral("nameLabel"));
}

// The name fits its label: whole, or a start of it ending in "…" with the whole name as tool tip.
bool nameFits(FocusGroupWidget& entry, const QString& name)
{
    // A counter that changes its size only posts a layout request. Delivering it now gives the
    // label its new width before the text is measured against it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QLabel* label = nameLabel(entry);
    const QString shown = label->text();
    if (label->fontMetrics().horizontalAdvance(shown) > label->contentsRect().width())
        return false;
    // A name shown whole must carry no tool tip, so one left from an earlier shortening fails
    // here.
    if (shown == name)
        return label->toolTip().isEmpty();
    // chopped(1) takes off the ellipsis, which is a single character: "Renov…" becomes "Renov",
    // which must be the start of the whole name.
    return shown.endsWith(QChar(0x2026)) && name.startsWith(shown.chopped(1)) && label->toolTip() == name;
}

// A registered drag and its drag data, released again when it goes.
struct LiveDrag
{
    // The initialisers run in the order the members are declared, and each uses the one before:
    // the group is registered, its id comes back, and the data is made from the id. Reordering the
    // members would break this.
    explicit LiveDrag(DragGroup::EDragType type)
        : group(std::make_shared<DragGroup>(type))
        , id(DragHelper::startDrag(group))
        , data(DragHelper::createMimeData(id))
    {
    }
    ~LiveDrag() { DragHelper::dragDone(id); }

    // The same object that DragHelper was given, so tests set what is dragged through it and read
    // m_outcome from it after the drop.
    std::shared_ptr<DragGroup> group;
    int id;
    // Owned here; the drag events only borrow the pointer, so it has to outlive each event sent
    // with it.
    std::unique_ptr<QMimeData> data;
};

// The event starts out ignored, so the result is true only if a widget accepted it. Delivery is
// synchronous, which lets the event live on the stack.
bool sendDragEnter(QWidget* target, const QMimeData* data)
{
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    return enter.isAccepted();
}

// Qt passes a drop to the widget that accepted the drag enter before it, so the tests call
// sendDragEnter() first. After a refused enter the drop stays ignored and this returns false.
bool sendDrop(QWidget* target, const QMimeData* data)
{
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace

// Qt Test runs the private slots as tests, in the order of their declaration. A slot ending in
// _data fills the rows for the slot of the same name, which then runs once per row.
class TestFocusGroupWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void countsByUrgency();
    void countsFollowChanges();
    void nameElided();
    void nameShortenedAsCountersChange();
    void fixedGroupsShowTranslatedNames();
    void nameShownAsTyped_data();
    void nameShownAsTyped();
    void iconKeptUntilEdited();
    void paintStates();
    void dragPicture();
    void taskDrops_data();
    void taskDrops();
    void groupDrops();
    void foreignData();

private:
    // Made anew by init(), so groups and tasks of one test are not seen by the next.
    std::unique_ptr<StoreFixture> m_store;
    // Parent of the entries. They live on the stack of a test and are destroyed before cleanup()
    // deletes the host, so the host never deletes them a second time.
    std::unique_ptr<QWidget> m_host;
};

// A failed check in here makes Qt Test skip the test function, so no test goes on with a store
// that is not ready.
void TestFocusGroupWidget::init()
{
    Today::pin(pinnedDay);
    m_store = std::make_unique<StoreFixture>();
    QVERIFY(m_store->ready());
    m_host = std::make_unique<QWidget>();
}

// Widgets go before the storage they read from. The null date replaces the pinned day, so that day
// does not outlast the test.
void TestFocusGroupWidget::cleanup()
{
    m_host.reset();
    m_store.reset();
    Today::pin(QDate());
}

void TestFocusGroupWidget::countsByUrgency()
{
    // The tasks due yesterday, in two days and in seven days land in sections 0, 1 and 2. The
    // fourth one is due today but added with true, and it counts nowhere, which gives {1, 1, 1}.
    TaskStorage& storage = m_store->storage();
    const FocusGroup::Id group = storage.createGroup(QStringLiteral("Work"), QString());
    m_store->addTask(group, pinnedDay.addDays(-1));
    m_store->addTask(group, pinnedDay.addDays(2));
    m_store->addTask(group, pinnedDay.addDays(7));
    m_store->addTask(group, pinnedDay, true);
    FocusGroupWidget entry(group, m_host.get());
    QCOMPARE(countsOf(entry), (QVector<int>{1, 1, 1}));

    // Today and tomorrow, a task without a due date, and a task the storage no longer has.
    m_store->addTask(group, pinnedDay);
    m_store->addTask(group, pinnedDay.addDays(1));
    m_store->addTask(group);
    const TodoTask::Id gone = m_store->addTask(group);
    // Taken out of the group and then out of the Trash, so it is in neither. While it existed it
    // counted as undated, and section 2 would show 3 if the entry missed the removal.
    storage.removeTask(group, gone, true);
    storage.removeTask(TaskStorage::ms_trashId, gone, true);
    // Today joins yesterday in section 0, tomorrow joins the task two days ahead in section 1, and
    // the undated task joins the later one in section 2.
    QCOMPARE(countsOf(entry), (QVector<int>{2, 2, 2}));
}

// Both entries exist before the task does, and no events are processed between a storage call and
// the check after it. The entries therefore have to update within the storage call itself.
void TestFocusGroupWidget::countsFollowChanges()
{
    TaskStorage& storage = m_store->storage();
    FocusGroupWidget inbox(TaskStorage::ms_inboxId, m_host.get());
    FocusGroupWidget trash(TaskStorage::ms_trashId, m_host.get());
    const TodoTask::Id task = m_store->addTask(TaskStorage::ms_inboxId, pinnedDay.addDays(5));
    QCOMPARE(countsOf(inbox), (QVector<int>{0, 0, 1}));

    // Moving the due day from five days ahead to today moves the task from section 2 to section 0.
    storage.setTaskDueTime(task, pinnedDay.startOfDay());
    QCOMPARE(countsOf(inbox), (QVector<int>{1, 0, 0}));
    storage.completeTask(task, true, QDateTime::currentDateTime());
    QCOMPARE(countsOf(inbox), (QVector<int>{0, 0, 0}));
    // Completing takes the task out of the counters but keeps its due date, so undoing it brings
    // the task back into the same section.
    storage.completeTask(task, false, QDateTime());
    QCOMPARE(countsOf(inbox), (QVector<int>{1, 0, 0}));

    // With false the task moves to the Trash, whose entry sorts it by the same due date, again
    // into section 0.
    storage.removeTask(TaskStorage::ms_inboxId, task, false);
    QCOMPARE(countsOf(inbox), (QVector<int>{0, 0, 0}));
    QCOMPARE(countsOf(trash), (QVector<int>{1, 0, 0}));
    storage.emptyTrash();
    QCOMPARE(countsOf(trash), (QVector<int>{0, 0, 0}));
}

void TestFocusGroupWidget::nameElided()
{
    const QString name = QStringLiteral("A rather long name for a group of tasks that goes on and on");
    // The group starts with a short name, so the long one arrives through edited(), which must
    // both store it and shorten it for display.
    const FocusGroup::Id group = m_store->storage().createGroup(QStringLiteral("Short"), QString());
    FocusGroupWidget entry(group, m_host.get());
    // The entry was made before this call and becomes visible with its host. A visible widget gets
    // its resize event at once, while Qt holds it back for a hidden one.
    m_host->show();
    entry.resize(150, 27);
    entry.edited(name, QString());
    QCOMPARE(m_store->storage().getGroup(group).name(), name);

    const QString narrow = nameLabel(entry)->text();
    QVERIFY2(narrow.endsWith(QChar(0x2026)), qPrintable(narrow));
    QVERIFY(name.startsWith(narrow.chopped(1)));

    entry.resize(300, 27);
    const QString wide = nameLabel(entry)->text();
    QVERIFY2(wide.endsWith(QChar(0x2026)), qPrintable(wide));
    // More room must show more of the name, not just any shortened form of it.
    QVERIFY(wide.size() > narrow.size());

    // With enough room the full name returns without an ellipsis, so the entry has to shorten from
    // the stored name and not from the text it last showed.
    entry.resize(1000, 27);
    QCOMPARE(nameLabel(entry)->text(), name);
}

void TestFocusGroupWidget::nameShortenedAsCountersChange()
{
    TaskStorage& storage = m_store->storage();
    const QString name = QStringLiteral("Renovation of the kitchen");
    const FocusGroup::Id group = storage.createGroup(name, QString());
    FocusGroupWidget entry(group, m_host.get());
    m_host->show();
    // Just wide enough for the whole name while there are no counters.
    entry.resize(entry.sizeHint().width(), 27);
    // The later checks rely on this starting point: the width has no room to spare, so any counter
    // must cost letters.
    QVERIFY(nameFits(entry, name));
    QCOMPARE(nameLabel(entry)->text(), name);

    // The counters appear, then grow: the name gives way each time.
    Ids tasks{m_store->addTask(group, pinnedDay)};
    QVERIFY(nameFits(entry, name));
    const QString withOneCounter = nameLabel(entry)->text();
    QVERIFY(withOneCounter != name);
    // The remainder of i by 3 picks today, two days ahead or nine days ahead, so 120 tasks give 40
    // per section. With the task from before, the counters read 41, 40 and 40: all three sections
    // are filled and have two digits.
    for (int i = 0; i < 120; ++i)
        tasks << m_store->addTask(group, pinnedDay.addDays(i % 3 == 0 ? 0 : i % 3 == 1 ? 2 : 9));
    QVERIFY(nameFits(entry, name));
    QVERIFY(nameLabel(entry)->text().size() < withOneCounter.size());

    // They vanish: the whole name is back.
    storage.removeTasks(group, tasks, true);
    // The entry's width has not changed, so only the room given up by the counters can bring the
    // name back.
    QVERIFY(nameFits(entry, name));
    QCOMPARE(nameLabel(entry)->text(), name);
}

void TestFocusGroupWidget::fixedGroupsShowTranslatedNames()
{
    // Named like a fixed group on purpose: translating by name instead of by id would change this
    // entry too.
    const FocusGroup::Id own = m_store->storage().createGroup(QStringLiteral("Inbox"), QString());
    FocusGroupWidget inbox(TaskStorage::ms_inboxId, m_host.get());
    FocusGroupWidget completed(TaskStorage::ms_completedId, m_host.get());
    FocusGroupWidget trash(TaskStorage::ms_trashId, m_host.get());
    FocusGroupWidget custom(own, m_host.get());
    // Wide enough for each of these names, so the comparisons below are not upset by an ellipsis.
    for (FocusGroupWidget* entry : {&inbox, &completed, &trash, &custom})
        entry->resize(400, 27);
    QCOMPARE(nameLabel(inbox)->text(), QStringLiteral("Inbox"));

    // Installed after the entries exist: they follow the language change.
    QTranslator russian;
    QVERIFY(russian.load(QStringLiteral(":/Language/ru_RU/translation")));
    QCoreApplication::installTranslator(&russian);
    // A failing QCOMPARE returns from the function early. The guard still removes the translator
    // then, so later tests keep the English names; being declared after the translator, it runs
    // before that is destroyed.
    const auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&russian); });
    // Qt posts the language change to the windows, so the labels follow only once these events are
    // delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(nameLabel(inbox)->text(), QStringLiteral("Входящие"));
    QCOMPARE(nameLabel(completed)->text(), QStringLiteral("Выполненные"));
    QCOMPARE(nameLabel(trash)->text(), QStringLiteral("Корзина"));
    // A group of the user's keeps the name as typed, and the database keeps the English names.
    QCOMPARE(nameLabel(custom)->text(), QStringLiteral("Inbox"));
    QCOMPARE(m_store->storage().getGroup(TaskStorage::ms_inboxId).name(), QStringLiteral("Inbox"));
    QCOMPARE(m_store->storage().getGroup(TaskStorage::ms_trashId).name(), QStringLiteral("Trash"));

    IconsHelper::Catalogue icons;
    // Fetched while the translator is installed, since the catalogue's names are looked up in the
    // language of the moment.
    IconsHelper::fetchFocusGroupIcons(icons);
    QCOMPARE(icons.value(QStringLiteral("home")).first, QStringLiteral("Дом"));
    QCOMPARE(icons.value(QStringLiteral("star_green")).first, QStringLiteral("Зелёная звезда"));
}

// Names that rich text would alter: as HTML the first row would be a bold x without its tags, and
// the last would show angle brackets.
void TestFocusGroupWidget::nameShownAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("markup") << QStringLiteral("<b>x</b>");
    QTest::newRow("ampersand") << QStringLiteral("a & b");
    QTest::newRow("entity") << QStringLiteral("&lt;tag&gt;");
}

void TestFocusGroupWidget::nameShownAsTyped()
{
    QFETCH(QString, name);
    const FocusGroup::Id group = m_store->storage().createGroup(name, QString());
    FocusGroupWidget entry(group, m_host.get());
    entry.resize(400, 27);
    // text() returns the string as it was set, even where the label would draw it as markup, so
    // the format has to be checked as well.
    QCOMPARE(nameLabel(entry)->textFormat(), Qt::PlainText);
    QCOMPARE(nameLabel(entry)->text(), name);
}

void TestFocusGroupWidget::iconKeptUntilEdited()
{
    auto iconImage = [](FocusGroupWidget& entry) {
        return entry.findChild<QLabel*>(QStringLiteral("iconLabel"))->pixmap().toImage();
    };
    const QImage emptyTrash = IconsHelper::groupIcon(TaskStorage::ms_trashId, QString(), true).pixmap(20).toImage();
    const QImage fullTrash = IconsHelper::groupIcon(TaskStorage::ms_trashId, QString(), false).pixmap(20).toImage();
    // If the two pictures were alike, the comparisons below could not tell an empty Trash from a
    // full one.
    QVERIFY(emptyTrash != fullTrash);

    FocusGroupWidget trash(TaskStorage::ms_trashId, m_host.get());
    QCOMPARE(iconImage(trash), emptyTrash);
    const TodoTask::Id task = m_store->addTask(TaskStorage::ms_inboxId);
    m_store->storage().removeTask(TaskStorage::ms_inboxId, task, false);
    QCOMPARE(countsOf(trash), (QVector<int>{0, 0, 1}));
    // Full as soon as a task is in it, empty again once it is emptied.
    QCOMPARE(iconImage(trash), fullTrash);
    m_store->storage().emptyTrash();
    QCOMPARE(iconImage(trash), emptyTrash);

    // An icon chosen by the user takes the place of the picture that depends on the contents, and
    // it is written to the storage.
    trash.edited(QStringLiteral("Trash"), QStringLiteral("home"));
    QCOMPARE(iconImage(trash), IconsHelper::icon(QStringLiteral("home")).pixmap(20).toImage());
    QCOMPARE(m_store->storage().getGroup(TaskStorage::ms_trashId).iconName(), QStringLiteral("home"));
}

void TestFocusGroupWidget::paintStates()
{
    // Empty names keep text out of the rendered entry. The second group serves as the dragged one,
    // as an entry refuses its own group.
    const FocusGroup::Id group = m_store->storage().createGroup(QString(), QString());
    const FocusGroup::Id other = m_store->storage().createGroup(QString(), QString());
    FocusGroupWidget entry(group, m_host.get());
    entry.resize(160, 27);
    // Inside the outline, left of the icon: only the entry's own fill is there.
    const QPoint fillPoint(2, 13);
    // Row 13 is the middle of the 27 rows, away from the corners. The outline is read at x = 1 and
    // the fill one pixel further in.
    const QPoint outlinePoint(1, 13);
    // Renders again at each call, so a reading shows the state the entry has right then.
    auto pixel = [&](const QPoint& at) { return widgetinput::renderAlone(entry).pixelColor(at); };

    QCOMPARE(pixel(fillPoint).alpha(), 0);

    entry.setSelected(true);
    QCOMPARE(pixel(fillPoint), QColor(Qt::white));
    const QColor quietOutline = pixel(outlinePoint);

    LiveDrag drag(DragGroup::GroupDrag);
    drag.group->m_groupId = other;
    QVERIFY(sendDragEnter(&entry, drag.data.get()));
    // By the colours below, red falls from 0xB0 = 176 to 0x1B = 27, a drop of 149. The check asks
    // for more than 40, which leaves room for an outline blended with what lies under it.
    const QColor hotOutline = pixel(outlinePoint);
    // #1B75BB while a drag is over the entry, #B0CCE4 otherwise.
    QVERIFY2(hotOutline.red() < quietOutline.red() - 40, qPrintable(hotOutline.name() + quietOutline.name()));
    // Leaving without a drop must also end the hot outline, or it would stay after the drag has
    // moved on.
    QDragLeaveEvent leave;
    QApplication::sendEvent(&entry, &leave);
    QCOMPARE(pixel(outlinePoint), quietOutline);

    entry.setSelected(false);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&entry, &enter);
    QCOMPARE(pixel(fillPoint), QColor(0xEA, 0xF4, 0xFE));

    // The pointer is still over the entry, so this also shows that highlighting wins over the
    // hover fill. An alpha of 153 out of 255 is 60 percent, with a tolerance of 2 for rounding.
    entry.setHighlighted(true);
    const QColor highlighted = pixel(fillPoint);
    QVERIFY2(qAbs(highlighted.alpha() - 153) <= 2, qPrintable(QString::number(highlighted.alpha())));
    // rgb() leaves out the alpha value, so only the colour is compared here.
    QCOMPARE(highlighted.rgb(), QColor(0xC9, 0xE2, 0xA9).rgb());

    // Hover has to end too before the fill is gone, hence the leave event.
    entry.setHighlighted(false);
    QEvent leaveEvent(QEvent::Leave);
    QApplication::sendEvent(&entry, &leaveEvent);
    QCOMPARE(pixel(fillPoint).alpha(), 0);
}

void TestFocusGroupWidget::dragPicture()
{
    FocusGroupWidget entry(TaskStorage::ms_inboxId, m_host.get());
    entry.resize(160, 27);
    entry.setSelected(true);
    const QImage picture = entry.dragPicture().toImage();
    // The points below are the first pixel, the fill and the last pixel of 160 x 27. 0.8 of 255 is
    // 204, and the corners show that the background is drawn as well.
    QCOMPARE(picture.size(), entry.size());
    // The entry on its window background, everywhere at the picture's opacity of 0.8.
    for (const QPoint& at : {QPoint(0, 0), QPoint(2, 13), QPoint(159, 26)})
        QVERIFY2(qAbs(picture.pixelColor(at).alpha() - 204) <= 2, qPrintable(picture.pixelColor(at).name()));
    QCOMPARE(picture.pixelColor(2, 13).rgb(), QColor(Qt::white).rgb());
}

// The outcome is 0 for a refused drop, 1 when the task is added and stays in its source, and 2
// when it leaves the source. The addInstead column stands for the Shift key.
void TestFocusGroupWidget::taskDrops_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("addInstead");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("inSource");

    QTest::newRow("move") << "work"
                          << "home" << false << true << 2 << false;
    QTest::newRow("shift adds") << "work"
                                << "home" << true << true << 1 << true;
    // Trash and Completed never share a task with its source, so the wish to add is overruled and
    // the task moves.
    QTest::newRow("shift onto trash moves") << "work"
                                            << "trash" << true << true << 2 << false;
    QTest::newRow("shift onto completed moves") << "work"
                                                << "completed" << true << true << 2 << false;
    QTest::newRow("back from the trash") << "trash"
                                         << "inbox" << false << true << 2 << false;
    // A target that already lists the task refuses it, whether it is the source itself or another
    // group.
    QTest::newRow("onto its source") << "work"
                                     << "work" << false << false << 0 << true;
    QTest::newRow("already listed there") << "work"
                                          << "alsoListed" << false << false << 0 << true;
}

void TestFocusGroupWidget::taskDrops()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(bool, addInstead);
    QFETCH(bool, accepted);
    QFETCH(int, outcome);
    QFETCH(bool, inSource);

    TaskStorage& storage = m_store->storage();
    const QHash<QString, FocusGroup::Id> groups = {
        {"work", storage.createGroup(QStringLiteral("Work"), QString())},
        {"home", storage.createGroup(QStringLiteral("Home"), QString())},
        {"alsoListed", storage.createGroup(QStringLiteral("Also"), QString())},
        {"inbox", TaskStorage::ms_inboxId},
        {"trash", TaskStorage::ms_trashId},
        {"completed", TaskStorage::ms_completedId},
    };
    const FocusGroup::Id from = groups.value(source);
    const FocusGroup::Id to = groups.value(target);
    // Tasks reach the Trash only by being deleted elsewhere.
    const bool fromTrash = from == TaskStorage::ms_trashId;
    const TodoTask::Id dragged = m_store->addTask(fromTrash ? TaskStorage::ms_inboxId : from);
    // A second task in the same source that is not dragged; the last check uses it to show that
    // only the dragged one moves.
    const TodoTask::Id stays = m_store->addTask(fromTrash ? TaskStorage::ms_inboxId : from);
    if (fromTrash) {
        storage.removeTask(TaskStorage::ms_inboxId, dragged, false);
        storage.removeTask(TaskStorage::ms_inboxId, stays, false);
    } else {
        // Lists the task in a second group, which the "already listed there" row needs.
        storage.addTask(groups.value("alsoListed"), dragged);
    }

    FocusGroupWidget entry(to, m_host.get());
    LiveDrag drag(DragGroup::TaskDrag);
    drag.group->m_addInstead = addInstead;
    // The drag carries the source along with the task, so the drop knows which group to take it
    // from.
    drag.group->addTask(from, dragged);

    QCOMPARE(sendDragEnter(&entry, drag.data.get()), accepted);
    QCOMPARE(sendDrop(&entry, drag.data.get()), accepted);
    QCOMPARE(drag.group->m_outcome, outcome);
    QCOMPARE(storage.getGroup(from).contains(dragged), inSource);
    // After an accepted drop the target must list the task. The second half excuses refused rows
    // except "alsoListed", which must still have the task it had before.
    QVERIFY(storage.getGroup(to).contains(dragged) || (!accepted && to != groups.value("alsoListed")));
    // The task left behind may be in the target only where target and source are the same group.
    QVERIFY(!storage.getGroup(to).contains(stays) || to == from);
}

void TestFocusGroupWidget::groupDrops()
{
    TaskStorage& storage = m_store->storage();
    const FocusGroup::Id first = storage.createGroup(QStringLiteral("First"), QString());
    const FocusGroup::Id second = storage.createGroup(QStringLiteral("Second"), QString());
    const FocusGroup::Id third = storage.createGroup(QStringLiteral("Third"), QString());
    LiveDrag drag(DragGroup::GroupDrag);
    drag.group->m_groupId = third;

    // The fixed groups keep their places, and a group cannot be dropped on itself.
    for (const FocusGroup::Id& refusing :
         {TaskStorage::ms_inboxId, TaskStorage::ms_completedId, TaskStorage::ms_trashId, third}) {
        FocusGroupWidget entry(refusing, m_host.get());
        QVERIFY(!sendDragEnter(&entry, drag.data.get()));
        QVERIFY(!sendDrop(&entry, drag.data.get()));
    }

    FocusGroupWidget target(first, m_host.get());
    QVERIFY(sendDragEnter(&target, drag.data.get()));
    QVERIFY(sendDrop(&target, drag.data.get()));
    QVector<FocusGroup::Id> order;
    storage.enumGroups(order);
    // mid(3) skips the ids ahead of the groups made here. Dropping third on first puts it before
    // first, while first and second keep their order.
    QCOMPARE(order.mid(3), (QVector<FocusGroup::Id>{third, first, second}));
    // The outcome tells what became of dragged tasks; reordering groups leaves it as it was.
    QCOMPARE(drag.group->m_outcome, int(DragGroup::OutcomeNothing));
}

void TestFocusGroupWidget::foreignData()
{
    const TodoTask::Id task = m_store->addTask(TaskStorage::ms_inboxId);
    // The Trash takes tasks from other groups, so a refusal here is due to the data and not to the
    // target.
    FocusGroupWidget trash(TaskStorage::ms_trashId, m_host.get());

    QMimeData text;
    text.setText(QStringLiteral("just text"));
    QMimeData released;
    // The right format with a well-formed id, but no drag is registered under it while this test
    // runs.
    released.setData(DragHelper::dragMimeType(), QByteArray("7"));
    QMimeData garbled;
    // Not a plain decimal number; it must be refused and not read as 0 or 1.
    garbled.setData(DragHelper::dragMimeType(), QByteArray("0x1"));
    for (const QMimeData* data : {&text, &released, &garbled}) {
        QVERIFY(!sendDragEnter(&trash, data));
        QVERIFY(!sendDrop(&trash, data));
    }
    // Refused data must also leave the storage untouched, not just the event unaccepted.
    QVERIFY(m_store->storage().getGroup(TaskStorage::ms_inboxId).contains(task));
    QVERIFY(m_store->storage().getGroup(TaskStorage::ms_trashId).tasks().isEmpty());
}

QTEST_MAIN(TestFocusGroupWidget)
#include "test_focusgroupwidget.moc"
