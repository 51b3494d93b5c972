#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// The rendezvous of the instances of one user and data folder, without any window: the first one
// holds a lock file in the data folder and listens on a local socket that only the same user can
// reach; later ones pass it a message, or a request that it answers. The running instance, not the
// file, is the truth: a lock that no instance answers for can be taken over.
class InstanceChannel : public QObject
{
    Q_OBJECT

public:
    // What a later instance may send at most; a longer message is refused unread.
    static const int ms_maxMessageBytes = 256 * 1024;

    // A request's fate at the other end.
    struct Answer
    {
        enum State
        {
            Answered,
            NoAnswer,
            // A version from before requests took it as a plain message.
            OlderInstance,
        };
        State state = NoAnswer;
        QByteArray reply;
    };
    // Sends the answer to a request, at once or later (a sync that takes a while), once; an answer
    // after the sender gave up goes nowhere.
    using Reply = std::function<void(const QByteArray& answer)>;
    using RequestHandler = std::function<void(const QByteArray& request, const Reply& reply)>;

    InstanceChannel(const QString& id, QObject* parent = nullptr);
    ~InstanceChannel() override;

    bool isPrimary() const { return m_primary; }
    // Stops listening and gives up the lock, so that a later start runs as the first instance.
    void release();
    bool sendMessage(const QString& message, int timeout);
    Answer request(const QByteArray& request, int timeout);
    // After a send found no instance: takes over a lock that nobody listens for and no live process
    // holds (copied from another machine, empty or garbled). True when this one is now the first;
    // one at a time decides, so racing starts leave one.
    bool takeOverStaleLock();
    // Where the first instance answers requests; without a handler they go unanswered.
    void setRequestHandler(RequestHandler handler) { m_requestHandler = std::move(handler); }

    // A request is a JSON object; any other message is a plain word such as "show".
    static bool isRequest(const QByteArray& message) { return message.startsWith('{'); }
    // The socket name the instances of one id, user and data folder meet on.
    static QString serverName(const QString& id, const QString& dataFolder);

Q_SIGNALS:
    void messageReceived(const QString& message);

private:
    bool _tryLock();
    bool _anyoneListens() const;
    // Waits for an exclusive kernel lock on the file for at most msecs.
    static bool _lockWithin(int fd, int msecs);
    bool _takeOverUnderDecision();
    void _listen();
    void _onNewConnection();
    void _read(QLocalSocket* socket);
    bool _connect(QLocalSocket& socket, int timeout) const;
    bool _deliver(QLocalSocket& socket, const QByteArray& message, int timeout) const;

    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    bool m_primary = false;
    RequestHandler m_requestHandler;
};
