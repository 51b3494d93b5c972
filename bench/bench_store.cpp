// Task store benchmark: loading, one commit, the snapshot under the lock and peak memory for
// databases of 1,000, 10,000 and 100,000 tasks, against `xmllint --noout` on the same files.
//   bench_store               runs everything and prints the table
//   bench_store make N DIR    writes a database of N tasks to DIR/database.xml
//   bench_store measure DIR   loads DIR/database.xml and prints its figures
#include "bench/benchfigures.h"
#include "store/taskstorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using benchfigures::median;
using benchfigures::peakKilobytes;
using benchfigures::xmllintMs;

namespace {

// Fills a TaskStorage database, times loading, snapshots and commits on it, and sets the load and
// commit times against xmllint. For each size runAll starts this same program twice: make fills
// and commits a database, then measure loads it and prints five numbers, which runAll reads back
// by position. The two steps share only DIR/database.xml, so make has to end before measure
// starts. A step that exits with anything but 0 ends the whole run.
const int customGroups = 20;

// Gives null when init fails, so callers test the pointer. The commit period, 86,400,000, is a day
// in milliseconds, to keep periodic commits out of the timed stretches.
std::unique_ptr<TaskStorage> openStorage(const QString& dir)
{
    auto storage = std::make_unique<TaskStorage>(QDir(dir).filePath(QStringLiteral("database.xml")));
    storage->setCommitPeriod(24 * 3600 * 1000);
    return storage->init() == TaskStorage::ErrorNone ? std::move(storage) : nullptr;
}

int make(int count, const QString& dir)
{
    auto storage = openStorage(dir);
    if (!storage)
        return 1;
    QVector<FocusGroup::Id> groups;
    for (int g = 0; g < customGroups; ++g)
        groups.append(storage->createGroup(QStringLiteral("Group number %1").arg(g), QStringLiteral("star")));
    const QDateTime base(QDate(2024, 1, 1), QTime(9, 0));
    // Task i goes to group i % 20, so 1,000 tasks put 50 in each group.
    for (int i = 0; i < count; ++i) {
        const TodoTask::Id id = storage->createTask(groups.at(i % customGroups));
        storage->renameTask(id,
                            QStringLiteral("Task %1: call the office about the plan").arg(i, 6, 10, QLatin1Char('0')));
        storage->attachNotesToTask(
            id,
            QStringLiteral("Notes for task %1, a line of about sixty characters here").arg(i, 6, 10, QLatin1Char('0')));
        // Tasks 0, 3, 6 and so on get due times 30 minutes apart: task 3 is due 1,800 s after
        // base, at 9:30.
        if (i % 3 == 0)
            storage->setTaskDueTime(id, base.addSecs(qint64(i) * 600));
    }
    storage->commitNow();
    return 0;
}

int measure(const QString& dir)
{
    // Read before any store exists, so that runAll can subtract what the process needs by itself.
    const qint64 baseline = peakKilobytes();
    std::vector<double> loads;
    std::unique_ptr<TaskStorage> storage;
    qint64 peak = 0;
    for (int round = 0; round < 3; ++round) {
        // Drops the previous round's store before the clock starts, so its teardown is not timed
        // as loading.
        storage.reset();
        QElapsedTimer timer;
        timer.start();
        storage = openStorage(dir);
        loads.push_back(double(timer.nsecsElapsed()) / 1e9);
        if (!storage)
            return 1;
        // A peak never falls, so it is read before later loads, snapshots and commits can raise
        // it.
        if (round == 0)
            peak = peakKilobytes();
    }

    std::vector<double> snapshots;
    for (int round = 0; round < 101; ++round) {
        // Declared inside the loop so that each round fills a fresh snapshot, and its destruction
        // comes after the clock is read.
        TaskStorageSnapsot snapshot;
        QElapsedTimer timer;
        timer.start();
        storage->takeSnapshot(snapshot);
        snapshots.push_back(double(timer.nsecsElapsed()) / 1e3);
    }

    std::vector<double> commits;
    const TodoTask::Id task = storage->createTask(TaskStorage::ms_inboxId);
    for (int round = 0; round < 3; ++round) {
        // A different name each round gives commitNow a change to write.
        storage->renameTask(task, QString::number(round));
        QElapsedTimer timer;
        timer.start();
        storage->commitNow();
        commits.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    // Seconds, seconds, microseconds, then two counts in KB. runAll expects exactly five fields
    // separated by single spaces, in this order.
    std::printf("%.4f %.4f %.2f %lld %lld\n", median(loads), median(commits), median(snapshots), peak, baseline);
    return 0;
}

// A fresh process for each step, so that its peak memory is the step's own.
bool runSelf(const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

int runAll()
{
    std::printf("%8s %8s %9s %8s %6s %8s %6s %10s %9s %10s\n", "tasks", "file MB", "xmllint s", "load s", "x",
                "commit s", "x", "snapshot us", "peak MB", "bytes/task");
    double load10k = 0;
    for (const int count : {1000, 10000, 100000}) {
        QTemporaryDir dir;
        if (!dir.isValid() || !runSelf({QStringLiteral("make"), QString::number(count), dir.path()}))
            return 1;
        const QString file = dir.filePath(QStringLiteral("database.xml"));
        // Milliseconds to seconds, the unit of the load and commit figures it divides.
        const double lint = xmllintMs(file) / 1000;
        QByteArray output;
        if (!runSelf({QStringLiteral("measure"), dir.path()}, &output))
            return 1;
        const QList<QByteArray> figures = output.trimmed().split(' ');
        if (lint <= 0 || figures.size() != 5)
            return 1;
        const double load = figures.at(0).toDouble();
        const double commit = figures.at(1).toDouble();
        const qint64 peak = figures.at(3).toLongLong();
        const qint64 baseline = figures.at(4).toLongLong();
        // Growth in KB becomes whole bytes per task: 50,000 KB over 100,000 tasks prints 512.
        std::printf("%8d %8.1f %9.3f %8.3f %6.2f %8.3f %6.2f %10.2f %9.1f %10lld\n", count,
                    double(QFileInfo(file).size()) / 1e6, lint, load, load / lint, commit, commit / lint,
                    figures.at(2).toDouble(), double(peak) / 1024, (peak - baseline) * 1024 / count);
        // The ratio needs the 10,000 row first, so the sizes must stay in ascending order.
        if (count == 10000)
            load10k = load;
        else if (count == 100000)
            std::printf("load 100,000 / 10,000: %.2f (10 is linear)\n", load / load10k);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as an argument, hence 4 and 3. Any other form falls through to the
    // full run.
    if (args.size() == 4 && args.at(1) == QLatin1String("make"))
        return make(args.at(2).toInt(), args.at(3));
    if (args.size() == 3 && args.at(1) == QLatin1String("measure"))
        return measure(args.at(2));
    return runAll();
}
