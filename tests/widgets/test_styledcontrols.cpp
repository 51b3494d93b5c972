/*
 * Checks the styled controls by what they paint and how they react to the mouse. Most tests render
 * a control to an image and compare single pixels with palette colours, after putting it in a
 * state by hand or with mouse events. Hovering is read from Qt::WA_UnderMouse, so tests that send
 * events straight to a control set that attribute themselves. Where the mouse grab matters,
 * DragOffWindow sends the input through a real window instead. The splitter tests compare the
 * geometry of the panes with the requested handle position, which are separate things.
 */
#include "widgetinput.h"
#include "widgets/fancycheckbox.h"
#include "widgets/fancyscrollbar.h"
#include "widgets/fancysplitter.h"
#include "widgets/fancytoolbtn.h"
#include "widgets/linklabel.h"
#include "widgets/stylehelper.h"
#include "widgets/taskcheckbox.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <algorithm>

using widgetinput::renderAlone;
using widgetinput::sendMouse;

namespace {

// A check box whose four looks are plain colours, so a test can tell them apart.
class ColourCheckbox : public FancyCheckbox
{
public:
    // Replaces the pictures in m_icons with red for unchecked, green for unchecked and pressed,
    // blue for checked and yellow for checked and pressed.
    ColourCheckbox()
    {
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
        // The look doubles as the index into colours, so the enum must start at 0 and run through
        // the four looks without gaps.
        for (int look = Unchecked; look <= CheckedPressed; ++look) {
            QPixmap picture(16, 16);
            picture.fill(colours[look]);
            m_icons.insert(EIcon(look), picture);
        }
    }
};

// Lets a test see which pictures the task check box loaded.
class OpenTaskCheckbox : public TaskCheckbox
{
public:
    using TaskCheckbox::m_icons;
};

// A window holding a control and a neighbour. Its events go through the toolkit's routing, so a
// button held on the control and dragged onto the neighbour stays grabbed by the control.
class DragOffWindow
{
public:
    // Takes the control; `inside` is a point of the control.
    DragOffWindow(QWidget* control, const QPoint& inside)
    {
        // Adding the control to the layout makes it a child of m_window, which then deletes it.
        // Callers therefore pass a control made with new and must not delete it.
        auto* layout = new QHBoxLayout(&m_window);
        auto* beside = new QWidget;
        beside->setMinimumSize(40, 40);
        layout->addWidget(control);
        layout->addWidget(beside);
        m_window.show();
        // Taken after show(), because the layout has to place the children before their window
        // coordinates mean anything.
        m_on = control->mapTo(&m_window, inside);
        m_off = beside->mapTo(&m_window, QPoint(20, 20));
    }

    // Call this and check its result before sending input, as a window not yet on screen may not
    // route events to its children.
    bool exposed() { return QTest::qWaitForWindowExposed(&m_window); }
    void press()
    {
        // The move comes first so that the pointer enters the control before the button goes down,
        // as it does with a real mouse.
        QTest::mouseMove(handle(), m_on);
        QTest::mousePress(handle(), Qt::LeftButton, {}, m_on);
    }
    void moveOff() { QTest::mouseMove(handle(), m_off); }
    void moveOn() { QTest::mouseMove(handle(), m_on); }
    // The release goes to the point named by the argument. It does not depend on where the last
    // move went, so the caller keeps the two in step.
    void releaseHere(bool on) { QTest::mouseRelease(handle(), Qt::LeftButton, {}, on ? m_on : m_off); }

private:
    // A top-level widget has a window handle only once it is created, which the constructor's
    // show() takes care of.
    QWindow* handle() { return m_window.windowHandle(); }

    QWidget m_window;
    // This point and the next are in window coordinates, as the events are sent to the window and
    // not to a widget.
    QPoint m_on;
    QPoint m_off;
};

QPixmap solidPixmap(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::black);
    return pixmap;
}

} // namespace

class TestStyledControls : public QObject
{
    Q_OBJECT

private slots:
    void palette_data();
    void palette();

    void checkboxAnnouncesOneAndZero();
    void checkboxLooks();
    void checkboxDraggedOffThroughTheWindow();
    void checkboxOpacity();
    void taskCheckboxIsSixteenSquare();

