// Where the task list's rows lie: uniform rows, the taller edited row, the band of rows to make
// entries for, and the ends (no rows, 100,000 rows).
#include "ui/taskrowlayout.h"

#include <QTest>

namespace {

// The expected values below are built from the class's own constants, so they follow a change of
// margin or spacing without being edited.
const int margin = TaskRowLayout::ms_margin;
const int spacing = TaskRowLayout::ms_spacing;
const int rowHeight = 30;
// The distance from one row's top to the next. Row n without an edit or headings starts at margin
// + n * pitch.
const int pitch = rowHeight + spacing;

// The edited height is the row's whole height, not an addition: 100 makes a 30-pixel row 70
// taller. An edited row of -1 means none.
TaskRowLayout layoutOf(int count, int editedRow = -1, int editedHeight = 0)
{
    TaskRowLayout layout;
    layout.setRowHeight(rowHeight);
    layout.setCount(count);
    layout.setEditedRow(editedRow, editedHeight);
    return layout;
}

} // namespace

// Qt Test runs a slot once for each row its "_data" partner adds. The columns that hold expected
// results are read by name in QTEST, so a renamed column has to be renamed there too.
class TestTaskRowLayout : public QObject
{
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void rowAt_data();
    void rowAt();
    void band_data();
    void band();
    void everyRowRoundTrips_data();
    void everyRowRoundTrips();
    void sectionHeadings();
};

void TestTaskRowLayout::placement_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("editedRow");
    QTest::addColumn<int>("editedHeight");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("content");

    // An empty list has content height 0, without the two margins, though row 0 still reports the
    // place and height it would have.
    QTest::newRow("no rows") << 0 << -1 << 0 << 0 << margin << rowHeight << 0;
    QTest::newRow("one row") << 1 << -1 << 0 << 0 << margin << rowHeight << 2 * margin + rowHeight;
    // Five rows have four gaps between them, so one spacing is taken off the five pitches.
    QTest::newRow("third of five") << 5 << -1 << 0 << 2 << margin + 2 * pitch << rowHeight
                                   << 2 * margin + 5 * pitch - spacing;
    // The edited row keeps its own top. Its extra 70 pixels (100 - 30) push down the rows after it
    // and lengthen the content.
    QTest::newRow("edited row itself") << 5 << 1 << 100 << 1 << margin + pitch << 100
                                       << 2 * margin + 5 * pitch - spacing + 70;
    QTest::newRow("above the edited row")
        << 5 << 3 << 100 << 2 << margin + 2 * pitch << rowHeight << 2 * margin + 5 * pitch - spacing + 70;
    QTest::newRow("below the edited row")
        << 5 << 1 << 100 << 4 << margin + 4 * pitch + 70 << rowHeight << 2 * margin + 5 * pitch - spacing + 70;
    QTest::newRow("last row edited") << 5 << 4 << 100 << 4 << margin + 4 * pitch << 100
                                     << 2 * margin + 5 * pitch - spacing + 70;
    // With the edited row back at -1 the leftover height of 100 must count for nothing.
    QTest::newRow("edit ends") << 5 << -1 << 100 << 4 << margin + 4 * pitch << rowHeight
                               << 2 * margin + 5 * pitch - spacing;
    QTest::newRow("100,000 rows, the last")
        << 100000 << -1 << 0 << 99999 << margin + 99999 * pitch << rowHeight << 2 * margin + 100000 * pitch - spacing;
}

void TestTaskRowLayout::placement()
{
    QFETCH(int, count);
    QFETCH(int, editedRow);
    QFETCH(int, editedHeight);
    QFETCH(int, row);
    const TaskRowLayout layout = layoutOf(count, editedRow, editedHeight);
    QTEST(layout.top(row), "top");
    QTEST(layout.height(row), "height");
    QTEST(layout.contentHeight(), "content");
}

// The result -1 stands for a y that lies on no row: in a margin, in a gap or past the end.
void TestTaskRowLayout::rowAt_data()
{
    QTest::addColumn<int>("editedRow");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("row");

    QTest::newRow("top margin") << -1 << margin - 1 << -1;
    QTest::newRow("first pixel of the first row") << -1 << margin << 0;
    QTest::newRow("last pixel of the first row") << -1 << margin + rowHeight - 1 << 0;
    // A row covers the pixels from its top to top + height - 1, so top + height already belongs to
    // the gap.
    QTest::newRow("gap below it") << -1 << margin + rowHeight << -1;
    QTest::newRow("second row") << -1 << margin + pitch << 1;
    QTest::newRow("past the last row") << -1 << margin + 10 * pitch << -1;
    // Ninety pixels down is past a plain 30-pixel row, but still inside the edited one of 100.
    QTest::newRow("inside the tall edited row") << 2 << margin + 2 * pitch + 90 << 2;
    QTest::newRow("first pixel below the edited row") << 2 << margin + 2 * pitch + 100 + spacing << 3;
    QTest::newRow("gap below the edited row") << 2 << margin + 2 * pitch + 100 << -1;
    QTest::newRow("last row after the edited one") << 2 << margin + 9 * pitch + 70 + rowHeight - 1 << 9;
}

void TestTaskRowLayout::rowAt()
{
    QFETCH(int, editedRow);
    QFETCH(int, y);
    QTEST(layoutOf(10, editedRow, 100).rowAt(y), "row");
}

