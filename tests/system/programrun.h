#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// Starts the real program for whole-program tests, each run with a HOME of its own test case.
class ProgramRun
{
public:
    explicit ProgramRun(const QProcessEnvironment& environment);
    ~ProgramRun();

    QString home() const { return m_home.path(); }
    QString dataFile(const QString& name) const;
    // Puts a file into the data folder before a start, as an earlier run or a damaged disk left it.
    bool writeDataFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readDataFile(const QString& name) const;

    // Starts one more instance with the same HOME.
    QProcess* start();
    // The same through a launcher: the launcher's command and arguments, followed by the program's path.
    QProcess* startThrough(const QStringList& launcher);
    // Waits until the first instance has its stop handler in place and the log open.
    bool waitUntilReady(int timeoutMs = 10000) const;

    // The process ended by itself within the time, with that exit code.
    static bool endsWith(QProcess* process, int exitCode, int withinMs = 10000);
    // The process is still running after the time.
    static bool keepsRunning(QProcess* process, int forMs);
    // Sends the signal; the process must then end with exit code 0, as after a logout.
    static bool stopsCleanlyOn(QProcess* process, int signalNumber);
    // For the message of a failed stop: how the process ended, or where each of its threads waits
    // while it still runs, and the end of its log.
    QString describeEnd(QProcess* process) const;

private:
    QProcessEnvironment m_environment;
    QTemporaryDir m_home;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
