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

    // Starts one more instance with the same HOME.
    QProcess* start();
    // The same through a launcher: the launcher's command and arguments, followed by the program's path.
    QProcess* startThrough(const QStringList& launcher);
    // Waits until the first instance has its stop handler in place and the log open.
    bool waitUntilReady(int timeoutMs = 10000) const;

private:
    QProcessEnvironment m_environment;
    QTemporaryDir m_home;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
