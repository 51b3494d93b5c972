/*
 * Checks the light and dark colour tables and the switching between them while a program runs. The
 * table tests read StyleHelper and the dark palette directly, so no scheme has to be in force for
 * them. The switching tests go through ColorScheme, or through DesktopScheme below it, and feed
 * them either a new application palette or a fake settings portal in a child process. The
 * application palette and the current scheme are shared by the whole process, so init saves the
 * palette and cleanup puts both back between tests. The palette case skips itself when a session
 * bus is connected, the two portal cases when none is.
 */
#include "widgets/colorscheme.h"
#include "widgets/desktopscheme.h"
#include "widgets/stylehelper.h"

#include <QApplication>
#include <QDBusConnection>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <cmath>

using fancy::StyleHelper;

// Lets the enum travel as a column of a test data table. It has to stand at global scope, ahead of
// the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(StyleHelper::EScheme)

namespace {

// Relative luminance of an sRGB colour: 0 for black, 1 for white.
double luminance(const QColor& colour)
{
    // Undoes the sRGB gamma for one channel in 0..1: a straight line near black, a power curve
    // above it. A channel of 0.5 comes out near 0.214.
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    // The three weights add up to 1, which keeps the result within 0..1; green counts for most of
    // it.
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// Contrast ratio from 1 for equal colours up to 21 for black and white (1.05 / 0.05). The order of
// the arguments does not matter, as the lighter one is always put on top.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 on both sides also keeps the divisor above 0 when one colour is black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Distance in RGB, enough to tell two grounds apart by eye when well above 40.
double distance(const QColor& a, const QColor& b)
{
    // The straight-line distance over the three channels: 25 steps apart in each gives about 43,
    // 20 steps about 35.
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

// The test's own portal (data/fake-portal.py) in a process of its own on the test's session bus.
class PortalHost
{
public:
    // Blocks until the script has printed its first line or has ended, so that a client created
    // afterwards finds the portal already answering. The value is the preference it starts with;
    // in these tests 1 means dark, 2 light and 0 no preference.
    explicit PortalHost(uint value)
    {
        m_process.setProgram(QStringLiteral("/usr/bin/python3"));
        m_process.setArguments({QStringLiteral(ODV_FAKE_PORTAL), QString::number(value)});
        m_process.start();
        m_process.waitForStarted(30000);
        // Waits for a complete line, not just some bytes. Testing the state as well ends the loop
        // when the script dies without printing anything.
        while (m_process.state() == QProcess::Running && !m_process.canReadLine())
            m_process.waitForReadyRead(30000);
        // A script that failed to start leaves an empty line here, which is not "ready", so the
        // caller's QVERIFY on ready() stops the test.
        m_ready = m_process.readLine().trimmed() == "ready";
    }

    ~PortalHost()
    {
        // Ends the script's standard input and gives it up to 30 seconds to finish before it is
        // killed.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000))
            m_process.kill();
    }

    bool ready() const { return m_ready; }

    // What a desktop does when the user switches its look.
    void change(uint value, const QByteArray& key = QByteArray())
    {
        // One line of text for each change: "2" for the colour scheme itself, "accent-color 1"
        // when another key is named.
        m_process.write((key.isEmpty() ? QByteArray() : key + ' ') + QByteArray::number(value) + '\n');
        // Pushes the line out without an event loop. It does not wait for the portal's signal to
        // come back, which is why callers poll for the effect.
        m_process.waitForBytesWritten(30000);
    }

private:
    QProcess m_process;
    bool m_ready = false;
};

// The palettes used to play a desktop theme that turns dark or light.
QPalette paletteOfLightness(bool dark)
{
    return dark ? ColorScheme::darkPalette() : QApplication::style()->standardPalette();
}

} // namespace

// init and cleanup run around each data row, not just once for each function, so a row never sees
// the scheme or palette the row before it left behind.
class TestColorScheme : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyColourInBothSchemes_data();
    void everyColourInBothSchemes();
    void darkTextIsReadable_data();
    void darkTextIsReadable();
    void urgencyTintsStayApart_data();
    void urgencyTintsStayApart();
    void settingNames_data();
    void settingNames();

    void choiceSwitchesWhileRunning();
    void lightOnALightDesktopKeepsItsPalette();
    // This case runs without a session bus and the next two with one, so covering all three takes
    // two runs.
    void systemFollowsThePalette();
    void systemFollowsThePortal();
    void portalWithoutPreferenceLeavesItToThePalette();

private:
    // The application palette as it was before the test; some tests also compare against it to
    // prove that nothing was left changed.
    QPalette m_desktopPalette;
};

// Must read the palette before the test touches ColorScheme, which may replace it.
void TestColorScheme::init()
{
    m_desktopPalette = QApplication::palette();
}

// Also runs after a failed test. ColorScheme goes first, so that it is no longer there to react
// when the scheme and the palette are put back.
void TestColorScheme::cleanup()
{
    dynamic_singleton<ColorScheme>::destroy();
    dynamic_singleton<StyleHelper>::object()->setSchemeNow(StyleHelper::Light);
    QApplication::setPalette(m_desktopPalette);
}

void TestColorScheme::everyColourInBothSchemes_data()
{
    QTest::addColumn<StyleHelper::EScheme>("scheme");
    QTest::newRow("light") << StyleHelper::Light;
    QTest::newRow("dark") << StyleHelper::Dark;
}

void TestColorScheme::everyColourInBothSchemes()
{
    QFETCH(StyleHelper::EScheme, scheme);
    const StyleHelper::EScheme other = scheme == StyleHelper::Light ? StyleHelper::Dark : StyleHelper::Light;
    // Relies on the enumerators running from 0 without gaps, with ColorCount last; a colour added
    // before ColorCount is covered without a change here.
    for (int i = 0; i < StyleHelper::ColorCount; ++i) {
        const QColor colour = StyleHelper::colorIn(scheme, StyleHelper::EColor(i));
        // A translucent colour fails as well, since its look would depend on what lies below. The
        // message is the enumerator's number.
        QVERIFY2(colour.isValid() && colour.alpha() == 255, qPrintable(QString::number(i)));
        // A colour the schemes share would be one the dark scheme forgot.
        QVERIFY2(colour != StyleHelper::colorIn(other, StyleHelper::EColor(i)), qPrintable(QString::number(i)));
    }
    // ColorCount itself is no colour, and asking for it must give an invalid QColor instead of
    // reading past the table.
    QVERIFY(!StyleHelper::colorIn(scheme, StyleHelper::ColorCount).isValid());
}

// The rows hold finished colours, not enumerators, so pairs from StyleHelper and pairs from the
// palette go through the same check.
void TestColorScheme::darkTextIsReadable_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("ground");
    // Looks both colours up in the dark table by name of the scheme, so the dark scheme need not
    // be switched on.
    const auto pair = [](const char* name, StyleHelper::EColor text, StyleHelper::EColor ground) {
        QTest::newRow(name) << StyleHelper::colorIn(StyleHelper::Dark, text)
                            << StyleHelper::colorIn(StyleHelper::Dark, ground);
    };
    pair("task on list", StyleHelper::TaskText, StyleHelper::EntryWhite);
    pair("task due today", StyleHelper::TaskText, StyleHelper::DueTodayTint);
    pair("task due soon", StyleHelper::TaskText, StyleHelper::DueSoonTint);
    pair("task selected", StyleHelper::TaskText, StyleHelper::CalendarWindow);
    pair("task in editor", StyleHelper::TaskText, StyleHelper::EditorBase);
    // Dimmed texts such as done tasks, hints and counters get no lower limit than the main text.
    pair("done task", StyleHelper::DoneText, StyleHelper::EntryWhite);
    pair("hint in editor", StyleHelper::HintText, StyleHelper::EditorBase);
    pair("date not understood", StyleHelper::ErrorText, StyleHelper::EditorBase);
    pair("group name on panel", StyleHelper::Text, StyleHelper::LaterDaysTint);
    pair("group name selected", StyleHelper::Text, StyleHelper::EntryWhite);
    pair("group name taking a drop", StyleHelper::Text, StyleHelper::GreenTint);
    pair("counter due today", StyleHelper::SubtleText, StyleHelper::DueTodayTint);
    pair("counter due soon", StyleHelper::SubtleText, StyleHelper::DueSoonTint);
    pair("counter later", StyleHelper::SubtleText, StyleHelper::CyanTint);
    pair("calendar day", StyleHelper::SubtleText, StyleHelper::CalendarWindow);
    pair("calendar day later", StyleHelper::SubtleText, StyleHelper::LaterDaysTint);
    pair("tool button", StyleHelper::ToolButtonText, StyleHelper::LightBase);
    pair("undo bar", StyleHelper::Text, StyleHelper::LaterDaysTint);
    pair("undo button", StyleHelper::Accent, StyleHelper::LaterDaysTint);
    pair("link in banner", StyleHelper::Accent, StyleHelper::LaterDaysTint);
    pair("dialog text", StyleHelper::TaskText, StyleHelper::DialogPanel);
    const QPalette palette = ColorScheme::darkPalette();
    const auto role = [&palette](const char* name, QPalette::ColorRole text, QPalette::ColorRole ground) {
        QTest::newRow(name) << palette.color(text) << palette.color(ground);
    };
    role("window text", QPalette::WindowText, QPalette::Window);
    role("field text", QPalette::Text, QPalette::Base);
    role("button text", QPalette::ButtonText, QPalette::Button);
    role("selected text", QPalette::HighlightedText, QPalette::Highlight);
    role("tool tip", QPalette::ToolTipText, QPalette::ToolTipBase);
    role("link", QPalette::Link, QPalette::Base);
}

