#include "app/programsettings.h"
#include "widgets/calendarpopup.h"
#include "widgets/datewidget.h"
#include "widgets/mycalendar.h"
#include "widgets/mycalendarmonthwidget.h"
#include "widgets/today.h"
#include "xserver.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Started in main, before the application connects to it.
XServer* xServer = nullptr;

// Real input through the X server, as a user's mouse and keyboard give it; Qt's own test
// events would never reach the window system's focus handling.
bool xdotool(const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(xServer->environment());
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool clickAt(const QPoint& global)
{
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                    QString::number(global.y()), QStringLiteral("click"), QStringLiteral("1")});
}

} // namespace

// The date field's calendar on a real X server: picking a day must leave the keyboard with the
// field's editor and the window active, so that typing goes on where it was.
class TestCalendarFocus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void clickingADayKeepsTheKeyboard();
};

void TestCalendarFocus::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    Today::pin(QDate(2013, 3, 5));
    dynamic_singleton<ProgramSettings>::object()->m_dateFormat = QStringLiteral("dd.MM.yyyy");
}

void TestCalendarFocus::cleanupTestCase()
{
    Today::pin(QDate());
    dynamic_singleton<ProgramSettings>::destroy();
}

void TestCalendarFocus::clickingADayKeepsTheKeyboard()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new DateWidget(QDate(2013, 3, 20).startOfDay(), &window);
    layout->addWidget(field);
    layout->addWidget(new QLineEdit(&window));
    window.setGeometry(200, 150, 300, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A click into the editor activates the window, focuses the editor and opens the calendar.
    QWidget* editor = field->editor();
    QVERIFY(clickAt(editor->mapToGlobal(editor->rect().center())));
    QTRY_VERIFY(editor->hasFocus());
    QTRY_VERIFY(field->popup() && field->popup()->isVisible());
    CalendarPopup* popup = field->popup();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QVERIFY(window.isActiveWindow());

    QSignalSpy spy(field, &DateWidget::valueChanged);
    auto* grid = popup->calendar()->findChild<MyCalendarMonthWidget*>();
    QVERIFY(clickAt(grid->mapToGlobal(grid->cellRect(QDate(2013, 3, 12)).center())));
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(field->editor()->text(), QStringLiteral("12.03.2013"));

    // The next key still goes to the editor, replacing the selected date text.
    QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("7")}));
    QTRY_COMPARE(field->editor()->text(), QStringLiteral("7"));
    QVERIFY(editor->hasFocus());
    QVERIFY(window.isActiveWindow());
    QVERIFY(!popup->isActiveWindow());
}

int main(int argc, char** argv)
{
    XServer server;
    if (!server.start()) {
        qCritical("Xvfb did not start");
        return 1;
    }
    xServer = &server;
    qputenv("DISPLAY", server.display().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestCalendarFocus test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_calendarfocus.moc"
