/*
 * Checks how program settings are read from and written to an INI file: defaults for missing or
 * garbled values, older key names, file permissions, a leftover lock, and when an upgrade is due.
 * A typical case makes a small file with writeFile(), loads it into the shared settings object and
 * compares members, or saves and reads the raw bytes back. One ProgramSettings object serves the
 * whole run, so a member keeps its value from an earlier case until load(), resetToDefaults() or
 * an assignment replaces it.
 */
#include "app/programsettings.h"
#include "filebytes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

class TestProgramSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingFileGivesTheDefaults();
    void readsOlderAndCurrentKeys_data();
    void readsOlderAndCurrentKeys();
    void savesCurrentKeysAndKeepsOlderOnes();
    void reminderSettings_data();
    void reminderSettings();
    void savedFileIsPrivate();
    void saveIgnoresALockLeftByAKilledRun_data();
    void saveIgnoresALockLeftByAKilledRun();
    void versionIsAlwaysTheRunningOne();
    void dateFormatNeverComesFromTheFile();
    void upgradeOnlyWhenStoredVersionIsOlder_data();
    void upgradeOnlyWhenStoredVersionIsOlder();

private:
    QString writeFile(const QByteArray& content);

    QTemporaryDir m_dir;
    // Only ever grows, so the rows of a data-driven case get different files too.
    int m_fileCount = 0;
    ProgramSettings* m_settings = dynamic_singleton<ProgramSettings>::object();
};

// QSettings caches files per process: each case gets a file name of its own.
QString TestProgramSettings::writeFile(const QByteArray& content)
{
    const QString path = m_dir.filePath(QStringLiteral("settings%1.ini").arg(++m_fileCount));
    QFile file(path);
    // A failed or short write gives an empty path, not the name of a half-written file.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

void TestProgramSettings::missingFileGivesTheDefaults()
{
    // Differs from the default of 190, so the check below shows that load() resets what the file
    // lacks and does not leave the old value in place.
    m_settings->m_groupPanelWidth = 1;
    // An absent file is not an error: load() returns true and fills in the defaults.
    QVERIFY(m_settings->load(m_dir.filePath(QStringLiteral("absent.ini"))));
    QCOMPARE(m_settings->m_compactView, false);
    QVERIFY(m_settings->m_mainWindowFrame.isNull());
    QCOMPARE(m_settings->m_groupPanelWidth, 190);
    QCOMPARE(m_settings->m_openWindowOnStartup, true);
    QCOMPARE(m_settings->m_runOnSystemStartup, true);
    QCOMPARE(m_settings->m_showNotifications, true);
    QCOMPARE(m_settings->m_uiLanguage, QStringLiteral("en_US"));
    QCOMPARE(m_settings->m_version, QString());
    // An empty stored version counts as older than the running one, so a first start asks for the
    // upgrade.
    QVERIFY(m_settings->isUpgradeNeeded());

    // The two kinds of default differ in the language: load() gives en_US when the key is missing,
    // while a reset leaves it empty, which Language::loadLanguageSettings() takes as nothing to
    // change.
    m_settings->resetToDefaults();
    QCOMPARE(m_settings->m_uiLanguage, QString());
    QCOMPARE(m_settings->m_dateFormat, QLocale::system().dateFormat(QLocale::ShortFormat));
}

// A value can stand under an older key, such as GroupPanelWidth, or a current one, such as
// general.group_panel_width. The current key is preferred, then the older one, then the default.
void TestProgramSettings::readsOlderAndCurrentKeys_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<int>("width");
    QTest::addColumn<QRect>("frame");

    QTest::newRow("older keys only") << QByteArray("[General]\nCompactView=true\nGroupPanelWidth=250\n"
                                                   "WindowRect=@Rect(10 20 300 400)\n")
                                     << true << 250 << QRect(10, 20, 300, 400);
    // 300 beats 250, and the current false beats the older true: what counts is that the current
    // key is present, not what it holds. The frame has neither key and stays null.
    QTest::newRow("current key wins") << QByteArray("[General]\nGroupPanelWidth=250\ngeneral.group_panel_width=300\n"
                                                    "CompactView=true\ngeneral.compact_view=false\n")
                                      << false << 300 << QRect();
    QTest::newRow("current keys only") << QByteArray("[General]\ngeneral.compact_view=true\n"
                                                     "general.main_window_frame=@Rect(1 2 3 4)\n")
                                       << true << 190 << QRect(1, 2, 3, 4);
    // The default of 190 is for a missing key only. Here the key is present, and converting "wide"
    // to an integer gives 0.
    QTest::newRow("garbled integer converts to 0")
        << QByteArray("[General]\ngeneral.group_panel_width=wide\n") << false << 0 << QRect();
}

