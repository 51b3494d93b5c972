// The sync account's dialog, driven with keys and clicks against a real Radicale and a real secret
// service (both the test run's own): a new account with a list made and a list taken as a group,
// the account opened again and changed, the plain words of a failure, closing while the server
// keeps it waiting, and stopping the sync.
#include "dialogs/syncdialog.h"
#include "passwordcalls.h"
#include "radicaleserver.h"
#include "store/taskstorageaccess.h"
#include "storefixture.h"
#include "widgets/messageboxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// Upper bound for waits that depend on the server. The QTRY macros return as soon as their
// condition holds, so the length costs time only when a test is about to fail.
const int serverWaitMs = 60000;

QStringList itemsOf(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// The QVERIFY leaves only this helper: a missing entry marks the test as failed, but the caller
// runs on with the old selection. Texts must match an entry exactly as the dialog shows it.
void choose(QComboBox* combo, const QString& text)
{
    QVERIFY(combo->findText(text) >= 0);
    combo->setCurrentIndex(combo->findText(text));
}

// Asks the server directly instead of trusting the dialog's own view. A failed discovery gives an
// empty list, which then fails the caller's comparison. The names are sorted so that the server's
// order does not matter, and expected lists must therefore be written alphabetically.
QStringList listNamesOn(const RadicaleServer& server)
{
    AccountSetup look(server.url(), RadicaleServer::ms_user, RadicaleServer::ms_password);
    QStringList names;
    if (look.discover() == AccountSetup::Done)
        for (const net::CalDavDiscovery::TaskList& list : look.lists())
            names << list.displayName;
    names.sort();
    return names;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so the tests
// share no store, server or account file. They drive the dialog through its widgets and then check
// the effect from outside: the account file, the store, the secret service and the server's lists.
class TestSyncDialog : public QObject
{
    Q_OBJECT

private:
    // The dialog has no parent and nobody else owns it. The QPointer turns null when the dialog is
    // deleted, which is how the tests see that it closed by itself. A test that ends with the
    // dialog still open has to delete it.
    QPointer<SyncDialog> _open()
    {
        auto* dialog = new SyncDialog(nullptr, TaskStorageAccess::storage(), m_accountPath);
        dialog->show();
        return dialog;
    }

    // Types the account as a user would and asks for the lists.
    static void typeAccount(SyncDialog* dialog, const QString& server, const QString& password)
    {
        // keyClicks adds to what a field already holds, so this fits only a dialog opened without
        // a saved account.
        QTest::keyClicks(dialog->serverEdit(), server);
        QTest::keyClicks(dialog->userEdit(), RadicaleServer::ms_user);
        QTest::keyClicks(dialog->passwordEdit(), password);
        // The click only starts the search. Callers wait for isBusy() to end or, where success is
        // expected, for the OK button.
        QTest::mouseClick(dialog->findButton(), Qt::LeftButton);
    }

    std::unique_ptr<StoreFixture> m_store;
    std::unique_ptr<RadicaleServer> m_server;
    // No file exists here when a test starts, so its presence tells whether the dialog saved
    // anything.
    QString m_accountPath;
    FocusGroup::Id m_work;

private Q_SLOTS:
    void init()
    {
        // The store comes first, since both the Work group and the account path are taken from it.
        m_store = std::make_unique<StoreFixture>();
        QVERIFY(m_store->ready());
        m_work = m_store->storage().createGroup(QStringLiteral("Work"), QString());
        m_accountPath = m_store->filePath(QStringLiteral("sync-account.json"));
        m_server = std::make_unique<RadicaleServer>();
        QVERIFY(m_server->start());
        // The first argument becomes the last part of the list's address, as in "tasks/" below the
        // home; the second is the name that the dialog shows.
        QVERIFY(m_server->makeList(QStringLiteral("tasks"), QStringLiteral("Tasks")));
        QVERIFY(m_server->makeList(QStringLiteral("shop"), QStringLiteral("Shopping")));
    }

    // Runs after a failed test too, so no server process or store is carried into the next one.
    void cleanup()
    {
        m_server.reset();
        m_store.reset();
    }

    void setsUpANewAccount()
    {
        QPointer<SyncDialog> dialog = _open();
        QVERIFY(!dialog->okButton()->isEnabled());
        QVERIFY(!dialog->stopButton()->isEnabled());
        // The choices for the groups exist from the start but stay disabled until lists are found.
        // The trash has no choice at all: choiceOf() gives null for it.
        QVERIFY(!dialog->choiceOf(TaskStorage::ms_inboxId)->isEnabled());
        QVERIFY(!dialog->choiceOf(TaskStorage::ms_trashId));
        typeAccount(dialog, m_server->url().toString(), RadicaleServer::ms_password);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isBusy(), serverWaitMs);
        QCOMPARE(dialog->statusLabel()->text(), QStringLiteral("2 task lists found."));

        // The default choices: the Inbox the first list, Work a new one.
        QComboBox* inbox = dialog->choiceOf(TaskStorage::ms_inboxId);
        QComboBox* work = dialog->choiceOf(m_work);
        QVERIFY(inbox->isEnabled());
        QCOMPARE(itemsOf(inbox).first(), QStringLiteral("Not synced"));
        QCOMPARE(itemsOf(inbox).last(), QStringLiteral("New list"));
        // Four entries: "Not synced", the two lists made in init(), and "New list".
        QCOMPARE(itemsOf(inbox).size(), 4);
        // Either list may come first, as the test does not rely on the order in which the server
        // reports them.
        QVERIFY(inbox->currentText() == QLatin1String("Tasks") || inbox->currentText() == QLatin1String("Shopping"));
        QCOMPARE(work->currentText(), QStringLiteral("New list"));
        QVERIFY(dialog->otherListsBox()->isChecked());

        // One list for two groups is refused.
        choose(work, inbox->currentText());
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QVERIFY2(dialog->statusLabel()->text().contains(QStringLiteral("is chosen for two groups")),
                 qPrintable(dialog->statusLabel()->text()));
        // The refusal comes before anything is written, so the dialog can be corrected and
        // confirmed again below.
        QVERIFY(!QFile::exists(m_accountPath));

        choose(inbox, QStringLiteral("Tasks"));
        choose(work, QStringLiteral("New list"));
        // The spy has to exist before the click. It also keeps copies of the signal's arguments,
        // so they can be read after the dialog is gone.
        QSignalSpy changed(dialog.data(), &SyncDialog::accountChanged);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, serverWaitMs);
        QTRY_VERIFY(!dialog);

        // The signal carries the account first and the password last. The password travels
        // separately because the saved account does not contain it.
        const auto account = changed.first().first().value<SyncAccount>();
        QCOMPARE(changed.first().last().toString(), RadicaleServer::ms_password);
        SyncAccount saved;
        QVERIFY(saved.load(m_accountPath));
        QVERIFY(saved == account);
        QCOMPARE(saved.m_server, m_server->url());
        QCOMPARE(saved.m_home, m_server->home());
        QCOMPARE(saved.linkOf(TaskStorage::ms_inboxId)->list, m_server->home().resolved(QUrl("tasks/")));
        // A list made by the dialog takes the name of its group.
        QCOMPARE(saved.linkOf(m_work)->displayName, QStringLiteral("Work"));
        // Shopping matched no group: it is one now.
        QCOMPARE(saved.m_links.size(), 3);
        // The links of the groups that had a choice come first: Inbox, then Work. The group made
        // for the leftover list is therefore at index 2.
        QCOMPARE(m_store->storage().getGroup(saved.m_links[2].group).name(), QStringLiteral("Shopping"));
        QCOMPARE(listNamesOn(*m_server), (QStringList{"Shopping", "Tasks", "Work"}));
        // The password is in the secret service, and only there.
        QCOMPARE(passwordcalls::readOf(saved).password, RadicaleServer::ms_password);
        QFile file(m_accountPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains(RadicaleServer::ms_password.toUtf8()));
    }

    void keepsTheChoicesWhenLookingAgain()
    {
        QPointer<SyncDialog> dialog = _open();
        typeAccount(dialog, m_server->url().toString(), RadicaleServer::ms_password);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->okButton()->isEnabled(), serverWaitMs);
        QComboBox* work = dialog->choiceOf(m_work);
        // Shopping is not the default for Work, which is "New list", so a choice that was kept can
        // be told from one that was reset.
        choose(work, QStringLiteral("Shopping"));

        // Another password: what was found no longer counts until looked for again.
        QTest::keyClick(dialog->passwordEdit(), Qt::Key_X);
        // The text is the right password again, so the next search succeeds, yet the edit alone
        // was enough to drop the earlier result.
        QTest::keyClick(dialog->passwordEdit(), Qt::Key_Backspace);
        QVERIFY(!dialog->okButton()->isEnabled());
        QVERIFY(!work->isEnabled());
        // With OK disabled, Return starts a search; with OK enabled, the same key saves, as
        // opensTheSavedAccount() relies on.
        QTest::keyClick(dialog->passwordEdit(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->okButton()->isEnabled(), serverWaitMs);
        QVERIFY(work->isEnabled());
        QCOMPARE(work->currentText(), QStringLiteral("Shopping"));
        delete dialog;
    }

    void opensTheSavedAccount()
    {
        SyncAccount saved;
        saved.m_server = m_server->url();
        saved.m_user = RadicaleServer::ms_user;
        saved.m_home = m_server->home();
        // The test never touches the interval in the dialog. Reading 12 back at the end shows that
        // saving keeps settings it was not asked to change.
        saved.m_intervalMinutes = 12;
        const QUrl tasks = m_server->home().resolved(QUrl("tasks/"));
        const QUrl shop = m_server->home().resolved(QUrl("shop/"));
        saved.m_links = {{TaskStorage::ms_inboxId, tasks, QStringLiteral("Tasks")},
                         {m_work, shop, QStringLiteral("Shopping")}};
        QVERIFY(saved.save(m_accountPath));
        QVERIFY(passwordcalls::writeOf(saved, RadicaleServer::ms_password).ok);

        // The password comes from the secret service, and the lists are looked for at once.
        QPointer<SyncDialog> dialog = _open();
        QCOMPARE(dialog->serverEdit()->text(), m_server->url().toString());
        QCOMPARE(dialog->userEdit()->text(), RadicaleServer::ms_user);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->okButton()->isEnabled(), serverWaitMs);
        QCOMPARE(dialog->passwordEdit()->text(), RadicaleServer::ms_password);
        QVERIFY(dialog->stopButton()->isEnabled());
        // Off for a saved account, on for a new one. It matters below: once Work is "Not synced",
        // Shopping belongs to no group, and with the box on it would come back as a new group with
        // a second link.
        QVERIFY(!dialog->otherListsBox()->isChecked());
        QCOMPARE(dialog->choiceOf(TaskStorage::ms_inboxId)->currentText(), QStringLiteral("Tasks"));
        QComboBox* work = dialog->choiceOf(m_work);
        QCOMPARE(work->currentText(), QStringLiteral("Shopping"));

        // With the keyboard: from Shopping up to Not synced.
        work->setFocus();
        QTest::keyClick(work, Qt::Key_Home);
        QCOMPARE(work->currentText(), QStringLiteral("Not synced"));
        QSignalSpy changed(dialog.data(), &SyncDialog::accountChanged);
        QTest::keyClick(dialog->passwordEdit(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, serverWaitMs);
        // load() replaces the account built above with what the dialog wrote, so the checks below
        // read the file's values.
        QVERIFY(saved.load(m_accountPath));
        QCOMPARE(saved.m_links.size(), 1);
        QCOMPARE(saved.m_links.first().list, tasks);
        QCOMPARE(saved.m_intervalMinutes, 12);
        QVERIFY(!saved.linkOf(m_work));
    }

    void saysWhatWentWrong_data()
    {
        QTest::addColumn<bool>("serverRuns");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("words");
        QTest::newRow("wrong password") << true << "wrong"
                                        << "Wrong password for ann at 127.0.0.1";
        // The password is right here, so the missing server is the only possible cause of the
        // message.
        QTest::newRow("no server") << false << RadicaleServer::ms_password << "The server 127.0.0.1 cannot be reached";
    }

    void saysWhatWentWrong()
    {
        QFETCH(bool, serverRuns);
        QFETCH(QString, password);
        QFETCH(QString, words);
        if (!serverRuns)
            m_server->stop();
        QPointer<SyncDialog> dialog = _open();
        typeAccount(dialog, m_server->url().toString(), password);
        // Waits for the search to end, not for the OK button, which stays disabled after a
        // failure.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isBusy(), serverWaitMs);
        QCOMPARE(dialog->statusLabel()->text(), words);
        QVERIFY(!dialog->okButton()->isEnabled());
        QVERIFY(!dialog->choiceOf(m_work)->isEnabled());
        // Return looks again, and nothing is saved.
        QTest::keyClick(dialog->passwordEdit(), Qt::Key_Return);
        // Checked at once, without waiting: otherwise the next wait could pass on the first
        // search's end, and the old words would look like a new answer.
        QVERIFY(dialog->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isBusy(), serverWaitMs);
        QCOMPARE(dialog->statusLabel()->text(), words);
        QVERIFY(!QFile::exists(m_accountPath));
        delete dialog;
    }

    void asksForAnAddress()
    {
        QPointer<SyncDialog> dialog = _open();
        typeAccount(dialog, QStringLiteral("http:// no host"), RadicaleServer::ms_password);
        // No wait is needed: an unusable address is refused before any search starts.
        QVERIFY(!dialog->isBusy());
        QVERIFY(dialog->statusLabel()->text().startsWith(QStringLiteral("Type the server's address")));
        delete dialog;
    }

    void closesWhileTheServerWaits()
    {
        // Takes the connection and never answers.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QPointer<SyncDialog> dialog = _open();
        typeAccount(dialog, QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort()), QStringLiteral("x"));
        // This blocks the test's thread without turning its event loop, so the connection has to
        // be made by a search that does not depend on that loop.
        QVERIFY(silent.waitForNewConnection(serverWaitMs));
        QTcpSocket* held = silent.nextPendingConnection();
        // The window still answers: the search is elsewhere.
        QVERIFY(dialog->isBusy());
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!dialog);
        // The worker gave up the request with the dialog: the server sees the connection end.
        QTRY_COMPARE_WITH_TIMEOUT(held->state(), QAbstractSocket::UnconnectedState, serverWaitMs);
        QVERIFY(!QFile::exists(m_accountPath));
    }

    void stopsSyncing()
    {
        SyncAccount saved;
        saved.m_server = m_server->url();
        saved.m_user = RadicaleServer::ms_user;
        saved.m_links = {{TaskStorage::ms_inboxId, m_server->home().resolved(QUrl("tasks/")), "Tasks"}};
        QVERIFY(saved.save(m_accountPath));
        QVERIFY(passwordcalls::writeOf(saved, RadicaleServer::ms_password).ok);
        QPointer<SyncDialog> dialog = _open();
        // Both conditions are needed: the button alone does not tell that the search begun on
        // opening has ended.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->stopButton()->isEnabled() && !dialog->isBusy(), serverWaitMs);

        // "No" keeps it all.
        MessageBoxes::answerNext(QMessageBox::No);
        QTest::mouseClick(dialog->stopButton(), Qt::LeftButton);
        QVERIFY(dialog);
        QVERIFY(QFile::exists(m_accountPath));

        QSignalSpy removed(dialog.data(), &SyncDialog::accountRemoved);
        MessageBoxes::answerNext(QMessageBox::Yes);
        QTest::mouseClick(dialog->stopButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(removed.size(), 1, serverWaitMs);
        const QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
        // Both questions were recorded, the one answered "No" and the one answered "Yes".
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.last().text,
                 QStringLiteral("Stop syncing with 127.0.0.1? The tasks stay here and on the server."));
        QVERIFY(!QFile::exists(m_accountPath));
        const PasswordOutcome read = passwordcalls::readOf(saved);
        QVERIFY(!read.ok);
        // A failed read alone could also mean that no service answered. Together the two checks
        // show that the service is there and the password is gone from it.
        QVERIFY(!read.serviceMissing);
        // The server's lists are the user's: they stay.
        QCOMPARE(listNamesOn(*m_server), (QStringList{"Shopping", "Tasks"}));
    }
};

QTEST_MAIN(TestSyncDialog)
#include "test_syncdialog.moc"
