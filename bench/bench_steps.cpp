// The steps of one change on the real widgets (the group panel beside the task list, as in the
// main window, offscreen), with 1,000, 100,000 and 1,000,000 tasks in the Inbox: a keystroke in a
// task's name, a tick and an untick, New, a move of one task onto another group by a drag (from
// the top of the list and from its middle), Cleanup, a group switch; and the load of the database,
// the start until the window is painted, and the peak memory, against xmllint and the toolkit's
// stream reader alone. Each size runs in a fresh process on a database written by the store.
//   bench_steps                  runs every size and prints the table
//   bench_steps make N DIR       writes a database of N tasks in the Inbox to DIR/database.xml
//   bench_steps measure DIR      measures on DIR/database.xml and prints one line of figures
//   bench_steps tokens FILE      reads every token of FILE with the stream reader, keeping none
//   bench_steps loads [N...]     only the load against xmllint and the stream reader (a minute)
//   bench_steps load DIR         loads DIR/database.xml and prints its time and the peak memory
#include "bench/benchfigures.h"
#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"
#include "ui/draghelper.h"
#include "ui/focusgrouplistwidget.h"
#include "ui/focusgroupwidget.h"
#include "ui/tasklistwidget.h"
#include "ui/taskwidget.h"
#include "widgets/fancylineedit.h"
#include "widgets/hintededitt.h"
#include "widgets/taskcheckbox.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using benchfigures::median;
using benchfigures::peakKilobytes;
using benchfigures::xmllintMs;

namespace {

const char* const stepNames[] = {"keystroke", "tick",          "untick", "New",   "move one task", "move, middle",
                                 "Cleanup",   "switch groups", "load",   "start", "xmllint",       "tokens only"};
enum Step
{
    Keystroke,
    Tick,
    Untick,
    New,
    Move,
    MoveMiddle,
    Cleanup,
    Switch,
    Load,
    Start,
    Xmllint,
    Tokens,
    StepCount
};

std::shared_ptr<TaskStorage> g_storage;

std::shared_ptr<TaskStorage> provideStorage()
{
    return g_storage;
}

bool openStorage(const QString& dir)
{
    g_storage = std::make_shared<TaskStorage>(QDir(dir).filePath(QStringLiteral("database.xml")));
    g_storage->setCommitPeriod(24 * 3600 * 1000);
    TaskStorageAccess::setProvider(&provideStorage);
    return g_storage->init() == TaskStorage::ErrorNone;
}

int make(int count, const QString& dir)
{
    if (!openStorage(dir))
        return 1;
    g_storage->createGroup(QStringLiteral("Work"), QStringLiteral("star"));
    const QDateTime base = QDate::currentDate().addDays(-5).startOfDay().addSecs(9 * 3600);
    for (int i = 0; i < count; ++i) {
        const TodoTask::Id id = g_storage->createTask(TaskStorage::ms_inboxId);
        g_storage->renameTask(
            id, QStringLiteral("Task %1: call the office about the plan").arg(i, 7, 10, QLatin1Char('0')));
        g_storage->attachNotesToTask(
            id,
            QStringLiteral("Notes for task %1, a line of about sixty characters here").arg(i, 7, 10, QLatin1Char('0')));
        if (i % 3 == 0)
            g_storage->setTaskDueTime(id, base.addDays(i % 10));
    }
    g_storage->commitNow();
    g_storage.reset();
    return 0;
}

// A task list whose drags land on a group entry of the panel, as a user's drop would.
class DroppingList : public TaskListWidget
{
public:
    using TaskListWidget::TaskListWidget;
    QWidget* m_target = nullptr;

protected:
    Qt::DropAction _execDrag(QDrag* drag) override
    {
        const QPoint at = m_target->rect().center();
        QDragEnterEvent enter(at, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_target, &enter);
        QDropEvent drop(QPointF(at), Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_target, &drop);
        return drop.isAccepted() ? Qt::MoveAction : Qt::IgnoreAction;
    }
};

// The window's two panes, wired as the main window wires them.
struct Window
{
    QWidget frame;
    FocusGroupListWidget* panel = nullptr;
    DroppingList* list = nullptr;

