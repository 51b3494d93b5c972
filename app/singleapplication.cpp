/*
 * Connects the application object to the channel between program starts and brings a window
 * forward when another start asks for it. An incoming message is first passed on as a signal; if
 * it is a show message and activation is enabled, the registered window is restored, raised and,
 * under Wayland, activated with the token in the message.
 */
#include "singleapplication.h"

#include "app/waylandactivation.h"

#include <QWindow>

SingleApplication::SingleApplication(const QString& id, int& argc, char** argv)
    : QApplication(argc, argv)
    , m_channel(new InstanceChannel(id, this))
{
    // Directly connected handlers run before the activation, so a window they register is used for
    // the same message. In "show abc" the first 5 characters are dropped, leaving the token "abc";
    // a bare "show" leaves it empty.
    connect(m_channel, &InstanceChannel::messageReceived, this, [this](const QString& message) {
        Q_EMIT messageReceived(message);
        // Only a second start asks for the window; other messages open windows of their own.
        if (m_activateOnMessage && isShowMessage(message))
            activateWindow(message.mid(showMessage(QString()).size() + 1));
    });
}

SingleApplication::~SingleApplication() = default;

void SingleApplication::release()
{
    m_channel->release();
}

void SingleApplication::setActivationWindow(QWidget* window, bool activateOnMessage)
{
    // Held in a QPointer, so a deleted window reads as null and activateWindow() does nothing.
    m_activationWindow = window;
    m_activateOnMessage = activateOnMessage;
}

QString SingleApplication::showMessage(const QString& activationToken)
{
    const QString show = QStringLiteral("show");
    return activationToken.isEmpty() ? show : show + QLatin1Char(' ') + activationToken;
}

bool SingleApplication::isShowMessage(const QString& message)
{
    const QString show = showMessage(QString());
    // The space is part of the test, so "showing" is refused, and so is "show " with no token
    // after it.
    return message == show || (message.startsWith(show + QLatin1Char(' ')) && message.size() > show.size() + 1);
}

void SingleApplication::activateWindow(const QString& activationToken)
{
    if (!m_activationWindow)
        return;
    // Clears just the minimized bit, so a maximized window comes back maximized.
    m_activationWindow->setWindowState(m_activationWindow->windowState() & ~Qt::WindowMinimized);
    m_activationWindow->show();
    m_activationWindow->raise();
    m_activationWindow->activateWindow();
    // Under Wayland the calls above cannot bring forward a window of a program that has no focus.
    WaylandActivation::activate(m_activationWindow->windowHandle(), activationToken);
}
