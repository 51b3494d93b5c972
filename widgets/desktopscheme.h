#pragma once

#include <QObject>

class QDBusVariant;
class QDBusPendingCallWatcher;

// Whether the desktop prefers a dark look: the freedesktop portal's "color-scheme" where the portal
// answers with a preference, otherwise the lightness of the desktop's window palette. Follows both
// while the program runs.
class DesktopScheme : public QObject
{
    Q_OBJECT

public:
    explicit DesktopScheme(QObject* parent = nullptr);

    bool prefersDark() const;
    // The portal answered "prefer dark" or "prefer light" (not "no preference", not silence).
    bool portalDecides() const;
    // While the program puts a palette of its own in place, the application palette is not the desktop's.
    void setPaletteOverridden(bool overridden);

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public Q_SLOTS:
    // The portal's SettingChanged. Public and string-connected: QDBusConnection in Qt 6.4 connects a
    // D-Bus signal to public slots only.
    void _onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void _askPortal();
    void _onPortalReply(QDBusPendingCallWatcher* call);
    void _setPortalValue(int value);
    void _notifyIfChanged(bool wasDark);
    static bool _paletteIsDark();

    // The portal's value: 0 no preference, 1 dark, 2 light; -1 before or without an answer.
    int m_portalValue = -1;
    bool m_paletteDark = false;
    bool m_paletteOverridden = false;
};