    Window()
    {
        auto* layout = new QHBoxLayout(&frame);
        panel = new FocusGroupListWidget(&frame);
        list = new DroppingList(TaskStorage::ms_inboxId, &frame);
        layout->addWidget(panel, 1);
        layout->addWidget(list, 3);
        QObject::connect(list, &TaskListWidget::highlightGroups, panel, &FocusGroupListWidget::_onHighlightGroups);
        QObject::connect(panel, &FocusGroupListWidget::activated, list, &TaskListWidget::setGroup);
        frame.resize(800, 450);
        frame.show();
    }
};

// Everything the event loop owes the screen: deferred deletions, layouts and one full paint.
void settle(QWidget& widget)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    widget.repaint();
}

double timed(QWidget& window, const std::function<void()>& step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    settle(window);
    return double(timer.nsecsElapsed()) / 1e6;
}

double medianOf(int rounds, QWidget& window, const std::function<void()>& prepare, const std::function<void()>& step)
{
    std::vector<double> runs;
    for (int round = 0; round < rounds; ++round) {
        prepare();
        settle(window);
        runs.push_back(timed(window, step));
    }
    return median(runs);
}

void clickRow(TaskListWidget& list, int index)
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.entryRect(index).center());
}

QWidget* entryOf(FocusGroupListWidget& panel, const FocusGroup::Id& id)
{
    for (FocusGroupWidget* entry : panel.entries()) {
        if (entry->groupId() == id)
            return entry;
    }
    return nullptr;
}

FocusGroup::Id workGroup()
{
    QVector<FocusGroup::Id> groups;
    g_storage->enumGroups(groups);
    for (const FocusGroup::Id& id : groups) {
        if (TaskStorage::isCustom(id))
            return id;
    }
    return FocusGroup::Id();
}

int measure(const QString& dir)
{
    double figures[StepCount] = {};
    QElapsedTimer start;
    start.start();
    {
        QElapsedTimer timer;
        timer.start();
        if (!openStorage(dir))
            return 1;
        figures[Load] = double(timer.nsecsElapsed()) / 1e6;
    }
    Window window;
    settle(window.frame);
    figures[Start] = double(start.nsecsElapsed()) / 1e6;
    TaskListWidget& list = *window.list;
    const int count = list.count();

    // Typing into the name of the first task.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.entryRect(0).center());
    settle(window.frame);
    QWidget* nameEdit = list.editingEntry() ? list.editingEntry()->nameEdit() : nullptr;
    if (!nameEdit)
        return 1;
    figures[Keystroke] = medianOf(
        21, window.frame, [] {}, [nameEdit] { QTest::keyClick(nameEdit, Qt::Key_A); });
    QTest::keyClick(nameEdit, Qt::Key_Return);
    settle(window.frame);
    if (!g_storage->get(list.taskAt(0)).name().endsWith(QString(21, QLatin1Char('a'))))
        return 1;

    auto box = [&list] { return list.entryAt(1) ? list.entryAt(1)->findChild<TaskCheckbox*>() : nullptr; };
    auto clickBox = [&box] {
        if (TaskCheckbox* checkbox = box())
            QTest::mouseClick(checkbox, Qt::LeftButton, Qt::NoModifier, checkbox->rect().center());
    };
    std::vector<double> ticks;
    std::vector<double> unticks;
    for (int round = 0; round < 11; ++round) {
        ticks.push_back(timed(window.frame, clickBox));
        unticks.push_back(timed(window.frame, clickBox));
    }
    figures[Tick] = median(ticks);
    figures[Untick] = median(unticks);
    if (!g_storage->get(list.taskAt(1)).name().startsWith(QStringLiteral("Task"))
        || g_storage->get(list.taskAt(1)).completed())
        return 1;

    figures[New] = medianOf(
        11, window.frame,
        [&list] {
            if (list.editingEntry())
                list._stopEditing(list.editingEntry(), false);
        },
        [&list] { list.newTask(); });
    list._stopEditing(list.editingEntry(), false);
    settle(window.frame);

    // The first row dragged onto the custom group's entry, a new first row each round.
    const FocusGroup::Id work = workGroup();
    window.list->m_target = entryOf(*window.panel, work);
    const auto dragFrom = [&list](int index) {
        const QPoint from = list.entryRect(index).center();
        QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, from + QPoint(0, QApplication::startDragDistance() + 2),
                         list.viewport()->mapToGlobal(from), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &move);
    };
    figures[Move] = medianOf(
        11, window.frame, [&list] { clickRow(list, 0); }, [&dragFrom] { dragFrom(0); });
    if (list.count() != count - 11 || g_storage->getGroup(work).tasks().size() != 11)
        return 1;

    // The same from the middle of the list, where the rows and list entries after it move up.
    int middle = 0;
    figures[MoveMiddle] = medianOf(
        11, window.frame,
        [&list, &middle] {
            middle = list.count() / 2;
            list.showTask(list.taskAt(middle));
        },
        [&dragFrom, &middle] { dragFrom(middle); });
    if (list.count() != count - 22 || g_storage->getGroup(work).tasks().size() != 22)
        return 1;
    list.showTask(list.taskAt(0));

    // Cleanup with every hundredth task ticked (at least one), the ticks set without the screen.
    std::vector<double> cleanups;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < list.count(); i += 100)
            g_storage->completeTask(list.taskAt(i), true, QDateTime::currentDateTime());
        settle(window.frame);
        cleanups.push_back(timed(window.frame, [&list] { list.cleanup(); }));
    }
    figures[Cleanup] = median(cleanups);

    // To the small custom group and back to the Inbox: the time of showing the Inbox again.
    figures[Switch] = medianOf(
        7, window.frame, [&window, work] { window.panel->setCurrentGroup(work); },
        [&window] { window.panel->setCurrentGroup(TaskStorage::ms_inboxId); });

    std::printf("%d", count);
    for (int step = 0; step < StepCount; ++step)
        std::printf(" %.3f", figures[step]);
    std::printf(" %lld\n", peakKilobytes());
    window.frame.hide();
    return 0;
}

