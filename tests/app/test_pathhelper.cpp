/*
 * Checks where the program keeps its files, and how that folder is created, recognised and filled
 * from another one. init() points HOME at a temporary directory and removes the data folder, so
 * each case begins without it and the user's own data is not touched. The cases then call
 * PathHelper's static functions and inspect the disk.
 */
#include "app/pathhelper.h"
#include "filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestPathHelper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void firstAccessCreatesTheDataFolder();
    void otherKindsAreEmptyAndCreateNothing();
    void makePathCreatesTheContainingFolder();
    void recognisesADataFolder();
    void importNeverOverwrites();

private:
    // Shared by the cases. init() clears only .Ordivo, so other folders stay and each case has to
    // use names of its own.
    QTemporaryDir m_home;
    // Spelled out instead of asked from PathHelper, so the expected value does not depend on the
    // code being tested. The final slash is part of it.
    QString dataFolder() const { return m_home.path() + QStringLiteral("/.Ordivo/User Data/"); }
};

void TestPathHelper::init()
{
    QVERIFY(m_home.isValid());
    // Has to come before a case's first PathHelper call, since the data folder is placed under the
    // home folder named by this variable.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    QDir(m_home.path() + QStringLiteral("/.Ordivo")).removeRecursively();
}

void TestPathHelper::firstAccessCreatesTheDataFolder()
{
    QVERIFY(!QFileInfo::exists(dataFolder()));
    // With false, getPath() only names the folder. The call to databaseFile() further down is the
    // first one that creates it.
    QCOMPARE(PathHelper::getPath(PathHelper::UserData, false), dataFolder());
    QVERIFY(!QFileInfo::exists(dataFolder()));

    QCOMPARE(PathHelper::databaseFile(), dataFolder() + QStringLiteral("database.xml"));
    QVERIFY(QFileInfo(dataFolder()).isDir());
    // Both folders made are the user's alone; the home folder that was there is left as it is.
    const QFileDevice::Permissions home = QFileInfo(m_home.path()).permissions();
    // Qt lists the owner's and the current user's rights separately; together these flags stand
    // for mode 0700.
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    QCOMPARE(QFileInfo(dataFolder()).permissions(), owner);
    QCOMPARE(QFileInfo(m_home.path() + QStringLiteral("/.Ordivo")).permissions(), owner);
    QCOMPARE(QFileInfo(m_home.path()).permissions(), home);
    QCOMPARE(PathHelper::settingsFile(), dataFolder() + QStringLiteral("settings.ini"));
    QCOMPARE(PathHelper::logFile(), dataFolder() + QStringLiteral("log.txt"));
    QCOMPARE(PathHelper::metricsFile(), dataFolder() + QStringLiteral("metrics.xml"));
    QCOMPARE(PathHelper::trashFile(), dataFolder() + QStringLiteral("trash.xml"));
    QCOMPARE(PathHelper::archiveFile(), dataFolder() + QStringLiteral("archived.xml"));
}

// Creation is asked for with true, so these kinds must not even leave the .Ordivo parent behind.
void TestPathHelper::otherKindsAreEmptyAndCreateNothing()
{
    for (PathHelper::EPath kind : {PathHelper::Application, PathHelper::Documents, PathHelper::Temporary})
        QCOMPARE(PathHelper::getPath(kind, true), QString());
    QVERIFY(!QFileInfo::exists(m_home.path() + QStringLiteral("/.Ordivo")));
}

// What follows the last slash counts as a file name and is not created: "c/file.txt" makes c,
// while "d/" has nothing after its slash and makes d itself. The missing parents a and b are made
// on the way.
void TestPathHelper::makePathCreatesTheContainingFolder()
{
    const QString base = m_home.path() + QStringLiteral("/a/b/");
    QVERIFY(PathHelper::makePath(base + QStringLiteral("c/file.txt")));
    QVERIFY(QFileInfo(base + QStringLiteral("c")).isDir());
    QVERIFY(!QFileInfo::exists(base + QStringLiteral("c/file.txt")));
    QVERIFY(PathHelper::makePath(base + QStringLiteral("d/")));
    QVERIFY(QFileInfo(base + QStringLiteral("d")).isDir());
}

void TestPathHelper::recognisesADataFolder()
{
    const QString folder = m_home.path() + QStringLiteral("/candidate");
    // Makes database.xml a directory, which a mere check for existence would accept. Only a file
    // of that name may count.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/database.xml")));
    QVERIFY(!PathHelper::isDataFolderValid(folder));
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/database.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The file is empty, so its presence decides and not its content.
    QVERIFY(PathHelper::isDataFolderValid(folder));
}

void TestPathHelper::importNeverOverwrites()
{
    const QString from = m_home.path() + QStringLiteral("/from/");
    const QString to = m_home.path() + QStringLiteral("/to/");
    QVERIFY(QDir().mkpath(from));
    QVERIFY(QDir().mkpath(to));
    // QVERIFY and QCOMPARE return from the lambda only: a failed write marks the test as failed,
    // but the case runs on. The file is closed at the end of each call, so its bytes are on disk
    // before the import.
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    };
    write(from + QStringLiteral("database.xml"), "db from");
    write(from + QStringLiteral("settings.ini"), "settings from");
    write(to + QStringLiteral("settings.ini"), "settings kept");

    // Leaving an existing file alone is not a failure: the result is true though only database.xml
    // is copied and settings.ini stays as it was.
    QVERIFY(PathHelper::importData(from, to));
    QCOMPARE(fileBytes(to + QStringLiteral("database.xml")), QByteArray("db from"));
    QCOMPARE(fileBytes(to + QStringLiteral("settings.ini")), QByteArray("settings kept"));
}

QTEST_GUILESS_MAIN(TestPathHelper)
#include "test_pathhelper.moc"
