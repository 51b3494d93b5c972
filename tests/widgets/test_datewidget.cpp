/*
 * Drives a date field, its popup calendar and the calendar's month grid without a real mouse or
 * keyboard. Typing, focus changes and clicks are sent straight to the widgets, and the results are
 * read from their text, values, signals and rendered pixels. Today is pinned to one date for the
 * whole run and the date format is set again before each test, so the expected texts are fixed. A
 * test that changes other shared state, such as the time format, the default locale or the pinned
 * day, puts it back through a scope guard. All of it runs in a time zone where some days have no
 * midnight, which main sets before Qt starts.
 */
#include "app/programsettings.h"
#include "widgetinput.h"
#include "widgets/calendarlocale.h"
#include "widgets/calendarpopup.h"
#include "widgets/compositor.h"
#include "widgets/datewidget.h"
#include "widgets/fancytoolbtn.h"
#include "widgets/mycalendar.h"
#include "widgets/mycalendarmonthwidget.h"
#include "widgets/stylehelper.h"
#include "widgets/today.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <ctime>

using widgetinput::renderAlone;
using widgetinput::sendMouse;

namespace {

// A Tuesday. Cell colours, the suggested date, Reset and the tool tip examples are all worked out
// from it.
const QDate today(2013, 3, 5);
// The day an empty field suggests and the one the calendar's Reset button selects.
const QDate tomorrow(2013, 3, 6);

// The tests call this before they build a field, so that its first text is already in the new
// format.
void setDateFormat(const QString& format)
{
    dynamic_singleton<ProgramSettings>::object()->m_dateFormat = format;
}

// One user edit that leaves the given text in the field.
void edit(DateWidget& field, const QString& text)
{
    // setText does not emit textEdited, which Qt keeps for the user's own edits, so the signal is
    // emitted by hand to take the path of real typing.
    field.editor()->setText(text);
    emit field.editor()->textEdited(text);
}

// Runs the widget's focus handler at once, with no shown or active window needed. The reason is
// fixed here; a test that depends on it builds its own event.
void sendFocus(QWidget* widget, QEvent::Type type)
{
    QFocusEvent event(type, Qt::OtherFocusReason);
    QApplication::sendEvent(widget, &event);
}

// The header buttons are told apart by tool tip, so changing one of those texts breaks the tests
// that click it. Gives null when nothing matches, which only title() checks before use.
FancyToolBtn* button(MyCalendar& calendar, const QString& toolTip)
{
    for (FancyToolBtn* candidate : calendar.findChildren<FancyToolBtn*>()) {
        if (candidate->toolTip() == toolTip)
            return candidate;
    }
    return nullptr;
}

// The first moment of the day, which is not 00:00 everywhere: in the test's time zone 8 September
// 2024 starts at 01:00, and a plain QTime(0, 0) would not exist on it.
QDateTime midnight(const QDate& day)
{
    return day.startOfDay();
}

// A day whose local midnight the test's time zone skips.
const QDate skippedMidnight(2024, 9, 8);

// Where the popup lands against the field: its horizontal centre less the editor's, and its
// top less the field's bottom edge, in pixels on the screen.
QPointF popupOffset(const DateWidget& field, const CalendarPopup& popup)
{
    // Centres are taken in halves of a pixel: an editor at x 230, 240 wide, has its centre at 350;
    // a popup at x 251, 199 wide, at 350.5, which gives an offset of 0.5.
    const QWidget* editor = field.editor();
    const qreal editorCentre = editor->mapToGlobal(QPoint(0, 0)).x() + editor->width() / 2.0;
    const qreal popupCentre = popup.geometry().x() + popup.width() / 2.0;
    const int fieldBottom = field.mapToGlobal(QPoint(0, field.height())).y();
    return QPointF(popupCentre - editorCentre, popup.geometry().y() - fieldBottom);
}

// A top-level window that announces its moves, as the main window does.
class MovingWindow : public QWidget
{
    Q_OBJECT

signals:
    // The placement test moves this window and expects the open calendar to have moved along by
    // the next statement.
    void widgetMoved();

protected:
    void moveEvent(QMoveEvent* event) override
    {
        QWidget::moveEvent(event);
        emit widgetMoved();
    }
};

} // namespace

// Shares the pinned day and the program settings between all tests. Only the date format is reset
// by init; anything else a test changes it has to restore itself.
class TestDateWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void fixedDateFormat_data();
    void fixedDateFormat();
    void construction();
    void typing_data();
    void typing();
    void localeFormats_data();
    void localeFormats();
    void typingATime_data();
    void typingATime();
    void calendarKeepsTheTimeOfDay();
    void skippedMidnightKeepsTheDate();
    void clearingSelectsPresentDateInCalendar();
    void returnRestoresLastValidText();
    void focusFlow();
    void suggestionTakenFromTheCalendar();
    void notUnderstoodText_data();
    void notUnderstoodText();
    void tabClosesTheCalendar_data();
    void tabClosesTheCalendar();
    void setValueAndGetValue();
    void popupPlacementAndLifetime();

    void resetSelectsTomorrow();
    void nextMonthFromEndOfJanuary();
    void navigationWithoutSelection();
    void title();
    void popupCorners_data();
    void popupCorners();
    void calendarLanguage_data();
    void calendarLanguage();

    void gridGeometryAndHitTest();
    void gridClicksOutsideDaysChangeNothing();
    void cellColours_data();
    void cellColours();
    void gridHighlights();
};

void TestDateWidget::initTestCase()
{
    Today::pin(today);
}

// Tests replace the format freely; setting it before each row spares them from restoring it.
void TestDateWidget::init()
{
    setDateFormat(QStringLiteral("dd.MM.yyyy"));
}

void TestDateWidget::cleanupTestCase()
{
    Today::pin(QDate());
    dynamic_singleton<ProgramSettings>::destroy();
}

// The field works with four-digit years whatever the setting says. Qt reads a two-digit year as
// 19xx by default, so a date shown as "13" would come back as 1913.
void TestDateWidget::fixedDateFormat_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("fixed");
    QTest::newRow("two-digit year") << "dd.MM.yy"
                                    << "dd.MM.yyyy";
    // Capital letters for the year are taken as well and come out in the lower case that Qt's
    // formats need.
    QTest::newRow("upper case") << "d.M.YY"
                                << "d.M.yyyy";
    QTest::newRow("four-digit year") << "dd.MM.yyyy"
                                     << "dd.MM.yyyy";
    QTest::newRow("year first") << "yyyy-MM-dd"
                                << "yyyy-MM-dd";
    QTest::newRow("slashes") << "M/d/yy"
                             << "M/d/yyyy";
}

