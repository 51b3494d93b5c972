#pragma once

#include "app/commandreply.h"
#include "app/commandrequest.h"
#include "sync/syncservice.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

class TaskStorage;

// The sync commands, "sync" and "account add", carried out by a sync service: the running program's,
// or, with no program running, one made for the command on the database itself (the caller holds
// the instance lock). Their answers come later, when the network is done.
class SyncCommand
{
    Q_DECLARE_TR_FUNCTIONS(SyncCommand)

public:
    SyncCommand() = delete;

    static bool handles(const CommandRequest& request)
    {
        return request.m_action == CommandRequest::Sync || request.m_action == CommandRequest::AddAccount;
    }
    static void execute(SyncService& service, const CommandRequest& request,
                        const std::function<void(const CommandReply&)>& done);
    // On a storage of the command's own, waiting for the answer. passwordFromInput: read when no
    // secret service answers.
    static CommandReply runDirect(TaskStorage& storage, const CommandRequest& request,
                                  const std::function<QString()>& passwordFromInput);

    static CommandReply replyOf(const SyncResult& result, const QString& user);
    static CommandReply replyOf(const SyncService::AccountOutcome& outcome, const QString& user);
};
