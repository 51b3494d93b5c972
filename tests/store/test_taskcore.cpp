// The task core: loading at start-up, the texts of its failure box, and the records reaching the
// storage through it.
#include "app/pathhelper.h"
#include "app/producthelper.h"
#include "app/taskcore.h"
#include "storetestutil.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace storetest;

// Runs the core on the file that PathHelper names, with no path of its own. Each test starts with
// the folder present and ends with the core destroyed and the file removed, so tests share no
// state.
class TestTaskCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Creates only the folder; the database itself stays missing unless a test writes it.
    void init() { QVERIFY(QDir().mkpath(QFileInfo(PathHelper::databaseFile()).absolutePath())); }

    void cleanup()
    {
        // The core goes before its file, so that it can't write the file again after the removal.
        dynamic_singleton<TaskCore>::destroy();
        QFile::remove(PathHelper::databaseFile());
    }

    void boxTexts()
    {
        const QString name = ProductHelper::productDisplayName();
        const QString url = ProductHelper::productUrl();
        QVERIFY(url.startsWith(QLatin1String("http://")));
        const QString shown = url.mid(7);
        QCOMPARE(TaskCore::loadFailureTitle(), name);
        QCOMPARE(TaskCore::loadFailureText(TaskStorage::ErrorNewerVersion),
                 QStringLiteral("<p>The task database was created with a newer version of %1 application.</p>"
                                "<p>Please visit <a href=\"%2\">%3</a> to upgrade your installation.</p>")
                     .arg(name, url, shown));
        const QString failure = QStringLiteral("<p>Task database failed to load for some reason. %1 can not continue "
                                               "to avoid further database corruption.</p><p>Please visit <a "
                                               "href=\"%2\">%3</a> and request help.</p>")
                                    .arg(name, url, shown);
        // Both errors share one text, unlike the newer version, which asks for an upgrade.
        QCOMPARE(TaskCore::loadFailureText(TaskStorage::ErrorBadVersion), failure);
        QCOMPARE(TaskCore::loadFailureText(TaskStorage::ErrorReadFailed), failure);
    }

    void missingDatabaseStartsEmpty()
    {
        // There is no store until init() has run on the core.
        QVERIFY(!TaskCore::store());
        QCOMPARE(dynamic_singleton<TaskCore>::object()->init(), TaskStorage::ErrorNone);
        const auto storage = TaskCore::store();
        QVERIFY(storage);
        QVector<FocusGroup::Id> groups;
        storage->enumGroups(groups);
        QCOMPARE(groups.size(), 3);
        QVERIFY(!storage->getGroup(TaskStorage::ms_completedId).id().isNull());

        // The records' own operations reach the core's storage.
        TodoTask task = storage->get(storage->createTask(TaskStorage::ms_inboxId));
        // The record is given no storage here; reading the task afresh shows that the change
        // arrived there.
        task.rename(QStringLiteral("through the core"));
        QCOMPARE(storage->get(task.id()).name(), QStringLiteral("through the core"));
    }

    void newerDatabaseIsLeftAlone()
    {
        const QByteArray bytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?><taskdb version=\"2\"><todos/></taskdb>");
        QVERIFY(writeBytes(PathHelper::databaseFile(), bytes));
        QCOMPARE(dynamic_singleton<TaskCore>::object()->init(), TaskStorage::ErrorNewerVersion);
        // Destroyed before the file is read, so a write during shutdown would show up in the
        // comparison too.
        dynamic_singleton<TaskCore>::destroy();
        QCOMPARE(fileBytes(PathHelper::databaseFile()), bytes);
    }
};

QTEST_GUILESS_MAIN(TestTaskCore)
#include "test_taskcore.moc"
