#pragma once

#include "net/updateinformation.h"

#include <QPointer>
#include <QSystemTrayIcon>

#include <memory>

class MainWindow;
class NetServices;
class QAction;
class QDialog;
class QMenu;

// Keeps the program reachable while its window is hidden, and announces a newer version once.
class TrayIcon : public QSystemTrayIcon
{
    Q_OBJECT

public:
    TrayIcon(MainWindow* window, QObject* parent);
    ~TrayIcon() override;

    void retranslateUI();

    QMenu* menu() const { return m_menu; }
    // A reminder in the balloon, where no notification service answers; a click on it is reminderClicked.
    void showReminder(const QString& title, const QString& body);
    // How the sync stands, under the program's name in the tool tip; empty without an account.
    void setSyncStatus(const QString& details);

signals:
    void reminderClicked();

private slots:
    void _onShow();
    // A left click: shows the window, or hides it when it is shown and active.
    void _onActivated(QSystemTrayIcon::ActivationReason reason);
    void _onExport();
    // Lists the groups a file can be imported into, as the menu opens.
    void _fillImportMenu();
    void _onDonate();
    void _onPreferences();
    void _onAbout();
    void _onUpdatesChecked(UpdateInformation updateInfo);
    void _onMessageClicked();

private:
    void _buildMenu();

    MainWindow* m_window;
    QMenu* m_menu;
    QAction* m_showAction = nullptr;
    QAction* m_exportAction = nullptr;
    QMenu* m_importMenu = nullptr;
    QAction* m_syncAction = nullptr;
    QAction* m_donateAction = nullptr;
    QAction* m_preferencesAction = nullptr;
    QAction* m_aboutAction = nullptr;
    QAction* m_exitAction = nullptr;
    QPointer<QDialog> m_preferencesDialog;
    // Some trays report clicks on other programs' notifications too.
    bool m_newVersionAnnounced = false;
    // Whether the balloon last shown is a reminder.
    bool m_reminderShown = false;
    std::shared_ptr<NetServices> m_netServices;
};