void TestDateWidget::fixedDateFormat()
{
    QFETCH(QString, settings);
    QFETCH(QString, fixed);
    setDateFormat(settings);
    QCOMPARE(DateWidget::fixedDateFormat(), fixed);
}

void TestDateWidget::construction()
{
    setDateFormat(QStringLiteral("dd.MM.yy"));
    DateWidget dated(QDate(2013, 3, 15).startOfDay());
    QCOMPARE(dated.editor()->text(), QStringLiteral("15.03.2013"));
    QVERIFY(!dated.editor()->m_hintShown);
    // The suggestion is prepared at construction even for a field that has a date; it is tomorrow,
    // in the widened format.
    QCOMPARE(dated.editor()->m_defaultText, QStringLiteral("06.03.2013"));
    QVERIFY(!dated.editor()->hasFrame());
    QCOMPARE(dated.editor()->palette().color(QPalette::Base),
             fancy::StyleHelper::color(fancy::StyleHelper::EditorBase));

    // The extra parentheses are needed: without them this would declare a function named empty
    // instead of a field.
    DateWidget empty((QDateTime()));
    QVERIFY(empty.editor()->m_hintShown);
    // The hint is the editor's real text, so the field has to know that it is not input; the next
    // check makes sure it is not read as a date.
    QCOMPARE(empty.editor()->text(), QStringLiteral("Due date"));
    QVERIFY(!empty.getValue().isValid());
    QVERIFY(!empty.popup());
}

// Rows with emits set to false leave the value empty, as the test then expects the field to keep
// its old date.
void TestDateWidget::typing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("emits");
    QTest::addColumn<QDate>("value");
    QTest::newRow("short parts") << "5.3.2013" << true << QDate(2013, 3, 5);
    QTest::newRow("full parts") << "17.04.2014" << true << QDate(2014, 4, 17);
    QTest::newRow("blanks around") << "  5.3.2013 " << true << QDate(2013, 3, 5);
    QTest::newRow("letter") << "5.x.2013" << false << QDate();
    QTest::newRow("two parts") << "5.3" << false << QDate();
    // A day the month does not have is refused, not carried over into March.
    QTest::newRow("no such day") << "31.2.2013" << false << QDate();
}

void TestDateWidget::typing()
{
    QFETCH(QString, text);
    QFETCH(bool, emits);
    QFETCH(QDate, value);
    // A date that no row types, so that each accepted text is a real change and each refused one
    // shows which value survived.
    const QDateTime before = midnight(QDate(2012, 12, 24));
    DateWidget field(before);
    QSignalSpy spy(&field, &DateWidget::valueChanged);

    edit(field, text);
    QCOMPARE(spy.count(), emits ? 1 : 0);
    if (emits)
        QCOMPARE(spy.at(0).at(0).toDateTime(), midnight(value));
    // The editor's text is never rewritten while typing.
    QCOMPARE(field.editor()->text(), text);
    QVERIFY(!field.editor()->m_hintShown);

    // Return shows the value's text: the new date, or the last valid one.
    QTest::keyClick(field.editor(), Qt::Key_Return);
    // After "5.x.2013" the field goes back to 24.12.2012; after "5.3.2013" the same date appears
    // in full as 05.03.2013.
    QCOMPARE(field.editor()->text(), (emits ? value : before.date()).toString(QStringLiteral("dd.MM.yyyy")));
    // Return only rewrites the text here. A second signal would report the same value twice.
    QCOMPARE(spy.count(), emits ? 1 : 0);
}

// An invalid value marks a text the field must refuse; the column with the shown text is then not
// used.
void TestDateWidget::typingATime_data()
{
    QTest::addColumn<QString>("timeFormat");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("shown");
    const QDate day(2013, 3, 15);
    QTest::newRow("24 hours") << "HH:mm"
                              << "15.03.2013 09:30" << QDateTime(day, QTime(9, 30)) << "15.03.2013 09:30";
    QTest::newRow("hour without its zero") << "HH:mm"
                                           << "15.3.2013 9:30" << QDateTime(day, QTime(9, 30)) << "15.03.2013 09:30";
    QTest::newRow("blanks between") << "HH:mm"
                                    << "15.03.2013   21:05" << QDateTime(day, QTime(21, 5)) << "15.03.2013 21:05";
    QTest::newRow("12 hours") << "h:mm AP"
                              << "15.03.2013 9:30 PM" << QDateTime(day, QTime(21, 30)) << "15.03.2013 9:30 PM";
    // Reading is more lenient than writing: the 24-hour time is understood, but shown in the
    // format of the setting.
    QTest::newRow("24-hour form under a 12-hour format")
        << "h:mm AP"
        << "15.03.2013 21:30" << QDateTime(day, QTime(21, 30)) << "15.03.2013 9:30 PM";
    // The start of the day is the all-day task the program always had.
    QTest::newRow("midnight is all-day") << "HH:mm"
                                         << "15.03.2013 0:00" << day.startOfDay() << "15.03.2013";
    // Reaches its value through the phrase reader set in the test, not through the date format.
    QTest::newRow("phrase") << "HH:mm"
                            << "tomorrow 9:00" << QDateTime(tomorrow, QTime(9, 0)) << "06.03.2013 09:00";
    QTest::newRow("no such hour") << "HH:mm"
                                  << "15.03.2013 25:00" << QDateTime() << QString();
    // A time is taken only after a date: alone or in front of one, it makes the whole text
    // unreadable.
    QTest::newRow("time alone is no date") << "HH:mm"
                                           << "9:30" << QDateTime() << QString();
    QTest::newRow("time before the date") << "HH:mm"
                                          << "9:30 15.03.2013" << QDateTime() << QString();
}

