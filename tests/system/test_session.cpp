#include "desktopprogram.h"
#include "mainwindowspots.h"
#include "saveddatabase.h"

#include <QDir>
#include <QPainter>
#include <QTest>

#include <csignal>

namespace {

using namespace MainWindowSpots;

// The calendar popup: 7 pixels at the sides, 5 at top and bottom, the grid of seven columns at the bottom.
QPoint nextMonthButton(const QRect& popup)
{
    return QPoint(popup.width() - 16, 14);
}

const int groupIconsLeft = 12;
const int groupIconsWidth = 30;

int weekRows(const QDate& month)
{
    const int offset = QDate(month.year(), month.month(), 1).dayOfWeek() - 1;
    return (offset + month.daysInMonth() + 6) / 7;
}

// The Monday of the sixth week row, the bottom left cell of the grid.
QPoint sixthMonday(const QRect& popup)
{
    const int cellWidth = (popup.width() - 14) / 7;
    return QPoint(7 + cellWidth / 2, popup.height() - 5 - 4);
}

QDate sixthMondayOf(const QDate& month)
{
    const int offset = QDate(month.year(), month.month(), 1).dayOfWeek() - 1;
    return QDate(month.year(), month.month(), 36 - offset);
}

} // namespace

class TestSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aWorkingSessionIsKeptAndShownAgain();

private:
    // Each group as the window shows it, in panel order.
    QList<QImage> groupPictures(const DesktopDriver& desktop, const QString& window) const;
    void look(const DesktopDriver& desktop, const QString& name) const;
};

QList<QImage> TestSession::groupPictures(const DesktopDriver& desktop, const QString& window) const
{
    QList<QImage> pictures;
    for (const QPoint& entry : {inboxEntry(), customGroupEntry(0), completedEntry(), trashEntry()}) {
        desktop.click(window, entry);
        desktop.parkPointer();
        QImage picture = desktop.settledImage(window);
        // A group entry picks its full or empty icon when it is made, so the Trash filled during the session
        // shows its empty icon until the next start: the icons are left out of the comparison.
        QPainter(&picture).fillRect(QRect(groupIconsLeft, 0, groupIconsWidth, picture.height()), Qt::magenta);
        pictures << picture;
    }
    return pictures;
}

