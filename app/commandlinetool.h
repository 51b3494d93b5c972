#pragma once

#include <QCoreApplication>
#include <QString>

class CommandArguments;

// The program started for a task command, without a display: hands the command to the running
// program, or, with none running, carries it out on the database under the instance lock. Prints
// what was asked on standard output and everything else on standard error.
class CommandLineTool
{
    Q_DECLARE_TR_FUNCTIONS(CommandLineTool)

public:
    // How long the running program has to answer; it may still be loading a large database.
    static const int ms_answerTimeoutMs = 30000;
    // A sync of many tasks over a slow line takes a while; the network's own time-outs end it sooner.
    static const int ms_syncAnswerTimeoutMs = 30 * 60 * 1000;

    static int run(const QString& applicationId, int argc, char** argv);

private:
    static int _runTask(const QString& applicationId, const CommandArguments& given);
};
