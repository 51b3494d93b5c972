// Start-up benchmark of the real program under a private Xvfb, with databases of 0, 10,000 and
// 100,000 tasks written by the store benchmark, against a minimal Qt Widgets program that shows one
// window and against the store benchmark's own load and commit of the same files.
//   bench_startup [ROUNDS]    runs every case ROUNDS times (default 5), interleaved, and prints medians
#include "bench/benchfigures.h"
#include "measuredprocess.h"
#include "monotonicclock.h"
#include "windowwatcher.h"
#include "xserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <vector>

using benchfigures::median;

namespace {

// The program counts as idle from the moment after which it uses less than this much CPU during
// quietMs: it has read, laid out and painted everything and now only waits.
const qint64 idleCpuNs = 2000000;
const int quietMs = 500;
// Bounds each wait separately, not a whole case: the wait for the window, for idle, for idle after
// the edit and for the end may each take up to two minutes, as may each run of the store
// benchmark.
const int caseTimeoutMs = 120000;
// Ten times the tasks cost ten times as much above the empty start; runs scatter by about a tenth,
// while a step that grew with the square would give 100.
const double linearWithinNoise = 12;
// A point of the task list below the Inbox's hint banner: a double click there makes a new task.
const char* const emptyListX = "700";
const char* const emptyListY = "330";

// The figures of one window case. The times run from the start of the process, except shutdownMs,
// which runs from the signal to the end. printResults fills this struct by position, so a
// reordered or inserted field must be matched there.
struct RunFigures
{
    double shownMs = 0;
    double idleMs = 0;
    double idleCpuMs = 0;
    double idlePeakMb = 0;
    double lifetimePeakMb = 0;
    double shutdownMs = 0;
};

// Also filled by position, load before commit, both in milliseconds.
struct StoreFigures
{
    double loadMs = 0;
    double commitMs = 0;
};

double milliseconds(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

// Waits until the process has stopped using the CPU and returns the monotonic time at which it stopped,
// or -1 when it is still busy at the time-out.
qint64 waitForIdle(const MeasuredProcess& process, int timeoutMs)
{
    struct Sample
    {
        qint64 at;
        qint64 cpu;
    };
    // Holds every sample since the call began, because the start of the quiet span is only known
    // once enough time has passed after it.
    std::vector<Sample> samples;
    const qint64 deadline = MonotonicClock::nanoseconds() + qint64(timeoutMs) * 1000000;
    const qint64 quietNs = qint64(quietMs) * 1000000;
    while (MonotonicClock::nanoseconds() < deadline) {
        // The braces evaluate the clock before the CPU time, so a sample's CPU figure is never
        // older than its time stamp.
        samples.push_back({MonotonicClock::nanoseconds(), process.cpuNanoseconds()});
        const Sample& last = samples.back();
        // The earliest sample from which on the CPU time grew by less than the threshold.
        auto quietFrom = std::find_if(samples.begin(), samples.end(),
                                      [&](const Sample& sample) { return last.cpu - sample.cpu < idleCpuNs; });
        // The newest sample differs from itself by 0, so the search always finds one. If the CPU
        // time is 80 ms at 300 ms and 81 ms at 800 ms, with more than 2 ms of growth since every
        // earlier sample, the quiet span began at 300 ms. It has lasted 500 ms, so 300 ms is
        // returned and the waiting itself is not counted.
        if (last.at - quietFrom->at >= quietNs)
            return quietFrom->at;
        QThread::usleep(500);
    }
    return -1;
}

// Runs the cases and keeps every raw figure until the end. setUp must succeed before the first
// runRound, since the rounds copy the databases it writes and need its X server and watcher.
// printResults comes last and reduces the collected rounds to medians.
class StartupBench
{
public:
    // emptyOnly: the reference windows and the empty start only, for quick work on the start itself.
    explicit StartupBench(bool emptyOnly)
        : m_taskCounts(emptyOnly ? std::vector<int>{0} : std::vector<int>{0, 10000, 100000})
    {
    }

    bool setUp();
    bool runRound();
    void printResults() const;

private:
    // The master database for one size. Programs only ever get copies of it, so every round starts
    // from the same content.
    QString _databaseDir(int count) const { return m_work.filePath(QStringLiteral("db%1").arg(count)); }
    QString _copyDatabase(int count, const QString& folder) const;
    bool _runStore(const QStringList& arguments, QByteArray* output = nullptr) const;
    bool _runWindowCase(const QString& label, const QString& program, const QStringList& arguments, int tasks);
    bool _makePendingChange(quint32 window, const QString& text, const QString& database,
                            const MeasuredProcess& process) const;
    bool _measureStore(int count);
    bool _fail(const QString& what, const QString& log = QString()) const;

    const std::vector<int> m_taskCounts;
    XServer m_x;
    QTemporaryDir m_work;
    // Declared after m_x and so destroyed before it: the watcher goes while its X server object
    // still exists.
    std::unique_ptr<WindowWatcher> m_watcher;
    // Counts window cases and store measurements together, so no folder name is used twice. It
    // also makes the text of each pending change different.
    int m_runNumber = 0;
    std::map<QString, std::vector<RunFigures>> m_runs;
    std::map<int, std::vector<StoreFigures>> m_store;
};

// The result is both the key into the recorded runs and the printed label. %L1 groups digits by
// the default locale, for example "10,000 tasks", so a lookup has to call this function rather
// than spell the text out.
QString caseLabel(int tasks)
{
    return QStringLiteral("%L1 tasks").arg(tasks);
}

// Returns false in every case, so that a caller can report and give up in one statement. If a log
// path is given and the file opens, the output of the failed program follows the message.
bool StartupBench::_fail(const QString& what, const QString& log) const
{
    std::fprintf(stderr, "bench_startup: %s\n", qPrintable(what));
    QFile file(log);
    if (!log.isEmpty() && file.open(QIODevice::ReadOnly))
        std::fprintf(stderr, "%s\n", file.readAll().constData());
    return false;
}

bool StartupBench::setUp()
{
    if (!m_work.isValid() || !m_x.start())
        return _fail(QStringLiteral("no temporary folder or no Xvfb"));
    // The display name is known only after the X server has started, which is why the watcher is
    // made here and not in the constructor.
    m_watcher = std::make_unique<WindowWatcher>(m_x.display().toLocal8Bit());
    if (!m_watcher->isConnected())
        return _fail(QStringLiteral("cannot connect to ") + m_x.display());
    for (const int count : m_taskCounts) {
        if (!QDir().mkpath(_databaseDir(count))
            || !_runStore({QStringLiteral("make"), QString::number(count), _databaseDir(count)}))
            return _fail(QStringLiteral("the store benchmark did not write %1 tasks").arg(count));
    }
    return true;
}

QString StartupBench::_copyDatabase(int count, const QString& folder) const
{
    const QString target = QDir(folder).filePath(QStringLiteral("database.xml"));
    // QFile::copy does not overwrite, so the folder must not hold a database yet; the run number
    // in the callers' folder names sees to that. An empty result means failure.
    if (!QDir().mkpath(folder)
        || !QFile::copy(QDir(_databaseDir(count)).filePath(QStringLiteral("database.xml")), target))
        return QString();
    return target;
}

bool StartupBench::_runStore(const QStringList& arguments, QByteArray* output) const
{
    QProcess process;
    process.start(QStringLiteral(ODV_BENCH_STORE_PATH), arguments);
    // waitForFinished also returns false when the program could not be started. A crash and a
    // nonzero exit code count as failures too, so the output is read only after a complete run.
    if (!process.waitForFinished(caseTimeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

bool StartupBench::_measureStore(int count)
{
    // A copy of its own: the store benchmark commits into the file it measures.
    const QString folder = m_work.filePath(QStringLiteral("store%1").arg(++m_runNumber));
    QByteArray output;
    if (_copyDatabase(count, folder).isEmpty() || !_runStore({QStringLiteral("measure"), folder}, &output))
        return _fail(QStringLiteral("the store benchmark did not measure %1 tasks").arg(count));
    // The output is two numbers separated by a space, load then commit, and is scaled by 1000 to
    // milliseconds: "0.25 0.1" becomes 250 and 100.
    const QList<QByteArray> figures = output.trimmed().split(' ');
    m_store[count].push_back({figures.value(0).toDouble() * 1000, figures.value(1).toDouble() * 1000});
    QDir(folder).removeRecursively();
    return true;
}

// Makes a new task through real mouse and keyboard input, then checks that its text is not yet in
// the database file. Only then does the shutdown that follows have a change left to write.
bool StartupBench::_makePendingChange(quint32 window, const QString& text, const QString& database,
                                      const MeasuredProcess& process) const
{
    QProcess xdotool;
    xdotool.setProcessEnvironment(m_x.environment());
    // One xdotool call carries the whole chain, with the point relative to the window. The double
    // click opens a new task, the pause of 0.3 s gives its editor time to appear before the text
    // is typed, and Return ends the edit.
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window),
                   QLatin1String(emptyListX), QLatin1String(emptyListY), QStringLiteral("click"),
                   QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("60"),
                   QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("type"),
                   QStringLiteral("--delay"), QStringLiteral("10"), text, QStringLiteral("key"),
                   QStringLiteral("Return")});
    if (!xdotool.waitForFinished(30000) || xdotool.exitCode() != 0)
        return false;
    // The edit is in memory once the program is idle again; the commit thread waits a whole minute.
    QFile file(database);
    // The order matters: the file is read only after the program has settled, so text written
    // during the edit would be found and fail the case.
    return waitForIdle(process, caseTimeoutMs) > 0 && file.open(QIODevice::ReadOnly)
        && !file.readAll().contains(text.toUtf8());
}

// Runs one program from start to shutdown in a home folder of its own and records its figures. A
// negative task count marks a reference window, which gets no database, no edit and no check of
// the written file.
bool StartupBench::_runWindowCase(const QString& label, const QString& program, const QStringList& arguments, int tasks)
{
    const QString home = m_work.filePath(QStringLiteral("home%1").arg(++m_runNumber));
    const QString dataFolder = home + QStringLiteral("/.Ordivo/User Data");
    const QString runtime = home + QStringLiteral("/runtime");
    const bool realProgram = tasks >= 0;
    QString database;
    // The XDG rules require the runtime folder to be accessible to its owner alone, hence the
    // explicit permissions.
    if (!QDir().mkpath(runtime)
        || !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return _fail(QStringLiteral("cannot make ") + runtime);
    if (realProgram && (database = _copyDatabase(tasks, dataFolder)).isEmpty())
        return _fail(QStringLiteral("cannot copy the database to ") + dataFolder);

    QProcessEnvironment environment = m_x.environment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    const QString log = home + QStringLiteral("/output.txt");
    MeasuredProcess process(program, arguments, environment, log);

    RunFigures figures;
    const qint64 startedAt = process.start();
    qint64 shownAt = 0;
    // A window id of 0 stands for both a failed start and a time-out, so the check below covers
    // the two.
    const quint32 window = startedAt < 0 ? 0 : m_watcher->waitForMap(process.pid(), caseTimeoutMs, &shownAt);
    if (!window)
        return _fail(label + QStringLiteral(": no window was shown"), log);
    const qint64 idleAt = waitForIdle(process, caseTimeoutMs);
    if (idleAt < 0)
        return _fail(label + QStringLiteral(": never became idle"), log);
    figures.shownMs = milliseconds(shownAt - startedAt);
    figures.idleMs = milliseconds(idleAt - startedAt);
    // The CPU time and the peak have to be read before the edit, which would add its own work to
    // both.
    figures.idleCpuMs = milliseconds(process.cpuNanoseconds());
    figures.idlePeakMb = double(process.peakKilobytes()) / 1024;

    const QString change = QStringLiteral("Pending change %1").arg(m_runNumber);
    if (realProgram && !_makePendingChange(window, change, database, process))
        return _fail(label + QStringLiteral(": the edit did not reach the program, or was written at once"), log);

    // The clock is read before the signal is sent, so the shutdown time includes all of the
    // program's reaction to it.
    const qint64 stopAt = MonotonicClock::nanoseconds();
    bool exitedCleanly = false;
    const qint64 endedAt = process.sendSignal(SIGTERM) ? process.waitForEnd(caseTimeoutMs, &exitedCleanly) : -1;
    // A reference window may simply be killed by SIGTERM, so a clean exit is asked of the real
    // program only.
    if (endedAt < 0 || (realProgram && !exitedCleanly))
        return _fail(label + QStringLiteral(": did not end cleanly on SIGTERM"), log);
    figures.shutdownMs = milliseconds(endedAt - stopAt);
    // A program without a handler for the signal may be gone before its peak is read again.
    figures.lifetimePeakMb = std::max(figures.idlePeakMb, double(process.lifetimePeakKilobytes()) / 1024);

    QFile written(database);
    // Shows that the measured shutdown really included the commit; a program that quit without
    // saving would otherwise look fast.
    if (realProgram && (!written.open(QIODevice::ReadOnly) || !written.readAll().contains(change.toUtf8())))
        return _fail(label + QStringLiteral(": the pending change was not written at the end"), log);
    // Reached only when every check has passed, so a failed case leaves no partial figures behind.
    m_runs[label].push_back(figures);
    QDir(home).removeRecursively();
    return true;
}

// Runs each case once. Repeating whole rounds, rather than one case many times, spreads a slow
// phase of the machine over all cases.
bool StartupBench::runRound()
{
    const QString minimalWindow = QStringLiteral(ODV_MINIMAL_WINDOW_PATH);
    if (!_runWindowCase(QStringLiteral("minimal window"), minimalWindow, {}, -1)
        || !_runWindowCase(QStringLiteral("window with text"), minimalWindow, {QStringLiteral("text")}, -1))
        return false;
    for (const int tasks : m_taskCounts) {
        if (!_runWindowCase(caseLabel(tasks), QStringLiteral(ODV_PROGRAM_PATH), {}, tasks))
            return false;
    }
    // A single task count means the quick mode, which prints no ratio against the store and so
    // skips its measurements.
    return m_taskCounts.size() == 1 || (_measureStore(10000) && _measureStore(100000));
}

void StartupBench::printResults() const
{
    std::map<QString, RunFigures> medians;
    for (const auto& [label, runs] : m_runs) {
        // The pointer to member lets one lambda serve all six fields. The init-capture is needed
        // because C++17 does not let a lambda capture a structured binding directly.
        auto medianOf = [&runs = runs](double RunFigures::*field) {
            std::vector<double> values;
            for (const RunFigures& run : runs)
                values.push_back(run.*field);
            return median(values);
        };
        medians[label] = {medianOf(&RunFigures::shownMs),        medianOf(&RunFigures::idleMs),
                          medianOf(&RunFigures::idleCpuMs),      medianOf(&RunFigures::idlePeakMb),
                          medianOf(&RunFigures::lifetimePeakMb), medianOf(&RunFigures::shutdownMs)};
    }
    std::map<int, StoreFigures> store;
    for (const auto& [count, runs] : m_store) {
        std::vector<double> loads, commits;
        for (const StoreFigures& run : runs) {
            loads.push_back(run.loadMs);
            commits.push_back(run.commitMs);
        }
        store[count] = {median(loads), median(commits)};
    }

    std::printf("%-16s %9s %9s %12s %13s %12s %12s\n", "", "shown ms", "idle ms", "CPU ms idle", "peak MB idle",
                "peak MB run", "shutdown ms");
    // The fixed list sets the order of the rows; the map would sort them by text and put the
    // reference windows last. Sizes that were not run are skipped.
    for (const QString& label : {QStringLiteral("minimal window"), QStringLiteral("window with text"), caseLabel(0),
                                 caseLabel(10000), caseLabel(100000)}) {
        if (!medians.count(label))
            continue;
        const RunFigures& figures = medians[label];
        std::printf("%-16s %9.1f %9.1f %12.1f %13.1f %12.1f %12.1f\n", qPrintable(label), figures.shownMs,
                    figures.idleMs, figures.idleCpuMs, figures.idlePeakMb, figures.lifetimePeakMb, figures.shutdownMs);
    }
    for (const auto& [count, figures] : store)
        std::printf("store, %s: load %.1f ms, one commit %.1f ms\n", qPrintable(caseLabel(count)), figures.loadMs,
                    figures.commitMs);

    // References into a std::map stay valid when later lookups insert entries, so these can be
    // kept while more sizes are fetched below.
    const RunFigures& minimal = medians[QStringLiteral("minimal window")];
    const RunFigures& withText = medians[QStringLiteral("window with text")];
    const RunFigures& empty = medians[caseLabel(0)];
    auto verdict = [](bool met) { return met ? "met" : "MISSED"; };

    const double shownRatio = empty.shownMs / minimal.shownMs;
    const double idleRatio = empty.idleMs / minimal.idleMs;
    std::printf("\nempty start / minimal window: shown x %.2f, idle x %.2f (target <= 2: %s)\n", shownRatio, idleRatio,
                verdict(shownRatio <= 2 && idleRatio <= 2));
    std::printf("empty start / window with text: shown x %.2f, idle x %.2f\n", empty.shownMs / withText.shownMs,
                empty.idleMs / withText.idleMs);
    if (m_taskCounts.size() == 1)
        return;

    const RunFigures& tenThousand = medians[caseLabel(10000)];
    const RunFigures& hundredThousand = medians[caseLabel(100000)];

    const double load = store[100000].loadMs;
    // Subtracting the empty start leaves the cost of the tasks alone. With 900 ms for 100,000
    // tasks, 100 ms for none and a store load of 700 ms, the ratio is 800 / 700, about 1.14, which
    // meets the target.
    const double shownExtra = (hundredThousand.shownMs - empty.shownMs) / load;
    const double idleExtra = (hundredThousand.idleMs - empty.idleMs) / load;
    std::printf("100,000 start above the empty one / store load: shown x %.2f, idle x %.2f (target <= 1.3: %s)\n",
                shownExtra, idleExtra, verdict(shownExtra <= 1.3 && idleExtra <= 1.3));

    std::printf("growth from 10,000 to 100,000 above the empty start (10 is linear, target <= %.0f):",
                linearWithinNoise);
    bool linear = true;
    for (const auto& [name, field] :
         {std::pair("shown", &RunFigures::shownMs), std::pair("idle", &RunFigures::idleMs),
          std::pair("peak", &RunFigures::lifetimePeakMb), std::pair("shutdown", &RunFigures::shutdownMs)}) {
        // With 100 ms for the empty start, 180 ms for 10,000 tasks and 900 ms for 100,000, this is
        // 800 / 80 = 10, exactly linear. One figure above the limit is enough to miss the joint
        // verdict.
        const double growth = (hundredThousand.*field - empty.*field) / (tenThousand.*field - empty.*field);
        linear = linear && growth <= linearWithinNoise;
        std::printf(" %s x %.1f", name, growth);
    }
    std::printf(" (%s)\n", verdict(linear));

    // Converts megabytes to bytes and divides by the number of tasks: 50 MB above the empty start
    // is about 524 bytes per task.
    const double bytesPerTask = (hundredThousand.lifetimePeakMb - empty.lifetimePeakMb) * 1024 * 1024 / 100000;
    const double idleBytesPerTask = (hundredThousand.idlePeakMb - empty.idlePeakMb) * 1024 * 1024 / 100000;
    std::printf("peak above the empty start: %.0f bytes per task over the run, %.0f at idle (target < 1024: %s)\n",
                bytesPerTask, idleBytesPerTask, verdict(bytesPerTask < 1024));

    const double shutdownRatio = hundredThousand.shutdownMs / store[100000].commitMs;
    std::printf("shutdown with 100,000 tasks and a pending change / one commit: x %.2f (target <= 2: %s)\n",
                shutdownRatio, verdict(shutdownRatio <= 2));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number becomes 0 and is turned away by the check below. The word "empty"
    // as a second argument selects the quick mode, as in "bench_startup 3 empty".
    const int rounds = app.arguments().size() > 1 ? app.arguments().at(1).toInt() : 5;
    StartupBench bench(app.arguments().value(2) == QLatin1String("empty"));
    if (rounds < 1 || !bench.setUp())
        return 1;
    for (int round = 0; round < rounds; ++round) {
        if (!bench.runRound())
            return 1;
        // Progress goes to stderr, so stdout holds only the results.
        std::fprintf(stderr, "round %d of %d done\n", round + 1, rounds);
    }
    bench.printResults();
    return 0;
}
