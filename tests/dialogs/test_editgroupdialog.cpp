/*
 * Drives the group dialog the way a user does, clicking icons and typing a name, then reads back
 * the name and the icon key it offers its caller. Tests that click or measure icons show their
 * window first, because positions come from the laid-out list. Reminder boxes are answered from
 * the MessageBoxes queue, filled before accept() is called, and what was shown is read afterwards.
 * The run() path has a queue of its own, holding callbacks that act on the dialog. The icon list
 * is also tested alone, for its rows, keys and focus ring.
 */
#include "dialogs/editgroupdialog.h"
#include "dialogs/selecticonwidget.h"
#include "widgetinput.h"
#include "widgets/fancylineedit.h"
#include "widgets/messageboxes.h"
#include "widgets/stylehelper.h"

#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

class TestEditGroupDialog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void iconRows();
    void allIconsShowAtOnce();
    void keyboardOnTheIconsShows();
    void newForm();
    void nameFollowsIcon();
    void editForm_data();
    void editForm();
    void emptyNameReminders();
    void spacesKept();
    void doubleClickAccepts();
    void cancelled();
    void runSeam();
};

namespace {

// The item is scrolled into view before its rectangle is read, as visualItemRect() gives viewport
// coordinates that change with scrolling. A failed QVERIFY returns from this helper and not from
// the calling test, which goes on but is already marked as failed.
void clickIcon(SelectIconWidget* icons, const QString& displayName, bool twice = false)
{
    const QList<QListWidgetItem*> found = icons->findItems(displayName, Qt::MatchExactly);
    QVERIFY(found.size() == 1);
    icons->scrollToItem(found.first());
    const QPoint at = icons->visualItemRect(found.first()).center();
    if (!twice) {
        QTest::mouseClick(icons->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        return;
    }
    // A real double click arrives as press, release, double-click, release. The first pair makes a
    // normal click, so the icon is already picked when the double click comes.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease})
        widgetinput::sendMouse(icons->viewport(), type, at);
}

// Pixels near the accent colour along the top edge of the rectangle (above the icon, where the
// selection paints nothing), a pixel either side.
int accentPixelsOnTopEdge(const QImage& image, const QRect& rect)
{
    const QColor accent = fancy::StyleHelper::color(fancy::StyleHelper::Accent);
    // Sums the differences of the three channels: 20 + 20 + 19 = 59 still counts as near, 20 + 20
    // + 20 = 60 does not.
    const auto near = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return qAbs(c.red() - accent.red()) + qAbs(c.green() - accent.green()) + qAbs(c.blue() - accent.blue()) < 60;
    };
    int found = 0;
    // Four rows of pixels, from one above the rectangle's top to two below it. Clipping to the
    // image keeps pixelColor() in range: for an icon whose top is 0 the row at -1 falls away and
    // rows 0 to 2 remain.
    const QRect strip = QRect(rect.left(), rect.top() - 1, rect.width(), 4) & image.rect();
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
        for (int x = strip.left(); x <= strip.right(); ++x) {
            if (near(x, y))
                ++found;
        }
    }
    return found;
}

} // namespace

void TestEditGroupDialog::cleanup()
{
    // The record is emptied first, so that a failing check below does not carry boxes into the
    // next test.
    MessageBoxes::takeShown();
    QCOMPARE(MessageBoxes::pendingAnswers(), 0);
}

void TestEditGroupDialog::iconRows()
{
    SelectIconWidget icons;
    const QStringList names = {"Starred",  "Blue Star", "Green Star", "Red Star", "Yellow Star",
                               "Inbox",    "Completed", "To Check",   "Trash",    "Home",
                               "Internet", "Some Day",  "Party Time", "Calls",    "Money"};
    QCOMPARE(icons.count(), names.size());
    for (int row = 0; row < icons.count(); ++row)
        QCOMPARE(icons.item(row)->text(), names.at(row));
    QCOMPARE(icons.iconSize(), QSize(48, 48));
    QCOMPARE(icons.iconKey(), QString());
    QCOMPARE(icons.iconName(QStringLiteral("mobile")), QStringLiteral("Calls"));
    QCOMPARE(icons.iconName(QStringLiteral("nope")), QString());

    // The spy covers the three setIconKey() calls that follow: a key set from code sends no
    // iconChanged, whether it is known, unknown or empty.
    QSignalSpy changed(&icons, &SelectIconWidget::iconChanged);
    icons.setIconKey(QStringLiteral("party"));
    QCOMPARE(icons.iconKey(), QStringLiteral("party"));
    // An unknown key leaves the earlier choice in place, while the empty key further down picks
    // the yellow star.
    icons.setIconKey(QStringLiteral("nope"));
    QCOMPARE(icons.iconKey(), QStringLiteral("party"));
    // No icon of its own: the yellow star the panel shows for such a group.
    icons.setIconKey(QString());
    QCOMPARE(icons.iconKey(), QStringLiteral("star_yellow"));
    QCOMPARE(changed.count(), 0);
}

