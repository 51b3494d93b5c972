// Drag benchmark with 100,000 tasks in the shown group (and 10,000, to see the growth): selecting
// all with Ctrl+A, a drag's start until the toolkit's drag loop would run, the drag entering the
// entry of a group of 50,000 tasks, and a drop of 20,000 selected tasks back into their own list.
//   bench_drag
#include "bench/benchfigures.h"
#include "store/taskstorage.h"
#include "storefixture.h"
#include "ui/draghelper.h"
#include "ui/focusgroupwidget.h"
#include "ui/tasklistwidget.h"

#include <QApplication>
#include <QDrag>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>

#include <cstdio>
#include <functional>

namespace {

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// A list whose drag loop is played here, as a test plays it.
class ProbeList : public TaskListWidget
{
public:
    using TaskListWidget::TaskListWidget;
    std::function<Qt::DropAction(QDrag*)> m_onDrag;

protected:
    Qt::DropAction _execDrag(QDrag* drag) override { return m_onDrag(drag); }
};

void press(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const bool press = type == QEvent::MouseButtonPress;
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      press || type == QEvent::MouseMove ? Qt::LeftButton : Qt::NoButton, modifiers);
    QApplication::sendEvent(widget, &event);
}

// Scrolls the row into view and clicks it.
void clickRow(ProbeList& list, int row, Qt::KeyboardModifiers modifiers)
{
    list.verticalScrollBar()->setValue(list.entryRect(row).top() + list.verticalScrollBar()->value());
    const QPoint at = list.entryRect(row).center();
    press(list.viewport(), QEvent::MouseButtonPress, at, modifiers);
    press(list.viewport(), QEvent::MouseButtonRelease, at, modifiers);
}

void startDrag(ProbeList& list, int row)
{
    list.verticalScrollBar()->setValue(list.entryRect(row).top() + list.verticalScrollBar()->value());
    const QPoint from = list.entryRect(row).center();
    press(list.viewport(), QEvent::MouseButtonPress, from, Qt::ControlModifier);
    press(list.viewport(), QEvent::MouseMove, from + QPoint(0, QApplication::startDragDistance() + 2));
}

void run(int count)
{
    const StoreFixture store;
    TaskStorage& storage = store.storage();
    const FocusGroup::Id shown = storage.createGroup(QStringLiteral("Shown"), QString());
    const FocusGroup::Id target = storage.createGroup(QStringLiteral("Target"), QString());
    for (int i = 0; i < count; ++i)
        storage.createTask(shown);
    for (int i = 0; i < count / 2; ++i)
        storage.createTask(target);

    ProbeList list(shown, nullptr);
    list.resize(600, 700);
    list.show();
    FocusGroupWidget entry(target, nullptr);
    entry.resize(200, 28);
    entry.show();
    QCoreApplication::processEvents();

    // Ctrl+A, then a drag of every task that enters the target's entry and is let go there.
    QElapsedTimer timer;
    timer.start();
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(&list, &selectAll);
    const double selectMs = msSince(timer);
    double startMs = 0;
    double enterMs = 0;
    list.m_onDrag = [&](QDrag* drag) {
        startMs = msSince(timer);
        QElapsedTimer entering;
        entering.start();
        QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&entry, &enter);
        enterMs = msSince(entering);
        return Qt::IgnoreAction;
    };
    timer.restart();
    startDrag(list, 0);

    // A fifth of the tasks, from the middle, selected with a click and a Shift-click, dragged and
    // dropped on the list's own first row.
    list.setGroup(target);
    list.setGroup(shown);
    const int moved = count / 5;
    const int first = count / 2;
    const int last = first + moved - 1;
    clickRow(list, first, Qt::NoModifier);
    clickRow(list, last, Qt::ShiftModifier);
    double dropMs = 0;
    list.m_onDrag = [&](QDrag* drag) {
        list.verticalScrollBar()->setValue(0);
        const QPoint at = list.entryRect(0).center();
        QDragEnterEvent enter(at, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &move);
        QElapsedTimer dropping;
        dropping.start();
        QDropEvent drop(at, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &drop);
        dropMs = msSince(dropping);
        return Qt::IgnoreAction;
    };
    startDrag(list, last);
    const bool reordered = storage.getGroup(shown).tasks().size() == count && list.count() == count
        && list.taskAt(0) == storage.getGroup(shown).tasks().at(0) && list.isSelected(0);
    std::printf("%7d tasks: Ctrl+A %7.2f ms | drag start %7.2f ms | entering a group of %d %7.2f ms | drop of %d "
                "in its own list %7.2f ms%s\n",
                count, selectMs, startMs, count / 2, enterMs, moved, dropMs, reordered ? "" : " (lost rows!)");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    run(10000);
    run(100000);
    return 0;
}