    void toolButtonSize();
    void toolButtonFrameInset_data();
    void toolButtonFrameInset();
    void toolButtonDraggedOffIsNotHot();

    void scrollbarThicknessAndHandle_data();
    void scrollbarThicknessAndHandle();

    void splitterLayout_data();
    void splitterLayout();
    void splitterDragLimits_data();
    void splitterDragLimits();
    void splitterKeepsTheFirstPaneAtItsMinimum();
    void splitterGrabArea_data();
    void splitterGrabArea();

    void linkLabelLeavesContextMenuToParent();
};

void TestStyledControls::palette_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("value");
    // The order is that of the EColor values, since the position in the array is passed on as the
    // index.
    const char* values[] = {"#1b75bb", "#b0cce4", "#f2c9c8", "#c9e2a9", "#c6e9f3", "#fff2b9", "#ffffff", "#ffffff",
                            "#f6fbff", "#c6d0da", "#ffffff", "#eaf4fe", "#ffffff", "#0a4776", "#b0cce4", "#1b75bb",
                            "#c9e2a9", "#f6fbff", "#0a4776", "#000000", "#808080", "#a0a0a4", "#0f6bb1", "#3eabff",
                            "#ffffff", "#a9c289", "#c01b1b", "#ffffff", "#ffffff", "#bfbfbf"};
    // Stops the build when a colour is added without an expected value. A changed order is left
    // for the test itself to find.
    static_assert(sizeof(values) / sizeof(values[0]) == fancy::StyleHelper::ColorCount);
    for (int i = 0; i < fancy::StyleHelper::ColorCount; ++i)
        QTest::addRow("%d", i) << i << QString::fromLatin1(values[i]);
}

void TestStyledControls::palette()
{
    QFETCH(int, index);
    QFETCH(QString, value);
    const QColor colour = fancy::StyleHelper::color(fancy::StyleHelper::EColor(index));
    QCOMPARE(colour.name(), value);
    // name() gives only red, green and blue, so a translucent colour would slip through without
    // this check.
    QCOMPARE(colour.alpha(), 255);
}

// The signal's argument is 1 for checked, not the value 2 of Qt::Checked, and it is sent only when
// the state really changes.
void TestStyledControls::checkboxAnnouncesOneAndZero()
{
    TaskCheckbox box;
    box.show();
    QSignalSpy spy(&box, &FancyCheckbox::stateChanged);

    QTest::mouseClick(&box, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    // takeFirst() also empties the spy, so the following counts start from zero again.
    QCOMPARE(spy.takeFirst().at(0).toInt(), 1);

    // The click has already checked the box, so this must stay silent.
    box.setChecked(true);
    QCOMPARE(spy.count(), 0);

    box.setChecked(false);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toInt(), 0);

    box.setChecked(false);
    QCOMPARE(spy.count(), 0);
}

// Walks through all four looks. The pressed look needs both the held button and the pointer over
// the box; either one missing gives the plain look for the current checked state.
void TestStyledControls::checkboxLooks()
{
    ColourCheckbox box;
    QCOMPARE(renderAlone(box).pixelColor(8, 8), QColor(Qt::red));

    // Pressed while the pointer stays over it.
    box.setAttribute(Qt::WA_UnderMouse, true);
    // Sent directly to the box, which leaves the under-mouse attribute as the test set it.
    sendMouse(&box, QEvent::MouseButtonPress, QPoint(8, 8));
    QCOMPARE(renderAlone(box).pixelColor(8, 8), QColor(Qt::green));

    // Dragged off: the not-pressed look until the pointer comes back.
    box.setAttribute(Qt::WA_UnderMouse, false);
    QCOMPARE(renderAlone(box).pixelColor(8, 8), QColor(Qt::red));
    box.setAttribute(Qt::WA_UnderMouse, true);
    QCOMPARE(renderAlone(box).pixelColor(8, 8), QColor(Qt::green));

    // The release over the box toggles it, so the next look is the checked one and a further press
    // gives yellow instead of green.
    sendMouse(&box, QEvent::MouseButtonRelease, QPoint(8, 8));
    QVERIFY(box.isChecked());
    QCOMPARE(renderAlone(box).pixelColor(8, 8), QColor(Qt::blue));
    sendMouse(&box, QEvent::MouseButtonPress, QPoint(8, 8));
    QCOMPARE(renderAlone(box).pixelColor(8, 8), QColor(Qt::yellow));
}

