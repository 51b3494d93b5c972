#pragma once

#include <QDateTime>
#include <QString>

// How one sync ended, as the scheduler, the status line, the tray and `ordivo sync` report it.
struct SyncResult
{
    enum Status
    {
        Done = 0,
        // No account, or no list linked.
        NotSetUp,
        // No password known (no secret service, and none was typed).
        NoPassword,
        Unreachable,
        Untrusted,
        WrongPassword,
        // The server answers, but not as a CalDAV server with the lists linked.
        NotCalDav,
        // An answer the client does not take (malformed, too large, endless redirects).
        Refused,
        // The server failed (5xx) on a request.
        ServerError,
        // The local files could not be written; nothing was taken as agreed.
        LocalWriteFailed,
    };

    Status status = Done;
    // The host or list the failure concerns, for the message ("the server dav.example.org").
    QString where;
    // When the sync ended (UTC).
    QDateTime finished;
    // What went out and what came in.
    int sent = 0;
    int received = 0;
    // Tasks whose fields were merged after both sides changed them.
    int merged = 0;

    bool ok() const { return status == Done; }
};
