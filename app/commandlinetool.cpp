/*
 * Runs the program for a command line without windows and returns its exit status. run() sets up
 * settings and language, parses the arguments and answers help, version and usage errors itself.
 * Task commands go to _runTask(), which asks a running instance first and works on the database
 * itself only when the instance lock is its own. Both ways end in one CommandReply, whose output
 * goes to standard output and whose error goes to standard error.
 */
#include "commandlinetool.h"

#include "app/commandarguments.h"
#include "app/directcommand.h"
#include "app/instancechannel.h"
#include "app/language.h"
#include "app/loghelper.h"
#include "app/pathhelper.h"
#include "app/programsettings.h"
#include "app/synccommand.h"

#include <QTextStream>

#include <cstdio>

#include <termios.h>
#include <unistd.h>

namespace {

// Writes UTF-8 whatever the locale is, and flushes at once so that a prompt is visible before
// input is waited for.
void write(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void complain(const QString& text)
{
    write(stderr, QStringLiteral("ordivo: ") + text + QLatin1Char('\n'));
}

// One line of standard input; on a terminal asked for, and not echoed.
QString readPassword(bool ask)
{
    // With ask false a terminal gives an empty password at once, so a sync typed by hand does not
    // stop and wait. A pipe or file is read in both cases.
    const bool terminal = isatty(STDIN_FILENO);
    if (terminal && !ask)
        return QString();
    termios saved{};
    if (terminal) {
        write(stderr, CommandLineTool::tr("Password: "));
        // The echo flag is cleared in a copy, and the untouched settings are put back after
        // reading. The line break the user typed was not echoed either, so one is written then.
        tcgetattr(STDIN_FILENO, &saved);
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    QTextStream input(stdin);
    // The line comes without its line break. At the end of input it is empty, which _runTask()
    // takes as no password.
    const QString line = input.readLine();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        write(stderr, QStringLiteral("\n"));
    }
    return line;
}

} // namespace

int CommandLineTool::run(const QString& applicationId, int argc, char** argv)
{
    // Copied before the application object exists, as QCoreApplication may take options it knows
    // out of argc and argv.
    QByteArrayList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << QByteArray(argv[i]);
    QCoreApplication app(argc, argv);

    // Settings and language are loaded ahead of parse(), whose messages are translated.
    ProgramSettings* settings = dynamic_singleton<ProgramSettings>::object();
    settings->load(PathHelper::settingsFile());
    Language::loadLanguageSettings();

    const CommandArguments arguments = CommandArguments::parse(rawArguments);
    int status = 0;
    switch (arguments.m_kind) {
    case CommandArguments::Help:
        write(stdout, CommandArguments::helpText());
        break;
    case CommandArguments::Version:
        write(stdout, CommandArguments::versionText());
        break;
    case CommandArguments::Task:
        status = _runTask(applicationId, arguments);
        break;
    default:
        complain(arguments.m_problem);
        complain(tr("Try \"ordivo --help\"."));
        status = 2;
        break;
    }
    // Waits until here because the messages above still go through tr().
    dynamic_singleton<Language>::destroy();
    dynamic_singleton<ProgramSettings>::destroy();
    return status;
}

int CommandLineTool::_runTask(const QString& applicationId, const CommandArguments& given)
{
    // A copy, because the password has to be filled in and the given arguments are const.
    CommandArguments arguments = given;
    const bool syncCommand = SyncCommand::handles(arguments.m_request);
    // Read before the channel is made, so the instance lock is not held while somebody types.
    if (arguments.m_request.m_action == CommandRequest::AddAccount) {
        arguments.m_request.m_password = readPassword(true);
        if (arguments.m_request.m_password.isEmpty()) {
            complain(tr("No password came on standard input."));
            return CommandReply::UsageError;
        }
    }
    InstanceChannel channel(applicationId);
    std::optional<CommandReply> reply;
    const QByteArray message = arguments.m_request.toMessage();
    // The limit counts bytes of the JSON message, not characters, and matters only when the
    // message is sent.
    if (!channel.isPrimary() && message.size() > InstanceChannel::ms_maxMessageBytes) {
        complain(tr("The command is too long to hand to the running program."));
        return CommandReply::UsageError;
    }
    if (!channel.isPrimary()) {
        const InstanceChannel::Answer answer =
            channel.request(message, syncCommand ? ms_syncAnswerTimeoutMs : ms_answerTimeoutMs);
        if (answer.state == InstanceChannel::Answer::OlderInstance) {
            complain(tr("The running program is an older version that takes no commands; quit it and try again."));
            return CommandReply::Failed;
        }
        // An unreadable answer ends the command, since the other program is alive. Without an
        // answer the database may be opened here only after the lock has been taken over;
        // otherwise two programs would write to it.
        if (answer.state == InstanceChannel::Answer::Answered) {
            reply = CommandReply::fromMessage(answer.reply);
            if (!reply) {
                complain(tr("The running program gave an answer that cannot be read."));
                return CommandReply::Failed;
            }
        } else if (!channel.takeOverStaleLock()) {
            complain(tr("Another instance holds the data folder but does not answer; nothing was changed."));
            return CommandReply::Failed;
        }
    }
    if (!reply) {
        // Nobody else runs, and the lock keeps a starting program waiting until the command is done.
        logging::LogHelper* log = dynamic_singleton<logging::LogHelper>::object();
        log->init(PathHelper::logFile());
        const bool quickAdd = dynamic_singleton<ProgramSettings>::object()->m_quickAddPhrases;
        // The password is handed over as a function, so standard input stays unread unless it is
        // called.
        reply = DirectCommand(PathHelper::databaseFile()).run(arguments.m_request, quickAdd, [] {
            return readPassword(false);
        });
        dynamic_singleton<logging::LogHelper>::destroy();
    }
    // reply is set by now, either from the answer or from the direct run.
    write(stdout, reply->m_output);
    if (!reply->m_error.isEmpty())
        complain(reply->m_error);
    return reply->m_exitStatus;
}