void TestStyledControls::checkboxDraggedOffThroughTheWindow()
{
    // The box keeps the mouse grab and its under-mouse attribute while the button is held off it.
    auto* box = new ColourCheckbox;
    // The window owns the box from here on, which is why it was made with new.
    DragOffWindow window(box, QPoint(8, 8));
    QVERIFY(window.exposed());

    window.press();
    QCOMPARE(renderAlone(*box).pixelColor(8, 8), QColor(Qt::green));
    window.moveOff();
    // The button is still held, so the box has to work out from the pointer's position that it is
    // no longer hovered.
    QCOMPARE(renderAlone(*box).pixelColor(8, 8), QColor(Qt::red));
    window.moveOn();
    QCOMPARE(renderAlone(*box).pixelColor(8, 8), QColor(Qt::green));
    window.moveOff();
    // A release off the box cancels the click: it stays unchecked and returns to red.
    window.releaseHere(false);
    QVERIFY(!box->isChecked());
    QCOMPARE(renderAlone(*box).pixelColor(8, 8), QColor(Qt::red));
}

void TestStyledControls::checkboxOpacity()
{
    ColourCheckbox box;
    QCOMPARE(renderAlone(box).pixelColor(3, 3).alpha(), 255);
    box.setIconOpacity(0.5);
    const int alpha = renderAlone(box).pixelColor(3, 3).alpha();
    // Half of 255 is 127.5, so rounding may give 127 or 128; the check allows 127 to 129.
    QVERIFY2(qAbs(alpha - 128) <= 1, qPrintable(QString::number(alpha)));
}

void TestStyledControls::taskCheckboxIsSixteenSquare()
{
    OpenTaskCheckbox box;
    QCOMPARE(box.m_icons.size(), 4);
    for (const QPixmap& look : std::as_const(box.m_icons))
        QCOMPARE(look.size(), QSize(16, 16));
    QCOMPARE(box.sizeHint(), QSize(16, 16));
    // The box has this size straight from its constructor, with no layout or show() involved.
    QCOMPARE(box.size(), QSize(16, 16));
    QCOMPARE(box.focusPolicy(), Qt::NoFocus);
    QVERIFY(box.isCheckable());
}

void TestStyledControls::toolButtonSize()
{
    FancyToolBtn button;
    button.setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The qualified call goes past the override and gives the size QToolButton itself would
    // choose. Without an icon the button must keep to that size.
    const QSize plain = button.QToolButton::minimumSizeHint();
    QCOMPARE(button.minimumSizeHint(), plain);

    button.setIcon(QIcon(solidPixmap(16)));
    // A 16 pixel icon gives 16 + 4 = 20 in each direction.
    QCOMPARE(button.sizeHint(), QSize(20, 20));
    QCOMPARE(button.minimumSizeHint(), QSize(20, 20));

    // Other styles keep the tool button's own size.
    button.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button.setText(QStringLiteral("New"));
    QCOMPARE(button.sizeHint(), button.QToolButton::sizeHint());
}

// The column where the left edge of the frame is expected: pressing moves it inwards by one pixel.
void TestStyledControls::toolButtonFrameInset_data()
{
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<int>("frameX");
    QTest::newRow("hot") << false << 1;
    QTest::newRow("hot and pressed") << true << 2;
}

