// The command line with 100,000 tasks: "ordivo add" handed to a running program against a second start
// that only hands over, and "ordivo add" with no program running against the store's own load and
// commit of the same database.
//   bench_commandline [ROUNDS]    runs each case ROUNDS times (default 9), interleaved, and prints medians
#include "bench/benchfigures.h"
#include "xserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <vector>

using benchfigures::median;

namespace {

const int taskCount = 100000;
const int timeoutMs = 120000;
// What the command may take at most, as multiples of what it is compared with.
const double runningLimit = 2.0;
const double directLimit = 1.5;

// Wall time of one run in milliseconds, or -1 when it failed.
double timedRun(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                QByteArray* output = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (output)
        *output = process.readAllStandardOutput();
    return ms;
}

QProcessEnvironment withHome(QProcessEnvironment environment, const QString& home, bool display)
{
    environment.insert(QStringLiteral("HOME"), home);
    if (!display) {
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    }
    return environment;
}

bool copyDatabase(const QString& from, const QString& home)
{
    const QString folder = home + QStringLiteral("/.Ordivo/User Data");
    QDir(folder).removeRecursively();
    return QDir().mkpath(folder) && QFile::copy(from, folder + QStringLiteral("/database.xml"));
}

int fail(const char* what)
{
    std::fprintf(stderr, "bench_commandline: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = app.arguments().size() > 1 ? app.arguments().at(1).toInt() : 9;
    QTemporaryDir work;
    const QString made = work.filePath(QStringLiteral("made"));
    const QString database = made + QStringLiteral("/database.xml");
    const QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
    if (rounds < 1 || !QDir().mkpath(made)
        || timedRun(QStringLiteral(ODV_BENCH_STORE_PATH), {QStringLiteral("make"), QString::number(taskCount), made},
                    plain)
            < 0)
        return fail("the store benchmark made no database");

    XServer x;
    if (!x.start())
        return fail("Xvfb did not start");
    const QString program = QStringLiteral(ODV_PROGRAM_PATH);
    const QStringList add{QStringLiteral("add"), QStringLiteral("Benchmark task tomorrow 9am")};

    // No program running: the command loads, changes and writes the database itself.
    std::vector<double> direct;
    std::vector<double> loads;
    std::vector<double> commits;
    const QString alone = work.filePath(QStringLiteral("alone"));
    const QString storeCopy = work.filePath(QStringLiteral("store"));
    for (int round = 0; round < rounds; ++round) {
        if (!copyDatabase(database, alone) || !QDir().mkpath(storeCopy))
            return fail("cannot copy the database");
        QFile::remove(storeCopy + QStringLiteral("/database.xml"));
        QFile::copy(database, storeCopy + QStringLiteral("/database.xml"));
        const double ms = timedRun(program, add, withHome(x.environment(), alone, false));
        QByteArray figures;
        if (ms < 0
            || timedRun(QStringLiteral(ODV_BENCH_STORE_PATH), {QStringLiteral("measure"), storeCopy}, plain, &figures)
                < 0)
            return fail("a run without a program failed");
        direct.push_back(ms);
        const QList<QByteArray> store = figures.trimmed().split(' ');
        loads.push_back(store.value(0).toDouble() * 1000);
        commits.push_back(store.value(1).toDouble() * 1000);
        std::fprintf(stderr, "without a program: round %d of %d done\n", round + 1, rounds);
    }

    // The program running on the same database: the command is handed over.
    const QString running = work.filePath(QStringLiteral("running"));
    if (!copyDatabase(database, running))
        return fail("cannot copy the database");
    QProcess first;
    first.setProcessEnvironment(withHome(x.environment(), running, true));
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(program, QStringList());
    // It holds the instance lock once it has opened its log; a second start before that would be the first.
    QElapsedTimer ready;
    ready.start();
    while (!QFile::exists(running + QStringLiteral("/.Ordivo/User Data/log.txt"))) {
        if (ready.hasExpired(timeoutMs))
            return fail("the program never started");
        QThread::msleep(20);
    }
    // Ready once a second start gets its message through.
    while (timedRun(program, QStringList(), withHome(x.environment(), running, true)) < 0) {
        if (ready.hasExpired(timeoutMs))
            return fail("the running program never answered");
        QThread::msleep(200);
    }
    std::vector<double> handOvers;
    std::vector<double> handedAdds;
    for (int round = 0; round < rounds; ++round) {
        const double handOver = timedRun(program, QStringList(), withHome(x.environment(), running, true));
        const double added = timedRun(program, add, withHome(x.environment(), running, false));
        if (handOver < 0 || added < 0)
            return fail("a run with the program failed");
        handOvers.push_back(handOver);
        handedAdds.push_back(added);
    }
    first.terminate();
    first.waitForFinished(timeoutMs);

    const double storeMs = median(loads) + median(commits);
    const double runningRatio = median(handedAdds) / median(handOvers);
    const double directRatio = median(direct) / storeMs;
    std::printf("%d tasks, medians of %d runs\n", taskCount, rounds);
    std::printf("program running:    second start %.1f ms, ordivo add %.1f ms: %.2f x (limit %.1f)\n",
                median(handOvers), median(handedAdds), runningRatio, runningLimit);
    std::printf(
        "no program running: store load %.1f + commit %.1f = %.1f ms, ordivo add %.1f ms: %.2f x (limit %.1f)\n",
        median(loads), median(commits), storeMs, median(direct), directRatio, directLimit);
    return runningRatio <= runningLimit && directRatio <= directLimit ? 0 : 2;
}
