#include "davserver.h"

#include "net/caldavcollection.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

} // namespace

DavServer::DavServer(Kind kind)
    : m_kind(kind)
{
}

DavServer::~DavServer()
{
    stop();
}

bool DavServer::start()
{
    if (!m_dir.isValid())
        return false;
    QFile users(m_dir.filePath(QStringLiteral("users")));
    if (!users.open(QIODevice::WriteOnly) || users.write("ann:secret\n") <= 0)
        return false;
    users.close();
    // Another program may take the free port first: the server then ends, and gets another.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (_startOn(freePort()))
            return true;
        stop();
    }
    return false;
}

void DavServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished(10000);
}

void DavServer::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(10000);
}

bool DavServer::restart()
{
    stop();
    // Xandikos keeps each list in a git repository and cannot take a write after a crash left
    // its index or an object locked: the locks are removed as whoever runs it would.
    QDirIterator locks(m_dir.filePath(QStringLiteral("collections")), {QStringLiteral("*.lock")},
                       QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (locks.hasNext())
        QFile::remove(locks.next());
    // The port was just given up: another program rarely takes it within the next seconds.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (_startOn(m_port))
            return true;
        stop();
        QTest::qWait(500);
    }
    return false;
}

QUrl DavServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

QUrl DavServer::home() const
{
    return url(m_kind == Radicale ? QStringLiteral("/ann/") : QStringLiteral("/user/calendars/"));
}

QUrl DavServer::list(const QString& name) const
{
    return home().resolved(QUrl(name + QLatin1Char('/')));
}

bool DavServer::makeList(const QString& name, const QString& displayName)
{
    net::DavConnection connection(ms_user, ms_password);
    net::CalDavCollection collection(connection, list(name));
    return collection.create(displayName) == net::CalDavCollection::Done;
}

bool DavServer::_startOn(quint16 port)
{
    m_port = port;
    const QString log = m_dir.filePath(QStringLiteral("server.log"));
    // Its log stays in the scratch folder, out of the test's output.
    m_process.setStandardOutputFile(log, QIODevice::Append);
    m_process.setStandardErrorFile(log, QIODevice::Append);
    const QString address = QStringLiteral("127.0.0.1");
    const QString data = m_dir.filePath(QStringLiteral("collections"));
    if (m_kind == Radicale) {
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-m"), QStringLiteral("radicale"), QStringLiteral("-C"),
                         QStringLiteral("--server-hosts"), QStringLiteral("%1:%2").arg(address).arg(m_port),
                         QStringLiteral("--storage-filesystem-folder"), data, QStringLiteral("--auth-type"),
                         QStringLiteral("htpasswd"), QStringLiteral("--auth-htpasswd-filename"),
                         m_dir.filePath(QStringLiteral("users")), QStringLiteral("--auth-htpasswd-encryption"),
                         QStringLiteral("plain")});
    } else {
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("/usr/bin/xandikos"), QStringLiteral("-d"), data, QStringLiteral("--defaults"),
                         QStringLiteral("-l"), address, QStringLiteral("-p"), QString::number(m_port)});
    }
    if (!m_process.waitForStarted(10000))
        return false;
    // Ready once it takes a connection.
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        if (socket.waitForConnected(200))
            return true;
        QTest::qWait(50);
    }
    return false;
}