void TestStyledControls::toolButtonFrameInset()
{
    QFETCH(bool, pressed);
    QFETCH(int, frameX);
    FancyToolBtn button;
    button.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button.setFixedSize(60, 50);
    const QColor outline = fancy::StyleHelper::color(fancy::StyleHelper::ToolButtonOutline);

    // At rest no frame is painted, so the background stays transparent.
    QCOMPARE(renderAlone(button).pixelColor(1, 25).alpha(), 0);

    button.setAttribute(Qt::WA_UnderMouse, true);
    if (pressed)
        sendMouse(&button, QEvent::MouseButtonPress, QPoint(30, 25));
    const QImage image = renderAlone(button);
    // For the hot button column 0 is clear, column 1 is outline and column 3 is white. Pressed,
    // the same pattern starts one further in: 1 is clear, 2 is outline and 4 is white.
    QCOMPARE(image.pixelColor(frameX, 25), outline);
    QCOMPARE(image.pixelColor(frameX - 1, 25).alpha(), 0);
    QCOMPARE(image.pixelColor(frameX + 2, 25), QColor(Qt::white));

    // A disabled button loses its frame even though it was hot just before.
    button.setEnabled(false);
    QCOMPARE(renderAlone(button).pixelColor(frameX, 25).alpha(), 0);
}

void TestStyledControls::toolButtonDraggedOffIsNotHot()
{
    auto* button = new FancyToolBtn;
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFixedSize(30, 30);
    DragOffWindow window(button, QPoint(15, 15));
    QVERIFY(window.exposed());
    const QColor outline = fancy::StyleHelper::color(fancy::StyleHelper::ToolButtonOutline);

    window.press();
    // Column 2 holds the outline because the button is pressed, as in the inset test.
    QCOMPARE(renderAlone(*button).pixelColor(2, 15), outline);
    window.moveOff();
    QCOMPARE(renderAlone(*button).pixelColor(2, 15).alpha(), 0);
    window.moveOn();
    QCOMPARE(renderAlone(*button).pixelColor(2, 15), outline);
    window.releaseHere(true);
    // After the release the button is hot but no longer pressed, so the outline is back in column
    // 1.
    QCOMPARE(renderAlone(*button).pixelColor(1, 15), outline);
}

void TestStyledControls::scrollbarThicknessAndHandle_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::newRow("vertical") << Qt::Vertical;
    QTest::newRow("horizontal") << Qt::Horizontal;
}

void TestStyledControls::scrollbarThicknessAndHandle()
{
    QFETCH(Qt::Orientation, orientation);
    FancyScrollbar bar(orientation);
    const bool vertical = orientation == Qt::Vertical;
    QCOMPARE(vertical ? bar.sizeHint().width() : bar.sizeHint().height(), 10);

    // The samples below are taken at position 100 of 200 while the value is still at its minimum,
    // so the handle must be long enough to reach there.
    bar.setRange(0, 100);
    bar.setPageStep(100);
    bar.resize(vertical ? QSize(10, 200) : QSize(200, 10));
    // Across the middle of the bar: white, 6 pixels of handle from 2 to 8, white.
    const auto across = [&](const QImage& image, int i) {
        // The index i runs across the thickness of the bar, which lets the same checks serve both
        // orientations.
        return vertical ? image.pixelColor(i, 100) : image.pixelColor(100, i);
    };
    QImage image = renderAlone(bar);
    const QColor rest = fancy::StyleHelper::color(fancy::StyleHelper::Outline);
    QCOMPARE(across(image, 1), QColor(Qt::white));
    for (int i = 2; i < 8; ++i)
        QCOMPARE(across(image, i), rest);
    QCOMPARE(across(image, 8), QColor(Qt::white));

    // Hovering changes the handle's colour, read at pixel 5 in its middle.
    bar.setAttribute(Qt::WA_UnderMouse, true);
    image = renderAlone(bar);
    QCOMPARE(across(image, 5), fancy::StyleHelper::color(fancy::StyleHelper::ScrollHandleHot));
}

// The splitter is 500 wide and its line takes one pixel. At 200 the first pane covers 0 to 199,
// the line is at 200 and the second pane has the remaining 299 from 201 on. At either end the
// handle and the pane without room are hidden; their empty rectangles are only fillers that the
// test does not compare.
void TestStyledControls::splitterLayout_data()
{
    QTest::addColumn<int>("pos");
    QTest::addColumn<bool>("firstShown");
    QTest::addColumn<QRect>("first");
    QTest::addColumn<bool>("handleShown");
    QTest::addColumn<QRect>("handle");
    QTest::addColumn<bool>("secondShown");
    QTest::addColumn<QRect>("second");
    // The handle reaches two pixels over either pane.
    QTest::newRow("200") << 200 << true << QRect(0, 0, 200, 80) << true << QRect(198, 0, 5, 80) << true
                         << QRect(201, 0, 299, 80);
    QTest::newRow("0") << 0 << false << QRect() << false << QRect() << true << QRect(1, 0, 499, 80);
    QTest::newRow("500") << 500 << true << QRect(0, 0, 500, 80) << false << QRect() << false << QRect();
}

