/*
 * Spawns a program with its output sent to a log, samples its CPU time and peak memory from /proc,
 * and stamps its start and end on one monotonic clock. start() stores the child's pid, which the
 * readers, sendSignal() and waitForEnd() work from; -1 means there is no child. The object owns
 * the child: waitForEnd() reaps it and clears the pid, and the destructor kills and reaps one
 * still held.
 */
#include "measuredprocess.h"

#include "bench/benchfigures.h"

#include "monotonicclock.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

// The pointers lead into the byte arrays' own buffers, so texts must outlive the result and stay
// unchanged while it is used. The closing null is the end mark posix_spawn expects of argv and
// envp.
std::vector<char*> pointersTo(std::vector<QByteArray>& texts)
{
    std::vector<char*> pointers;
    for (QByteArray& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

MeasuredProcess::MeasuredProcess(const QString& program, const QStringList& arguments,
                                 const QProcessEnvironment& environment, const QString& logFile)
    : m_program(program)
    , m_arguments(arguments)
    , m_environment(environment)
    , m_logFile(logFile)
{
}

MeasuredProcess::~MeasuredProcess()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
}

qint64 MeasuredProcess::start()
{
    std::vector<QByteArray> argumentTexts{QFile::encodeName(m_program)};
    for (const QString& argument : m_arguments)
        argumentTexts.push_back(argument.toLocal8Bit());
    std::vector<QByteArray> environmentTexts;
    for (const QString& variable : m_environment.toStringList())
        environmentTexts.push_back(variable.toLocal8Bit());
    std::vector<char*> argv = pointersTo(argumentTexts);
    std::vector<char*> envp = pointersTo(environmentTexts);

    const QByteArray log = QFile::encodeName(m_logFile);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    // The actions run in order: stderr is duplicated from the log already opened as stdout.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

    // Read before the spawn, so that creating the process counts in the measured time.
    const qint64 startedAt = MonotonicClock::nanoseconds();
    const int failed = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, and the pid is unspecified then, hence the
    // reset.
    if (failed) {
        m_pid = -1;
        return -1;
    }
    return startedAt;
}

qint64 MeasuredProcess::cpuNanoseconds() const
{
    // The first field of a thread's schedstat is its time on a CPU in nanoseconds.
    const QString tasks = QStringLiteral("/proc/%1/task").arg(m_pid);
    // Threads that have ended are not in the sum, and one that ends between listing and opening
    // adds nothing.
    qint64 total = 0;
    for (const QString& thread : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks + QLatin1Char('/') + thread + QStringLiteral("/schedstat"));
        if (schedstat.open(QIODevice::ReadOnly))
            total += schedstat.readLine().split(' ').value(0).toLongLong();
    }
    return total;
}

qint64 MeasuredProcess::peakKilobytes() const
{
    return benchfigures::peakKilobytes(QString::number(m_pid));
}

bool MeasuredProcess::sendSignal(int signalNumber) const
{
    return m_pid > 0 && ::kill(m_pid, signalNumber) == 0;
}

qint64 MeasuredProcess::waitForEnd(int timeoutMs, bool* exitedCleanly)
{
    *exitedCleanly = false;
    if (m_pid <= 0)
        return -1;
    const qint64 deadline = MonotonicClock::nanoseconds() + qint64(timeoutMs) * 1000000;
    while (MonotonicClock::nanoseconds() < deadline) {
        // Sampled before waitpid, since an ended process has no VmHWM line; max() keeps the
        // earlier peak when a reading gives -1.
        m_lifetimePeakKilobytes = std::max(m_lifetimePeakKilobytes, peakKilobytes());
        int status = 0;
        const pid_t ended = ::waitpid(m_pid, &status, WNOHANG);
        if (ended == m_pid) {
            const qint64 endedAt = MonotonicClock::nanoseconds();
            // Once reaped, the number can be reused by the system, and the destructor must not
            // kill a stranger.
            m_pid = -1;
            *exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            return endedAt;
        }
        if (ended < 0)
            return -1;
        ::usleep(100);
    }
    return -1;
}
