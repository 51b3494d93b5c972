#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

// A CalDAV server of a test's own on 127.0.0.1 with a scratch folder: Radicale with one user "ann"
// whose password is "secret", or Xandikos, which has no authentication of its own (it serves one
// user and takes any credentials). It can be killed as in a crash and started again on the same
// port and folder.
class DavServer
{
public:
    enum Kind
    {
        Radicale,
        Xandikos,
    };

    explicit DavServer(Kind kind = Radicale);
    ~DavServer();
    DavServer(const DavServer&) = delete;
    DavServer& operator=(const DavServer&) = delete;

    bool start();
    void stop();
    // Ends it at once (SIGKILL), as a crash would.
    void kill();
    // Starts it again on the port and folder it had (what a crash left locked unlocked).
    bool restart();

    Kind kind() const { return m_kind; }
    QString name() const { return m_kind == Radicale ? QStringLiteral("Radicale") : QStringLiteral("Xandikos"); }
    bool checksPasswords() const { return m_kind == Radicale; }
    QString user() const { return QStringLiteral("ann"); }
    QString password() const { return QStringLiteral("secret"); }
    QUrl url(const QString& path = QStringLiteral("/")) const;
    // Where the user's task lists are made.
    QUrl home() const;
    // The address of a task list of the user's.
    QUrl list(const QString& name) const;

private:
    bool _startOn(quint16 port);

    Kind m_kind;
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};