// An empty band is written 0 to -1, so a loop from first to last makes no turn. Otherwise both
// ends are rows of the band.
void TestTaskRowLayout::band_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("editedRow");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    // The list asks for the viewport widened by a margin above and below, so the band may start
    // above the content and end below it.
    QTest::newRow("no rows") << 0 << -1 << -64 << 300 << 0 << -1;
    // The division rounds down: the bottom edge, less the margin, in whole pitches gives the last
    // row touched.
    QTest::newRow("from above the content") << 100 << -1 << -64 << 300 + 64 << 0 << (364 - margin) / pitch;
    QTest::newRow("scrolled") << 100 << -1 << 1000 << 1364 << (1000 - margin) / pitch << (1364 - margin) / pitch;
    // The bottom edge reaches far beyond ten rows, so the last row is held at index 9.
    QTest::newRow("past the end") << 10 << -1 << 200 << 5000 << (200 - margin) / pitch << 9;
    QTest::newRow("entirely below") << 10 << -1 << 5000 << 6000 << 0 << -1;
    // Row 0 is 100 tall, so plain pitches can be counted only from the top of row 1, at margin +
    // 100 + spacing.
    QTest::newRow("below a tall edited row")
        << 100 << 0 << 120 << 400 << 1 << 1 + (400 - margin - 100 - spacing) / pitch;
    QTest::newRow("100,000 rows at the end")
        << 100000 << -1 << 100000 * pitch - 300 << 100000 * pitch + 64 << 100000 - 1 - 300 / pitch << 99999;
}

void TestTaskRowLayout::band()
{
    QFETCH(int, count);
    QFETCH(int, editedRow);
    QFETCH(int, top);
    QFETCH(int, bottom);
    const auto [first, last] = layoutOf(count, editedRow, 100).rowsIn(top, bottom);
    QTEST(first, "first");
    QTEST(last, "last");
}

void TestTaskRowLayout::everyRowRoundTrips_data()
{
    // Row 37 lies in the middle, so rows 0 to 36 are checked unshifted and rows 38 to 99 shifted
    // by 45 pixels (75 - 30).
    QTest::addColumn<int>("editedRow");
    QTest::newRow("none edited") << -1;
    QTest::newRow("one edited") << 37;
}

void TestTaskRowLayout::everyRowRoundTrips()
{
    QFETCH(int, editedRow);
    const TaskRowLayout layout = layoutOf(100, editedRow, 75);
    for (int row = 0; row < layout.count(); ++row) {
        QCOMPARE(layout.rowAt(layout.top(row)), row);
        QCOMPARE(layout.rowAt(layout.top(row) + layout.height(row) - 1), row);
        // Both edges of the band are inclusive: a band one pixel high at a row's top must give
        // exactly that row.
        const auto [first, last] = layout.rowsIn(layout.top(row), layout.top(row));
        QCOMPARE(first, row);
        QCOMPARE(last, row);
    }
}

void TestTaskRowLayout::sectionHeadings()
{
    // Sections start at rows 0, 3 and 4, headings 20 pixels high; row 2 is edited, 50 tall.
    const int heading = 20;
    TaskRowLayout layout = layoutOf(6, 2, 50);
    // The list holds the first row of each section. Row 3 therefore forms a section alone, and row
    // 5 belongs to the one that starts at row 4.
    layout.setSections({0, 3, 4}, heading);
    QCOMPARE(layout.top(0), margin + heading);
    QCOMPARE(layout.top(2), margin + heading + 2 * pitch);
    // Two headings lie above row 3, its own included. The last 20 is not a heading but the edited
    // row's excess, 50 - 30.
    QCOMPARE(layout.top(3), margin + 2 * heading + 3 * pitch + 20);
    QCOMPARE(layout.top(5), margin + 3 * heading + 5 * pitch + 20);
    // headingTop() takes the number of the section, not a row. The heading touches its first row,
    // with no spacing between them.
    QCOMPARE(layout.headingTop(1), layout.top(3) - heading);
    QCOMPARE(layout.contentHeight(), layout.top(5) + rowHeight + margin);
    // A heading is no row; every row is found again at its own top and bottom.
    QCOMPARE(layout.rowAt(layout.headingTop(2) + 5), -1);
    QCOMPARE(layout.rowAt(margin + 5), -1);
    for (int row = 0; row < layout.count(); ++row) {
        QCOMPARE(layout.rowAt(layout.top(row)), row);
        QCOMPARE(layout.rowAt(layout.top(row) + layout.height(row) - 1), row);
    }
    // The band starts on a heading, below the end of row 2, and still begins with row 2, the row
    // above that heading.
    const auto [first, last] = layout.rowsIn(layout.headingTop(1), layout.top(4));
    QCOMPARE(first, 2);
    QCOMPARE(last, 4);
    // An empty list takes the headings away but leaves the edit in place, so row 3 keeps the 20
    // extra pixels.
    layout.setSections({}, heading);
    QCOMPARE(layout.top(3), margin + 3 * pitch + 20);
}

// The layout is plain arithmetic, so no application object is needed.
QTEST_APPLESS_MAIN(TestTaskRowLayout)
#include "test_taskrowlayout.moc"