void TestColorScheme::darkTextIsReadable()
{
    QFETCH(QColor, text);
    QFETCH(QColor, ground);
    const double ratio = contrast(text, ground);
    // 4.5:1 is the usual WCAG minimum for text of normal size. White on #767676 would pass with
    // about 4.54, white on #777777 would fail with about 4.48.
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1").arg(text.name(), ground.name()).arg(ratio)));
}

void TestColorScheme::urgencyTintsStayApart_data()
{
    // Borrows the light and dark rows; their column must keep the name "scheme" for the QFETCH
    // below.
    everyColourInBothSchemes_data();
}

void TestColorScheme::urgencyTintsStayApart()
{
    QFETCH(StyleHelper::EScheme, scheme);
    const QColor today = StyleHelper::colorIn(scheme, StyleHelper::DueTodayTint);
    const QColor soon = StyleHelper::colorIn(scheme, StyleHelper::DueSoonTint);
    const QColor none = StyleHelper::colorIn(scheme, StyleHelper::EntryWhite);
    // Red, yellow and the plain ground, each plainly apart from the others.
    QVERIFY2(today.hslHue() <= 10 || today.hslHue() >= 345, qPrintable(today.name()));
    QVERIFY2(soon.hslHue() >= 40 && soon.hslHue() <= 60, qPrintable(soon.name()));
    QVERIFY(distance(today, soon) > 40);
    QVERIFY(distance(today, none) > 40);
    QVERIFY(distance(soon, none) > 40);
    // A grey has hue -1 and would pass the test for red above; the floor on saturation, which runs
    // from 0 to 255, is what keeps it out.
    QVERIFY(today.hslSaturation() > 60 && soon.hslSaturation() > 60);
}

