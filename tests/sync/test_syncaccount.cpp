// The account file: what is saved comes back, and a file that is not an account gives none.
#include "sync/syncaccount.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks that an account written to a JSON file is read back equal, and that files which can't be
// used leave the account empty. A filled sample account serves as the value to save and as the old
// state that a failed load has to clear, while raw bytes are written directly where the test needs
// content that save() would not produce. Each run works in its own temporary directory, so no file
// is carried over from one test to the next.
SyncAccount sample()
{
    SyncAccount account;
    account.m_server = QUrl(QStringLiteral("https://dav.example.org/remote.php/dav/"));
    account.m_user = QStringLiteral("ann@example.org");
    account.m_home = QUrl(QStringLiteral("https://dav.example.org/remote.php/dav/calendars/ann/"));
    account.m_intervalMinutes = 15;
    // Group ids are new on each call, so two samples never compare equal; keep one copy to compare
    // against. The quotes, ampersand and Cyrillic letters test escaping and encoding, and %20
    // tests that the URL survives.
    account.m_links = {
        {QUuid::createUuid(), QUrl(QStringLiteral("https://dav.example.org/c/ann/inbox/")), QStringLiteral("Inbox")},
        {QUuid::createUuid(), QUrl(QStringLiteral("https://dav.example.org/c/ann/w%20k/")),
         QStringLiteral("Work \"&\" ключ")}};
    return account;
}

// True only if the file opens and takes all the bytes. The file closes on return, so a load that
// follows sees the full content.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestSyncAccount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savesAndLoads()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sync-account.json"));
        const SyncAccount saved = sample();
        QVERIFY(saved.save(path));
        // In Qt's permission flags, 0x0070 is the group's bits and 0x0007 everyone else's, so the
        // saved file must grant neither any access.
        QCOMPARE(QFile::permissions(path) & 0x0077, QFileDevice::Permissions());
        SyncAccount loaded;
        QVERIFY(loaded.load(path));
        QVERIFY(loaded == saved);
        QCOMPARE(loaded.linkOf(saved.m_links[1].group)->displayName, saved.m_links[1].displayName);

        // Saved again over the first file.
        SyncAccount changed = saved;
        // One link instead of two makes the new file shorter, so leftover bytes or a link kept
        // from the earlier load would show up below.
        changed.m_links.removeFirst();
        QVERIFY(changed.save(path));
        QVERIFY(loaded.load(path));
        QVERIFY(loaded == changed);
    }

    // Qt Test pairs this with the test of the same name by the _data suffix and runs that test
    // once per row.
    void refusesWhatIsNoAccount_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("server=https://dav.example.org/");
        QTest::newRow("cut off") << QByteArray("{\"server\": \"https://dav.example.org/\", \"user\": \"an");
        QTest::newRow("an array") << QByteArray("[1, 2]");
        QTest::newRow("no user") << QByteArray("{\"server\": \"https://dav.example.org/\"}");
        QTest::newRow("no server") << QByteArray("{\"user\": \"ann\"}");
        // Well-formed, with both user and server, so only its size of over 5 MiB can get it
        // refused.
        QTest::newRow("huge") << QByteArray("{\"user\": \"ann\", \"server\": \"https://dav.example.org/\", \"x\": \"")
                + QByteArray(5 * 1024 * 1024, 'x') + "\"}";
    }

    void refusesWhatIsNoAccount()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sync-account.json"));
        QVERIFY(write(path, bytes));
        // Starts filled, so a load that fails without clearing the account is caught.
        SyncAccount account = sample();
        QVERIFY(!account.load(path));
        // Nothing of what was there before stays.
        QVERIFY(!account.isSet());
        QVERIFY(account == SyncAccount());
        QVERIFY(!account.load(dir.filePath(QStringLiteral("missing.json"))));
    }

    // Of seven entries, the first and sixth stay. The second repeats a group, the third repeats
    // list a, and the rest have a bad id, an empty list or no object. The sixth shows that dropped
    // entries don't use up their group.
    void dropsLinksThatCannotHold()
    {
        const QByteArray group = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        const QByteArray other = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sync-account.json"));
        QVERIFY(write(path,
                      "{\"server\": \"https://dav.example.org/\", \"user\": \"ann\", \"interval_minutes\": 0,"
                      "\"links\": [{\"group\": \""
                          + group
                          + "\", \"list\": \"https://dav.example.org/a/\"},"
                            "{\"group\": \""
                          + group
                          + "\", \"list\": \"https://dav.example.org/b/\"},"
                            "{\"group\": \""
                          + other
                          + "\", \"list\": \"https://dav.example.org/a/\"},"
                            "{\"group\": \"not a group\", \"list\": \"https://dav.example.org/c/\"},"
                            "{\"group\": \""
                          + other
                          + "\", \"list\": \"\"},"
                            "{\"group\": \""
                          + other
                          + "\", \"list\": \"https://dav.example.org/d/\", \"name\": \"D\"},"
                            "7]}"));
        SyncAccount account;
        QVERIFY(account.load(path));
        // One list per group and one group per list: the first of each.
        QCOMPARE(account.m_links.size(), 2);
        QCOMPARE(account.linkOf(QUuid(group))->list, QUrl(QStringLiteral("https://dav.example.org/a/")));
        QCOMPARE(account.linkOf(QUuid(other))->list, QUrl(QStringLiteral("https://dav.example.org/d/")));
        QCOMPARE(account.linkOf(QUuid(other))->displayName, QStringLiteral("D"));
        // The file's interval of 0 gives way to the default.
        QCOMPARE(account.m_intervalMinutes, SyncAccount::ms_defaultIntervalMinutes);
    }
};

QTEST_GUILESS_MAIN(TestSyncAccount)
#include "test_syncaccount.moc"
