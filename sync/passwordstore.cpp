#include "sync/passwordstore.h"

#include <qt6keychain/keychain.h>

namespace {

const QString serviceName = QStringLiteral("Ordivo");

void run(QKeychain::Job* job, const SyncAccount& account, QObject* context,
         std::function<void(const PasswordOutcome&)> done)
{
    job->setAutoDelete(true);
    // A plain file in place of the secret service would keep the password in the clear.
    job->setInsecureFallback(false);
    job->setKey(PasswordStore::keyOf(account));
    QObject::connect(job, &QKeychain::Job::finished, context, [done = std::move(done)](QKeychain::Job* finished) {
        PasswordOutcome outcome;
        outcome.ok = finished->error() == QKeychain::NoError;
        if (outcome.ok) {
            if (auto* reading = qobject_cast<QKeychain::ReadPasswordJob*>(finished))
                outcome.password = reading->textData();
        } else {
            // No service, no session bus, or a keyring that cannot be made or opened here: all
            // come as errors other than these two, which a working service gives.
            outcome.serviceMissing =
                finished->error() != QKeychain::EntryNotFound && finished->error() != QKeychain::AccessDeniedByUser;
            outcome.problem = finished->errorString();
        }
        done(outcome);
    });
    job->start();
}

} // namespace

void PasswordStore::read(const SyncAccount& account, QObject* context, std::function<void(const PasswordOutcome&)> done)
{
    run(new QKeychain::ReadPasswordJob(serviceName), account, context, std::move(done));
}

void PasswordStore::write(const SyncAccount& account, const QString& password, QObject* context,
                          std::function<void(const PasswordOutcome&)> done)
{
    auto* job = new QKeychain::WritePasswordJob(serviceName);
    job->setTextData(password);
    run(job, account, context, std::move(done));
}

void PasswordStore::erase(const SyncAccount& account, QObject* context,
                          std::function<void(const PasswordOutcome&)> done)
{
    run(new QKeychain::DeletePasswordJob(serviceName), account, context, std::move(done));
}

QString PasswordStore::keyOf(const SyncAccount& account)
{
    const QUrl& server = account.m_server;
    QString host = server.host();
    if (server.port() != -1)
        host += QLatin1Char(':') + QString::number(server.port());
    return account.m_user + QLatin1Char('@') + host;
}