void TestColorScheme::settingNames_data()
{
    QTest::addColumn<QString>("name");
    // Passed as int, which spares ColorScheme's enum a metatype declaration.
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("written");
    QTest::newRow("system") << "system" << int(ColorScheme::System) << "system";
    QTest::newRow("light") << "light" << int(ColorScheme::Light) << "light";
    QTest::newRow("dark") << "dark" << int(ColorScheme::Dark) << "dark";
    QTest::newRow("capitals") << "Dark" << int(ColorScheme::Dark) << "dark";
    // An empty or unknown name falls back to following the desktop and does not count as an error.
    QTest::newRow("empty") << "" << int(ColorScheme::System) << "system";
    QTest::newRow("unknown") << "sepia" << int(ColorScheme::System) << "system";
}

void TestColorScheme::settingNames()
{
    QFETCH(QString, name);
    QFETCH(int, choice);
    QFETCH(QString, written);
    QCOMPARE(int(ColorScheme::choiceFromName(name)), choice);
    // Writing gives the plain lower-case name, not the text that was read: "Dark" becomes "dark",
    // and "sepia" is not kept but becomes "system".
    QCOMPARE(ColorScheme::nameOf(ColorScheme::choiceFromName(name)), written);
}

void TestColorScheme::choiceSwitchesWhileRunning()
{
    // A control styled once at construction follows every switch.
    QLabel label;
    // The callback asks for the colour of the scheme in force when it runs, so the label is right
    // only if it is called again after each switch.
    ColorScheme::follow(&label, [&label] {
        QPalette palette = label.palette();
        palette.setColor(QPalette::WindowText, StyleHelper::color(StyleHelper::Text));
        label.setPalette(palette);
    });
    QSignalSpy changed(ColorScheme::object(), &ColorScheme::changed);

    ColorScheme::object()->setChoice(ColorScheme::Dark);
    // No event loop runs between the call and these checks: the scheme, the label and the
    // application palette must all have changed by the time setChoice returns.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(StyleHelper::scheme(), StyleHelper::Dark);
    QCOMPARE(label.palette().color(QPalette::WindowText), StyleHelper::colorIn(StyleHelper::Dark, StyleHelper::Text));
    QCOMPARE(QApplication::palette().color(QPalette::Window), ColorScheme::darkPalette().color(QPalette::Window));

    // Choosing what is already chosen must not signal again, or every follower would restyle for
    // nothing.
    ColorScheme::object()->setChoice(ColorScheme::Dark);
    QCOMPARE(changed.count(), 1);

    ColorScheme::object()->setChoice(ColorScheme::Light);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(StyleHelper::scheme(), StyleHelper::Light);
    QCOMPARE(label.palette().color(QPalette::WindowText), StyleHelper::colorIn(StyleHelper::Light, StyleHelper::Text));
    // The desktop's palette is back as it was.
    QCOMPARE(QApplication::palette(), m_desktopPalette);
}

