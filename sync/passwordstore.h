#pragma once

#include "sync/syncaccount.h"

#include <QString>

#include <functional>

class QObject;

// What a read, write or erase of the account's password came to.
struct PasswordOutcome
{
    bool ok = false;
    // The password read (empty for a write or an erase).
    QString password;
    // No secret service can keep the password on this desktop (none there, no session bus, or a
    // keyring that cannot be opened): the password must be asked for at each start.
    bool serviceMissing = false;
    // The secret service's own words when it failed, for the log (never the password).
    QString problem;
};

// The account's password in the desktop's secret service, under the service "Ordivo" and the key
// "user@host" (with ":port" when the address names one). Never written anywhere else. Each call
// returns at once; done runs later on context's thread, and not at all once context is gone.
// Reading a password that was never written is not ok, and not serviceMissing either.
class PasswordStore
{
public:
    static void read(const SyncAccount& account, QObject* context, std::function<void(const PasswordOutcome&)> done);
    static void write(const SyncAccount& account, const QString& password, QObject* context,
                      std::function<void(const PasswordOutcome&)> done);
    static void erase(const SyncAccount& account, QObject* context, std::function<void(const PasswordOutcome&)> done);

    static QString keyOf(const SyncAccount& account);
};