void TestDateWidget::typingATime()
{
    QFETCH(QString, timeFormat);
    QFETCH(QString, text);
    QFETCH(QDateTime, value);
    QFETCH(QString, shown);
    ProgramSettings* settings = dynamic_singleton<ProgramSettings>::object();
    const QString savedFormat = settings->m_timeFormat;
    // A failed check and the early return below both leave the function midway, and init does not
    // reset the time format, so only a guard restores it in each case.
    const auto restore = qScopeGuard([&] { settings->m_timeFormat = savedFormat; });
    settings->m_timeFormat = timeFormat;

    const QDateTime before = midnight(QDate(2012, 12, 24));
    DateWidget field(before);
    // The task row's reader of phrases; "tomorrow 9:00" stands for what it gives.
    field.setPhraseReader([](const QString& phrase) {
        // Gives a null value for the other texts, which leaves those rows to the field's own
        // reading.
        return phrase == QLatin1String("tomorrow 9:00") ? QDateTime(tomorrow, QTime(9, 0)) : QDateTime();
    });
    QSignalSpy spy(&field, &DateWidget::valueChanged);
    edit(field, text);
    QCOMPARE(spy.count(), value.isValid() ? 1 : 0);
    if (!value.isValid()) {
        // Refused text must also say so: the tool tip is filled when nothing could be read.
        QVERIFY(!field.editor()->toolTip().isEmpty());
        return;
    }
    QCOMPARE(spy.at(0).at(0).toDateTime(), value);
    QCOMPARE(field.getValue(), value);
    QTest::keyClick(field.editor(), Qt::Key_Return);
    QCOMPARE(field.editor()->text(), shown);
    // The static function has to agree with the field, so that a date looks the same wherever it
    // is written.
    QCOMPARE(DateWidget::formatted(value), shown);
}

void TestDateWidget::calendarKeepsTheTimeOfDay()
{
    DateWidget timed(QDateTime(QDate(2013, 3, 15), QTime(18, 30)));
    timed.showCalendarPopup(true);
    QSignalSpy spy(&timed, &DateWidget::valueChanged);
    // Emits the popup's signal by hand, as if a day had been picked. The popup hands over the
    // start of 20 March, and the field must put its own 18:30 back on it.
    emit timed.popup()->dateTimeChanged(QDate(2013, 3, 20).startOfDay());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDateTime(), QDateTime(QDate(2013, 3, 20), QTime(18, 30)));

    DateWidget allDay(QDate(2013, 3, 15).startOfDay());
    allDay.showCalendarPopup(true);
    emit allDay.popup()->dateTimeChanged(QDate(2013, 3, 20).startOfDay());
    // An all-day date has no time to carry over and has to stay all-day.
    QCOMPARE(allDay.getValue(), QDate(2013, 3, 20).startOfDay());
    timed.showCalendarPopup(false);
    allDay.showCalendarPopup(false);
}

// The formats come from Qt's own locale data, and the row names show the form the expected texts
// were written for. They cover blanks after the dots, the year first, a final dot and literal text
// in the format.
void TestDateWidget::localeFormats_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("alsoAccepted");
    // 5 March 2013 in each locale's short format, with years widened to four digits.
    QTest::newRow("sl_SI, d. MM. yy") << "sl_SI"
                                      << "5. 03. 2013"
                                      << "5. 3. 2013";
    QTest::newRow("en_US, M/d/yy") << "en_US"
                                   << "3/5/2013"
                                   << "03/05/2013";
    QTest::newRow("de_DE, dd.MM.yy") << "de_DE"
                                     << "05.03.2013"
                                     << "5.3.2013";
    QTest::newRow("en_GB, dd/MM/yyyy") << "en_GB"
                                       << "05/03/2013"
                                       << "5/3/2013";
    QTest::newRow("sv_SE, yyyy-MM-dd") << "sv_SE"
                                       << "2013-03-05"
                                       << "2013-3-5";
    QTest::newRow("ko_KR, yy. M. d.") << "ko_KR"
                                      << "2013. 3. 5."
                                      << "2013. 03. 05.";
    QTest::newRow("bg_BG, quoted text") << "bg_BG"
                                        << "5.03.2013 г."
                                        << "5.3.2013 г.";
}

void TestDateWidget::localeFormats()
{
    QFETCH(QString, locale);
    QFETCH(QString, shown);
    QFETCH(QString, alsoAccepted);
    const QDate day(2013, 3, 5);
    // Uses the locale only for its format; the default locale of the program stays as it is.
    setDateFormat(QLocale(locale).dateFormat(QLocale::ShortFormat));
    DateWidget field(midnight(day));
    QCOMPARE(field.editor()->text(), shown);
    QCOMPARE(field.getValue(), midnight(day));

    // Whatever the field shows, it reads back; so does the same date without leading zeros.
    QSignalSpy spy(&field, &DateWidget::valueChanged);
    for (const QString& text : {shown, alsoAccepted}) {
        // Moves the field to another date first, so that typing is a change. setValue signals too,
        // hence the clear() before the edit.
        field.setValue(midnight(QDate(2012, 12, 24)));
        spy.clear();
        edit(field, text);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toDateTime(), midnight(day));
        QCOMPARE(field.getValue(), midnight(day));
        QTest::keyClick(field.editor(), Qt::Key_Return);
        // Both spellings end in the same text, so a date typed without its zeros gets them back on
        // Return.
        QCOMPARE(field.editor()->text(), shown);
    }

    // Another separator than the locale's is still no date.
    QString foreign = alsoAccepted;
    // Replaces the first character that is not a digit: "5. 3. 2013" becomes "5_ 3. 2013". This
    // relies on each row having a separator.
    foreign[alsoAccepted.indexOf(QRegularExpression(QStringLiteral("[^0-9]")))] = QLatin1Char('_');
    spy.clear();
    edit(field, foreign);
    QCOMPARE(spy.count(), 0);
}

