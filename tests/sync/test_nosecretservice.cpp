// What the password store says where no secret service answers: here, no session bus at all.
#include "passwordcalls.h"

using namespace passwordcalls;

class TestNoSecretService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Before any use of the bus: a bus the desktop around the test has must not answer.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/odv-no-bus");
    }

    void saysTheServiceIsMissing()
    {
        const SyncAccount ann = account(QStringLiteral("ann"));
        for (const PasswordOutcome& outcome : {writeOf(ann, QStringLiteral("secret")), readOf(ann), eraseOf(ann)}) {
            QVERIFY(!outcome.ok);
            QVERIFY(outcome.password.isEmpty());
            QVERIFY(outcome.serviceMissing);
            QVERIFY(!outcome.problem.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestNoSecretService)
#include "test_nosecretservice.moc"