void TestEditGroupDialog::keyboardOnTheIconsShows()
{
    QWidget window;
    auto* icons = new SelectIconWidget(&window);
    auto* other = new QPushButton(QStringLiteral("other"), &window);
    other->move(0, icons->sizeHint().height());
    icons->setIconKey(QStringLiteral("star_blue"));
    window.show();
    // A widget reports hasFocus() only in the active window, so the window is activated before the
    // focus is moved about.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QRect current = icons->visualItemRect(icons->currentItem());

    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    // Both grabs take the same viewport with the same icon chosen. What changes between them is
    // the focus, so differing pixels come from how it is painted.
    const QImage without = icons->viewport()->grab().toImage();
    icons->setFocus();
    QTRY_VERIFY(icons->hasFocus());
    const QImage with = icons->viewport()->grab().toImage();
    // The chosen icon looks the same either way: only a ring in the accent colour around it tells
    // where the keys go.
    QCOMPARE(accentPixelsOnTopEdge(without, current), 0);
    QVERIFY(accentPixelsOnTopEdge(with, current) > 10);
}

void TestEditGroupDialog::allIconsShowAtOnce()
{
    EditGroupDialog dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    SelectIconWidget* icons = dialog.iconWidget();
    // Five to a row, three rows, every icon and its whole name inside the view, nothing to scroll.
    QSet<int> rows;
    QSet<int> columns;
    for (int row = 0; row < icons->count(); ++row) {
        const QRect rect = icons->visualItemRect(icons->item(row));
        QVERIFY2(icons->viewport()->rect().contains(rect), qPrintable(icons->item(row)->text()));
        QVERIFY(icons->fontMetrics().horizontalAdvance(icons->item(row)->text()) <= icons->gridSize().width());
        // Integer division turns the centre into a grid row: with cells 80 high, say, centres at
        // 40, 120 and 200 give 0, 1 and 2. Columns work the same way.
        rows.insert(rect.center().y() / icons->gridSize().height());
        columns.insert(rect.center().x() / icons->gridSize().width());
    }
    QCOMPARE(rows.size(), 3);
    QCOMPARE(columns.size(), 5);
    QCOMPARE(icons->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(icons->verticalScrollBar()->maximum(), 0);
}

void TestEditGroupDialog::newForm()
{
    EditGroupDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("New group"));
    QCOMPARE(dialog.groupName(), QString());
    QCOMPARE(dialog.iconName(), QString());
    QVERIFY(dialog.nameEdit()->minimumWidth() >= 300);
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
}

void TestEditGroupDialog::nameFollowsIcon()
{
    EditGroupDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    clickIcon(dialog.iconWidget(), QStringLiteral("Blue Star"));
    QCOMPARE(dialog.groupName(), QStringLiteral("Blue Star"));
    QCOMPARE(dialog.iconName(), QStringLiteral("star_blue"));
    // The name in the field came from the first icon and not from the user, so the second icon may
    // replace it.
    clickIcon(dialog.iconWidget(), QStringLiteral("Money"));
    QCOMPARE(dialog.groupName(), QStringLiteral("Money"));

    // A name of one's own stays; cleared by hand, the icons fill it again.
    dialog.nameEdit()->selectAll();
    // Typed with key events, as setText() on a QLineEdit emits no textEdited signal and so would
    // not look like an edit by the user.
    QTest::keyClicks(dialog.nameEdit(), QStringLiteral("Errands"));
    clickIcon(dialog.iconWidget(), QStringLiteral("Home"));
    QCOMPARE(dialog.groupName(), QStringLiteral("Errands"));
    QCOMPARE(dialog.iconName(), QStringLiteral("home"));
    dialog.nameEdit()->selectAll();
    QTest::keyClick(dialog.nameEdit(), Qt::Key_Backspace);
    clickIcon(dialog.iconWidget(), QStringLiteral("Calls"));
    QCOMPARE(dialog.groupName(), QStringLiteral("Calls"));
}

void TestEditGroupDialog::editForm_data()
{
    QTest::addColumn<QString>("iconKey");
    // The key the icon list selects, which can differ from the key of the group, as the last two
    // rows show.
    QTest::addColumn<QString>("shown");
    // What accepting without picking an icon keeps: the group's own key, or none.
    QTest::addColumn<QString>("kept");
    QTest::newRow("home") << "home"
                          << "home"
                          << "home";
    QTest::newRow("last row") << "money"
                              << "money"
                              << "money";
    QTest::newRow("no icon") << ""
                             << "star_yellow"
                             << "";
    // Nothing is selected for a key the list does not know, yet iconName() still gives "gone", so
    // accepting the dialog without a pick does not lose it.
    QTest::newRow("unknown icon") << "gone"
                                  << ""
                                  << "gone";
}

