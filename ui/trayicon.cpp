/*
 * Puts an icon with a context menu in the system tray, and through it shows or hides the main
 * window, opens dialogs and displays balloon messages. The menu is built once with blank entries,
 * and a separate pass fills in the texts, so a change of language only repeats that pass. An
 * update check starts at construction and its answer arrives later through a queued signal.
 * Reminders and the new version notice share the one balloon, so two flags record what was shown
 * and decide where a click on it leads.
 */
#include "ui/trayicon.h"

#include "app/platform.h"
#include "app/producthelper.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/calendarimporter.h"
#include "dialogs/exportdialog.h"
#include "net/netservices.h"
#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"
#include "ui/groupnames.h"
#include "ui/iconshelper.h"
#include "ui/mainwindow.h"
#include "ui/reminders.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QUrl>

namespace {

const int newVersionMessageMs = 10000;
const int reminderMessageMs = 15000;

} // namespace

TrayIcon::TrayIcon(MainWindow* window, QObject* parent)
    : QSystemTrayIcon(parent)
    , m_window(window)
    , m_menu(new QMenu)
{
    setIcon(IconsHelper::trayIcon(QString()));
    setToolTip(ProductHelper::productDisplayName());

    // Has to come before retranslateUI(), which sets texts on the actions created here without
    // checking most of them for null.
    _buildMenu();
    setContextMenu(m_menu);
    connect(this, &QSystemTrayIcon::messageClicked, this, &TrayIcon::_onMessageClicked);
    connect(this, &QSystemTrayIcon::activated, this, &TrayIcon::_onActivated);

    m_netServices = NetServices::shared();
    // The answer comes from the runner's thread.
    connect(m_netServices.get(), &NetServices::updatesChecked, this, &TrayIcon::_onUpdatesChecked,
            Qt::QueuedConnection);
    // Asked only once the slot is connected, so the answer cannot arrive before anyone listens.
    m_netServices->checkForUpdates();

    retranslateUI();
}

TrayIcon::~TrayIcon()
{
    // The menu was created without a parent and setContextMenu() takes no ownership, so it has to
    // be disposed of here.
    m_menu->deleteLater();
}

void TrayIcon::_buildMenu()
{
    m_showAction = m_menu->addAction(QString(), this, &TrayIcon::_onShow);
    QFont bold = m_showAction->font();
    bold.setWeight(QFont::Bold);
    m_showAction->setFont(bold);
    m_menu->addSeparator();
    m_exportAction = m_menu->addAction(QString(), this, &TrayIcon::_onExport);
    m_importMenu = m_menu->addMenu(QString());
    // Tied to the opening of the whole menu, not of the submenu, so the groups are already listed
    // when the user reaches the submenu.
    connect(m_menu, &QMenu::aboutToShow, this, &TrayIcon::_fillImportMenu);
    m_syncAction = m_menu->addAction(QString(), m_window, &MainWindow::showSyncDialog);
    if (Reminders* reminders = m_window->reminders())
        m_menu->addMenu(reminders->menu());
    // The donate and preferences entries are optional; their pointers stay null when left out,
    // which retranslateUI() checks.
    if (ProductHelper::donationEnabled()) {
        m_donateAction = m_menu->addAction(QString(), this, &TrayIcon::_onDonate);
        m_menu->addSeparator();
    }
    if (prefs::hasPrefsDialog())
        m_preferencesAction = m_menu->addAction(QString(), this, &TrayIcon::_onPreferences);
    m_aboutAction = m_menu->addAction(QString(), this, &TrayIcon::_onAbout);
    m_menu->addSeparator();
    m_exitAction = m_menu->addAction(QString(), qApp, &QCoreApplication::quit);
}

void TrayIcon::retranslateUI()
{
    m_showAction->setText(tr("Show %1").arg(ProductHelper::productDisplayName()));
    m_exportAction->setText(tr("Export..."));
    m_importMenu->setTitle(tr("Import iCalendar into"));
    m_syncAction->setText(tr("Sync..."));
    if (m_donateAction)
        m_donateAction->setText(tr("Donate..."));
    if (m_preferencesAction)
        m_preferencesAction->setText(tr("Preferences..."));
    m_aboutAction->setText(tr("About"));
    m_exitAction->setText(tr("Exit"));
}

