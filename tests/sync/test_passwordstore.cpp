// The account's password in a real secret service: a gnome-keyring the test run starts on its own
// session bus.
#include "passwordcalls.h"

#include <QObject>
#include <QTest>

#include <memory>

using namespace passwordcalls;

class TestPasswordStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyNamesUserAndHost()
    {
        QCOMPARE(PasswordStore::keyOf(account(QStringLiteral("ann"))), QStringLiteral("ann@dav.example.org"));
        // Two servers on one host are two keys.
        QCOMPARE(PasswordStore::keyOf(account(QStringLiteral("ann"), QStringLiteral("http://127.0.0.1:5232/dav/"))),
                 QStringLiteral("ann@127.0.0.1:5232"));
    }

    void writesReadsAndErases()
    {
        const SyncAccount ann = account(QStringLiteral("ann"));
        const SyncAccount bob = account(QStringLiteral("bob"));
        const QString password = QStringLiteral(" Pa55 wörd:@\"ключ\" ");
        PasswordOutcome outcome = writeOf(ann, password);
        QVERIFY2(outcome.ok, qPrintable(outcome.problem));
        QVERIFY(writeOf(bob, QStringLiteral("other")).ok);

        outcome = readOf(ann);
        QVERIFY2(outcome.ok, qPrintable(outcome.problem));
        QCOMPARE(outcome.password, password);
        QCOMPARE(readOf(bob).password, QStringLiteral("other"));

        // A new password replaces the old one.
        QVERIFY(writeOf(ann, QStringLiteral("second")).ok);
        QCOMPARE(readOf(ann).password, QStringLiteral("second"));

        QVERIFY(eraseOf(ann).ok);
        outcome = readOf(ann);
        QVERIFY(!outcome.ok);
        QVERIFY(outcome.password.isEmpty());
        // Not found is not a missing service: the program asks once and writes it.
        QVERIFY(!outcome.serviceMissing);
        QCOMPARE(readOf(bob).password, QStringLiteral("other"));
    }

    void answersNothingOnceTheContextIsGone()
    {
        const SyncAccount ann = account(QStringLiteral("ann"));
        QVERIFY(writeOf(ann, QStringLiteral("kept")).ok);
        bool called = false;
        auto context = std::make_unique<QObject>();
        PasswordStore::read(ann, context.get(), [&called](const PasswordOutcome&) { called = true; });
        context.reset();
        // A later call's answer comes after the first one's would have.
        QCOMPARE(readOf(ann).password, QStringLiteral("kept"));
        QVERIFY(!called);
    }
};

QTEST_GUILESS_MAIN(TestPasswordStore)
#include "test_passwordstore.moc"
