#pragma once

#include <QProcess>
#include <QString>

// A private Xvfb for whole-program tests; stopped when the object goes.
class XServer
{
public:
    XServer();
    ~XServer();

    bool start();
    QString display() const { return m_display; }
    QProcessEnvironment environment() const;

private:
    QProcess m_process;
    QString m_display;
};
