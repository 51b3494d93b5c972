// The real program on a Wayland desktop with a seat: a headless sway, whose keyboard wtype drives
// and whose pointer wayvnc gives, with xdg-activation and, where asked for, swaybar as the host of
// the tray's StatusNotifierItem. A second start brings the window forward from another workspace;
// the calendar opens under the date field and leaves the keyboard with it; a task dragged onto a
// group moves there; closing hides into the tray where there is one and keeps the window where
// there is none.
#include "accessibilitybus.h"
#include "programrun.h"
#include "saveddatabase.h"
#include "swayserver.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

// The program under the sway, its run and its first instance.
class WaylandDesktop
{
public:
    explicit WaylandDesktop(SwayServer::Bar bar)
        : sway(bar)
    {
    }

    bool start()
    {
        if (!sway.start())
            return false;
        QProcessEnvironment environment = sway.environment();
        // As under weston: Qt's Wayland plug-ins leave allocations from modules unloaded at exit.
        const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           sanitizer + (sanitizer.isEmpty() ? QString() : QStringLiteral(":"))
                               + QStringLiteral("detect_leaks=0"));
        run = std::make_unique<ProgramRun>(environment);
        QProcess add;
        QProcessEnvironment terminal = environment;
        terminal.insert(QStringLiteral("HOME"), run->home());
        add.setProcessEnvironment(terminal);
        add.start(QStringLiteral(ODV_PROGRAM_PATH), {QStringLiteral("add"), QStringLiteral("Buy milk")});
        if (!add.waitForFinished(30000) || add.exitCode() != 0)
            return false;
        program = run->start();
        return run->waitUntilReady(30000);
    }

    bool hasView() const { return !sway.viewOf(program->processId()).isEmpty(); }
    bool isFocused() const { return sway.focusedProcess() == program->processId(); }

    SwayServer sway;
    std::unique_ptr<ProgramRun> run;
    QProcess* program = nullptr;
};

// "x y width height" as the AT-SPI client prints an object's place in its window.
QRect extentsOf(const QString& name)
{
    const QStringList parts = AccessibilityBus::ask({QStringLiteral("extents"), name})
                                  .value_or(QString())
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return parts.size() == 4 ? QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()) : QRect();
}

QJsonObject accessibleTree()
{
    return QJsonDocument::fromJson(AccessibilityBus::ask({QStringLiteral("tree")}).value_or(QString()).toUtf8())
        .object();
}

// The name a screen reader hears for the first row of the shown group.
QString firstRowName()
{
    return accessibleTree()
        .value(QStringLiteral("rows"))
        .toArray()
        .first()
        .toObject()
        .value(QStringLiteral("name"))
        .toString();
}

// Where the view's contents start on the output.
QPoint contentOrigin(const QJsonObject& view)
{
    const QJsonObject rect = view.value(QStringLiteral("rect")).toObject();
    const QJsonObject window = view.value(QStringLiteral("window_rect")).toObject();
    return QPoint(rect.value(QStringLiteral("x")).toInt() + window.value(QStringLiteral("x")).toInt(),
                  rect.value(QStringLiteral("y")).toInt() + window.value(QStringLiteral("y")).toInt());
}

// How many pixels of the area differ between the pictures.
int changedPixels(const QImage& before, const QImage& after, const QRect& area)
{
    int changed = 0;
    const QRect inside = area & before.rect() & after.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            changed += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
    }
    return changed;
}

// The tray's items as the StatusNotifierWatcher lists them, and an item's menu entries.
QString dbusOutput(const QStringList& arguments)
{
    QProcess query;
    query.start(QStringLiteral("dbus-send"),
                QStringList{QStringLiteral("--session"), QStringLiteral("--print-reply")} + arguments);
    return query.waitForFinished(30000) && query.exitCode() == 0 ? QString::fromUtf8(query.readAllStandardOutput())
                                                                 : QString();
}

QString quoted(const QString& output, const QString& after)
{
    const int start = output.indexOf(QLatin1Char('"'), output.indexOf(after));
    const int end = output.indexOf(QLatin1Char('"'), start + 1);
    return start < 0 || end < 0 ? QString() : output.mid(start + 1, end - start - 1);
}

