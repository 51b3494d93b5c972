/*
 * Runs a real Radicale as a child process on a loopback port, so that sync tests talk to a genuine
 * CalDAV server. Starting writes the one user into a password file, picks a port and polls it
 * until a connection succeeds. The addresses handed out are built from that port, so they are of
 * use only after a successful start.
 */
#include "radicaleserver.h"

#include "net/caldavcollection.h"
#include "net/davconnection.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

quint16 freePort()
{
    // Port 0 lets the system choose. The probe closes on return, which frees the port for Radicale
    // but does not reserve it.
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

} // namespace

RadicaleServer::~RadicaleServer()
{
    stop();
}

bool RadicaleServer::start()
{
    if (!m_dir.isValid())
        return false;
    QFile users(m_dir.filePath(QStringLiteral("users")));
    if (!users.open(QIODevice::WriteOnly)
        || users.write((ms_user + QLatin1Char(':') + ms_password + "\n").toUtf8()) <= 0)
        return false;
    users.close();
    // Another program may take the free port first: Radicale then ends, and gets another.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (_startOn(freePort(), users.fileName()))
            return true;
        // A failed attempt may leave the process running, as when the 20 seconds ran out, and
        // QProcess starts no second one over it.
        stop();
    }
    return false;
}

void RadicaleServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished(10000);
}

QUrl RadicaleServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

bool RadicaleServer::makeList(const QString& segment, const QString& displayName)
{
    net::DavConnection connection(ms_user, ms_password);
    // The slash makes the segment a folder: "work" becomes /ann/work/ under the home.
    net::CalDavCollection list(connection, home().resolved(QUrl(segment + QLatin1Char('/'))));
    return list.create(displayName) == net::CalDavCollection::Done;
}

bool RadicaleServer::_startOn(quint16 port, const QString& users)
{
    m_port = port;
    // Its log stays in the scratch folder, out of the test's output.
    m_process.setStandardOutputFile(m_dir.filePath(QStringLiteral("radicale.log")));
    // Appending, because opening the same file afresh would truncate it.
    m_process.setStandardErrorFile(m_dir.filePath(QStringLiteral("radicale.log")), QIODevice::Append);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-m"), QStringLiteral("radicale"), QStringLiteral("-C"),
                     QStringLiteral("--server-hosts"), QStringLiteral("127.0.0.1:%1").arg(m_port),
                     QStringLiteral("--storage-filesystem-folder"), m_dir.filePath(QStringLiteral("collections")),
                     QStringLiteral("--auth-type"), QStringLiteral("htpasswd"),
                     QStringLiteral("--auth-htpasswd-filename"), users, QStringLiteral("--auth-htpasswd-encryption"),
                     QStringLiteral("plain")});
    if (!m_process.waitForStarted(10000))
        return false;
    // Ready once it takes a connection.
    QDeadlineTimer deadline(20000);
    // Watching the process too ends the wait as soon as Radicale exits, not after the full 20
    // seconds.
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        if (socket.waitForConnected(200))
            return true;
        QTest::qWait(50);
    }
    return false;
}
