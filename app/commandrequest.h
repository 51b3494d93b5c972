#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <optional>

// One command from the command line ("add", "list", "done", "sync", "account add"), as it travels to whoever runs it:
// the running program over the instance channel, or this process on the database itself.
class CommandRequest
{
    Q_DECLARE_TR_FUNCTIONS(CommandRequest)

public:
    enum Action
    {
        Add,
        List,
        Done,
        Sync,
        AddAccount,
    };

    // What the name field takes.
    static const int ms_maxTextLength = 32767;
    static const int ms_maxDueLength = 200;
    static const int ms_maxIdLength = 64;

    // A JSON object; fromMessage() takes only what toMessage() can make.
    QByteArray toMessage() const;
    static std::optional<CommandRequest> fromMessage(const QByteArray& message);
    // Why the fields cannot be a command, in the user's language; empty when they can.
    QString problem() const;
    // A name field holds one line: breaks, tabs and other control characters become blanks.
    static QString oneLine(QString text);

    Action m_action = Add;
    QString m_text;
    QString m_group;
    QString m_due;
    QString m_id;
    bool m_today = false;
    bool m_json = false;
    // The account to add; the password read from standard input, never from the arguments. A sync
    // takes the running program's password; only one without it reads standard input.
    QString m_server;
    QString m_user;
    QString m_password;
};
