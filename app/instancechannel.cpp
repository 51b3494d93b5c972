#include "instancechannel.h"

#include "app/pathhelper.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QThread>
#include <QtEndian>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const int connectRetryMs = 50;
// Deciding takes a connection attempt, a file removal and a listen: far less than this.
const int takeOverWaitMs = 10000;
const int listenCheckMs = 1000;
const int lengthBytes = 4;
// What a plain message is acknowledged with, and what precedes the answer to a request.
const char acknowledged = '1';
const char answered = '2';

// A message is its length (32 bits, big-endian, as a data stream writes a byte array) and its bytes.
QByteArray frame(const QByteArray& bytes)
{
    QByteArray framed(lengthBytes, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(bytes.size()), framed.data());
    return framed + bytes;
}

int remaining(const QDeadlineTimer& deadline)
{
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

// Waits until the socket holds at least count bytes.
bool waitForBytes(QLocalSocket& socket, qint64 count, const QDeadlineTimer& deadline)
{
    while (socket.bytesAvailable() < count) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(remaining(deadline)))
            return socket.bytesAvailable() >= count;
    }
    return true;
}

} // namespace

InstanceChannel::InstanceChannel(const QString& id, QObject* parent)
    : QObject(parent)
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

InstanceChannel::~InstanceChannel()
{
    release();
}

void InstanceChannel::release()
{
    if (m_server)
        m_server->close();
    m_lock->unlock();
}

bool InstanceChannel::_tryLock()
{
    // A folder where no lock can be made cannot hold a database that anyone writes either;
    // only a lock held by someone else means that another instance may run.
    if (!m_lock->tryLock(0))
        return m_lock->error() != QLockFile::LockFailedError;
    // Created with the process's umask: it names this host and machine, which is nobody else's business.
    QFile::setPermissions(m_lock->fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool InstanceChannel::takeOverStaleLock()
{
    if (m_primary)
        return true;
    // Only one start at a time decides. A kernel lock, not a lock file: it goes with its holder,
    // so a start killed while deciding leaves nothing that could keep later starts out.
    const QByteArray decisionPath = QFile::encodeName(m_lock->fileName() + QStringLiteral(".takeover"));
    const int decision = ::open(decisionPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (decision < 0)
        return false;
    const bool taken = _lockWithin(decision, takeOverWaitMs) && _takeOverUnderDecision();
    ::close(decision);
    return taken;
}

bool InstanceChannel::_lockWithin(int fd, int msecs)
{
    const QDeadlineTimer deadline(msecs);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

bool InstanceChannel::_takeOverUnderDecision()
{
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

bool InstanceChannel::_anyoneListens() const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    return socket.waitForConnected(listenCheckMs);
}

QString InstanceChannel::serverName(const QString& id, const QString& dataFolder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(id.toUtf8());
    hash.addData(QByteArray::number(qulonglong(getuid())));
    hash.addData(dataFolder.toUtf8());
    // Socket paths are short; a hash keeps the name well within the limit.
    return QStringLiteral("odv-") + QString::fromLatin1(hash.result().toHex().left(32));
}

void InstanceChannel::_listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the lock holder gets here, so a socket of that name is a leftover of a killed instance.
    QLocalServer::removeServer(m_serverName);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::_onNewConnection);
    m_server->listen(m_serverName);
}

void InstanceChannel::_onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { _read(socket); });
    }
}

void InstanceChannel::_read(QLocalSocket* socket)
{
    if (socket->bytesAvailable() < lengthBytes)
        return;
    QByteArray length(lengthBytes, Qt::Uninitialized);
    socket->peek(length.data(), lengthBytes);
    const quint32 size = qFromBigEndian<quint32>(length.constData());
    // A null or oversized message is never read: the sender is no instance of ours.
    if (size > quint32(ms_maxMessageBytes)) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < lengthBytes + qint64(size))
        return;
    socket->skip(lengthBytes);
    const QByteArray message = socket->read(size);
    // Answered before it is acted upon, so a message that opens a window does not keep its sender waiting.
    if (!isRequest(message)) {
        socket->write(&acknowledged, 1);
        socket->flush();
        socket->disconnectFromServer();
        Q_EMIT messageReceived(QString::fromUtf8(message));
        return;
    }
    if (!m_requestHandler) {
        socket->abort();
        return;
    }
    socket->write(&answered, 1);
    // The socket deletes itself when the sender hangs up; a late answer then goes nowhere.
    const QPointer<QLocalSocket> sender(socket);
    m_requestHandler(message, [sender](const QByteArray& answer) {
        if (!sender)
            return;
        sender->write(frame(answer));
        sender->disconnectFromServer();
    });
}

bool InstanceChannel::_connect(QLocalSocket& socket, int timeout) const
{
    // The first instance may have the lock but not be listening yet: keep trying until the deadline.
    const QDeadlineTimer deadline(timeout);
    for (;;) {
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(remaining(deadline)))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(connectRetryMs);
        if (deadline.hasExpired())
            return false;
    }
}

bool InstanceChannel::_deliver(QLocalSocket& socket, const QByteArray& message, int timeout) const
{
    if (m_primary || message.size() > ms_maxMessageBytes || !_connect(socket, timeout))
        return false;
    socket.write(frame(message));
    return socket.waitForBytesWritten(timeout);
}

bool InstanceChannel::sendMessage(const QString& message, int timeout)
{
    const QDeadlineTimer deadline(timeout);
    QLocalSocket socket;
    if (!_deliver(socket, message.toUtf8(), timeout))
        return false;
    return waitForBytes(socket, 1, deadline) && socket.read(1) == QByteArray(1, acknowledged);
}

InstanceChannel::Answer InstanceChannel::request(const QByteArray& request, int timeout)
{
    const QDeadlineTimer deadline(timeout);
    QLocalSocket socket;
    Answer answer;
    if (!_deliver(socket, request, timeout) || !waitForBytes(socket, 1, deadline))
        return answer;
    const QByteArray kind = socket.read(1);
    if (kind == QByteArray(1, acknowledged)) {
        answer.state = Answer::OlderInstance;
        return answer;
    }
    if (kind != QByteArray(1, answered) || !waitForBytes(socket, lengthBytes, deadline))
        return answer;
    const quint32 size = qFromBigEndian<quint32>(socket.read(lengthBytes).constData());
    if (!waitForBytes(socket, qint64(size), deadline))
        return answer;
    answer.reply = socket.read(size);
    answer.state = Answer::Answered;
    return answer;
}
