#pragma once

#include <QObject>

class QSocketNotifier;

// Ends the event loop on SIGTERM, SIGINT and SIGHUP, so that a logout or a service stop
// runs the normal shutdown and writes pending changes. The handler only writes a byte to
// a socket pair; the quit happens in the event loop.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void received(int signalNumber);

private:
    void _onReadable();

    QSocketNotifier* m_notifier = nullptr;
};