// Under the test's time zone 8 September 2024 begins at 01:00: typing it, clicking it and
// Reset must all give that day, never an invalid value (a task without due date).
void TestDateWidget::skippedMidnightKeepsTheDate()
{
    // Stops with a clear message when the zone set in main has no effect, as the checks below
    // would then pass without proving anything.
    QVERIFY2(!QDateTime(skippedMidnight, QTime(0, 0)).isValid(), "the time zone does not skip this midnight");
    // One day earlier, which makes the day without a midnight the "tomorrow" that Reset selects.
    Today::pin(skippedMidnight.addDays(-1));
    // Today is pinned just once for the whole run, so a failure here must not leave the wrong day
    // behind for the later tests.
    const auto pinBack = qScopeGuard([] { Today::pin(today); });

    DateWidget field(midnight(QDate(2024, 9, 20)));
    QSignalSpy spy(&field, &DateWidget::valueChanged);
    edit(field, QStringLiteral("8.9.2024"));
    QCOMPARE(spy.count(), 1);
    QVERIFY(spy.last().at(0).toDateTime().isValid());
    QCOMPARE(spy.last().at(0).toDateTime().date(), skippedMidnight);
    QVERIFY(field.getValue().isValid());

    // A day picked in the grid, from a selection whose time of day that day skips too.
    field.showCalendarPopup(true);
    MyCalendar* calendar = field.popup()->calendar();
    // Half past midnight is skipped on 8 September as well, so simply keeping the time of the old
    // selection would give an invalid moment.
    calendar->setSelectedDateTime(QDateTime(QDate(2024, 9, 1), QTime(0, 30)));
    auto* grid = calendar->findChild<MyCalendarMonthWidget*>();
    grid->resize(grid->sizeHint());
    // A release alone is enough, as the grid picks a day on release and not on press.
    sendMouse(grid, QEvent::MouseButtonRelease, grid->cellRect(skippedMidnight).center());
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.last().at(0).toDateTime().date(), skippedMidnight);
    QVERIFY(spy.last().at(0).toDateTime().isValid());
    QVERIFY(calendar->selectedDateTime().isValid());

    // Reset, from a selected day and from none.
    for (const QDateTime& selected : {midnight(QDate(2024, 9, 20)), QDateTime()}) {
        // The two starting points differ: a selected day has a time of day that could be carried
        // over, no selection has none.
        calendar->setSelectedDateTime(selected);
        button(*calendar, QStringLiteral("Reset to current date"))->click();
        QCOMPARE(spy.last().at(0).toDateTime().date(), skippedMidnight);
        QVERIFY(spy.last().at(0).toDateTime().isValid());
        QCOMPARE(calendar->selectedDateTime().date(), skippedMidnight);
        QVERIFY(calendar->selectedDateTime().isValid());
    }

    // A month back and forth lands on the day again.
    button(*calendar, QStringLiteral("Previous month"))->click();
    // The step back gives 8 August, and the step forward has to find 8 September again although
    // its midnight is missing.
    button(*calendar, QStringLiteral("Next month"))->click();
    QCOMPARE(spy.last().at(0).toDateTime().date(), skippedMidnight);
    QVERIFY(spy.last().at(0).toDateTime().isValid());
    QCOMPARE(field.editor()->text(), QStringLiteral("08.09.2024"));
}

void TestDateWidget::clearingSelectsPresentDateInCalendar()
{
    DateWidget field(midnight(QDate(2013, 4, 1)));
    field.showCalendarPopup(true);
    QVERIFY(field.popup());
    QSignalSpy fieldSpy(&field, &DateWidget::valueChanged);
    QSignalSpy popupSpy(field.popup(), &CalendarPopup::dateTimeChanged);

    // Blanks alone count as an emptied field, not as text that cannot be read: the value becomes
    // null and is reported.
    edit(field, QStringLiteral("   "));
    QCOMPARE(fieldSpy.count(), 1);
    QVERIFY(fieldSpy.at(0).at(0).toDateTime().isNull());
    QCOMPARE(field.popup()->dateTime().date(), today);
    // The calendar is moved to today without signalling. A signal would come back to the field as
    // a picked day and undo the clearing.
    QCOMPARE(popupSpy.count(), 0);

    // Typing a date selects it in the calendar, again without a signal from there.
    edit(field, QStringLiteral("9.5.2013"));
    QCOMPARE(field.popup()->dateTime(), midnight(QDate(2013, 5, 9)));
    QCOMPARE(popupSpy.count(), 0);
    QCOMPARE(fieldSpy.count(), 2);
}

void TestDateWidget::returnRestoresLastValidText()
{
    DateWidget field((QDateTime()));
    QSignalSpy spy(&field, &DateWidget::valueChanged);
    // Without any valid date, Return leaves what was typed.
    edit(field, QStringLiteral("5.x"));
    QTest::keyClick(field.editor(), Qt::Key_Return);
    // With no earlier date to go back to, the typed text stays and is selected, ready to be typed
    // over.
    QCOMPARE(field.editor()->text(), QStringLiteral("5.x"));
    QCOMPARE(field.editor()->selectedText(), QStringLiteral("5.x"));

    edit(field, QStringLiteral("1.2.2013"));
    edit(field, QStringLiteral("1.2.20x3"));
    QTest::keyClick(field.editor(), Qt::Key_Return);
    // The unreadable edit did not replace the value, so Return brings the date before it back in
    // full form.
    QCOMPARE(field.editor()->text(), QStringLiteral("01.02.2013"));
    QCOMPARE(field.editor()->selectedText(), QStringLiteral("01.02.2013"));
    // Only "1.2.2013" was reported; neither the bad text nor the restored one is a new value.
    QCOMPARE(spy.count(), 1);
}

