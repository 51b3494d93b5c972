/*
 * Runs instances of the program in a temporary HOME and checks how they behave and end. The
 * environment, with HOME replaced, is given to each instance, so they share one data folder, which
 * tests can fill before a start and read afterwards. The instances belong to this object and are
 * killed with it.
 */
#include "programrun.h"

#include "filebytes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>

ProgramRun::ProgramRun(const QProcessEnvironment& environment)
    : m_environment(environment)
{
    m_environment.insert(QStringLiteral("HOME"), m_home.path());
}

ProgramRun::~ProgramRun()
{
    for (auto& process : m_processes) {
        if (process->state() == QProcess::NotRunning)
            continue;
        // The instances end here, before the members go, so that none is still writing into the
        // temporary HOME while it is removed.
        process->kill();
        process->waitForFinished(5000);
    }
}

QString ProgramRun::dataFile(const QString& name) const
{
    return m_home.path() + QStringLiteral("/.Ordivo/User Data/") + name;
}

bool ProgramRun::writeDataFile(const QString& name, const QByteArray& bytes) const
{
    // An empty name gives the data folder itself, which a first start has not created yet.
    QDir().mkpath(dataFile(QString()));
    QFile file(dataFile(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ProgramRun::readDataFile(const QString& name) const
{
    return fileBytes(dataFile(name));
}

QProcess* ProgramRun::start()
{
    return startThrough(QStringList());
}

QProcess* ProgramRun::startThrough(const QStringList& launcher)
{
    // With an empty launcher the program's path comes first and is run directly; otherwise the
    // launcher is the command and the path its last argument.
    const QStringList command = launcher + QStringList{QStringLiteral(ODV_PROGRAM_PATH)};
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(m_environment);
    process->setProgram(command.first());
    process->setArguments(command.mid(1));
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start();
    process->waitForStarted(10000);
    m_processes.push_back(std::move(process));
    // The pointer stays valid when more instances are added, since the vector holds pointers and
    // not the processes themselves. The caller must not delete it.
    return m_processes.back().get();
}

bool ProgramRun::waitUntilReady(int timeoutMs) const
{
    // The log is opened right after the stop handler is installed.
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (QFileInfo::exists(dataFile(QStringLiteral("log.txt"))))
            return true;
        QThread::msleep(20);
    }
    return false;
}

bool ProgramRun::endsWith(QProcess* process, int exitCode, int withinMs)
{
    return process->waitForFinished(withinMs) && process->exitStatus() == QProcess::NormalExit
        && process->exitCode() == exitCode;
}

bool ProgramRun::keepsRunning(QProcess* process, int forMs)
{
    // waitForFinished() also returns false for a process that had ended before the call, so the
    // state is checked as well.
    return !process->waitForFinished(forMs) && process->state() == QProcess::Running;
}

bool ProgramRun::stopsCleanlyOn(QProcess* process, int signalNumber)
{
    // The process must still be running: its id is 0 after it ended, and kill() takes 0 as the
    // caller's own process group.
    return ::kill(pid_t(process->processId()), signalNumber) == 0 && endsWith(process, 0);
}

QString ProgramRun::describeEnd(QProcess* process) const
{
    QString text;
    if (process->state() == QProcess::NotRunning) {
        text = QStringLiteral("ended with status %1, code %2").arg(int(process->exitStatus())).arg(process->exitCode());
    } else {
        // Attaching a debugger shows the stack of each thread without ending the process; in batch
        // mode gdb lets go of it again after the commands.
        QProcess debugger;
        debugger.start(QStringLiteral("gdb"),
                       {QStringLiteral("-batch"), QStringLiteral("-p"), QString::number(process->processId()),
                        QStringLiteral("-ex"), QStringLiteral("thread apply all bt")});
        debugger.waitForFinished(60000);
        text = QStringLiteral("still running:\n") + QString::fromLocal8Bit(debugger.readAllStandardOutput());
    }
    return text + QStringLiteral("\nend of its log:\n")
        + QString::fromUtf8(readDataFile(QStringLiteral("log.txt")).right(3000));
}