QString trayMenu()
{
    const QString items = dbusOutput(
        {QStringLiteral("--dest=org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
         QStringLiteral("org.freedesktop.DBus.Properties.Get"), QStringLiteral("string:org.kde.StatusNotifierWatcher"),
         QStringLiteral("string:RegisteredStatusNotifierItems")});
    const QString item = quoted(items, QStringLiteral("array"));
    const int slash = item.indexOf(QLatin1Char('/'));
    if (slash <= 0)
        return QString();
    const QString service = item.left(slash);
    const QString menuPath =
        dbusOutput({QStringLiteral("--dest=") + service, item.mid(slash),
                    QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                    QStringLiteral("string:org.kde.StatusNotifierItem"), QStringLiteral("string:Menu")})
            .section(QStringLiteral("object path"), 1)
            .section(QLatin1Char('"'), 1, 1);
    if (menuPath.isEmpty())
        return QString();
    return dbusOutput({QStringLiteral("--dest=") + service, menuPath,
                       QStringLiteral("com.canonical.dbusmenu.GetLayout"), QStringLiteral("int32:0"),
                       QStringLiteral("int32:-1"), QStringLiteral("array:string:label")});
}

} // namespace

class TestWaylandDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void aSecondStartBringsTheWindowForward();
    void theCalendarOpensUnderTheFieldAndLeavesItTheKeyboard();
    void aTaskDraggedOntoAGroupMovesThere();
    void closingHidesIntoTheTrayOfTheDesktop();
    void withoutATrayClosingKeepsTheWindow();

private:
    std::unique_ptr<AccessibilityBus> m_bus;
};

void TestWaylandDesktop::initTestCase()
{
    if (!SwayServer::canRun())
        QSKIP("sway cannot run here: it needs sway, wtype, grim, wayvnc and a user namespace");
    // One session bus with its accessibility bus for the whole run, as a desktop session has.
    m_bus = std::make_unique<AccessibilityBus>();
    QVERIFY(m_bus->start());
}

void TestWaylandDesktop::cleanupTestCase()
{
    m_bus.reset();
}

void TestWaylandDesktop::aSecondStartBringsTheWindowForward()
{
    WaylandDesktop desktop(SwayServer::NoBar);
    QVERIFY(desktop.start());
    QTRY_VERIFY_WITH_TIMEOUT(desktop.isFocused(), 30000);

    // The user goes to another workspace; the program's window is out of sight there.
    QVERIFY(desktop.sway.message({QStringLiteral("workspace"), QStringLiteral("2")}));
    QTRY_VERIFY_WITH_TIMEOUT(!desktop.isFocused(), 30000);

    QVERIFY(ProgramRun::endsWith(desktop.run->start(), 0, 30000));
    QTRY_VERIFY_WITH_TIMEOUT(desktop.isFocused(), 30000);
    QVERIFY(ProgramRun::stopsCleanlyOn(desktop.program, SIGTERM));
}

void TestWaylandDesktop::theCalendarOpensUnderTheFieldAndLeavesItTheKeyboard()
{
    WaylandDesktop desktop(SwayServer::NoBar);
    QVERIFY(desktop.start());
    QTRY_VERIFY_WITH_TIMEOUT(desktop.isFocused(), 30000);
    const SwayServer& sway = desktop.sway;

    // The task is edited and the keyboard goes to its notes, the field before the due date.
    QVERIFY(sway.pressKeys({QStringLiteral("Down"), QStringLiteral("Return")}));
    QRect field;
    QVERIFY(QTest::qWaitFor([&field]() { return !(field = extentsOf(QStringLiteral("Due date"))).isEmpty(); }, 60000));
    QVERIFY(sway.pressKeys({QStringLiteral("Tab")}));
    const QImage before = sway.screenshot().value_or(QImage());
    QVERIFY(!before.isNull());

    QVERIFY(sway.pressKeys({QStringLiteral("Tab")}));
    field.translate(contentOrigin(sway.viewOf(desktop.program->processId())));
    // The calendar covers the space under the field and nothing of the window's top corner.
    const QRect underField(field.left(), field.bottom() + 8, 100, 40);
    QImage after;
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        after = sway.screenshot().value_or(QImage());
        if (!after.isNull() && changedPixels(before, after, underField) > underField.width() * underField.height() / 2)
            break;
        QTest::qWait(100);
    }
    QVERIFY2(!deadline.hasExpired(), "no calendar under the date field");
    const QRect corner(contentOrigin(sway.viewOf(desktop.program->processId())), QSize(150, 100));
    QCOMPARE(changedPixels(before, after, corner), 0);
    QVERIFY(desktop.isFocused());

    // What is typed now goes into the field, not the calendar.
    QVERIFY(sway.typeText(QStringLiteral("2027-03-14")));
    QVERIFY(sway.pressKeys({QStringLiteral("Return"), QStringLiteral("Escape")}));
    QVERIFY(QTest::qWaitFor([]() { return firstRowName().contains(QStringLiteral("2027")); }, 60000));
    QVERIFY(ProgramRun::stopsCleanlyOn(desktop.program, SIGTERM));
    const SavedDatabase saved(desktop.run->dataFile(QStringLiteral("database.xml")));
    QCOMPARE(saved.task(QStringLiteral("Buy milk")).timeDue().toLocalTime().date(), QDate(2027, 3, 14));
}