// An empty field moves between three states: the hint, a suggested date and a real value. The
// editor's two flags tell the first two apart from the third, and a suggestion becomes a value
// only when it is accepted.
void TestDateWidget::focusFlow()
{
    DateWidget field((QDateTime()));
    HintedEditT<FancyLineEdit>* editor = field.editor();
    QSignalSpy spy(&field, &DateWidget::valueChanged);
    // Kept from the start, as the suggestion must share the hint's colour and the accepted date
    // must not.
    const QColor hintColor = editor->m_hintPalette.color(QPalette::Text);

    // Focusing an empty field suggests tomorrow, in the hint's colour, and opens the calendar on it.
    sendFocus(editor, QEvent::FocusIn);
    QCOMPARE(editor->text(), QStringLiteral("06.03.2013"));
    QVERIFY(editor->m_defaultTextShown);
    QCOMPARE(editor->palette().color(QPalette::Text), hintColor);
    QVERIFY(field.popup());
    QCOMPARE(field.popup()->dateTime().date(), tomorrow);

    // Leaving without accepting brings the hint back; the calendar stays, the value stays null.
    sendFocus(editor, QEvent::FocusOut);
    QVERIFY(editor->m_hintShown);
    QCOMPARE(editor->text(), QStringLiteral("Due date"));
    QVERIFY(field.popup());
    QVERIFY(!field.getValue().isValid());
    // Showing the suggestion in the editor and selecting it in the calendar must both stay silent,
    // or merely passing through the field would give a task a date.
    QCOMPARE(spy.count(), 0);

    // Return accepts the suggestion: it becomes the value, in the normal colour, and stays.
    sendFocus(editor, QEvent::FocusIn);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDateTime(), midnight(tomorrow));
    QVERIFY(!editor->m_defaultTextShown);
    QVERIFY(editor->palette().color(QPalette::Text) != hintColor);
    QCOMPARE(field.popup()->dateTime().date(), tomorrow);
    // The same event that took the suggestion away before must now leave the text alone, because
    // it is the value.
    sendFocus(editor, QEvent::FocusOut);
    QCOMPARE(editor->text(), QStringLiteral("06.03.2013"));
    QVERIFY(!editor->m_hintShown);
    QCOMPARE(spy.count(), 1);
}

void TestDateWidget::suggestionTakenFromTheCalendar()
{
    DateWidget field((QDateTime()));
    QSignalSpy spy(&field, &DateWidget::valueChanged);
    sendFocus(field.editor(), QEvent::FocusIn);
    auto* grid = field.popup()->calendar()->findChild<MyCalendarMonthWidget*>();
    // Gives the grid its full size, so that the point of the cell lies within the widget.
    grid->resize(grid->sizeHint());
    // The suggested day is marked already; a click on it is what makes it the task's.
    QCOMPARE(grid->selectedDate(), tomorrow);
    // The grid has to report this click although its selection does not change; skipping clicks on
    // the selected day would make the suggestion impossible to accept by mouse.
    sendMouse(grid, QEvent::MouseButtonRelease, grid->cellRect(tomorrow).center());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDateTime(), midnight(tomorrow));
    sendFocus(field.editor(), QEvent::FocusOut);
    QCOMPARE(field.editor()->text(), QStringLiteral("06.03.2013"));
}

void TestDateWidget::notUnderstoodText_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("value");
    // Dots are not the separators of this format, so the text is refused, however clear it looks
    // to a reader.
    QTest::newRow("dots under a month name") << "d MMM yyyy"
                                             << "18.12.2026" << QDate();
    QTest::newRow("the format's own") << "d MMM yyyy"
                                      << "18 Dec 2026" << QDate(2026, 12, 18);
    // The year-month-day form is read under formats of quite another shape, as a second form
    // beside the setting's own.
    QTest::newRow("ISO under a month name") << "d MMM yyyy"
                                            << "2026-12-18" << QDate(2026, 12, 18);
    QTest::newRow("ISO under slashes") << "M/d/yy"
                                       << "2026-12-18" << QDate(2026, 12, 18);
    QTest::newRow("ISO, no such day") << "dd.MM.yyyy"
                                      << "2026-02-30" << QDate();
}

void TestDateWidget::notUnderstoodText()
{
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(QDate, value);
    setDateFormat(format);
    DateWidget field((QDateTime()));
    QSignalSpy spy(&field, &DateWidget::valueChanged);
    // Taken from the editor's stored palette and not from a fixed colour, so the test holds in
    // whatever scheme is in force.
    const QColor normalColor = field.editor()->m_normalPalette.color(QPalette::Text);

    edit(field, text);
    QCOMPARE(spy.count(), value.isValid() ? 1 : 0);
    QCOMPARE(field.getValue(), value.isValid() ? midnight(value) : QDateTime());
    // Any change from the normal colour counts as the mark; which colour it is does not matter
    // here.
    const bool marked = field.editor()->palette().color(QPalette::Text) != normalColor;
    QCOMPARE(marked, !value.isValid());
    // The tool tip names the forms the field reads.
    QCOMPARE(field.editor()->toolTip().contains(QStringLiteral("2013-03-05")), !value.isValid());
    // The tip shows the pinned day as an example in both readable forms, for instance "5 Mar 2013"
    // beside "2013-03-05". After accepted text it holds neither.
    QCOMPARE(field.editor()->toolTip().contains(today.toString(DateWidget::fixedDateFormat())), !value.isValid());

    // A date typed after it clears the mark.
    edit(field, today.toString(DateWidget::fixedDateFormat()));
    // The mark belongs to the text and not to the field: the next readable text restores the
    // normal colour and removes the tip.
    QCOMPARE(field.editor()->palette().color(QPalette::Text), normalColor);
    QVERIFY(field.editor()->toolTip().isEmpty());
}

void TestDateWidget::tabClosesTheCalendar_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
    QTest::newRow("Backtab") << int(Qt::BacktabFocusReason) << true;
    // Losing focus to another window is no sign that the user is done with the field, so the
    // calendar stays.
    QTest::newRow("another window") << int(Qt::ActiveWindowFocusReason) << false;
}

void TestDateWidget::tabClosesTheCalendar()
{
    QFETCH(int, reason);
    QFETCH(bool, closes);
    DateWidget field(midnight(QDate(2013, 4, 1)));
    sendFocus(field.editor(), QEvent::FocusIn);
    QVERIFY(field.popup());
    // Built here because sendFocus gives one fixed reason, and the reason is what decides whether
    // the calendar closes.
    QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
    QApplication::sendEvent(field.editor(), &out);
    // The field lets go of a closed popup at once, so a null pointer is enough to tell.
    QCOMPARE(!field.popup(), closes);
}

void TestDateWidget::setValueAndGetValue()
{
    DateWidget field((QDateTime()));
    QSignalSpy spy(&field, &DateWidget::valueChanged);
    field.setValue(midnight(QDate(2013, 7, 1)));
    QCOMPARE(field.editor()->text(), QStringLiteral("01.07.2013"));
    QCOMPARE(field.editor()->selectedText(), QStringLiteral("01.07.2013"));
    QCOMPARE(field.getValue(), midnight(QDate(2013, 7, 1)));
    // Setting the value from code is reported just like a user's edit; callers have to expect the
    // signal.
    QCOMPARE(spy.count(), 1);

    field.setValue(QDateTime());
    // Setting a null value leaves the editor truly empty; the "Due date" hint is not put in at
    // this point.
    QCOMPARE(field.editor()->text(), QString());
    QVERIFY(!field.getValue().isValid());
    QCOMPARE(spy.count(), 2);
    QVERIFY(spy.at(1).at(0).toDateTime().isNull());
}