void TestSession::look(const DesktopDriver& desktop, const QString& name) const
{
    // Set ODV_LOOK to a folder to keep pictures of the session for looking at them.
    const QString folder = qEnvironmentVariable("ODV_LOOK");
    if (!folder.isEmpty())
        desktop.screenshot(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void TestSession::aWorkingSessionIsKeptAndShownAgain()
{
    DesktopProgram ordivo(DesktopProgram::Tray);
    QVERIFY(ordivo.ready());
    QVERIFY(ordivo.open());
    const DesktopDriver& desktop = ordivo.desktop();
    const QString window = ordivo.window();

    QVERIFY(!desktop.clickForPopup(window, groupPanelSpace(), 3).isEmpty());
    QVERIFY(desktop.pressKey(QString(), QStringLiteral("Down")));
    QVERIFY(desktop.pressKey(QString(), QStringLiteral("Return")));
    const QString dialog = desktop.waitForWindow(QStringLiteral("^New group$"));
    QVERIFY(!dialog.isEmpty());
    QVERIFY(desktop.typeText(QStringLiteral("Work")));
    look(desktop, QStringLiteral("1-group-dialog"));
    QVERIFY(desktop.pressKey(dialog, QStringLiteral("Return")));
    QVERIFY(desktop.waitForVisible(dialog, false));

    QVERIFY(desktop.click(window, inboxEntry()));
    for (const QString& name : {QStringLiteral("Buy milk"), QStringLiteral("Call Bob"), QStringLiteral("Pay rent"),
                                QStringLiteral("Old note")}) {
        QVERIFY(desktop.click(window, taskListSpace(), 1, 2));
        QVERIFY(desktop.typeText(name));
        QVERIFY(desktop.pressKey(window, QStringLiteral("Return")));
    }

    // A due date for "Buy milk" on the calendar: a month with six week rows, and the Monday of the last.
    QVERIFY(desktop.click(window, taskName(0), 1, 2));
    const QString calendar = desktop.clickForPopup(window, editedTaskDueDate(0));
    QVERIFY2(!calendar.isEmpty(), "no calendar");
    const QRect popup = desktop.geometry(calendar);
    // It opens on the month of tomorrow, the date the field offers.
    QDate month = QDate::currentDate().addDays(1);
    while (weekRows(month) < 6) {
        QVERIFY(desktop.click(calendar, nextMonthButton(popup)));
        month = month.addMonths(1);
    }
    QVERIFY(desktop.click(calendar, sixthMonday(popup)));
    look(desktop, QStringLiteral("2-calendar"));
    QVERIFY(desktop.pressKey(window, QStringLiteral("Escape")));
    QVERIFY(desktop.waitForVisible(calendar, false));

    QVERIFY(desktop.click(window, taskCheckbox(1)));
    QVERIFY(desktop.drag(window, taskName(2), customGroupEntry(0)));
    look(desktop, QStringLiteral("3-ticked-and-dragged"));
    QVERIFY(desktop.click(window, cleanupButton()));
    // Left in the Inbox: "Buy milk", "Old note".
    QVERIFY(desktop.click(window, taskName(1)));
    QVERIFY(desktop.pressKey(window, QStringLiteral("Delete")));
    look(desktop, QStringLiteral("4-after-delete"));
    // The undo bar speaks of the delete until the list shows another group; after a restart it is gone.
    QVERIFY(desktop.click(window, trashEntry()));

    const QList<QImage> before = groupPictures(desktop, window);
    for (int i = 0; i < before.size(); ++i) {
        QVERIFY2(!before[i].isNull(), "the window did not settle");
        for (int j = 0; j < i; ++j)
            QVERIFY2(before[i] != before[j], "two groups look the same");
    }

    QVERIFY(!desktop.clickForPopup(ordivo.trayIcon(), QPoint(11, 11), 3).isEmpty());
    QVERIFY(desktop.pressKey(QString(), QStringLiteral("Up"))); // "Exit"
    QVERIFY(desktop.pressKey(QString(), QStringLiteral("Return")));
    QVERIFY(ProgramRun::endsWith(ordivo.program(), 0));

    const SavedDatabase saved(ordivo.run().dataFile(QStringLiteral("database.xml")));
    QCOMPARE(saved.outline(),
             QStringLiteral("Inbox: Buy milk | Completed: Call Bob | Trash: Old note | Work: Pay rent"));
    QCOMPARE(saved.taskCount(), 4);
    QCOMPARE(saved.task(QStringLiteral("Buy milk")).timeDue().date(), sixthMondayOf(month));
    for (const QString& name : {QStringLiteral("Buy milk"), QStringLiteral("Pay rent"), QStringLiteral("Old note")}) {
        QVERIFY2(!saved.task(name).completed(), qPrintable(name));
        QVERIFY2(!saved.task(name).timeDue().isValid() || name == QLatin1String("Buy milk"), qPrintable(name));
    }
    QVERIFY(saved.task(QStringLiteral("Call Bob")).completed());

    // The next start shows every group as it was left.
    QVERIFY(ordivo.open());
    look(desktop, QStringLiteral("5-restarted"));
    const QList<QImage> after = groupPictures(desktop, ordivo.window());
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        if (after[i] != before[i]) {
            look(desktop, QStringLiteral("6-differs"));
            QFAIL(qPrintable(QStringLiteral("group %1 looks different after the restart").arg(i)));
        }
    }
    QVERIFY(ProgramRun::stopsCleanlyOn(ordivo.program(), SIGTERM));
}

QTEST_GUILESS_MAIN(TestSession)
#include "test_session.moc"
