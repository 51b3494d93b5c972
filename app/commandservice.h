#pragma once

#include "app/instancechannel.h"

#include <QByteArray>
#include <QCoreApplication>

class SyncService;

// The running program's side of the commands: a request from the instance channel, checked and
// carried out on the program's own storage, so that its windows and its pending commit follow; the
// sync commands by the program's sync, answered when it is done.
class CommandService
{
    Q_DECLARE_TR_FUNCTIONS(CommandService)

public:
    CommandService() = delete;

    static void answer(const QByteArray& request, const InstanceChannel::Reply& reply, SyncService* sync);
};