bool runSelf(const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(arguments.join(QLatin1Char(' '))),
                     process.readAllStandardError().constData());
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// The toolkit's stream reader alone over the file, every token read and nothing kept: the part of
// the load that the reader's own work does not decide.
int tokens(const QString& file)
{
    QFile device(file);
    if (!device.open(QIODevice::ReadOnly))
        return 1;
    QElapsedTimer timer;
    timer.start();
    QXmlStreamReader reader(&device);
    while (!reader.atEnd())
        reader.readNext();
    std::printf("%.3f\n", double(timer.nsecsElapsed()) / 1e6);
    return reader.hasError() ? 1 : 0;
}

double tokensMs(const QString& file)
{
    std::vector<double> runs;
    for (int round = 0; round < 3; ++round) {
        QByteArray output;
        if (!runSelf({QStringLiteral("tokens"), file}, &output))
            return -1;
        runs.push_back(output.trimmed().toDouble());
    }
    return median(runs);
}

// The load alone, for a quick look at it: the time and the peak memory of the process.
int load(const QString& dir)
{
    QElapsedTimer timer;
    timer.start();
    if (!openStorage(dir))
        return 1;
    std::printf("%.3f %lld\n", double(timer.nsecsElapsed()) / 1e6, static_cast<long long>(peakKilobytes()));
    return 0;
}

int runLoads(const QList<int>& sizes)
{
    std::printf("%-10s %12s %12s %12s %10s %10s %10s\n", "tasks", "load ms", "xmllint ms", "tokens ms", "load/lint",
                "tokens/lint", "peak MB");
    for (const int count : sizes) {
        QTemporaryDir dir;
        if (!dir.isValid() || !runSelf({QStringLiteral("make"), QString::number(count), dir.path()}))
            return 1;
        std::vector<double> runs;
        qint64 peakKb = 0;
        for (int round = 0; round < 3; ++round) {
            QByteArray output;
            if (!runSelf({QStringLiteral("load"), dir.path()}, &output))
                return 1;
            const QList<QByteArray> values = output.trimmed().split(' ');
            runs.push_back(values.value(0).toDouble());
            peakKb = values.value(1).toLongLong();
        }
        const QString file = dir.filePath(QStringLiteral("database.xml"));
        const double loadMs = median(runs);
        const double lintMs = xmllintMs(file);
        const double tokenMs = tokensMs(file);
        std::printf("%-10d %12.2f %12.2f %12.2f %10.2f %10.2f %10.1f\n", count, loadMs, lintMs, tokenMs,
                    loadMs / lintMs, tokenMs / lintMs, double(peakKb) / 1024);
    }
    return 0;
}