void TestStyledControls::splitterLayout()
{
    QFETCH(int, pos);
    QFETCH(bool, firstShown);
    QFETCH(QRect, first);
    QFETCH(bool, handleShown);
    QFETCH(QRect, handle);
    QFETCH(bool, secondShown);
    QFETCH(QRect, second);

    FancySplitter splitter(Qt::Horizontal);
    auto* left = new QWidget(&splitter);
    auto* right = new QWidget(&splitter);
    splitter.addWidget(left);
    splitter.addWidget(right);
    splitter.addWidget(new QWidget(&splitter)); // a third pane is ignored
    splitter.resize(500, 80);
    splitter.show();
    splitter.setHandlePos(pos);
    QCOMPARE(splitter.handlePos(), pos);
    // This is the width of the line between the panes. The handle widget is wider, 5 pixels in the
    // first row, to be easier to grab.
    QCOMPARE(splitter.handleWidth(), 1);

    QWidget* handleWidget = nullptr;
    for (QWidget* child : splitter.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The handle is found by its class name, so renaming that class breaks this test at the
        // check below.
        if (child->inherits("FancySplitterHandle"))
            handleWidget = child;
    }
    QVERIFY(handleWidget);

    QCOMPARE(left->isVisible(), firstShown);
    // Geometry is compared only for a visible pane, as a hidden one may keep any earlier
    // rectangle.
    if (firstShown)
        QCOMPARE(left->geometry(), first);
    QCOMPARE(handleWidget->isVisible(), handleShown);
    if (handleShown)
        QCOMPARE(handleWidget->geometry(), handle);
    QCOMPARE(right->isVisible(), secondShown);
    if (secondShown)
        QCOMPARE(right->geometry(), second);
}

// A drag is first held to the splitter's 0 to 500 and then to the panes' minimum widths. A second
// pane of at least 100 limits the position to 500 - 100 = 400. When the minimums can't both be
// met, as with 450 and 100, the second pane keeps its 100 and the first gets 400.
void TestStyledControls::splitterDragLimits_data()
{
    QTest::addColumn<int>("firstMinimum");
    QTest::addColumn<int>("secondMinimum");
    QTest::addColumn<int>("dragTo");
    QTest::addColumn<int>("expected");
    QTest::newRow("free") << 0 << 0 << 300 << 300;
    QTest::newRow("beyond the right") << 0 << 0 << 700 << 500;
    QTest::newRow("beyond the left") << 0 << 0 << -40 << 0;
    QTest::newRow("second pane minimum") << 0 << 100 << 490 << 400;
    QTest::newRow("first pane minimum") << 150 << 0 << 20 << 150;
    QTest::newRow("second minimum wins") << 450 << 100 << 480 << 400;
}

void TestStyledControls::splitterDragLimits()
{
    QFETCH(int, firstMinimum);
    QFETCH(int, secondMinimum);
    QFETCH(int, dragTo);
    QFETCH(int, expected);

    FancySplitter splitter(Qt::Horizontal);
    auto* left = new QWidget(&splitter);
    auto* right = new QWidget(&splitter);
    left->setMinimumWidth(firstMinimum);
    right->setMinimumWidth(secondMinimum);
    splitter.addWidget(left);
    splitter.addWidget(right);
    splitter.resize(500, 80);
    splitter.show();
    splitter.setHandlePos(200);

    // The handle stands where the first pane's minimum puts it.
    sendMouse(&splitter, QEvent::MouseButtonPress, QPoint(std::max(200, firstMinimum), 40));
    sendMouse(&splitter, QEvent::MouseMove, QPoint(dragTo, 40));
    QCOMPARE(splitter.handlePos(), expected);
    sendMouse(&splitter, QEvent::MouseButtonRelease, QPoint(dragTo, 40));

    // After the release, moves no longer drag.
    sendMouse(&splitter, QEvent::MouseMove, QPoint(250, 40));
    QCOMPARE(splitter.handlePos(), expected);
}

