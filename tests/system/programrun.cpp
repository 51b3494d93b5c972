#include "programrun.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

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
        process->kill();
        process->waitForFinished(5000);
    }
}

QString ProgramRun::dataFile(const QString& name) const
{
    return m_home.path() + QStringLiteral("/.Ordivo/User Data/") + name;
}

QProcess* ProgramRun::start()
{
    return startThrough(QStringList());
}

QProcess* ProgramRun::startThrough(const QStringList& launcher)
{
    const QStringList command = launcher + QStringList{QStringLiteral(ODV_PROGRAM_PATH)};
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(m_environment);
    process->setProgram(command.first());
    process->setArguments(command.mid(1));
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start();
    process->waitForStarted(10000);
    m_processes.push_back(std::move(process));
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