int runAll(const QList<int>& sizes)
{
    struct Row
    {
        int tasks = 0;
        double figures[StepCount] = {};
        qint64 peakKb = 0;
    };
    std::vector<Row> rows;
    for (const int count : sizes) {
        QTemporaryDir dir;
        if (!dir.isValid() || !runSelf({QStringLiteral("make"), QString::number(count), dir.path()}))
            return 1;
        QByteArray output;
        if (!runSelf({QStringLiteral("measure"), dir.path()}, &output))
            return 1;
        const QList<QByteArray> values = output.trimmed().split(' ');
        if (values.size() != StepCount + 2)
            return 1;
        Row row;
        row.tasks = values.at(0).toInt();
        for (int step = 0; step < StepCount; ++step)
            row.figures[step] = values.at(step + 1).toDouble();
        row.figures[Xmllint] = xmllintMs(dir.filePath(QStringLiteral("database.xml")));
        row.figures[Tokens] = tokensMs(dir.filePath(QStringLiteral("database.xml")));
        row.peakKb = values.last().toLongLong();
        rows.push_back(row);
        std::fprintf(stderr, "measured %d tasks\n", count);
    }

    std::printf("%-15s", "ms");
    for (const Row& row : rows)
        std::printf(" %12d", row.tasks);
    std::printf(" %10s\n", "last/first");
    for (int step = 0; step < StepCount; ++step) {
        std::printf("%-15s", stepNames[step]);
        for (const Row& row : rows)
            std::printf(" %12.2f", row.figures[step]);
        std::printf(" %10.2f\n", rows.back().figures[step] / rows.front().figures[step]);
    }
    std::printf("%-15s", "peak MB");
    for (const Row& row : rows)
        std::printf(" %12.1f", double(row.peakKb) / 1024);
    std::printf("\n");

    const Row& first = rows.front();
    const Row& last = rows.back();
    const double sizeRatio = double(last.tasks) / first.tasks;
    std::printf("\ntargets at %d tasks against %d:\n", last.tasks, first.tasks);
    for (const Step step : {Keystroke, Tick, Untick, New, Move}) {
        const double ratio = last.figures[step] / first.figures[step];
        const bool met = ratio <= 2 && last.figures[step] < 16;
        std::printf("  %-15s x %.2f, %.2f ms (target <= 2 and < 16 ms: %s)\n", stepNames[step], ratio,
                    last.figures[step], met ? "met" : "MISSED");
    }
    std::printf("  %-15s x %.2f, %.2f ms (a row and its place in the lists after the first)\n", stepNames[MoveMiddle],
                last.figures[MoveMiddle] / first.figures[MoveMiddle], last.figures[MoveMiddle]);
    for (const Step step : {Cleanup, Switch}) {
        const double ratio = last.figures[step] / first.figures[step];
        std::printf("  %-15s x %.1f for x %.0f tasks (linear or better: %s)\n", stepNames[step], ratio, sizeRatio,
                    ratio <= sizeRatio ? "met" : "MISSED");
    }
    const double startAbove = last.figures[Start] - first.figures[Start];
    std::printf("  start above the smallest / load: x %.2f (target <= 1.3: %s)\n", startAbove / last.figures[Load],
                startAbove <= 1.3 * last.figures[Load] ? "met" : "MISSED");
    std::printf("  load / xmllint: x %.2f (target <= 2: %s); the stream reader alone: x %.2f\n",
                last.figures[Load] / last.figures[Xmllint],
                last.figures[Load] <= 2 * last.figures[Xmllint] ? "met" : "MISSED",
                last.figures[Tokens] / last.figures[Xmllint]);
    const double bytesPerTask = double(last.peakKb - first.peakKb) * 1024 / (last.tasks - first.tasks);
    std::printf("  peak above the smallest: %.0f bytes per task (target < 1024: %s)\n", bytesPerTask,
                bytesPerTask < 1024 ? "met" : "MISSED");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("make"))
        return make(args.at(2).toInt(), args.at(3));
    if (args.size() == 3 && args.at(1) == QLatin1String("measure"))
        return measure(args.at(2));
    if (args.size() == 3 && args.at(1) == QLatin1String("tokens"))
        return tokens(args.at(2));
    if (args.size() == 3 && args.at(1) == QLatin1String("load"))
        return load(args.at(2));
    if (args.size() >= 2 && args.at(1) == QLatin1String("loads")) {
        QList<int> sizes;
        for (int i = 2; i < args.size(); ++i)
            sizes.append(args.at(i).toInt());
        return runLoads(sizes.isEmpty() ? QList<int>{1000, 100000, 1000000} : sizes);
    }
    QList<int> sizes;
    for (int i = 1; i < args.size(); ++i)
        sizes.append(args.at(i).toInt());
    return runAll(sizes.isEmpty() ? QList<int>{1000, 100000, 1000000} : sizes);
}
