#include "singleapplication.h"

SingleApplication::SingleApplication(const QString& id, int& argc, char** argv)
    : QApplication(argc, argv)
    , m_channel(new InstanceChannel(id, this))
{
    connect(m_channel, &InstanceChannel::messageReceived, this, [this](const QString& message) {
        Q_EMIT messageReceived(message);
        // Only a second start asks for the window; other messages open windows of their own.
        if (m_activateOnMessage && message == QLatin1String("show"))
            activateWindow();
    });
}

SingleApplication::~SingleApplication() = default;

void SingleApplication::release()
{
    m_channel->release();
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