void TestDateWidget::popupPlacementAndLifetime()
{
    MovingWindow window;
    auto* layout = new QVBoxLayout(&window);
    // The margins set the field apart from the window's edges, so a popup placed against the
    // window instead of the field would be found out.
    layout->setContentsMargins(30, 40, 30, 40);
    auto* field = new DateWidget(midnight(QDate(2013, 3, 20)), &window);
    layout->addWidget(field);
    window.resize(300, 120);
    // Shown before the calendar opens, so that positions on the screen are those of a real window.
    window.show();

    field->showCalendarPopup(true);
    CalendarPopup* popup = field->popup();
    QVERIFY(popup);
    QVERIFY(popup->isWindow());
    QVERIFY(popup->testAttribute(Qt::WA_ShowWithoutActivating));
    // The popup takes the smallest size of its calendar and adds 14 px to the width and 10 px to
    // the height.
    QCOMPARE(popup->size(), popup->calendar()->minimumSizeHint() + QSize(14, 10));
    QCOMPARE(popup->dateTime(), midnight(QDate(2013, 3, 20)));
    // Centred under the editor (to a pixel's rounding), its top on the field's bottom edge.
    const auto checkLanding = [&] {
        const QPointF offset = popupOffset(*field, *popup);
        // Two widths of unlike parity cannot share a centre exactly, so one pixel is allowed
        // sideways and none vertically. A failure inside the lambda returns from the lambda only.
        QVERIFY2(qAbs(offset.x()) <= 1 && offset.y() == 0,
                 qPrintable(QStringLiteral("popup off by %1, %2").arg(offset.x()).arg(offset.y())));
    };
    checkLanding();

    // It follows the window's moves.
    window.move(window.pos() + QPoint(70, 45));
    // Checked straight after the move, so the popup has to follow within the window's own move
    // event.
    checkLanding();

    // Picking a day in the calendar sets the field.
    QSignalSpy spy(field, &DateWidget::valueChanged);
    // One month on from 20 March is 20 April; the click has to pass from the calendar through the
    // popup to the field.
    button(*popup->calendar(), QStringLiteral("Next month"))->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(field->editor()->text(), QStringLiteral("20.04.2013"));

    // Closing deletes it; the next opening starts afresh from the text.
    QPointer<CalendarPopup> closed(popup);
    // From here on the popup variable must not be used, nor checkLanding, which reads it; the
    // QPointer is what can still be asked.
    field->showCalendarPopup(false);
    QVERIFY(!field->popup());
    QVERIFY(!closed->isVisible());
    // The popup is hidden at once but deleted a little later by the event loop, which this polling
    // keeps running.
    QTRY_VERIFY(closed.isNull());
    edit(*field, QStringLiteral("1.1.2014"));
    field->showCalendarPopup(true);
    QCOMPARE(field->popup()->dateTime(), midnight(QDate(2014, 1, 1)));
}

void TestDateWidget::resetSelectsTomorrow()
{
    DateWidget field(midnight(QDate(2013, 9, 30)));
    field.showCalendarPopup(true);
    MyCalendar* calendar = field.popup()->calendar();
    QSignalSpy calendarSpy(calendar, &MyCalendar::dateChanged);
    QSignalSpy fieldSpy(&field, &DateWidget::valueChanged);

    // Despite its tool tip the button selects tomorrow, not the present day, here jumping from 30
    // September back to 6 March.
    button(*calendar, QStringLiteral("Reset to current date"))->click();
    QCOMPARE(calendarSpy.count(), 1);
    QCOMPARE(calendarSpy.at(0).at(0).toDate(), tomorrow);
    QCOMPARE(calendar->selectedDateTime().date(), tomorrow);
    // The click must reach the field as one change, although it alters the calendar's selection as
    // well as its month.
    QCOMPARE(fieldSpy.count(), 1);
    QCOMPARE(fieldSpy.at(0).at(0).toDateTime(), midnight(tomorrow));
}

// A month step keeps the day number and the time of day, and cuts the day to the length of the new
// month: 31 January becomes 28 February, still at 9:15.
void TestDateWidget::nextMonthFromEndOfJanuary()
{
    MyCalendar calendar;
    calendar.setSelectedDateTime(QDateTime(QDate(2013, 1, 31), QTime(9, 15)));
    QSignalSpy spy(&calendar, &MyCalendar::dateChanged);
    button(calendar, QStringLiteral("Next month"))->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDate(), QDate(2013, 2, 28));
    QCOMPARE(calendar.selectedDateTime(), QDateTime(QDate(2013, 2, 28), QTime(9, 15)));

    button(calendar, QStringLiteral("Previous month"))->click();
    // The cut is not remembered, so the way back leads to 28 January and not to the 31st.
    QCOMPARE(spy.at(1).at(0).toDate(), QDate(2013, 1, 28));
}

void TestDateWidget::navigationWithoutSelection()
{
    DateWidget field(midnight(QDate(2013, 3, 20)));
    // Text that cannot be read leaves the calendar without a selection when it opens, although the
    // field still has its earlier date.
    edit(field, QStringLiteral("not a date"));
    field.showCalendarPopup(true);
    MyCalendar* calendar = field.popup()->calendar();
    QVERIFY(!calendar->selectedDateTime().isValid());
    QSignalSpy spy(&field, &DateWidget::valueChanged);

    button(*calendar, QStringLiteral("Previous month"))->click();
    QVERIFY(!calendar->selectedDateTime().isValid());
    button(*calendar, QStringLiteral("Next month"))->click();
    QVERIFY(!calendar->selectedDateTime().isValid());
    // Each click is still reported, but without a date. The field takes that as being cleared, so
    // the unreadable text disappears and the value is null.
    QCOMPARE(spy.count(), 2);
    QVERIFY(!spy.at(1).at(0).toDateTime().isValid());
    QCOMPARE(field.editor()->text(), QString());
}

