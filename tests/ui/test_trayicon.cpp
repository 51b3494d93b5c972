/*
 * Drives a tray icon wired to a main window through its menu, tool tip, update message, sync
 * dialog and exit entry. Qt Test calls initTestCase once, then init, one test and cleanup in turn,
 * so window and tray are new for each test while the task store, the settings and the network
 * services last for the whole run. Tests find menu entries by their text and feed update answers
 * into the shared network object's signal. They then read back the recorded version and the
 * addresses caught in m_urls.
 */
#include "app/producthelper.h"
#include "app/programsettings.h"
#include "app/taskcore.h"
#include "dialogs/filedialogs.h"
#include "dialogs/syncdialog.h"
#include "filebytes.h"
#include "net/netservices.h"
#include "store/taskstorageaccess.h"
#include "sync/syncservice.h"
#include "ui/actionshelper.h"
#include "ui/mainwindow.h"
#include "ui/syncstatusline.h"
#include "ui/systemtray.h"
#include "ui/trayicon.h"
#include "widgets/messageboxes.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

// Catches what the program asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // In the order of opening; init empties it, so a test sees only its own addresses.
    QList<QUrl> m_opened;

public slots:
    // QDesktopServices calls this by the name "open", so it must stay a slot with that name and a
    // single QUrl argument.
    void open(const QUrl& url) { m_opened << url; }
};

class TestTrayIcon : public QObject
{
    Q_OBJECT

private:
    // The values go into the JSON unescaped, so a version must hold no quote or backslash.
    static QByteArray updateAnswer(const QString& version)
    {
        return QStringLiteral("{\"updates\":[{\"id\":\"%1\",\"version\":\"%2\",\"url\":\"%3\"}]}")
            .arg(ProductHelper::productId().toString(), version, ProductHelper::productUrl())
            .toUtf8();
    }

