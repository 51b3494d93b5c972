#include "singleapplication.h"

#include "app/pathhelper.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>

#include <unistd.h>

namespace {

const int connectRetryMs = 50;
// Deciding takes a connection attempt, a file removal and a listen: far less than this.
const int takeOverWaitMs = 10000;
const int listenCheckMs = 1000;

// A message is its UTF-8 length and bytes; the receiver answers with one byte once it has it.
QByteArray frame(const QString& message)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << message.toUtf8();
    return bytes;
}

} // namespace

SingleApplication::SingleApplication(const QString& id, int& argc, char** argv)
    : QApplication(argc, argv)
{
    const QString dataFolder = PathHelper::getPath(PathHelper::UserData, true);
    m_serverName = serverName(id, dataFolder);

    // Stale time 0: only a dead owner makes the lock stale, never its age.
    m_lock = std::make_unique<QLockFile>(dataFolder + QStringLiteral("instance.lock"));
    m_lock->setStaleLockTime(0);
    m_primary = _tryLock();
    if (m_primary)
        _listen();
}

bool SingleApplication::_tryLock()
{
    // A folder where no lock can be made cannot hold a database that anyone writes either;
    // only a lock held by someone else means that another instance may run.
    if (!m_lock->tryLock(0))
        return m_lock->error() != QLockFile::LockFailedError;
    // Created with the process's umask: it names this host and machine, which is nobody else's business.
    QFile::setPermissions(m_lock->fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool SingleApplication::takeOverStaleLock()
{
    if (m_primary)
        return true;
    QLockFile decision(m_lock->fileName() + QStringLiteral(".takeover"));
    decision.setStaleLockTime(0);
    if (!decision.tryLock(takeOverWaitMs))
        return false;
    // Another start may have taken over while this one waited: it listens now.
    if (_anyoneListens())
        return false;
    // Fails while a live holder keeps its file locked (flock): a busy instance, or one whose socket
    // file was cleaned away, is never pushed aside.
    m_lock->removeStaleLockFile();
    m_primary = _tryLock();
    if (m_primary)
        _listen();
    return m_primary;
}

bool SingleApplication::_anyoneListens() const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    return socket.waitForConnected(listenCheckMs);
}

SingleApplication::~SingleApplication()
{
    release();
}

void SingleApplication::release()
{
    if (m_server)
        m_server->close();
    m_lock->unlock();
}

QString SingleApplication::serverName(const QString& id, const QString& dataFolder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(id.toUtf8());
    hash.addData(QByteArray::number(qulonglong(getuid())));
    hash.addData(dataFolder.toUtf8());
    // Socket paths are short; a hash keeps the name well within the limit.
    return QStringLiteral("odv-") + QString::fromLatin1(hash.result().toHex().left(32));
}

void SingleApplication::_listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the lock holder gets here, so a socket of that name is a leftover of a killed instance.
    QLocalServer::removeServer(m_serverName);
    connect(m_server, &QLocalServer::newConnection, this, &SingleApplication::_onNewConnection);
    m_server->listen(m_serverName);
}

void SingleApplication::_onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
            QDataStream stream(socket);
            stream.startTransaction();
            QByteArray message;
            stream >> message;
            if (!stream.commitTransaction())
                return;
            socket->write("1");
            socket->flush();
            socket->disconnectFromServer();
            Q_EMIT messageReceived(QString::fromUtf8(message));
            if (m_activateOnMessage)
                activateWindow();
        });
    }
}

bool SingleApplication::sendMessage(const QString& message, int timeout)
{
    if (m_primary)
        return false;

    // The first instance may have the lock but not be listening yet: keep trying until the deadline.
    const QDeadlineTimer deadline(timeout);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(int(qMax<qint64>(0, deadline.remainingTime()))))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(connectRetryMs);
        if (deadline.hasExpired())
            return false;
    }

    socket.write(frame(message));
    if (!socket.waitForBytesWritten(int(qMax<qint64>(0, deadline.remainingTime()))))
        return false;
    return socket.waitForReadyRead(int(qMax<qint64>(0, deadline.remainingTime()))) && socket.read(1) == "1";
}

void SingleApplication::setActivationWindow(QWidget* window, bool activateOnMessage)
{
    m_activationWindow = window;
    m_activateOnMessage = activateOnMessage;
}

void SingleApplication::activateWindow()
{
    if (!m_activationWindow)
        return;
    m_activationWindow->setWindowState(m_activationWindow->windowState() & ~Qt::WindowMinimized);
    m_activationWindow->show();
    m_activationWindow->raise();
    m_activationWindow->activateWindow();
}