void TestProgramSettings::readsOlderAndCurrentKeys()
{
    QFETCH(QByteArray, content);
    QVERIFY(m_settings->load(writeFile(content)));
    QTEST(m_settings->m_compactView, "compact");
    QTEST(m_settings->m_groupPanelWidth, "width");
    QTEST(m_settings->m_mainWindowFrame, "frame");
}

// Saving adds the current keys without removing the older ones or a key the program does not know.
// CompactView and GroupPanelWidth keep their text, and on the next load the current keys take
// precedence over them.
void TestProgramSettings::savesCurrentKeysAndKeepsOlderOnes()
{
    const QString path = writeFile("[General]\nCompactView=true\nGroupPanelWidth=250\nother=kept\n");
    QVERIFY(m_settings->load(path));
    m_settings->m_openWindowOnStartup = false;
    m_settings->m_uiLanguage = QStringLiteral("ru_RU");
    m_settings->save(path);

    // The bytes on disk: a QSettings in this process could answer from its cache.
    const QList<QByteArray> lines = fileBytes(path).split('\n');
    // The keys have no group of their own, so QSettings puts them under [General], which has to
    // come first in the file.
    QCOMPARE(lines.first(), QByteArray("[General]"));
    for (const char* expected :
         {"general.compact_view=true", "general.group_panel_width=250", "general.open_window_on_startup=false",
          "general.ui_language=ru_RU", "CompactView=true", "GroupPanelWidth=250", "other=kept"})
        QVERIFY2(lines.contains(expected), expected);
}

void TestProgramSettings::reminderSettings_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QTime>("allDayTime");
    QTest::addColumn<QDateTime>("remindedUntil");
    // Ends in 10 ms, so code that kept only whole seconds would not give the same moment back.
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1797649646010));
    QTest::newRow("none: on, at 9:00, nothing owed") << QByteArray("[General]\n") << true << QTime(9, 0) << QDateTime();
    QTest::newRow("set") << QByteArray("[General]\ngeneral.reminders=false\ngeneral.all_day_reminder_time=07:30\n"
                                       "general.reminded_until=1797649646010\n")
                         << false << QTime(7, 30) << moment;
    // 25:99 is no time of day and "soon" is no number. Both fall back to their defaults, unlike
    // the garbled panel width, which becomes 0.
    QTest::newRow("garbled time and moment")
        << QByteArray("[General]\ngeneral.all_day_reminder_time=25:99\ngeneral.reminded_until=soon\n") << true
        << QTime(9, 0) << QDateTime();
}

void TestProgramSettings::reminderSettings()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, on);
    QFETCH(QTime, allDayTime);
    QFETCH(QDateTime, remindedUntil);
    const QString path = writeFile(content);
    QVERIFY(m_settings->load(path));
    QCOMPARE(m_settings->m_reminders, on);
    QCOMPARE(m_settings->m_allDayReminderTime, allDayTime);
    QCOMPARE(m_settings->m_remindedUntil, remindedUntil);

    // Saves what was just loaded, so the garbled row also shows that the default 09:00 is written
    // in place of 25:99.
    m_settings->save(path);
    const QList<QByteArray> lines = fileBytes(path).split('\n');
    QVERIFY(lines.contains(QByteArray("general.reminders=") + (on ? "true" : "false")));
    QVERIFY(lines.contains("general.all_day_reminder_time=" + allDayTime.toString(QStringLiteral("HH:mm")).toLatin1()));
    // Works in both directions: the line has to be there when a moment was loaded, and must not be
    // there when none was.
    QCOMPARE(lines.contains("general.reminded_until=1797649646010"), remindedUntil.isValid());
}

void TestProgramSettings::savedFileIsPrivate()
{
    const QString path = m_dir.filePath(QStringLiteral("created.ini"));
    m_settings->save(path);
    const QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    QCOMPARE(QFile(path).permissions(), ownerOnly);
    // An empty file could have the right mode too, so the content is checked as well.
    QVERIFY(fileBytes(path).contains("\ngeneral.group_panel_width="));

    // Saving over an existing file has to keep the mode it finds, here with reading allowed to the
    // group.
    const QFileDevice::Permissions chosen = ownerOnly | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(path, chosen));
    m_settings->save(path);
    QCOMPARE(QFile(path).permissions(), chosen);
}

