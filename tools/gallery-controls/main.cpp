// Renders the controls of the widget kit, each in its states, to PNG files: one sheet per control
// at real size and a copy enlarged three times.

#include "widgets/calendarpopup.h"
#include "widgets/clockwidget.h"
#include "widgets/countwidget.h"
#include "widgets/datewidget.h"
#include "widgets/fancyscrollbar.h"
#include "widgets/fancysplitter.h"
#include "widgets/fancytoolbtn.h"
#include "widgets/mycalendar.h"
#include "widgets/mycalendarmonthwidget.h"
#include "widgets/notestextedit.h"
#include "widgets/stylehelper.h"
#include "widgets/taskcheckbox.h"
#include "widgets/today.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextStream>

#include <memory>
#include <vector>

namespace {

// Height of the caption strip above the pictures. Pictures start at y = 14 + 8 = 22 and the sheet
// is 14 + 2 * 8 = 30 pixels taller than the tallest one, which leaves 8 pixels below it.
const int labelHeight = 14;
const int cellPadding = 8;

// Holds finished pixels rather than a control, so the control may change state or be destroyed
// once its cell is added.
struct SCell
{
    QString label;
    QImage image;
};

// A control drawn on the background it normally sits on.
QImage shot(QWidget& widget, const QColor& background = Qt::white)
{
    // The controls are never shown here, so the style polish and the layout pass that showing
    // would bring are asked for by hand, before the size is read.
    widget.ensurePolished();
    if (widget.layout())
        widget.layout()->activate();
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    // DrawChildren without DrawWindowBackground keeps Qt from painting the window background of
    // the control, so the fill above shows through wherever the control itself paints nothing.
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The event is delivered directly and handled before this returns, so a shot() right after it sees
// the new state.
void sendMouse(QWidget* target, QEvent::Type type, const QPoint& pos)
{
    // The buttons held once the event has happened: left during a press, none after a release or
    // for a plain move.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Sets the flag that QWidget::underMouse() reads. No enter or leave event is sent, so only
// painting that looks at the flag changes.
void hover(QWidget& widget, bool on)
{
    widget.setAttribute(Qt::WA_UnderMouse, on);
}

// Runs the focus handler alone. The application's focus widget stays as it was, so hasFocus() does
// not become true through this.
void focus(QWidget* widget, QEvent::Type type)
{
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &event);
}

// Collects the states of one control in the order they are added and lays them out in a single row
// when saved.
class Sheet
{
public:
    explicit Sheet(QString name)
        : m_name(std::move(name))
    {
    }

    void add(const QString& label, const QImage& image) { m_cells.push_back({label, image}); }

    // Measures all cells first, then draws them. Both loops advance x by the same formula, so a
    // change to one must be made in the other or cells run off the sheet. Example: a lone 18-pixel
    // picture labelled "pressed" takes max(18, 7 * 6) = 42, and the sheet is 8 + 42 + 8 = 58 wide.
    bool save(const QDir& folder) const
    {
        int width = cellPadding;
        int height = 0;
        for (const SCell& cell : m_cells) {
            width += std::max(cell.image.width(), labelWidth(cell.label)) + cellPadding;
            height = std::max(height, cell.image.height());
        }
        QImage sheet(width, height + labelHeight + 2 * cellPadding, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(QColor(0xDD, 0xDD, 0xDD));
        QPainter painter(&sheet);
        QFont font = painter.font();
        font.setPixelSize(10);
        painter.setFont(font);
        int x = cellPadding;
        for (const SCell& cell : m_cells) {
            painter.setPen(Qt::black);
            // The 400 only bounds the text rectangle; the room a caption really gets is what
            // labelWidth() reserved.
            painter.drawText(QRect(x, 2, 400, labelHeight), Qt::AlignLeft | Qt::AlignVCenter, cell.label);
            painter.drawImage(x, labelHeight + cellPadding, cell.image);
            x += std::max(cell.image.width(), labelWidth(cell.label)) + cellPadding;
        }
        // Painting has to be finished before the image is saved and scaled.
        painter.end();
        const QString base = folder.filePath(m_name);
        // The enlarged copy is tried only if the first file was written. Fast transformation turns
        // each pixel into a plain 3 × 3 block instead of blurring it.
        return sheet.save(base + QStringLiteral(".png"))
            && sheet.scaled(sheet.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                   .save(base + QStringLiteral("-x3.png"));
    }

private:
    // An estimate of 6 pixels a character for the 10-pixel font, not a measurement: "checked
    // pressed" has 15 characters and gets 90.
    static int labelWidth(const QString& label) { return label.size() * 6; }

    QString m_name;
    std::vector<SCell> m_cells;
};

// One box is driven through all the states, so each picture depends on the events sent before it
// and the steps cannot be reordered.
Sheet checkboxes()
{
    Sheet sheet(QStringLiteral("checkbox"));
    TaskCheckbox box;
    sheet.add(QStringLiteral("unchecked"), shot(box));
    hover(box, true);
    sendMouse(&box, QEvent::MouseButtonPress, QPoint(8, 8));
    sheet.add(QStringLiteral("pressed"), shot(box));
    sendMouse(&box, QEvent::MouseButtonRelease, QPoint(8, 8));
    sheet.add(QStringLiteral("checked"), shot(box));
    sendMouse(&box, QEvent::MouseButtonPress, QPoint(8, 8));
    sheet.add(QStringLiteral("checked pressed"), shot(box));
    sendMouse(&box, QEvent::MouseButtonRelease, QPoint(8, 8));
    // The second click is complete by now. Hover is taken off as well, so the last picture shows
    // the opacity without the pointer over the box.
    box.setIconOpacity(0.5);
    hover(box, false);
    sheet.add(QStringLiteral("opacity 0.5"), shot(box));
    return sheet;
}

// Leaves the button disabled and still marked as under the mouse, so each call needs a fresh
// button that already has its final size.
void addToolButtonStates(Sheet& sheet, FancyToolBtn& button, const QString& prefix)
{
    const QPoint middle(button.width() / 2, button.height() / 2);
    sheet.add(prefix + QStringLiteral(" rest"), shot(button));
    hover(button, true);
    sheet.add(prefix + QStringLiteral(" hot"), shot(button));
    sendMouse(&button, QEvent::MouseButtonPress, middle);
    sheet.add(prefix + QStringLiteral(" pressed"), shot(button));
    // Let go outside the button, up and left of its corner, which Qt's buttons treat as a press
    // called off and not as a click.
    sendMouse(&button, QEvent::MouseButtonRelease, QPoint(-5, -5));
    button.setEnabled(false);
    sheet.add(prefix + QStringLiteral(" disabled"), shot(button));
}

Sheet toolButtons()
{
    Sheet sheet(QStringLiteral("toolbutton"));
    FancyToolBtn large;
    large.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    large.setIcon(QIcon(QStringLiteral(":/icons/toolbar_new")));
    large.setIconSize(QSize(24, 24));
    large.setText(QStringLiteral("New"));
    large.resize(56, 48);
    addToolButtonStates(sheet, large, QStringLiteral("text"));

    FancyToolBtn small;
    small.setToolButtonStyle(Qt::ToolButtonIconOnly);
    small.setIcon(QIcon(QStringLiteral(":/calendar/icon_next_month_16")));
    // The hint depends on style and icon, so it is asked for only after both are set.
    small.resize(small.sizeHint());
    addToolButtonStates(sheet, small, QStringLiteral("icon"));
    return sheet;
}

Sheet scrollbars()
{
    Sheet sheet(QStringLiteral("scrollbar"));
    FancyScrollbar vertical(Qt::Vertical);
    // In Qt's terms the scrolled length is range plus page, here 300 + 100 = 400. The page of 100
    // is a quarter of it, and the value 100 starts a quarter of the way down.
    vertical.setRange(0, 300);
    vertical.setPageStep(100);
    vertical.setValue(100);
    vertical.resize(vertical.sizeHint().width(), 160);
    sheet.add(QStringLiteral("rest"), shot(vertical));
    hover(vertical, true);
    sheet.add(QStringLiteral("hot"), shot(vertical));

    FancyScrollbar horizontal(Qt::Horizontal);
    // Length 100 + 100 = 200 with a page of 100: half is in view.
    horizontal.setRange(0, 100);
    horizontal.setPageStep(100);
    horizontal.resize(160, horizontal.sizeHint().height());
    sheet.add(QStringLiteral("horizontal, half shown"), shot(horizontal));
    // An empty range leaves length and page both at 100, so there is nothing to scroll.
    horizontal.setRange(0, 0);
    sheet.add(QStringLiteral("horizontal, all shown"), shot(horizontal));
    return sheet;
}

Sheet splitter()
{
    Sheet sheet(QStringLiteral("splitter"));
    FancySplitter split(Qt::Horizontal);
    // Both panes are children of the splitter and are deleted with it.
    auto* left = new QWidget(&split);
    auto* right = new QWidget(&split);
    // A plain QWidget paints nothing of its own. With auto fill the Window colour of its palette
    // is drawn, and the two colours make the position of the handle visible.
    left->setAutoFillBackground(true);
    right->setAutoFillBackground(true);
    QPalette leftPalette;
    leftPalette.setColor(QPalette::Window, fancy::StyleHelper::color(fancy::StyleHelper::LaterDaysTint));
    left->setPalette(leftPalette);
    QPalette rightPalette;
    rightPalette.setColor(QPalette::Window, Qt::white);
    right->setPalette(rightPalette);
    split.addWidget(left);
    split.addWidget(right);
    // The size comes before the handle positions, which are pixels along these 200: one inside and
    // one at each end.
    split.resize(200, 60);
    for (int pos : {80, 0, 200}) {
        split.setHandlePos(pos);
        sheet.add(QStringLiteral("handle at %1").arg(pos), shot(split));
    }
    return sheet;
}

Sheet counters()
{
    Sheet sheet(QStringLiteral("counter"));
    const QColor colours[] = {fancy::StyleHelper::color(fancy::StyleHelper::DueTodayTint),
                              fancy::StyleHelper::color(fancy::StyleHelper::DueSoonTint),
                              fancy::StyleHelper::color(fancy::StyleHelper::CyanTint)};
    // Besides a row with all sections filled, the zeros fall in different places, and the last row
    // has nothing but zeros.
    const int values[][3] = {{3, 12, 148}, {0, 5, 0}, {2, 0, 7}, {0, 0, 0}};
    for (const auto& row : values) {
        CountWidget counter(3);
        for (int i = 0; i < 3; ++i) {
            counter.setSectionColor(i, colours[i]);
            counter.setSectionTitleColor(i, fancy::StyleHelper::color(fancy::StyleHelper::Text).lighter(150));
            counter.setSectionValue(i, row[i]);
        }
        // An image without width or height is null and cannot be painted on, so a hint of 0 × 0,
        // possible when there is nothing to show, becomes 1 × 1.
        counter.resize(counter.sizeHint().expandedTo(QSize(1, 1)));
        sheet.add(QStringLiteral("%1 %2 %3").arg(row[0]).arg(row[1]).arg(row[2]), shot(counter));
    }
    return sheet;
}

Sheet clockFace()
{
    Sheet sheet(QStringLiteral("clock"));
    // The lambda shares this number with the code here, so raising it moves the clock's time on
    // without any waiting. The 700 * 1000000 added below is 0.7 s in nanoseconds.
    auto now = std::make_shared<qint64>(0);
    ClockWidget widget([now] { return *now; }, nullptr);
    sheet.add(QStringLiteral("start"), shot(widget));
    *now += 700 * 1000000LL;
    sheet.add(QStringLiteral("after 0.7 s"), shot(widget));
    return sheet;
}

Sheet editors()
{
    Sheet sheet(QStringLiteral("editors"));
    const QColor base = fancy::StyleHelper::color(fancy::StyleHelper::EditorBase);
    HintedEditT<FancyLineEdit> name(QString(), QStringLiteral("Task name"));
    name.setFrame(false);
    name.setTextMargins(0, 0, 0, 0);
    name.setBaseColor(base);
    // Frame and margins are removed first, so that the height hint is taken without them.
    name.resize(160, name.sizeHint().height());
    sheet.add(QStringLiteral("name hint"), shot(name, base));
    // Set directly and followed by a focus event, so the picture shows how the edit reacts to
    // gaining focus with a default text present.
    name.m_defaultText = QStringLiteral("default text");
    focus(&name, QEvent::FocusIn);
    sheet.add(QStringLiteral("default text"), shot(name, base));
    name.setText(QStringLiteral("Buy milk"));
    sheet.add(QStringLiteral("content"), shot(name, base));

    NotesTextEdit hinted(QString(), QStringLiteral("Notes"));
    hinted.resize(160, hinted.sizeHint().height());
    sheet.add(QStringLiteral("notes hint"), shot(hinted, base));
    NotesTextEdit notes(QStringLiteral("Milk\nBread\nA rather long line that wraps at words"), QStringLiteral("Notes"));
    notes.resize(160, notes.sizeHint().height());
    sheet.add(QStringLiteral("notes, 3 lines"), shot(notes, base));
    return sheet;
}

Sheet dates()
{
    Sheet sheet(QStringLiteral("date"));
    const QColor base = fancy::StyleHelper::color(fancy::StyleHelper::EditorBase);
    // The inner parentheses are needed: without them the line would declare a function instead of
    // a widget.
    DateWidget empty((QDateTime()));
    empty.resize(120, empty.sizeHint().height());
    sheet.add(QStringLiteral("field hint"), shot(empty, base));
    // Today is the day pinned in main(), 12 March 2013, which makes this the 14th.
    DateWidget dated(Today::date().addDays(2).startOfDay());
    dated.resize(120, dated.sizeHint().height());
    sheet.add(QStringLiteral("field with date"), shot(dated, base));

    CalendarPopup popup(nullptr);
    popup.setDateTime(Today::date().addDays(2).startOfDay());
    sheet.add(QStringLiteral("calendar"), shot(popup, Qt::white));

    // The pointer over a later day, a day soon, and over the selected day.
    auto* grid = popup.calendar()->findChild<MyCalendarMonthWidget*>();
    // From the pinned day these are the 21st, the 13th and the 14th; the last is the date set in
    // the popup above.
    for (int offset : {9, 1, 2}) {
        const QDate day = Today::date().addDays(offset);
        // Days of another month are left out. With the pinned day none is, but a pin near the end
        // of a month would lose pictures here.
        if (day.month() != Today::date().month())
            continue;
        // The move goes straight to the month grid, in the grid's own coordinates, while the
        // picture is taken of the whole popup.
        sendMouse(grid, QEvent::MouseMove, grid->cellRect(day).center());
        sheet.add(QStringLiteral("hover +%1 days").arg(offset), shot(popup, Qt::white));
    }
    return sheet;
}

} // namespace

int main(int argc, char** argv)
{
    // Weekday letters and month names come from the system locale; "C" has digits for them.
    if (qEnvironmentVariableIsEmpty("LC_ALL"))
        qputenv("LC_ALL", "en_US.UTF-8");
    // Created after the locale variable is set, so that Qt starts with it, and before the first
    // widget, which needs the application.
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery-controls"));
    if (!QDir().mkpath(folder.path())) {
        QTextStream(stderr) << "Cannot create " << folder.path() << "\n";
        return 1;
    }
    // A fixed day in the middle of a month, so that the tints near today all show.
    Today::pin(QDate(2013, 3, 12));

    // All sheets are drawn before any file is written. The day must be pinned by then, since
    // dates() reads it.
    const Sheet sheets[] = {checkboxes(), toolButtons(), scrollbars(), splitter(),
                            counters(),   clockFace(),   editors(),    dates()};
    // Stops at the first sheet that fails; files already written stay.
    for (const Sheet& sheet : sheets) {
        if (!sheet.save(folder)) {
            QTextStream(stderr) << "Cannot write into " << folder.path() << "\n";
            return 1;
        }
    }
    QTextStream(stdout) << "Wrote " << std::size(sheets) << " sheets to " << folder.absolutePath() << "\n";
    return 0;
}
