// The real program as a native Wayland client of a headless weston, with no X display at all: it
// shows its window, a second start hands over to it, its tasks are read and ticked (through the
// accessibility bus, as weston's headless seat has no keyboard or pointer), and it ends cleanly.
#include "accessibilitybus.h"
#include "programrun.h"
#include "saveddatabase.h"
#include "westonserver.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <csignal>

namespace {

QJsonObject tree()
{
    return QJsonDocument::fromJson(AccessibilityBus::ask({QStringLiteral("tree")}).value_or(QString()).toUtf8())
        .object();
}

QJsonObject firstRow(const QJsonObject& tree)
{
    return tree.value(QStringLiteral("rows")).toArray().first().toObject();
}

bool windowShown(const QJsonObject& tree)
{
    return tree.value(QStringLiteral("window")).toObject().value(QStringLiteral("showing")).toBool();
}

} // namespace

class TestWayland : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSessionUnderWeston();
};

void TestWayland::aSessionUnderWeston()
{
    AccessibilityBus bus;
    QVERIFY(bus.start());
    WestonServer weston;
    QVERIFY(weston.start());
    QProcessEnvironment environment = weston.environment();
    // Qt's Wayland plug-ins leave allocations to the process's end from modules already unloaded
    // then, which no suppression can name; the program's own leaks are looked for under X11.
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       sanitizer + (sanitizer.isEmpty() ? QString() : QStringLiteral(":"))
                           + QStringLiteral("detect_leaks=0"));
    ProgramRun run(environment);

    QProcess add;
    QProcessEnvironment terminal = environment;
    terminal.insert(QStringLiteral("HOME"), run.home());
    add.setProcessEnvironment(terminal);
    add.start(QStringLiteral(ODV_PROGRAM_PATH), {QStringLiteral("add"), QStringLiteral("Buy milk")});
    QVERIFY(add.waitForFinished(30000) && add.exitCode() == 0);

    QProcess* first = run.start();
    QVERIFY(run.waitUntilReady(30000));
    const QJsonObject shown = tree();
    QVERIFY2(!shown.isEmpty(), "the program's window did not come up under weston");
    QVERIFY(windowShown(shown));
    QCOMPARE(firstRow(shown).value(QStringLiteral("name")).toString(), QStringLiteral("Buy milk"));

    // A second start finds the first, asks it to show its window, and ends.
    QProcess* second = run.start();
    QVERIFY(ProgramRun::endsWith(second, 0, 30000));
    QCOMPARE(first->state(), QProcess::Running);
    QVERIFY(windowShown(tree()));

    QVERIFY(AccessibilityBus::ask(
                {QStringLiteral("act"), QStringLiteral("rows"), QStringLiteral("Buy milk"), QStringLiteral("Toggle")})
                .has_value());
    QTRY_VERIFY_WITH_TIMEOUT(firstRow(tree()).value(QStringLiteral("checked")).toBool(), 30000);

    QVERIFY(ProgramRun::stopsCleanlyOn(first, SIGTERM));
    QVERIFY(weston.isRunning());
    const SavedDatabase saved(run.dataFile(QStringLiteral("database.xml")));
    QVERIFY(saved.task(QStringLiteral("Buy milk")).completed());
}

QTEST_GUILESS_MAIN(TestWayland)
#include "test_wayland.moc"
