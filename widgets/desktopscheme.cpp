#include "widgets/desktopscheme.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString schemeKey = QStringLiteral("color-scheme");
const int preferDark = 1;
const int preferLight = 2;
// A running portal answers in a millisecond; a hung one must not hold up the first window long.
const int portalTimeoutMs = 500;

// Read answers a variant holding the value; older portals wrap it in a second variant.
int schemeValue(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    bool ok = false;
    const uint number = value.toUInt(&ok);
    return ok ? int(number) : 0;
}

} // namespace

DesktopScheme::DesktopScheme(QObject* parent)
    : QObject(parent)
    , m_paletteDark(_paletteIsDark())
{
    qGuiApp->installEventFilter(this);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    _askPortal();
    // After the first exchange on the bus: connected before it, on the process's first use of the
    // session bus, Qt 6.4 (measured) never delivers the signal.
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(_onSettingChanged(QString, QString, QDBusVariant)));
}

bool DesktopScheme::prefersDark() const
{
    if (portalDecides())
        return m_portalValue == preferDark;
    return m_paletteDark;
}

bool DesktopScheme::portalDecides() const
{
    return m_portalValue == preferDark || m_portalValue == preferLight;
}

void DesktopScheme::setPaletteOverridden(bool overridden)
{
    m_paletteOverridden = overridden;
    if (overridden)
        return;
    const bool wasDark = prefersDark();
    m_paletteDark = _paletteIsDark();
    _notifyIfChanged(wasDark);
}

bool DesktopScheme::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qGuiApp && event->type() == QEvent::ApplicationPaletteChange && !m_paletteOverridden) {
        const bool wasDark = prefersDark();
        m_paletteDark = _paletteIsDark();
        _notifyIfChanged(wasDark);
    }
    return QObject::eventFilter(watched, event);
}

void DesktopScheme::_onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group == appearanceGroup && key == schemeKey)
        _setPortalValue(schemeValue(value.variant()));
}

void DesktopScheme::_askPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage read =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    read << appearanceGroup << schemeKey;
    const QDBusConnectionInterface* names = bus.interface();
    if (names && names->isServiceRegistered(portalService)) {
        // Running: asked at once, so that the first window is drawn in the desktop's scheme.
        const QDBusMessage reply = bus.call(read, QDBus::Block, portalTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            _setPortalValue(schemeValue(reply.arguments().constFirst()));
        return;
    }
    if (!names || !names->activatableServiceNames().value().contains(portalService))
        return;
    // Started on demand: the answer comes when the portal is up, and the scheme follows it then.
    auto* call = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &DesktopScheme::_onPortalReply);
}

void DesktopScheme::_onPortalReply(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    const QDBusMessage reply = call->reply();
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        _setPortalValue(schemeValue(reply.arguments().constFirst()));
}

void DesktopScheme::_setPortalValue(int value)
{
    const bool wasDark = prefersDark();
    m_portalValue = value;
    _notifyIfChanged(wasDark);
}

void DesktopScheme::_notifyIfChanged(bool wasDark)
{
    if (prefersDark() != wasDark)
        emit changed();
}

bool DesktopScheme::_paletteIsDark()
{
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}