void TestProgramSettings::saveIgnoresALockLeftByAKilledRun_data()
{
    QTest::addColumn<QByteArray>("lock");
    // A kill between creating the lock and writing its owner leaves one of these.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("garbled") << QByteArray("\x01\x02 no owner");
}

void TestProgramSettings::saveIgnoresALockLeftByAKilledRun()
{
    QFETCH(QByteArray, lock);
    const QString path = writeFile("[General]\nother=kept\n");
    // QSettings guards a file with a lock of the same name plus ".lock", so this is the one that
    // save() runs into.
    QFile lockFile(path + QStringLiteral(".lock"));
    QVERIFY(lockFile.open(QIODevice::WriteOnly) && lockFile.write(lock) == lock.size());
    lockFile.close();

    // QSettings alone waits until such a lock is half a minute old: a quit that slow loses to a logout.
    QElapsedTimer timer;
    timer.start();
    m_settings->m_uiLanguage = QStringLiteral("ru_RU");
    m_settings->save(path);
    // Ten seconds leave room for a slow machine and still lie well below the half minute that
    // waiting for the lock to become stale would take.
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(fileBytes(path).contains("\ngeneral.ui_language=ru_RU"));
    // The lock has to be gone as well, or the next access to the file would meet it again.
    QVERIFY(!QFile::exists(lockFile.fileName()));
}

// load() reports the stored version as it is, since isUpgradeNeeded() compares it. save() writes
// the running version in its place, even where the stored one was higher.
void TestProgramSettings::versionIsAlwaysTheRunningOne()
{
    const QString path = writeFile("[General]\nversion=9.9.9\n");
    QVERIFY(m_settings->load(path));
    QCOMPARE(m_settings->m_version, QStringLiteral("9.9.9"));
    m_settings->save(path);

    // The bytes on disk, not the cached copy of this process.
    const QByteArray bytes = fileBytes(path);
    const QByteArray line = "\nversion=" ODV_PROJECT_VERSION;
    // The version can be the last line, with or without a line feed. Checking what follows it
    // keeps a longer number that merely begins the same from passing.
    QVERIFY2(bytes.contains(line + '\n') || bytes.endsWith(line), bytes.constData());
    QVERIFY(bytes.startsWith("[General]\n"));
}

// Three spellings a key for this might have are put in the file, and none may have an effect: the
// format stays the one resetToDefaults() took from the system.
void TestProgramSettings::dateFormatNeverComesFromTheFile()
{
    m_settings->resetToDefaults();
    const QString systemFormat = m_settings->m_dateFormat;
    QVERIFY(m_settings->load(writeFile("[General]\ngeneral.date_format=zz\ndateFormat=zz\nm_dateFormat=zz\n")));
    QCOMPARE(ProgramSettings::dateFormat(), systemFormat);
}

// An upgrade is due when the stored version is less than the running one. The rows 0.2.481 and
// 0.2.483 agree with that only while ODV_PROJECT_VERSION is 0.2.482 or 0.2.483, so they have to
// move along with it.
void TestProgramSettings::upgradeOnlyWhenStoredVersionIsOlder_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("needed");

    QTest::newRow("missing") << QString() << true;
    QTest::newRow("equal") << ODV_PROJECT_VERSION << false;
    QTest::newRow("newer build") << "0.2.483" << false;
    QTest::newRow("newer major") << "1.0" << false;
    QTest::newRow("older") << "0.1.5" << true;
    QTest::newRow("older build") << "0.2.481" << true;
    // Reads as -1.-1.-1, which is below any valid version.
    QTest::newRow("unparsable") << "abc" << true;
    // The minor part of -1 already decides, so the large build number is not looked at.
    QTest::newRow("negative part") << "0.-1.999" << true;
}

void TestProgramSettings::upgradeOnlyWhenStoredVersionIsOlder()
{
    QFETCH(QString, version);
    // A null version leaves the key out altogether, which is not the same as writing it with an
    // empty value.
    const QByteArray content =
        version.isNull() ? QByteArray("[General]\n") : "[General]\nversion=" + version.toUtf8() + '\n';
    QVERIFY(m_settings->load(writeFile(content)));
    QCOMPARE(m_settings->m_version, version.isNull() ? QString() : version);
    QTEST(m_settings->isUpgradeNeeded(), "needed");
}

QTEST_GUILESS_MAIN(TestProgramSettings)
#include "test_programsettings.moc"