void TestWaylandDesktop::aTaskDraggedOntoAGroupMovesThere()
{
    WaylandDesktop desktop(SwayServer::NoBar);
    QVERIFY(desktop.start());
    QVERIFY(desktop.sway.startPointer());
    QTRY_VERIFY_WITH_TIMEOUT(desktop.isFocused(), 30000);
    QRect row;
    QRect completed;
    QVERIFY(QTest::qWaitFor(
        [&]() {
            row = extentsOf(QStringLiteral("Buy milk"));
            completed = extentsOf(QStringLiteral("Completed"));
            return !row.isEmpty() && !completed.isEmpty();
        },
        60000));
    const QPoint origin = contentOrigin(desktop.sway.viewOf(desktop.program->processId()));

    const auto inboxIsEmpty = []() {
        const QJsonObject tree = accessibleTree();
        return tree.contains(QStringLiteral("rows")) && tree.value(QStringLiteral("rows")).toArray().isEmpty();
    };
    // A drag that a busy machine starts late may miss its target and change nothing: try again.
    bool moved = false;
    for (int attempt = 0; attempt < 3 && !moved; ++attempt) {
        QVERIFY(desktop.sway.drag(origin + QPoint(row.left() + 50, row.center().y()), origin + completed.center()));
        moved = QTest::qWaitFor(inboxIsEmpty, 15000);
    }
    QVERIFY2(moved, "the task stayed in the Inbox");
    QVERIFY(ProgramRun::stopsCleanlyOn(desktop.program, SIGTERM));
    const SavedDatabase saved(desktop.run->dataFile(QStringLiteral("database.xml")));
    QCOMPARE(saved.outline(), QStringLiteral("Inbox: | Completed: Buy milk | Trash:"));
}

void TestWaylandDesktop::closingHidesIntoTheTrayOfTheDesktop()
{
    WaylandDesktop desktop(SwayServer::TrayBar);
    QVERIFY(desktop.start());
    QTRY_VERIFY_WITH_TIMEOUT(desktop.isFocused(), 30000);

    // The icon is a StatusNotifierItem on the session bus, with the tray's menu.
    QString menu;
    QTRY_VERIFY_WITH_TIMEOUT(!(menu = trayMenu()).isEmpty(), 30000);
    QVERIFY2(menu.contains(QStringLiteral("Show Ordivo")) && menu.contains(QStringLiteral("Exit")), qPrintable(menu));

    // The desktop's close, as from a key binding: the window goes, the program stays in the tray.
    QVERIFY(desktop.sway.message({QStringLiteral("kill")}));
    QTRY_VERIFY_WITH_TIMEOUT(!desktop.hasView(), 30000);
    QVERIFY(ProgramRun::keepsRunning(desktop.program, 500));

    QVERIFY(ProgramRun::endsWith(desktop.run->start(), 0, 30000));
    QTRY_VERIFY_WITH_TIMEOUT(desktop.isFocused(), 30000);
    QVERIFY(ProgramRun::stopsCleanlyOn(desktop.program, SIGTERM));
}

void TestWaylandDesktop::withoutATrayClosingKeepsTheWindow()
{
    WaylandDesktop desktop(SwayServer::NoBar);
    QVERIFY(desktop.start());
    QTRY_VERIFY_WITH_TIMEOUT(desktop.isFocused(), 30000);

    // Hidden, the window would be out of reach: it minimises instead, which sway does not do.
    QVERIFY(desktop.sway.message({QStringLiteral("kill")}));
    QVERIFY(ProgramRun::keepsRunning(desktop.program, 1000));
    QVERIFY(desktop.hasView());
    QVERIFY(ProgramRun::stopsCleanlyOn(desktop.program, SIGTERM));
}

QTEST_GUILESS_MAIN(TestWaylandDesktop)
#include "test_waylanddesktop.moc"
