#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

// A Radicale of the test's own on 127.0.0.1, with a scratch folder and one user "ann" whose
// password is "secret". Stopped with the object.
class RadicaleServer
{
public:
    static inline const QString ms_user = QStringLiteral("ann");
    static inline const QString ms_password = QStringLiteral("secret");

    RadicaleServer() = default;
    ~RadicaleServer();
    RadicaleServer(const RadicaleServer&) = delete;
    RadicaleServer& operator=(const RadicaleServer&) = delete;

    bool start();
    void stop();
    QUrl url(const QString& path = QStringLiteral("/")) const;
    // The user's calendar home, as Radicale makes it.
    QUrl home() const { return url(QStringLiteral("/%1/").arg(ms_user)); }

    // Makes a task list under the home, as another client would.
    bool makeList(const QString& segment, const QString& displayName);

private:
    bool _startOn(quint16 port, const QString& users);

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};