void TrayIcon::_onShow()
{
    // show() alone would leave a minimized window minimized.
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
    m_window->activateWindow();
    // A dialog open over the window keeps the keyboard, so that Escape still closes it.
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        dialog->raise();
        dialog->activateWindow();
    }
}

void TrayIcon::_onActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason != QSystemTrayIcon::Trigger)
        return;
    // A window that is visible but lies behind another is not active, so the click brings it
    // forward and does not hide it.
    if (m_window->isVisible() && !m_window->isMinimized() && m_window->isActiveWindow())
        m_window->hide();
    else
        _onShow();
}

void TrayIcon::_onExport()
{
    ExportDialog::showMe(m_window, FocusGroup::Id());
}

void TrayIcon::_fillImportMenu()
{
    // Drops the entries of the previous opening, which would otherwise pile up; without a storage
    // the submenu stays empty.
    m_importMenu->clear();
    const std::shared_ptr<TaskStorage> storage = TaskStorageAccess::storage();
    if (!storage)
        return;
    QVector<FocusGroup::Id> groups;
    storage->enumGroups(groups);
    for (const FocusGroup::Id& id : groups) {
        if (id == TaskStorage::ms_completedId || id == TaskStorage::ms_trashId)
            continue;
        QString name = GroupNames::displayName(storage->getGroup(id));
        // A group's "&" is its own, not a shortcut.
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The id is captured by value because the entry outlives the local list of groups.
        m_importMenu->addAction(name, this, [this, id] { CalendarImporter::run(m_window, id); });
    }
}

void TrayIcon::_onDonate()
{
    ProductHelper::donate(m_window);
}

void TrayIcon::_onPreferences()
{
    // exec() runs its own event loop, so this slot can be entered again while the dialog is open;
    // the pointer then stops a second one.
    if (m_preferencesDialog)
        return;
    m_preferencesDialog = prefs::dialogForPlatform(m_window);
    if (!m_preferencesDialog)
        return;
    m_preferencesDialog->exec();
    // The QPointer turns null if the dialog was destroyed while exec() ran, hence the second
    // check.
    if (m_preferencesDialog)
        m_preferencesDialog->deleteLater();
}

void TrayIcon::_onAbout()
{
    AboutDialog::showMe(m_window);
}

void TrayIcon::_onUpdatesChecked(UpdateInformation updateInfo)
{
    UpdateInformation::ProductInfo info;
    if (!updateInfo.productInfo(ProductHelper::productId().toString(), info) || !info.valid())
        return;
    // Strictly older only: with 2.1 running, an answer of 2.1 says nothing and 2.2 is announced.
    if (!(ProductHelper::productVersion() < info.m_version))
        return;
    ProductHelper::setLatestProductVersion(info.m_version);
    m_newVersionAnnounced = true;
    // The balloon now holds the version notice, so a click must no longer count as one on an
    // earlier reminder.
    m_reminderShown = false;
    showMessage(tr("New version"),
                tr("A new version %1 is available! Click here to download.").arg(info.m_version.toString()),
                QSystemTrayIcon::Information, newVersionMessageMs);
}

void TrayIcon::showReminder(const QString& title, const QString& body)
{
    m_reminderShown = true;
    showMessage(title, body, QSystemTrayIcon::Information, reminderMessageMs);
}

void TrayIcon::setSyncStatus(const QString& details)
{
    const QString name = ProductHelper::productDisplayName();
    setToolTip(details.isEmpty() ? name : name + QLatin1Char('\n') + details);
}

void TrayIcon::_onMessageClicked()
{
    // The X11 tray reports a right click on the icon as a click on a balloon still showing:
    // that click opens the menu, not the browser.
    if (QGuiApplication::mouseButtons() & Qt::RightButton)
        return;
    // Checked before the version flag, which stays set once a version is announced: a reminder
    // shown after that notice still gets its own click.
    if (m_reminderShown) {
        emit reminderClicked();
        return;
    }
    if (!m_newVersionAnnounced)
        return;
    QDesktopServices::openUrl(QUrl(ProductHelper::productUrl()));
}
