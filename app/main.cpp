#include "app/commandarguments.h"
#include "app/commandlinetool.h"
#include "app/commandservice.h"
#include "app/language.h"
#include "app/loghelper.h"
#include "app/odvapp.h"
#include "app/pathhelper.h"
#include "app/programsettings.h"
#include "app/taskcore.h"
#include "app/terminationsignals.h"
#include "app/usermetrics.h"
#include "app/waylandactivation.h"
#include "dialogs/passwordprompt.h"
#include "net/netservices.h"
#include "sync/syncaccount.h"
#include "sync/syncservice.h"
#include "ui/accessiblewindows.h"
#include "ui/actionshelper.h"
#include "ui/draghelper.h"
#include "ui/iconshelper.h"
#include "ui/mainwindow.h"
#include "ui/quickaddwindow.h"
#include "ui/systemtray.h"
#include "ui/trayicon.h"
#include "widgets/colorscheme.h"
#include "widgets/programstyle.h"
#include "widgets/stylehelper.h"

#include <QLibraryInfo>

#include <cstdlib>
#include <memory>

namespace {

// Every instance of every version must use this text, or a second start would not find the first.
const QString strApplicationId = QStringLiteral("FAC47CC7-8B64-42cd-87FA-6D4A0C5149BF");
// At exit a running sync gets this long to stop; what it did not apply goes out with the next one.
const int syncStopMs = 3000;

} // namespace