    // Separators become "|", so a single list comparison checks both order and grouping.
    QStringList menuTexts() const
    {
        QStringList texts;
        for (QAction* action : m_tray->menu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        return texts;
    }

    // Matches the whole text: "Sync..." finds its entry, "Sync" gives null.
    QAction* menuAction(const QString& text) const
    {
        for (QAction* action : m_tray->menu()->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    // Parses the answer and emits the signal itself, so no request goes out.
    void deliver(const QByteArray& answer)
    {
        const UpdateInformation information(&answer);
        QVERIFY(information.isValid());
        emit NetServices::shared()->updatesChecked(information);
    }

    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<TrayIcon> m_tray;
    UrlCatcher m_urls;

private slots:
    void initTestCase()
    {
        QCOMPARE(dynamic_singleton<TaskCore>::object()->init(), TaskStorage::ErrorNone);
        dynamic_singleton<ProgramSettings>::object()->resetToDefaults();
        SystemTray::setAvailableForTesting(true);
        // Both schemes are diverted, so an opened page lands in m_urls instead of starting a
        // browser.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_urls, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");
    }

    void init()
    {
        // The latest version is kept outside the window and tray, so a "0.3.0" recorded by one
        // test would otherwise still be there in the next.
        ProductHelper::setLatestProductVersion(ProductVersion());
        m_urls.m_opened.clear();
        m_window = std::make_unique<MainWindow>(nullptr);
        m_tray = std::make_unique<TrayIcon>(m_window.get(), nullptr);
        // The tray takes the window in its constructor, so the window can be told of the tray only
        // afterwards.
        m_window->setTrayIcon(m_tray.get());
    }

    void cleanup()
    {
        // The tray goes first because it was built on the window's pointer.
        m_tray.reset();
        m_window.reset();
    }

    // The sync's state under the group panel and in the tool tip, gone with the account.
    void syncStatusInTheLineAndTheToolTip()
    {
        // Declared before the service, so the folder of its two files is removed only after the
        // service is gone.
        QTemporaryDir dir;
        SyncService service(*TaskCore::store(), dir.filePath(QStringLiteral("sync-account.json")),
                            dir.filePath(QStringLiteral("sync-state.json")));
        m_window->setSyncService(&service);
        SyncStatusLine* line = m_window->syncStatusLine();
        QVERIFY(line->isHidden());
        QCOMPARE(m_tray->toolTip(), QStringLiteral("Ordivo"));

        // Nobody listens on port 1.
        SyncAccount account;
        account.m_server = QUrl(QStringLiteral("http://127.0.0.1:1/"));
        account.m_user = QStringLiteral("ann");
        account.m_home = QUrl(QStringLiteral("http://127.0.0.1:1/ann/"));
        account.m_links.append(
            {TaskStorage::ms_inboxId, QUrl(QStringLiteral("http://127.0.0.1:1/ann/inbox/")), QStringLiteral("Inbox")});
        service.setAccount(account, QStringLiteral("secret"));
        QVERIFY(service.scheduler().syncNow());
        // The sync fails later, from the event loop. The wait ends as soon as the problem shows;
        // 60000 ms is only the ceiling.
        QTRY_VERIFY_WITH_TIMEOUT(line->showsProblem(), 60000);
        QVERIFY(!line->isHidden());
        QCOMPARE(line->text(), QStringLiteral("The server 127.0.0.1 cannot be reached"));
        QCOMPARE(m_tray->toolTip(), QStringLiteral("Ordivo\nThe server 127.0.0.1 cannot be reached\nNot synced yet"));

        // The checks that follow do not wait, so the line and the tool tip must change within this
        // call.
        service.removeAccount();
        QVERIFY(line->isHidden());
        QCOMPARE(m_tray->toolTip(), QStringLiteral("Ordivo"));
        // The service dies at the end of this function but the window lives until cleanup, so it
        // must let go of the service here.
        m_window->setSyncService(nullptr);
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        dynamic_singleton<TaskCore>::destroy();
        NetServices::destroyShared();
        dynamic_singleton<ActionsHelper>::destroy();
    }

    void menuEntriesInOrder()
    {
        QCOMPARE(menuTexts(),
                 (QStringList{QStringLiteral("Show Ordivo"), QStringLiteral("|"), QStringLiteral("Export..."),
                              QStringLiteral("Import iCalendar into"), QStringLiteral("Sync..."),
                              QStringLiteral("Reminders"), QStringLiteral("About"), QStringLiteral("|"),
                              QStringLiteral("Exit")}));
        QVERIFY(m_tray->menu()->actions().first()->font().bold());
        QCOMPARE(m_tray->toolTip(), QStringLiteral("Ordivo"));
    }

    // The import lists the groups a task can be added to as the menu opens ("&" in a name shown as
    // typed) and imports into the one chosen.
    void importsIntoTheGroupChosen()
    {
        const std::shared_ptr<TaskStorage> storage = TaskStorageAccess::storage();
        // The storage outlives the test, so the group is removed again at the end.
        const FocusGroup::Id work = storage->createGroup(QStringLiteral("Work & play"), QStringLiteral("star"));
        QMenu* import = menuAction(QStringLiteral("Import iCalendar into"))->menu();
        QVERIFY(import);
        // Stands in for opening the menu, which is when the group list is filled.
        emit m_tray->menu()->aboutToShow();
        QStringList names;
        for (const QAction* action : import->actions())
            names << action->text();
        QCOMPARE(names.mid(0, 1), QStringList{QStringLiteral("Inbox")});
        // A single "&" in an action's text would mark a shortcut key, so it is doubled to show as
        // one.
        QCOMPARE(names.last(), QStringLiteral("Work && play"));
        QVERIFY(!names.contains(QStringLiteral("Completed")) && !names.contains(QStringLiteral("Trash")));

        const QString path = QDir::home().filePath(QStringLiteral("tray.ics"));
        QVERIFY(writeFileBytes(path,
                               "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:tray@example\r\nSUMMARY:From the tray\r\n"
                               "END:VTODO\r\nEND:VCALENDAR\r\n"));
        // Both answers are queued beforehand because the import runs to its end inside trigger().
        FileDialogs::answerNext(path);
        MessageBoxes::answerNext(QMessageBox::Ok);
        import->actions().last()->trigger();
        QCOMPARE(MessageBoxes::takeShown().size(), 1);
        const QList<TodoTask::Id> tasks = storage->getGroup(work).tasks();
        QCOMPARE(tasks.size(), 1);
        QCOMPARE(storage->get(tasks.first()).name(), QStringLiteral("From the tray"));
        FileDialogs::takeAsked();
        storage->removeGroup(work);
    }

    // One dialog however often it is asked for, and what it saves comes out of the window once.
    void syncOpensTheAccountDialog()
    {
        QSignalSpy changed(m_window.get(), &MainWindow::syncAccountChanged);
        QSignalSpy removed(m_window.get(), &MainWindow::syncAccountRemoved);
        menuAction(QStringLiteral("Sync..."))->trigger();
        // Becomes null by itself when the dialog is deleted, which the last check waits for.
        QPointer<SyncDialog> dialog = SyncDialog::instance();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        menuAction(QStringLiteral("Sync..."))->trigger();
        QCOMPARE(SyncDialog::instance(), dialog.data());

        SyncAccount account;
        account.m_server = QUrl(QStringLiteral("https://dav.example.org/"));
        account.m_user = QStringLiteral("ann");
        emit dialog->accountChanged(account, QStringLiteral("secret"));
        // The entry was triggered twice; connecting the dialog again the second time would give 2
        // here.
        QCOMPARE(changed.size(), 1);
        QVERIFY(changed.first().first().value<SyncAccount>() == account);
        QCOMPARE(changed.first().last().toString(), QStringLiteral("secret"));
        emit dialog->accountRemoved();
        QCOMPARE(removed.size(), 1);
        dialog->reject();
        QTRY_VERIFY(!dialog);
    }

    void showBringsBackAHiddenOrMinimisedWindow()
    {
        QAction* show = menuAction(QStringLiteral("Show Ordivo"));
        QVERIFY(!m_window->isVisible());
        show->trigger();
        QVERIFY(m_window->isVisible());

        m_window->showMinimized();
        QTRY_VERIFY(m_window->isMinimized());
        show->trigger();
        // A minimised window still counts as visible in Qt, so isMinimized() is what shows that it
        // came back.
        QTRY_VERIFY(!m_window->isMinimized());
        QVERIFY(m_window->isVisible());
    }

    void equalVersionAnnouncesNothing()
    {
        deliver(updateAnswer(ProductHelper::productVersion().toString()));
        // Nothing is expected to happen, so there is no condition to wait for; 50 ms gives a late
        // effect time to show.
        QTest::qWait(50);
        QCOMPARE(ProductHelper::latestProductVersion(), ProductVersion());
        emit m_tray->messageClicked();
        QVERIFY(m_urls.m_opened.isEmpty());
    }

    void newerVersionIsRecordedAndItsMessageOpensTheProductPage()
    {
        // Must stay above the program's own version, or this answer announces nothing.
        deliver(updateAnswer(QStringLiteral("0.3.0")));
        QTRY_COMPARE(ProductHelper::latestProductVersion().toString(), QStringLiteral("0.3.0"));
        emit m_tray->messageClicked();
        QCOMPARE(m_urls.m_opened, (QList<QUrl>{QUrl(ProductHelper::productUrl())}));
    }

    void rightClickWhileTheMessageShowsOpensNoPage()
    {
        deliver(updateAnswer(QStringLiteral("0.3.0")));
        QTRY_COMPARE(ProductHelper::latestProductVersion().toString(), QStringLiteral("0.3.0"));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Sent to the native window, which exists only once shown, so that
        // QGuiApplication::mouseButtons() learns of it. The button stays down while messageClicked
        // is emitted, which is what tells this case from a plain click.
        QTest::mousePress(m_window->windowHandle(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(QGuiApplication::mouseButtons() & Qt::RightButton);
        emit m_tray->messageClicked();
        QTest::mouseRelease(m_window->windowHandle(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(m_urls.m_opened.isEmpty());
    }

    void exitQuitsWhileTheWindowIsHidden()
    {
        QVERIFY(!m_window->isVisible());
        // Queued because exec() blocks; it fires once the loop runs.
        QTimer::singleShot(0, menuAction(QStringLiteral("Exit")), &QAction::trigger);
        // If Exit does not quit, the loop ends after 5 seconds with 7, and the comparison with 0
        // fails instead of hanging.
        QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
        QCOMPARE(QApplication::exec(), 0);
    }
};

QTEST_MAIN(TestTrayIcon)
#include "test_trayicon.moc"
