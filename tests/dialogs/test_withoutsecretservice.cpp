// Where no secret service can keep the password (here: no session bus at all): the sync dialog
// still hands the account and the password on and says why it will ask again, and the prompt asks
// for the password, says why, and hands on what was typed.
#include "dialogs/passwordprompt.h"
#include "dialogs/syncdialog.h"
#include "radicaleserver.h"
#include "store/taskstorageaccess.h"
#include "storefixture.h"
#include "widgets/messageboxes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

const int serverWaitMs = 60000;

// Server and user are enough for the prompt, whose text names just these two; the account has no
// links and no home.
SyncAccount annAt(const QUrl& server)
{
    SyncAccount account;
    account.m_server = server;
    account.m_user = RadicaleServer::ms_user;
    return account;
}

} // namespace

// There is no init() here: the dialog test builds its own server and store, and the prompt tests
// need neither. The bus address set in initTestCase() holds for the whole process, so it covers
// every test.
class TestWithoutSecretService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Before any use of the bus: a bus the desktop around the test has must not answer.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/odv-no-bus");
    }

    void dialogSavesAndSaysWhy()
    {
        RadicaleServer server;
        QVERIFY(server.start());
        QVERIFY(server.makeList(QStringLiteral("tasks"), QStringLiteral("Tasks")));
        // Server and store are locals declared before the dialog, and the dialog is deleted before
        // they go out of scope.
        StoreFixture store;
        QVERIFY(store.ready());
        const QString path = store.filePath(QStringLiteral("sync-account.json"));
        QPointer<SyncDialog> dialog = new SyncDialog(nullptr, TaskStorageAccess::storage(), path);
        dialog->show();
        QTest::keyClicks(dialog->serverEdit(), server.url().toString());
        QTest::keyClicks(dialog->userEdit(), RadicaleServer::ms_user);
        QTest::keyClicks(dialog->passwordEdit(), RadicaleServer::ms_password);
        // Return finds the lists, and once they are there, saves.
        QTest::keyClick(dialog->passwordEdit(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->okButton()->isEnabled(), serverWaitMs);

        QSignalSpy changed(dialog.data(), &SyncDialog::accountChanged);
        // Saving opens a message box in this setting, so its answer has to be ready before Return
        // is pressed.
        MessageBoxes::answerNext(QMessageBox::Ok);
        QTest::keyClick(dialog->passwordEdit(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, serverWaitMs);
        // The password still reaches the receiver of the signal, which is the only place it goes
        // when no service can store it.
        QCOMPARE(changed.first().last().toString(), RadicaleServer::ms_password);
        const QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text,
                 QStringLiteral("No secret service keeps passwords on this desktop, so Ordivo asks for the password "
                                "of ann at 127.0.0.1 at each start and keeps it in memory only."));
        QTRY_VERIFY(!dialog);
        SyncAccount saved;
        // The account is saved although its password could not be.
        QVERIFY(saved.load(path));
        // Nothing was chosen in this test: by default the Inbox took the server's only list.
        QCOMPARE(saved.linkOf(TaskStorage::ms_inboxId)->displayName, QStringLiteral("Tasks"));

        // Opened again, it says why the password field is empty.
        dialog = new SyncDialog(nullptr, TaskStorageAccess::storage(), path);
        dialog->show();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isBusy(), serverWaitMs);
        QVERIFY(dialog->passwordEdit()->text().isEmpty());
        // The same words as in the message box, this time in the status line and without a box to
        // answer.
        QCOMPARE(dialog->statusLabel()->text(), shown.first().text);
        delete dialog;
    }

    void promptSaysWhyAndHandsOnThePassword_data()
    {
        QTest::addColumn<bool>("serviceMissing");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no secret service")
            << true
            << "No secret service keeps passwords on this desktop, so Ordivo asks for the password of ann at "
               "dav.example.org at each start and keeps it in memory only.";
        // The rows differ in serviceMissing only: false stands for a service that answered but had
        // nothing for this account.
        QTest::newRow("none kept") << false << "The secret service has no password for ann at dav.example.org.";
    }

    void promptSaysWhyAndHandsOnThePassword()
    {
        QFETCH(bool, serviceMissing);
        QFETCH(QString, reason);
        PasswordOutcome read;
        read.serviceMissing = serviceMissing;
        // ask() returns with the prompt already on screen and does not wait for an answer, so the
        // test can type into it.
        QPointer<PasswordPrompt> prompt =
            PasswordPrompt::ask(nullptr, annAt(QUrl(QStringLiteral("https://dav.example.org/"))), read);
        QVERIFY(prompt->isVisible());
        QCOMPARE(prompt->reasonLabel()->text(), reason);
        QSignalSpy entered(prompt.data(), &PasswordPrompt::entered);
        // Nothing typed: nothing to hand on.
        QTest::keyClick(prompt->passwordEdit(), Qt::Key_Return);
        QVERIFY(prompt->isVisible());
        QTest::keyClicks(prompt->passwordEdit(), QStringLiteral("s3cret word"));
        QTest::keyClick(prompt->passwordEdit(), Qt::Key_Return);
        // Exactly one signal for two presses of Return: the first, on the empty field, emitted
        // nothing. There is no wait, so the signal comes within the key press itself.
        QCOMPARE(entered.size(), 1);
        // The space inside the password arrives unchanged.
        QCOMPARE(entered.first().first().toString(), QStringLiteral("s3cret word"));
        QTRY_VERIFY(!prompt);
    }

    void promptCancelledHandsOnNothing()
    {
        QPointer<PasswordPrompt> prompt = PasswordPrompt::ask(nullptr, annAt(QUrl("https://dav.example.org/")), {});
        QSignalSpy entered(prompt.data(), &PasswordPrompt::entered);
        // Something is typed first, so that it is the cancelling, not an empty field, that keeps
        // the signal back.
        QTest::keyClicks(prompt->passwordEdit(), QStringLiteral("typed"));
        QTest::keyClick(prompt->passwordEdit(), Qt::Key_Escape);
        QTRY_VERIFY(!prompt);
        // Counted only after the prompt is gone, so a signal sent while closing would be caught as
        // well.
        QCOMPARE(entered.size(), 0);
    }
};

QTEST_MAIN(TestWithoutSecretService)
#include "test_withoutsecretservice.moc"
