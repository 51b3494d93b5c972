#pragma once

#include <QByteArray>
#include <QCoreApplication>

// The running program's side of the task commands: a request from the instance channel, checked and
// carried out on the program's own storage, so that its windows and its pending commit follow.
class CommandService
{
    Q_DECLARE_TR_FUNCTIONS(CommandService)

public:
    CommandService() = delete;

    static QByteArray answer(const QByteArray& request);
};
