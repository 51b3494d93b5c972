// The real program driven by the keyboard alone: tasks made, found, ticked, moved and sorted with
// the shortcuts, and the program ended with Ctrl+Q; what it saved shows each step.
#include "desktopprogram.h"
#include "saveddatabase.h"

#include <QTest>

class TestKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSessionWithoutTheMouse();
};

void TestKeyboard::aSessionWithoutTheMouse()
{
    DesktopProgram ordivo(DesktopProgram::WindowManager);
    QVERIFY(ordivo.ready());
    QVERIFY(ordivo.open());
    const DesktopDriver& desktop = ordivo.desktop();
    const QString window = ordivo.window();

    for (const QString& name : {QStringLiteral("Buy milk"), QStringLiteral("Call Bob"), QStringLiteral("Pay rent")}) {
        QVERIFY(desktop.pressKey(window, QStringLiteral("ctrl+n")));
        QVERIFY(desktop.typeText(name));
        QVERIFY(desktop.pressKey(window, QStringLiteral("Return")));
    }

    // Found from the search field, ticked off among the results; Escape there ends the search, not the window.
    QVERIFY(desktop.pressKeys({QStringLiteral("ctrl+f")}));
    QVERIFY(desktop.typeText(QStringLiteral("bob")));
    QVERIFY(desktop.pressKeys({QStringLiteral("Down"), QStringLiteral("space"), QStringLiteral("Escape")}));

    // "Pay rent" to the top, then "Buy milk" to the Completed group chosen by name.
    QVERIFY(desktop.pressKeys({QStringLiteral("Up"), QStringLiteral("ctrl+Up"), QStringLiteral("ctrl+Up")}));
    QVERIFY(desktop.pressKeys({QStringLiteral("Down"), QStringLiteral("ctrl+shift+m")}));
    const QString chooser = desktop.waitForWindow(QStringLiteral("^Move to group$"));
    QVERIFY(!chooser.isEmpty());
    QVERIFY(desktop.typeText(QStringLiteral("compl")));
    QVERIFY(desktop.pressKey(chooser, QStringLiteral("Return")));
    QVERIFY(desktop.waitForVisible(chooser, false));

    QVERIFY(desktop.pressKey(window, QStringLiteral("ctrl+q")));
    QVERIFY(ProgramRun::endsWith(ordivo.program(), 0));

    const SavedDatabase saved(ordivo.run().dataFile(QStringLiteral("database.xml")));
    QCOMPARE(saved.outline(), QStringLiteral("Inbox: Pay rent, Call Bob | Completed: Buy milk | Trash:"));
    QVERIFY(saved.task(QStringLiteral("Call Bob")).completed());
    QVERIFY(!saved.task(QStringLiteral("Pay rent")).completed());
}

QTEST_GUILESS_MAIN(TestKeyboard)
#include "test_keyboard.moc"
