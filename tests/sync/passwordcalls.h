#pragma once

// Calls of the password store that wait for the answer, for tests.
#include "sync/passwordstore.h"

#include <QObject>
#include <QTest>

#include <optional>

namespace passwordcalls {

inline SyncAccount account(const QString& user, const QString& server = QStringLiteral("https://dav.example.org/"))
{
    SyncAccount made;
    made.m_server = QUrl(server);
    made.m_user = user;
    return made;
}

// Runs one call of the store and waits for its answer.
template <typename Call> inline PasswordOutcome waitFor(Call call)
{
    std::optional<PasswordOutcome> outcome;
    QObject context;
    call(&context, [&outcome](const PasswordOutcome& answer) { outcome = answer; });
    // The secret service may be started on first use: a slow machine takes its time.
    if (!QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 60000))
        return PasswordOutcome{false, QString(), false, QStringLiteral("no answer")};
    return *outcome;
}

inline PasswordOutcome readOf(const SyncAccount& of)
{
    return waitFor([&of](QObject* context, auto done) { PasswordStore::read(of, context, done); });
}

inline PasswordOutcome writeOf(const SyncAccount& of, const QString& password)
{
    return waitFor([&](QObject* context, auto done) { PasswordStore::write(of, password, context, done); });
}

inline PasswordOutcome eraseOf(const SyncAccount& of)
{
    return waitFor([&of](QObject* context, auto done) { PasswordStore::erase(of, context, done); });
}

} // namespace passwordcalls
