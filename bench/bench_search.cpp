// Search benchmark: 100,000 tasks in 20 groups, a query typed key by key into the real search
// view shown in the real task list, each keystroke timed until the results are on screen,
// against a plain loop that tests every name and notes text with QString::contains in the same
// run; and "Today" and "Upcoming" shown in the same list after a change of their groups, against
// the same loop. Also 10,000 tasks, to see the growth.
//   bench_search
#include "bench/benchfigures.h"
#include "store/grouporder.h"
#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"
#include "storefixture.h"
#include "ui/dueview.h"
#include "ui/searchview.h"
#include "ui/tasklistwidget.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

using benchfigures::median;

namespace {

const char* const words[] = {"call",  "office", "plan",  "report", "buy",     "milk", "fix",    "bike",
                             "write", "letter", "отчёт", "купить", "встреча", "café", "review", "budget"};

QString textOf(int i, int salt)
{
    QStringList parts;
    for (int k = 0; k < 5; ++k)
        parts.append(QString::fromUtf8(words[(i * 7 + k * 3 + salt) % std::size(words)]));
    return parts.join(QLatin1Char(' ')) + QStringLiteral(" #%1").arg(i);
}

void fill(TaskStorage& storage, int count)
{
    QVector<FocusGroup::Id> groups{TaskStorage::ms_inboxId};
    for (int g = 1; g < 20; ++g)
        groups.append(storage.createGroup(QStringLiteral("Group %1").arg(g), QString()));
    for (int i = 0; i < count; ++i) {
        const TodoTask::Id id = storage.createTask(groups.at(i % groups.size()));
        storage.renameTask(id, textOf(i, 0));
        if (i % 3 == 0)
            storage.attachNotesToTask(id, textOf(i, 5) + QStringLiteral("\nsecond line"));
        // Due dates over three weeks around today: a few hundredths of the tasks in each view.
        if (i % 2 == 0)
            storage.setTaskDueTime(id, QDate::currentDate().addDays(i % 21 - 7).startOfDay());
    }
}

// The plain loop: every name and notes text of the searched groups, QString::contains.
double plainLoopMs(const TaskStorage& storage, const QString& query)
{
    std::vector<double> runs;
    int found = 0;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        found = 0;
        QList<TodoTask::Id> tasks;
        for (const FocusGroup::Id& group : groupsInPanelOrder(storage, false)) {
            storage.enumGroup(group, tasks);
            for (const TodoTask::Id& id : qAsConst(tasks)) {
                const TodoTask task = storage.get(id);
                if (task.name().contains(query, Qt::CaseInsensitive)
                    || task.notes().contains(query, Qt::CaseInsensitive))
                    ++found;
            }
        }
        runs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return found >= 0 ? median(runs) : 0;
}

struct Typing
{
    double first = 0;
    double median = 0;
    double worstAfterFirst = 0;
    int results = 0;
};

// Types the query key by key (then takes the last key back) into a shown list of results.
Typing typeQuery(TaskListWidget& list, SearchView& view, const QString& query)
{
    std::vector<double> keys;
    const auto key = [&](const QString& text) {
        QElapsedTimer timer;
        timer.start();
        view.setQuery(text);
        list.setView(&view);
        QCoreApplication::processEvents();
        list.repaint();
        keys.push_back(double(timer.nsecsElapsed()) / 1e6);
    };
    for (int n = 1; n <= query.size(); ++n)
        key(query.left(n));
    key(query.left(query.size() - 1));
    Typing typing;
    typing.first = keys.front();
    typing.worstAfterFirst = *std::max_element(keys.begin() + 1, keys.end());
    typing.median = median(keys);
    typing.results = list.count();
    list.setGroup(TaskStorage::ms_inboxId);
    view.setQuery(QString());
    return typing;
}

void run(int count)
{
    const StoreFixture store;
    fill(store.storage(), count);
    TaskListWidget list(TaskStorage::ms_inboxId, nullptr);
    list.resize(600, 700);
    list.show();
    QCoreApplication::processEvents();
    SearchView view(TaskStorageAccess::storage(), nullptr);

    const QString query = QStringLiteral("office plan");
    const double plain = plainLoopMs(store.storage(), QStringLiteral("office"));
    // Typed at once into a field opened by its first key: every text is folded on that key.
    const Typing cold = typeQuery(list, view, query);
    // The same again, as after Ctrl+F: the texts were folded when the field opened.
    SearchView opened(TaskStorageAccess::storage(), nullptr);
    QElapsedTimer preparing;
    preparing.start();
    opened.prepare();
    const double prepareMs = double(preparing.nsecsElapsed()) / 1e6;
    const Typing warm = typeQuery(list, opened, query);
    for (DueView::Span span : {DueView::Today, DueView::Upcoming}) {
        DueView due(span, TaskStorageAccess::storage(), nullptr);
        std::vector<double> shows;
        for (int round = 0; round < 5; ++round) {
            // A change of a group makes the view read the storage again, as any move does.
            emit TaskStorageAccess::storage()->groupChanged(TaskStorage::ms_inboxId);
            QElapsedTimer timer;
            timer.start();
            list.setView(&due);
            QCoreApplication::processEvents();
            list.repaint();
            shows.push_back(double(timer.nsecsElapsed()) / 1e6);
            list.setGroup(TaskStorage::ms_inboxId);
        }
        std::printf("%7d tasks: %s shown %7.2f ms (x %.2f of the plain loop), %d rows\n", count,
                    span == DueView::Today ? "Today   " : "Upcoming", median(shows), median(shows) / plain,
                    int(due.rows().size()));
    }
    std::printf(
        "%7d tasks: plain loop %7.2f ms | keystroke median %6.2f ms (x %.2f), worst after the first %6.2f ms "
        "(x %.2f) | first key %6.2f ms (x %.2f), after Ctrl+F %6.2f ms, folding at Ctrl+F %6.2f ms | %d results\n",
        count, plain, warm.median, warm.median / plain, warm.worstAfterFirst, warm.worstAfterFirst / plain, cold.first,
        cold.first / plain, warm.first, prepareMs, warm.results);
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