// The requested handle position and the width the first pane really gets are kept apart. A minimum
// width can widen the pane for a while, and the request takes effect again once there is room.
void TestStyledControls::splitterKeepsTheFirstPaneAtItsMinimum()
{
    FancySplitter splitter(Qt::Horizontal);
    auto* left = new QLabel(QString(40, QLatin1Char('W')), &splitter);
    auto* right = new QWidget(&splitter);
    splitter.addWidget(left);
    splitter.addWidget(right);
    splitter.resize(800, 80);
    splitter.show();
    splitter.setHandlePos(100);
    const int wide = left->minimumSizeHint().width();
    QVERIFY(wide > 100);
    QCOMPARE(left->width(), wide);
    // The second pane starts after the one pixel line, measured from the widened first pane and
    // not from position 100.
    QCOMPARE(right->x(), wide + 1);

    // The pane's hint shrinks: it gets its own width back; the handle position never changed.
    left->setText(QStringLiteral("W"));
    // The label's new size hint reaches the splitter as a posted layout request. Sending it now
    // replaces a run of the event loop; without it the old width would still be there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(left->width(), 100);
    QCOMPARE(splitter.handlePos(), 100);
    // Hidden stays hidden.
    left->setText(QString(40, QLatin1Char('W')));
    // Position 0 hides the pane, and the layout pass caused by its longer text must not show it
    // again.
    splitter.setHandlePos(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QVERIFY(!left->isVisible());
}

// The line is at 200 and can be grabbed two pixels to either side, which makes 198 to 202 the
// columns that start a drag.
void TestStyledControls::splitterGrabArea_data()
{
    QTest::addColumn<int>("pressAt");
    QTest::addColumn<bool>("drags");
    QTest::newRow("on the line") << 200 << true;
    QTest::newRow("two left") << 198 << true;
    QTest::newRow("two right") << 202 << true;
    QTest::newRow("three left") << 197 << false;
    QTest::newRow("three right") << 203 << false;
}

void TestStyledControls::splitterGrabArea()
{
    QFETCH(int, pressAt);
    QFETCH(bool, drags);
    FancySplitter splitter(Qt::Horizontal);
    auto* left = new QWidget(&splitter);
    auto* right = new QWidget(&splitter);
    splitter.addWidget(left);
    splitter.addWidget(right);
    splitter.resize(500, 80);
    splitter.show();
    splitter.setHandlePos(200);
    // Where the pointer is, the widget on top gets the press, as a real click would.
    QWidget* target = splitter.childAt(pressAt, 40);
    QVERIFY(target);
    // The position is converted to the target's own coordinates. At 197 and 203 the target is a
    // plain pane that ignores the press, so it travels up to the splitter, which must turn it down
    // itself.
    QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(&splitter, QPoint(pressAt, 40)));
    // The move goes to the splitter and not to the pressed widget, so the drag has to be known to
    // the splitter.
    sendMouse(&splitter, QEvent::MouseMove, QPoint(300, 40));
    QCOMPARE(splitter.handlePos(), drags ? 300 : 200);

    // Only the middle pixel column is painted.
    splitter.setHandlePos(200);
    const QImage image = splitter.grab().toImage();
    const QColor line = fancy::StyleHelper::color(fancy::StyleHelper::Outline);
    // Each column must match the line colour exactly when it is 200, so the other columns of the
    // grab area show no line.
    for (int x = 196; x <= 204; ++x)
        QCOMPARE(image.pixelColor(x, 40) == line, x == 200);
}

void TestStyledControls::linkLabelLeavesContextMenuToParent()
{
    LinkLabel label(QStringLiteral("<a href=\"x\">link</a>"));
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(1, 1));
    // Starts from the accepted state, so the final check can pass only if handling the event
    // really ignored it. An ignored context menu event goes on to the parent widget, which can
    // then show its own menu.
    event.accept();
    QApplication::sendEvent(&label, &event);
    QVERIFY(!event.isAccepted());
}

QTEST_MAIN(TestStyledControls)
#include "test_styledcontrols.moc"