int main(int argc, char** argv)
{
    // Task commands work without a display: no window system is touched for them.
    if (!CommandArguments::needsDisplay(argc, argv))
        return CommandLineTool::run(strApplicationId, argc, argv);
    const bool quickAdd = argc > 1 && qstrcmp(argv[1], "quick-add") == 0;

    int exitCode = 0;
    {
        OdvApp app(strApplicationId, argc, argv);
        QApplication::setStyle(new ProgramStyle);
        accessiblewindows::install();
        QApplication::setWindowIcon(IconsHelper::appIcon(0, QString()));

        // Plug-ins only from Qt's own folder: never from the program's folder or the environment.
        QCoreApplication::setLibraryPaths({QLibraryInfo::path(QLibraryInfo::PluginsPath)});

        bool tookOverStaleLock = false;
        if (app.isRunning()) {
            const QString message =
                quickAdd ? QStringLiteral("quick-add") : OdvApp::showMessage(WaylandActivation::takeStartToken());
            if (app.sendMessage(message, 5000))
                return 0;
            // Nobody answered: the lock may be a leftover that the file alone cannot tell apart.
            tookOverStaleLock = app.takeOverStaleLock();
            if (!tookOverStaleLock)
                return 0;
        }

        // Installed before anything is written, so a stop at any moment still runs the shutdown below.
        TerminationSignals terminationSignals;

        logging::LogHelper* log = dynamic_singleton<logging::LogHelper>::object();
        log->init(PathHelper::logFile());
        LOG_INFO(QStringLiteral("======================= Startup ======================="));
        if (tookOverStaleLock)
            LOG_WARN(QStringLiteral("No instance answered for the lock in ")
                     + PathHelper::getPath(PathHelper::UserData, false) + QStringLiteral(": took it over as stale"));

        const TaskStorage::ErrorType loaded = dynamic_singleton<TaskCore>::object()->init();
        if (loaded != TaskStorage::ErrorNone) {
            TaskCore::showLoadFailure(loaded);
            // The reader's lines say why; nothing else is saved or destroyed on this way out.
            log->flush();
            return 1;
        }
        if (const QString aside = TaskCore::store()->journalKeptAside(); !aside.isEmpty())
            TaskCore::showJournalKeptAside(aside);

        ProgramSettings* settings = dynamic_singleton<ProgramSettings>::object();
        if (!settings->load(PathHelper::settingsFile()))
            settings->resetToDefaults();
        settings->upgradeSettings();

        dynamic_singleton<UserMetrics>::object()->load(PathHelper::metricsFile());
        Language::loadLanguageSettings();
        ColorScheme::object()->setChoice(ColorScheme::choiceFromName(settings->m_colorScheme));

        auto* window = new MainWindow(nullptr);
        // Without a tray a hidden window would be out of reach.
        if (!quickAdd && (settings->m_openWindowOnStartup || !SystemTray::isAvailable()))
            window->show();
        app.setActivationWindow(window, true);

        QuickAddWindow quickAddWindow;
        QObject::connect(&app, &SingleApplication::messageReceived, &quickAddWindow, [&](const QString& message) {
            if (message == QLatin1String("quick-add"))
                quickAddWindow.present();
        });
        // Started only for a quick add and with no tray to stay in: the task is written as the program ends.
        if (quickAdd && !SystemTray::isAvailable())
            QObject::connect(&quickAddWindow, &QuickAddWindow::closed, &app, &QCoreApplication::quit);
        if (quickAdd)
            quickAddWindow.present();
        auto syncService =
            std::make_unique<SyncService>(*TaskCore::store(), SyncAccount::defaultPath(), PathHelper::syncStateFile());
        window->setSyncService(syncService.get());
        app.channel()->setRequestHandler(
            [sync = syncService.get()](const QByteArray& request, const InstanceChannel::Reply& reply) {
                CommandService::answer(request, reply, sync);
            });

        auto* trayIcon = new TrayIcon(window, nullptr);
        trayIcon->setVisible(true);
        window->setTrayIcon(trayIcon);
        QObject::connect(window, &MainWindow::syncAccountChanged, syncService.get(), &SyncService::setAccount);
        QObject::connect(window, &MainWindow::syncAccountRemoved, syncService.get(), &SyncService::removeAccount);
        QObject::connect(syncService.get(), &SyncService::passwordNeeded, window, [&](const PasswordOutcome& read) {
            PasswordPrompt* prompt = PasswordPrompt::ask(window, syncService->account(), read);
            QObject::connect(prompt, &PasswordPrompt::entered, syncService.get(), &SyncService::setPassword);
        });
        syncService->load(true);

        QApplication::setQuitOnLastWindowClosed(false);

        exitCode = app.exec();
        LOG_DEBUG(QStringLiteral("app.exec() returns ") + QString::number(exitCode));

        // Before the windows and the store go: the sync applies its last changes on this thread.
        app.channel()->setRequestHandler(nullptr);
        syncService->stop(syncStopMs);
        syncService.reset();
        delete trayIcon;
        delete window;
        dynamic_singleton<ColorScheme>::destroy();

        LOG_INFO(QStringLiteral("Shutdown"));

        // Stops the commit thread: what is still pending is made durable in the journal (the whole
        // database only when the journal failed), so that no logout waits for a large database; the
        // tasks first, so that a session that ends the program soon after cuts off nothing but the settings.
        TaskCore::store()->setCloseByJournal(true);
        dynamic_singleton<TaskCore>::destroy();
        dynamic_singleton<UserMetrics>::object()->save(PathHelper::metricsFile());
        settings->save(PathHelper::settingsFile());
        const bool networkIdle = NetServices::destroyShared();

        dynamic_singleton<UserMetrics>::destroy();
        dynamic_singleton<ProgramSettings>::destroy();
        dynamic_singleton<IconsHelper>::destroy();
        dynamic_singleton<DragHelper>::destroy();
        dynamic_singleton<ActionsHelper>::destroy();
        dynamic_singleton<fancy::StyleHelper>::destroy();
        dynamic_singleton<logging::LogHelper>::destroy();
        if (!networkIdle) {
            // Everything is saved; only the toolkit's teardown is left, and it would wait for the
            // resolver of a broken-off request (seconds when the network is gone or hangs).
            app.release();
            std::_Exit(exitCode);
        }
    }
    return exitCode;
}