void TestEditGroupDialog::editForm()
{
    QFETCH(QString, iconKey);
    QFETCH(QString, shown);
    EditGroupDialog dialog(QStringLiteral("<b>Home</b> & co"), iconKey);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Group properties"));
    QCOMPARE(dialog.groupName(), QStringLiteral("<b>Home</b> & co"));
    QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("<b>Home</b> & co"));
    QCOMPARE(dialog.iconWidget()->iconKey(), shown);
    QTEST(dialog.iconName(), "kept");
    if (!shown.isEmpty()) {
        SelectIconWidget* icons = dialog.iconWidget();
        const QRect row = icons->visualItemRect(icons->currentItem());
        QVERIFY2(
            icons->viewport()->rect().contains(row),
            qPrintable(QStringLiteral("%1,%2 %3x%4").arg(row.x()).arg(row.y()).arg(row.width()).arg(row.height())));
    }
    // For an existing group a click changes the icon but leaves the name alone, unlike in the form
    // for a new one.
    clickIcon(dialog.iconWidget(), QStringLiteral("Party Time"));
    QCOMPARE(dialog.groupName(), QStringLiteral("<b>Home</b> & co"));
    QCOMPARE(dialog.iconName(), QStringLiteral("party"));
}

void TestEditGroupDialog::emptyNameReminders()
{
    EditGroupDialog dialog;
    dialog.show();
    // Blanks alone count as no name, although spacesKept() shows that they stay when they surround
    // one.
    dialog.nameEdit()->setText(QStringLiteral("   "));
    // Every tenth box asks a Yes/No question: presses 9 and 19, counted from 0, have the remainder
    // 9. Twenty presses run the cycle twice, which shows that it starts over. The answers have to
    // be queued in the order the boxes come.
    for (int press = 0; press < 20; ++press)
        MessageBoxes::answerNext(press % 10 == 9 ? QMessageBox::No : QMessageBox::Ok);
    for (int press = 0; press < 20; ++press)
        dialog.accept();

    const QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
    QCOMPARE(shown.size(), 20);
    for (int press = 0; press < shown.size(); ++press) {
        const MessageBoxes::Shown& box = shown.at(press);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("New group"));
        if (press % 10 == 9) {
            QCOMPARE(box.text, QStringLiteral("Ok, now we all know that you're funny! Wanna play a real game?"));
            QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(box.defaultButton, QMessageBox::Yes);
        } else {
            QCOMPARE(box.text, QStringLiteral("Please enter a group name to continue..."));
            QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
    }
    QVERIFY(dialog.isVisible());
    // Rejected is also the value result() has before any outcome, so it is isVisible() above that
    // shows that the dialog was not ended.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestEditGroupDialog::spacesKept()
{
    EditGroupDialog dialog;
    dialog.show();
    dialog.nameEdit()->setText(QStringLiteral("  Trip  "));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.groupName(), QStringLiteral("  Trip  "));
    QCOMPARE(dialog.iconName(), QString());
    QVERIFY(MessageBoxes::takeShown().isEmpty());
}

void TestEditGroupDialog::doubleClickAccepts()
{
    EditGroupDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The click inside the double click fills in the name before the dialog accepts; with an empty
    // name it would ask for one and stay open.
    clickIcon(dialog.iconWidget(), QStringLiteral("Party Time"), true);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.groupName(), QStringLiteral("Party Time"));
    QCOMPARE(dialog.iconName(), QStringLiteral("party"));
}

void TestEditGroupDialog::cancelled()
{
    EditGroupDialog byButton(QStringLiteral("Home"), QStringLiteral("home"));
    byButton.show();
    QPushButton* cancel = nullptr;
    for (QPushButton* button : byButton.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Cancel"))
            cancel = button;
    }
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QCOMPARE(byButton.result(), int(QDialog::Rejected));
    QVERIFY(!byButton.isVisible());

    EditGroupDialog byClose(QStringLiteral("Home"), QStringLiteral("home"));
    byClose.show();
    byClose.nameEdit()->setText(QStringLiteral("Other"));
    // close() returns true, so a changed name does not hold the dialog open, and it ends as it
    // does with Cancel.
    QVERIFY(byClose.close());
    QCOMPARE(byClose.result(), int(QDialog::Rejected));
}

void TestEditGroupDialog::runSeam()
{
    // Callbacks are used in the order they were queued, one for each run(): the first accepts, the
    // second does nothing. Both are in place before either dialog runs.
    EditGroupDialog::answerNext([](EditGroupDialog& dialog) {
        dialog.nameEdit()->setText(QStringLiteral("Mine"));
        dialog.accept();
    });
    EditGroupDialog::answerNext([](EditGroupDialog&) {});
    EditGroupDialog accepted;
    QCOMPARE(accepted.run(), int(QDialog::Accepted));
    QCOMPARE(accepted.groupName(), QStringLiteral("Mine"));
    // An answer that leaves the dialog open ends it as the window's close button would.
    EditGroupDialog leftOpen;
    QCOMPARE(leftOpen.run(), int(QDialog::Rejected));
    QCOMPARE(EditGroupDialog::pendingAnswers(), 0);
}

QTEST_MAIN(TestEditGroupDialog)
#include "test_editgroupdialog.moc"