void TestDateWidget::title()
{
    MyCalendar calendar;
    // Takes the first label found; another one placed ahead of the title in the calendar would
    // break this and the language test.
    QLabel* label = calendar.findChild<QLabel*>();
    QVERIFY(label);
    QCOMPARE(label->text(), QString());
    QVERIFY(label->font().bold());
    for (const char* tip : {"Previous month", "Reset to current date", "Next month"}) {
        FancyToolBtn* headerButton = button(calendar, QString::fromLatin1(tip));
        QVERIFY2(headerButton, tip);
        QVERIFY(!headerButton->icon().isNull());
        QCOMPARE(headerButton->sizeHint(), QSize(20, 20));
        // A button that took the focus would pull the keyboard away from the date field while the
        // user leafs through the months.
        QCOMPARE(headerButton->focusPolicy(), Qt::NoFocus);
    }
    calendar.setSelectedDateTime(midnight(QDate(2013, 3, 5)));
    QCOMPARE(label->text(),
             capitalised(calendarLocale(), calendarLocale().standaloneMonthName(3, QLocale::LongFormat))
                 + QStringLiteral(", 2013"));
}

void TestDateWidget::popupCorners_data()
{
    QTest::addColumn<bool>("composited");
    QTest::newRow("with a compositor") << true;
    QTest::newRow("without") << false;
}

// See-through corners only where a compositor shows what lies below; a mask cuts them out elsewhere.
void TestDateWidget::popupCorners()
{
    QFETCH(bool, composited);
    // Has to come before the popup is built, as its see-through attribute and its mask are checked
    // right after construction.
    Compositor::setRunningForTesting(composited);
    // Gives the decision back to the real detection, even when a check below fails.
    const auto unfix = qScopeGuard([] { Compositor::setRunningForTesting(std::nullopt); });
    CalendarPopup popup(nullptr);
    QCOMPARE(popup.testAttribute(Qt::WA_TranslucentBackground), composited);
    const QRegion mask = popup.mask();
    // An empty region here means that no mask is set, so the popup relies on one way of shaping
    // its corners at a time.
    QCOMPARE(mask.isEmpty(), composited);
    if (!composited) {
        const QRect all = popup.rect();
        for (const QPoint& corner : {all.topLeft(), all.topRight(), all.bottomLeft(), all.bottomRight()})
            QVERIFY(!mask.contains(corner));
        // Points 2 px in from the top and left edges must remain: only the corners are cut, not
        // the whole border.
        for (const QPoint& edge : {QPoint(all.center().x(), 2), QPoint(2, all.center().y()), all.center()})
            QVERIFY(mask.contains(edge));
    }
}

// The weekday heads start with Monday in each row, American English included, so the locale gives
// the names but not the first day of the week.
void TestDateWidget::calendarLanguage_data()
{
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("heads");
    QTest::addColumn<QString>("title");
    QTest::newRow("Russian") << "ru_RU"
                             << "Пн Вт Ср Чт Пт Сб Вс"
                             << "Март, 2013";
    QTest::newRow("English") << "en_US"
                             << "M T W T F S S"
                             << "March, 2013";
    QTest::newRow("German, letters repeat too") << "de_DE"
                                                << "Mo Di Mi Do Fr Sa So"
                                                << "März, 2013";
    // The "C" locale has no language of its own and gives the English texts.
    QTest::newRow("no language") << "C"
                                 << "M T W T F S S"
                                 << "March, 2013";
}

// The interface's language (the default locale) decides, whatever the session's LANG says.
void TestDateWidget::calendarLanguage()
{
    QFETCH(QString, interface);
    QFETCH(QString, heads);
    QFETCH(QString, title);
    const QLocale before;
    // Must be set before the calendar is built and its month title written.
    QLocale::setDefault(QLocale(interface));
    // Captured by value. Without it a failed row would leave the later tests running in its
    // language.
    const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });

    QCOMPARE(weekdayHeads(calendarLocale()).join(QLatin1Char(' ')), heads);
    MyCalendar calendar;
    calendar.setSelectedDateTime(midnight(QDate(2013, 3, 5)));
    QCOMPARE(calendar.findChild<QLabel*>()->text(), title);
}

void TestDateWidget::gridGeometryAndHitTest()
{
    MyCalendarMonthWidget grid;
    const QSize text = grid.fontMetrics().size(0, QStringLiteral("99"));
    // A cell is as large as the text "99" with 10 px more in width and 2 px more in height, so any
    // day number fits.
    const int w = text.width() + 10;
    const int h = text.height() + 2;
    // Seven columns without gaps, and seven rows, the weekday heads and up to six weeks, with a
    // gap of 1 px after each of the first six.
    QCOMPARE(grid.minimumSizeHint(), QSize(7 * w, 7 * h + 6));
    QCOMPARE(grid.sizeHint(), grid.minimumSizeHint());

    // March 2013 begins on a Friday and ends on a Sunday.
    grid.setSelectedDate(QDate(2013, 3, 5));
    // Row r starts at r * (h + 1), with the heads as row 0. A Friday is column 4 of the first
    // week, so the cell starts at x = 4w and y = h + 1.
    QCOMPARE(grid.cellRect(QDate(2013, 3, 1)), QRect(4 * w, h + 1, w, h));
    QCOMPARE(grid.cellRect(QDate(2013, 3, 4)), QRect(0, 2 * (h + 1), w, h));
    QCOMPARE(grid.cellRect(QDate(2013, 3, 31)), QRect(6 * w, 5 * (h + 1), w, h));
    // Days of another month have no cell, even though 1 April would follow directly after the last
    // day of March.
    QCOMPARE(grid.cellRect(QDate(2013, 4, 1)), QRect());

    grid.resize(grid.sizeHint());
    QSignalSpy spy(&grid, &MyCalendarMonthWidget::dateChanged);
    // The last pixel that still belongs to the cell, to prove that the hit test reaches right up
    // to its edge.
    const QPoint insideSecondOfMarch = grid.cellRect(QDate(2013, 3, 2)).bottomRight();
    sendMouse(&grid, QEvent::MouseButtonPress, insideSecondOfMarch);
    QCOMPARE(spy.count(), 0); // a press alone picks nothing
    sendMouse(&grid, QEvent::MouseButtonRelease, insideSecondOfMarch);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDate(), QDate(2013, 3, 2));
    QCOMPARE(grid.selectedDate(), QDate(2013, 3, 2));

    // Qt sends the second press of a fast pair of clicks as a double click, and the grid takes
    // that event as a pick too.
    sendMouse(&grid, QEvent::MouseButtonDblClick, grid.cellRect(QDate(2013, 3, 20)).center());
    QCOMPARE(spy.count(), 2);
    QCOMPARE(grid.selectedDate(), QDate(2013, 3, 20));
}

