// Task list benchmark: switching a list on screen to groups of 1,000 and 10,000 tasks, Cleanup of
// 1,000 completed tasks among 10,000 (against 100 among 1,000), scrolling through 10,000 entries,
// and peak memory per entry, against a QListView with uniform item sizes over the same names.
//   bench_tasklist              runs everything and prints the table
//   bench_tasklist memory N     shows a group of N tasks, scrolls through it, prints peak growth (KB)
#include "bench/benchfigures.h"
#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"
#include "storefixture.h"
#include "ui/tasklistwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QProcess>
#include <QScrollBar>
#include <QStringListModel>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using benchfigures::median;
using benchfigures::peakKilobytes;

namespace {

QString taskName(int i)
{
    return QStringLiteral("Task %1: call the office about the plan").arg(i, 6, 10, QLatin1Char('0'));
}

// A group of tasks like a user's: a third with due dates, every completedEvery-th one completed.
FocusGroup::Id makeGroup(int count, int completedEvery = 0)
{
    const std::shared_ptr<TaskStorage> storage = TaskStorageAccess::storage();
    const FocusGroup::Id group = storage->createGroup(QStringLiteral("Group of %1").arg(count), QString());
    const QDateTime base = QDate::currentDate().addDays(-5).startOfDay();
    for (int i = 0; i < count; ++i) {
        const TodoTask::Id id = storage->createTask(group);
        storage->renameTask(id, taskName(i));
        if (i % 3 == 0)
            storage->setTaskDueTime(id, base.addDays(i % 10));
        if (completedEvery > 0 && i % completedEvery == 0)
            storage->completeTask(id, true, QDateTime::currentDateTime());
    }
    return group;
}

// Everything the event loop owes the screen: deferred deletions, layouts and one full paint.
void settle(QWidget& widget)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    widget.repaint();
}

std::unique_ptr<TaskListWidget> shownList()
{
    auto list = std::make_unique<TaskListWidget>(TaskStorage::ms_inboxId, nullptr);
    list->resize(600, 700);
    list->show();
    settle(*list);
    return list;
}

// Median time of switching a shown list between two groups of the same size, in ms.
double switchMs(TaskListWidget& list, const FocusGroup::Id& first, const FocusGroup::Id& second)
{
    std::vector<double> runs;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer timer;
        timer.start();
        list.setGroup(round % 2 ? second : first);
        settle(list);
        runs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(runs);
}

double referenceViewMs(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(taskName(i));
    std::vector<double> runs;
    QListView view;
    view.setUniformItemSizes(true);
    view.resize(600, 700);
    view.show();
    settle(view);
    for (int round = 0; round < 7; ++round) {
        QStringListModel model(names);
        QElapsedTimer timer;
        timer.start();
        view.setModel(&model);
        settle(view);
        runs.push_back(double(timer.nsecsElapsed()) / 1e6);
        view.setModel(nullptr);
    }
    return median(runs);
}

// Every group entry of the panel recounts its group on each signal, so their number matters too.
double cleanupMs(TaskListWidget& list, int count, int completedEvery, int* signalCount)
{
    int signalled = 0;
    const QMetaObject::Connection counting = QObject::connect(
        TaskStorageAccess::storage().get(), &TaskStorage::groupChanged, [&signalled]() { ++signalled; });
    std::vector<double> runs;
    for (int round = 0; round < 3; ++round) {
        const FocusGroup::Id group = makeGroup(count, completedEvery);
        list.setGroup(group);
        settle(list);
        QElapsedTimer timer;
        timer.start();
        signalled = 0;
        list.cleanup();
        settle(list);
        runs.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (list.count() != count - count / completedEvery)
            std::fprintf(stderr, "cleanup left %d entries\n", list.count());
    }
    QObject::disconnect(counting);
    *signalCount = signalled;
    return median(runs);
}

// Scrolls a page at a time from the top to the bottom; returns ms in total and the page count.
std::pair<double, int> scrollMs(TaskListWidget& list)
{
    QScrollBar* bar = list.verticalScrollBar();
    bar->setValue(0);
    settle(list);
    int pages = 0;
    QElapsedTimer timer;
    timer.start();
    while (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + list.viewport()->height());
        settle(list);
        ++pages;
    }
    return {double(timer.nsecsElapsed()) / 1e6, pages};
}

int memory(int count)
{
    const StoreFixture store;
    if (!store.ready())
        return 1;
    const FocusGroup::Id group = makeGroup(count);
    auto list = shownList();
    const qint64 before = peakKilobytes();
    list->setGroup(group);
    settle(*list);
    scrollMs(*list);
    std::printf("%lld\n", peakKilobytes() - before);
    return 0;
}

qint64 childMemory(int count)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("memory"), QString::number(count)});
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return -1;
    return process.readAllStandardOutput().trimmed().toLongLong();
}

int runAll()
{
    const StoreFixture store;
    if (!store.ready())
        return 1;
    const FocusGroup::Id small[] = {makeGroup(1000), makeGroup(1000)};
    const FocusGroup::Id large[] = {makeGroup(10000), makeGroup(10000)};
    auto list = shownList();

    const double switch1k = switchMs(*list, small[0], small[1]);
    const double switch10k = switchMs(*list, large[0], large[1]);
    const double reference = referenceViewMs(10000);
    int signals1k = 0;
    int signals10k = 0;
    const double cleanup1k = cleanupMs(*list, 1000, 10, &signals1k);
    const double cleanup10k = cleanupMs(*list, 10000, 10, &signals10k);
    list->setGroup(large[0]);
    settle(*list);
    const auto [scrolled, pages] = scrollMs(*list);
    const qint64 memory1k = childMemory(1000);
    const qint64 memory10k = childMemory(10000);

    std::printf("switch to 1,000 tasks            %8.2f ms\n", switch1k);
    std::printf("switch to 10,000 tasks           %8.2f ms   x %.2f of 1,000 (target <= 10)\n", switch10k,
                switch10k / switch1k);
    std::printf("QListView, 10,000 names          %8.2f ms   list x %.2f (target <= 20)\n", reference,
                switch10k / reference);
    std::printf("cleanup 100 of 1,000             %8.2f ms   %d group signals\n", cleanup1k, signals1k);
    std::printf("cleanup 1,000 of 10,000          %8.2f ms   x %.2f of 100 of 1,000 (10 is linear), %d group signals\n",
                cleanup10k, cleanup10k / cleanup1k, signals10k);
    std::printf("scroll through 10,000 entries    %8.2f ms   %d pages, %.2f ms a page\n", scrolled, pages,
                scrolled / pages);
    std::printf("peak growth, 1,000 / 10,000      %8lld KB / %lld KB   %.0f bytes per entry between them\n", memory1k,
                memory10k, double(memory10k - memory1k) * 1024.0 / 9000.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    return arguments.value(1) == QLatin1String("memory") ? memory(arguments.value(2).toInt()) : runAll();
}
