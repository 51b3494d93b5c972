/*
 * Starts the real program on damaged settings.ini and metrics.xml files and checks that it opens
 * with defaults for what it cannot read and leaves readable files behind. Each data row pairs the
 * bytes of one file with those of the other; they are written before the program opens and read
 * back after it has stopped. The rows share one X server, started in initTestCase().
 */
#include "desktopprogram.h"
#include "mainwindowspots.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include <csignal>

namespace {

const char garbageBytes[] = "\x00\xff[General\n=\x01\x02<metrics><id>\xfe\xfe</x>\n\x7f";
// The length is given explicitly because the bytes begin with a zero, at which a plain C string
// would already end. The 1 taken off is the terminating zero of the literal.
const QByteArray garbage(garbageBytes, sizeof(garbageBytes) - 1);
// Has the 36-character form that the test's pattern accepts, so a kept id can be told from a newly
// made one.
const QByteArray earlierId("3f2a1c9e-5b7d-4e21-9a0c-6d8e2f4b1a57");

} // namespace

class TestBadFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void garbageStartsWithDefaults_data();
    void garbageStartsWithDefaults();

private:
    XServer m_x;
};

void TestBadFiles::initTestCase()
{
    QVERIFY2(m_x.start(), "Xvfb did not start");
}

void TestBadFiles::garbageStartsWithDefaults_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QByteArray>("metrics");

    // A settings file that asks for a small window in compact view, to tell defaults from what it says.
    const QByteArray validSettings("[General]\ngeneral.main_window_frame=@Rect(10 10 300 200)\n"
                                   "general.group_panel_width=150\nversion=0.2.482\n");
    const QByteArray validMetrics("<?xml version=\"1.0\"?><metrics><id>" + earlierId + "</id></metrics>");
    // Three rows damage the settings and only "metrics" keeps them valid, so that row shows that a
    // bad metrics file does not cost the user's settings.
    QTest::newRow("settings") << garbage << validMetrics;
    QTest::newRow("metrics") << validSettings << garbage;
    QTest::newRow("both") << garbage << garbage;
    QTest::newRow("empty metrics") << garbage << QByteArray();
}

void TestBadFiles::garbageStartsWithDefaults()
{
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, metrics);
    DesktopProgram ordivo(m_x);
    const ProgramRun& run = ordivo.run();
    QVERIFY(run.writeDataFile(QStringLiteral("settings.ini"), settings));
    QVERIFY(run.writeDataFile(QStringLiteral("metrics.xml"), metrics));

    QVERIFY(ordivo.open());
    const DesktopDriver& desktop = ordivo.desktop();
    // The main window and no box.
    QCOMPARE(desktop.visibleWindows(DesktopDriver::programTitle), QStringList{ordivo.window()});
    // Expectations follow from the input: the "metrics" row must give a 300x200 window and a panel
    // width of 150, the other rows the first-start size and 190.
    const bool settingsDamaged = settings == garbage;
    QCOMPARE(desktop.geometry(ordivo.window()).size(),
             settingsDamaged ? MainWindowSpots::firstStartSize : QSize(300, 200));
    QVERIFY(ProgramRun::stopsCleanlyOn(ordivo.program(), SIGTERM));

    const QSettings saved(run.dataFile(QStringLiteral("settings.ini")), QSettings::IniFormat);
    QCOMPARE(saved.status(), QSettings::NoError);
    QCOMPARE(saved.value(QStringLiteral("version")).toString(), QStringLiteral("0.2.482"));
    QCOMPARE(saved.value(QStringLiteral("general.group_panel_width")).toInt(), settingsDamaged ? 190 : 150);

    const QRegularExpression idPattern(QStringLiteral("<id>([0-9a-f-]{36})</id>"));
    const QString id =
        idPattern.match(QString::fromLatin1(run.readDataFile(QStringLiteral("metrics.xml")))).captured(1);
    // Without a match the capture is empty, so this also catches a file that was left damaged, and
    // prints it.
    QVERIFY2(!id.isEmpty(), run.readDataFile(QStringLiteral("metrics.xml")).constData());
    if (metrics == garbage || metrics.isEmpty())
        QVERIFY(id.toLatin1() != earlierId);
    else
        QCOMPARE(id.toLatin1(), earlierId);
}

QTEST_GUILESS_MAIN(TestBadFiles)
#include "test_badfiles.moc"