void TestDateWidget::gridClicksOutsideDaysChangeNothing()
{
    MyCalendarMonthWidget grid;
    grid.setSelectedDate(QDate(2013, 3, 5));
    grid.resize(grid.sizeHint());
    const QRect first = grid.cellRect(QDate(2013, 3, 1));
    const QRect fourth = grid.cellRect(QDate(2013, 3, 4));
    QSignalSpy spy(&grid, &MyCalendarMonthWidget::dateChanged);
    // All four points lie inside the widget but on no day. March 2013 fills five week rows, so the
    // sixth at the bottom is empty.
    const QPoint misses[] = {
        QPoint(first.center().x(), first.height() / 2), // the weekday letters
        QPoint(fourth.center().x(), fourth.top() - 1), // the gap above a row
        QPoint(first.center().x() - first.width(), first.center().y()), // before day 1
        QPoint(grid.cellRect(QDate(2013, 3, 31)).center().x(), grid.height() - 2), // after the last row
    };
    for (const QPoint& point : misses) {
        // Hovering uses the same rule as clicking: over such a point no day is hovered.
        sendMouse(&grid, QEvent::MouseMove, point);
        QVERIFY(!grid.hoveredDate().isValid());
        sendMouse(&grid, QEvent::MouseButtonRelease, point);
    }
    QCOMPARE(spy.count(), 0);
    QCOMPARE(grid.selectedDate(), QDate(2013, 3, 5));

    // Without a date the grid has no days at all.
    MyCalendarMonthWidget empty;
    empty.resize(empty.sizeHint());
    QSignalSpy emptySpy(&empty, &MyCalendarMonthWidget::dateChanged);
    // The point is that of 1 March in the other grid. Both have the same size, so it would hit a
    // cell if this one had days.
    sendMouse(&empty, QEvent::MouseButtonRelease, first.center());
    QCOMPARE(emptySpy.count(), 0);
}

// The rows sit on the limits: up to today is one colour, one to three days ahead the next, and
// from the fourth day on the last.
void TestDateWidget::cellColours_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("colour");
    QTest::newRow("last month") << -30 << int(fancy::StyleHelper::DueTodayTint);
    QTest::newRow("yesterday") << -1 << int(fancy::StyleHelper::DueTodayTint);
    QTest::newRow("today") << 0 << int(fancy::StyleHelper::DueTodayTint);
    QTest::newRow("tomorrow") << 1 << int(fancy::StyleHelper::DueSoonTint);
    QTest::newRow("in three days") << 3 << int(fancy::StyleHelper::DueSoonTint);
    QTest::newRow("in four days") << 4 << int(fancy::StyleHelper::LaterDaysTint);
    QTest::newRow("next year") << 400 << int(fancy::StyleHelper::LaterDaysTint);
}

void TestDateWidget::cellColours()
{
    QFETCH(int, days);
    QFETCH(int, colour);
    MyCalendar calendar;
    // The distance is counted from the pinned day, not from the real date.
    QCOMPARE(calendar.cellColorForDate(today.addDays(days)),
             fancy::StyleHelper::color(fancy::StyleHelper::EColor(colour)));
}

void TestDateWidget::gridHighlights()
{
    MyCalendarMonthWidget grid;
    grid.setSelectedDate(QDate(2013, 3, 20));
    grid.resize(grid.sizeHint());
    // Going through rgb() rounds the lightened colour to 8 bits a channel, as pixels are stored;
    // otherwise an equal-looking colour could compare as different.
    const QColor outline(fancy::StyleHelper::color(fancy::StyleHelper::Text).lighter(250).rgb());
    const QColor later = fancy::StyleHelper::color(fancy::StyleHelper::LaterDaysTint);
    // Renders the grid anew on each call, so it shows the present state. The cell's top left pixel
    // holds the fill or the outline and stays clear of the number.
    const auto corner = [&](const QDate& day) { return renderAlone(grid).pixelColor(grid.cellRect(day).topLeft()); };

    // Selected day filled; today outlined in white; other days bare.
    QCOMPARE(corner(QDate(2013, 3, 20)), later);
    QCOMPARE(corner(today), QColor(Qt::white));
    QCOMPARE(corner(QDate(2013, 3, 12)).alpha(), 0);

    // The hovered style wins over the selected one and over today's outline.
    sendMouse(&grid, QEvent::MouseMove, grid.cellRect(QDate(2013, 3, 20)).center());
    QCOMPARE(grid.hoveredDate(), QDate(2013, 3, 20));
    // The hover outline covers the corner of the selected day, so its fill colour is no longer
    // found there.
    QCOMPARE(corner(QDate(2013, 3, 20)), outline);
    sendMouse(&grid, QEvent::MouseMove, grid.cellRect(today).center());
    QCOMPARE(corner(today), outline);
    // Hovering moved on to another day, so the selected one has its fill back.
    QCOMPARE(corner(QDate(2013, 3, 20)), later);

    // A selected today shows its fill, not the outline.
    QEvent leave(QEvent::Leave);
    // Leaving the widget must drop the hovered day, or its outline would remain with the mouse
    // gone.
    QApplication::sendEvent(&grid, &leave);
    QVERIFY(!grid.hoveredDate().isValid());
    grid.setSelectedDate(today);
    QCOMPARE(corner(today), later);
}

// Written out instead of QTEST_MAIN because the time zone has to be in place before the
// application object exists and before any local time is worked out.
int main(int argc, char** argv)
{
    // A zone where some days have no midnight (see skippedMidnightKeepsTheDate); every other
    // test runs under it as well.
    qputenv("TZ", "America/Santiago");
    // Makes the C library read the changed variable now and not keep a zone it has already loaded.
    tzset();
    QApplication app(argc, argv);
    TestDateWidget test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_datewidget.moc"
