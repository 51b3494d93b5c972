#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// A program started for measuring: its CPU time and peak memory read from /proc while it runs, and its
// own peak once it has ended. Output goes to a log file, so that a failed run can be looked at.
class MeasuredProcess
{
public:
    MeasuredProcess(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                    const QString& logFile);
    ~MeasuredProcess();
    MeasuredProcess(const MeasuredProcess&) = delete;
    MeasuredProcess& operator=(const MeasuredProcess&) = delete;

    // The monotonic time just before the process was created, or -1 when it could not be.
    qint64 start();
    pid_t pid() const { return m_pid; }

    // CPU time of all its live threads, from the scheduler's nanosecond counters.
    qint64 cpuNanoseconds() const;
    // VmHWM so far.
    qint64 peakKilobytes() const;

    bool sendSignal(int signalNumber) const;
    // The monotonic time of its end, or -1 when it did not end in time; exitedCleanly tells exit code 0.
    qint64 waitForEnd(int timeoutMs, bool* exitedCleanly);
    // VmHWM as last read while waiting for the end. Not the child's rusage: a child started by
    // posix_spawn (vfork) counts the parent's resident set into its own peak at exec.
    qint64 lifetimePeakKilobytes() const { return m_lifetimePeakKilobytes; }

private:
    QString m_program;
    QStringList m_arguments;
    QProcessEnvironment m_environment;
    QString m_logFile;
    pid_t m_pid = -1;
    qint64 m_lifetimePeakKilobytes = -1;
};