void TestColorScheme::lightOnALightDesktopKeepsItsPalette()
{
    QSignalSpy changed(ColorScheme::object(), &ColorScheme::changed);
    ColorScheme::object()->setChoice(ColorScheme::Light);
    ColorScheme::object()->setChoice(ColorScheme::System);
    // With a desktop that does not ask for dark, Light and System both end in the light scheme, so
    // neither call counts as a change.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(StyleHelper::scheme(), StyleHelper::Light);
    QCOMPARE(QApplication::palette(), m_desktopPalette);
}

void TestColorScheme::systemFollowsThePalette()
{
    if (QDBusConnection::sessionBus().isConnected())
        QSKIP("A session bus may carry a portal: this case is for a desktop without one.");
    ColorScheme::object()->setChoice(ColorScheme::System);
    QCOMPARE(StyleHelper::scheme(), StyleHelper::Light);
    QSignalSpy changed(ColorScheme::object(), &ColorScheme::changed);

    // The desktop's theme turns dark: its palette arrives as the application palette.
    QApplication::setPalette(paletteOfLightness(true));
    // The new palette may reach the scheme through the event loop, hence the polling here and
    // after the switch back.
    QTRY_COMPARE(StyleHelper::scheme(), StyleHelper::Dark);
    QCOMPARE(changed.count(), 1);
    QApplication::setPalette(paletteOfLightness(false));
    QTRY_COMPARE(StyleHelper::scheme(), StyleHelper::Light);
    QCOMPARE(changed.count(), 2);

    // Chosen dark on a light desktop, the program's palette is not taken for the desktop's.
    ColorScheme::object()->setChoice(ColorScheme::Dark);
    ColorScheme::object()->setChoice(ColorScheme::System);
    // Would be Dark if the palette the program set for its own dark choice had been read as the
    // desktop's look.
    QCOMPARE(StyleHelper::scheme(), StyleHelper::Light);
}

void TestColorScheme::systemFollowsThePortal()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("Needs a session bus: run under dbus-run-session.");
    // Has to be up before setChoice, because the preference is expected in the very next check.
    PortalHost portal(1);
    QVERIFY(portal.ready());

    ColorScheme::object()->setChoice(ColorScheme::System);
    // Asked at once, so the first window is drawn dark already.
    QCOMPARE(StyleHelper::scheme(), StyleHelper::Dark);
    QCOMPARE(QApplication::palette().color(QPalette::Base), ColorScheme::darkPalette().color(QPalette::Base));

    portal.change(2);
    // The change travels through the script and the bus to this process, so it gets up to 10
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(StyleHelper::scheme(), StyleHelper::Light, 10000);
    QCOMPARE(QApplication::palette(), m_desktopPalette);
    // Another key of the group changes nothing.
    portal.change(1, "accent-color");
    portal.change(1);
    QTRY_COMPARE_WITH_TIMEOUT(StyleHelper::scheme(), StyleHelper::Dark, 10000);

    // The user's choice wins over the desktop, and gives it back the say.
    ColorScheme::object()->setChoice(ColorScheme::Light);
    QCOMPARE(StyleHelper::scheme(), StyleHelper::Light);
    ColorScheme::object()->setChoice(ColorScheme::System);
    // The dark preference last sent by the portal applies again at once, without a new message
    // from it.
    QCOMPARE(StyleHelper::scheme(), StyleHelper::Dark);
}

void TestColorScheme::portalWithoutPreferenceLeavesItToThePalette()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("Needs a session bus: run under dbus-run-session.");
    PortalHost portal(0);
    QVERIFY(portal.ready());
    // Made after the portal, so that its first question is answered with "no preference". Used
    // directly here because ColorScheme would not show who decided.
    DesktopScheme desktop;
    QVERIFY(!desktop.portalDecides());
    QVERIFY(!desktop.prefersDark());
    QSignalSpy changed(&desktop, &DesktopScheme::changed);

    QApplication::setPalette(paletteOfLightness(true));
    QTRY_VERIFY(desktop.prefersDark());
    // A preference from the portal outweighs the palette.
    portal.change(2);
    QTRY_VERIFY_WITH_TIMEOUT(desktop.portalDecides(), 10000);
    QVERIFY(!desktop.prefersDark());
    portal.change(0);
    QTRY_VERIFY_WITH_TIMEOUT(!desktop.portalDecides(), 10000);
    QVERIFY(desktop.prefersDark());
    // One signal for each turn of the result: dark by the palette, light by the portal's 2, dark
    // again once the portal's 0 leaves it to the palette.
    QCOMPARE(changed.count(), 3);
}

QTEST_MAIN(TestColorScheme)
#include "test_colorscheme.moc"
