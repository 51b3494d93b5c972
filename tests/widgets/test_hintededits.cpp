/*
 * Sends focus events to a hinted line editor and a notes editor and checks the text, flags and
 * palette that result. The hint is real text inside the editor, told apart from user text by
 * m_hintShown and a gray text colour. Focus-in removes the hint and may put m_defaultText in its
 * place, marked by m_defaultTextShown; focus-out brings the hint back when the text is empty or
 * that flag is still set. The hint tests need no visible window, while the click test works with
 * real focus and therefore needs an active one.
 */
#include "widgets/fancylineedit.h"
#include "widgets/hintededitt.h"
#include "widgets/notestextedit.h"
#include "widgets/stylehelper.h"

#include <QApplication>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

using HintedLineEdit = HintedEditT<FancyLineEdit>;

// Delivers the event straight to the widget's handlers, so the editor reacts without being shown.
// Real keyboard focus does not move, which means hasFocus() tells nothing after this call.
void sendFocus(QWidget* widget, QEvent::Type type, Qt::FocusReason reason = Qt::TabFocusReason)
{
    QFocusEvent event(type, reason);
    QApplication::sendEvent(widget, &event);
}

// Needs the flags and the colour to agree: m_hintShown set, m_defaultTextShown clear and gray
// text. A mismatch between state and palette therefore fails as well.
template <class Edit> bool showsHint(const Edit& edit)
{
    return edit.m_hintShown && !edit.m_defaultTextShown
        && edit.palette().color(QPalette::Active, QPalette::Text) == QColor(Qt::gray);
}

// Looks at the colour alone, so callers check the flags separately where these matter.
template <class Edit> bool hasNormalPalette(const Edit& edit)
{
    return edit.palette().color(QPalette::Active, QPalette::Text) != QColor(Qt::gray);
}

} // namespace

class TestHintedEdits : public QObject
{
    Q_OBJECT

private slots:
    void constructedStates_data();
    void constructedStates();
    void focusWithoutDefaultText();
    void focusWithDefaultText();
    void ownerEditKeepsText();
    void baseColour();

    void clickSelectsAllOnce();
    void focusSignals();

    void notesHints();
    void notesHeight_data();
    void notesHeight();
};

void TestHintedEdits::constructedStates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("hintShown");
    QTest::addColumn<QString>("shown");
    // The last column is what text() returns: with the hint up it is "Task name", not an empty
    // string. Code reading the editor has to look at m_hintShown before it takes the text as
    // input.
    QTest::newRow("empty with hint") << QString() << QStringLiteral("Task name") << true << QStringLiteral("Task name");
    QTest::newRow("text with hint") << QStringLiteral("Buy milk") << QStringLiteral("Task name") << false
                                    << QStringLiteral("Buy milk");
    QTest::newRow("empty hint") << QString() << QString() << false << QString();
}

void TestHintedEdits::constructedStates()
{
    QFETCH(QString, text);
    QFETCH(QString, hint);
    QFETCH(bool, hintShown);
    QFETCH(QString, shown);
    HintedLineEdit edit(text, hint);
    QCOMPARE(edit.m_hintShown, hintShown);
    QCOMPARE(edit.m_defaultTextShown, false);
    QCOMPARE(edit.text(), shown);
    // Compares two truth values, so the row with text also proves that its colour is not gray.
    QCOMPARE(edit.palette().color(QPalette::Active, QPalette::Text) == QColor(Qt::gray), hintShown);

    // An editor with an empty hint never shows one, also after losing focus empty.
    sendFocus(&edit, QEvent::FocusIn);
    // Removes "Buy milk" in the second row, so that all rows lose focus empty and the outcome
    // depends on the hint alone.
    edit.clear();
    sendFocus(&edit, QEvent::FocusOut);
    QCOMPARE(edit.m_hintShown, !hint.isEmpty());
}

void TestHintedEdits::focusWithoutDefaultText()
{
    HintedLineEdit edit(QString(), QStringLiteral("Task name"));
    sendFocus(&edit, QEvent::FocusIn);
    QVERIFY(!edit.m_hintShown);
    QVERIFY(!edit.m_defaultTextShown);
    QCOMPARE(edit.text(), QString());
    QVERIFY(hasNormalPalette(edit));

    // The second half of the round trip: nothing was typed, so the hint must return with its flag,
    // its colour and its text.
    sendFocus(&edit, QEvent::FocusOut);
    QVERIFY(showsHint(edit));
    QCOMPARE(edit.text(), QStringLiteral("Task name"));
}

void TestHintedEdits::focusWithDefaultText()
{
    HintedLineEdit edit(QString(), QStringLiteral("Due date"));
    // Set after construction, while the hint is already up. The editor has to read it at focus-in
    // for the checks below to hold.
    edit.m_defaultText = QStringLiteral("06.03.2013");
    sendFocus(&edit, QEvent::FocusIn);
    QVERIFY(!edit.m_hintShown);
    QVERIFY(edit.m_defaultTextShown);
    QCOMPARE(edit.text(), QStringLiteral("06.03.2013"));
    // The default text arrives selected, so the first typed character replaces it whole.
    QCOMPARE(edit.selectedText(), QStringLiteral("06.03.2013"));
    QVERIFY(hasNormalPalette(edit));

    // Untouched default text goes back to the hint.
    sendFocus(&edit, QEvent::FocusOut);
    QVERIFY(showsHint(edit));
    QCOMPARE(edit.text(), QStringLiteral("Due date"));
}

void TestHintedEdits::ownerEditKeepsText()
{
    HintedLineEdit edit(QString(), QStringLiteral("Due date"));
    edit.m_defaultText = QStringLiteral("06.03.2013");
    sendFocus(&edit, QEvent::FocusIn);
    // What an owner does on the user's edit.
    edit.m_defaultTextShown = false;
    // The text still equals m_defaultText, yet it must stay. The flag decides whether it is
    // dropped, not a comparison of the two strings; with the flag left set, focusWithDefaultText
    // sees the same text go back to the hint.
    sendFocus(&edit, QEvent::FocusOut);
    QVERIFY(!edit.m_hintShown);
    QCOMPARE(edit.text(), QStringLiteral("06.03.2013"));

    // Typed text stays; emptied text brings the hint back.
    sendFocus(&edit, QEvent::FocusIn);
    edit.setText(QStringLiteral("7.3.2013"));
    sendFocus(&edit, QEvent::FocusOut);
    QCOMPARE(edit.text(), QStringLiteral("7.3.2013"));
    sendFocus(&edit, QEvent::FocusIn);
    // Emptying the editor while it has focus leads to the hint on leaving, not to the default
    // text, although m_defaultText is still set.
    edit.clear();
    sendFocus(&edit, QEvent::FocusOut);
    QVERIFY(showsHint(edit));
}

// Gaining and losing focus changes the text colour, and the background set by the owner must
// survive each change. A different colour group is read at each stage, so a base colour written to
// just one group would be noticed.
void TestHintedEdits::baseColour()
{
    HintedLineEdit edit(QString(), QStringLiteral("Task name"));
    const QColor base(0xF6, 0xFB, 0xFF);
    edit.setBaseColor(base);
    QCOMPARE(edit.palette().color(QPalette::Inactive, QPalette::Base), base);
    // Setting the base colour while the hint is up must leave the hint's gray text alone.
    QCOMPARE(edit.palette().color(QPalette::Active, QPalette::Text), QColor(Qt::gray));
    sendFocus(&edit, QEvent::FocusIn);
    QCOMPARE(edit.palette().color(QPalette::Active, QPalette::Base), base);
    sendFocus(&edit, QEvent::FocusOut);
    QCOMPARE(edit.palette().color(QPalette::Disabled, QPalette::Base), base);
}

// Uses real focus instead of sendFocus, because the behaviour depends on whether a click is the
// one that brings the focus in.
void TestHintedEdits::clickSelectsAllOnce()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Both editors are children of the window on the stack and are deleted with it.
    auto* other = new QLineEdit(&window);
    auto* edit = new FancyLineEdit(QStringLiteral("hello world"), &window);
    layout->addWidget(other);
    layout->addWidget(edit);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Puts the focus elsewhere first. Without this the editor could already have it, and the click
    // would not count as the one that gives focus.
    other->setFocus();

    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, edit->height() / 2));
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->selectedText(), QStringLiteral("hello world"));

    // The next click inside places the cursor normally.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, edit->height() / 2));
    QVERIFY(!edit->hasSelectedText());
}

void TestHintedEdits::focusSignals()
{
    FancyLineEdit line;
    NotesTextEdit notes(QString(), QStringLiteral("Notes"));
    QSignalSpy lineSpy(&line, &FancyLineEdit::gotFocus);
    QSignalSpy notesSpy(&notes, &NotesTextEdit::gotFocus);
    // The casts give both list entries one type, without which the loop's element type could not
    // be deduced.
    for (QWidget* widget : {static_cast<QWidget*>(&line), static_cast<QWidget*>(&notes)}) {
        sendFocus(widget, QEvent::FocusIn);
        sendFocus(widget, QEvent::FocusOut);
    }
    for (QSignalSpy* spy : {&lineSpy, &notesSpy}) {
        // Checked before the entries are read: a failed comparison leaves the test function, so
        // at(1) is not reached with too few signals.
        QCOMPARE(spy->count(), 2);
        QCOMPARE(spy->at(0).at(0).toBool(), true);
        QCOMPARE(spy->at(1).at(0).toBool(), false);
    }
}

// Repeats the hint round trip for the multi-line editor, whose background must be the EditorBase
// colour in every state read here: with the hint, with focus and with its own text.
void TestHintedEdits::notesHints()
{
    const QColor base = fancy::StyleHelper::color(fancy::StyleHelper::EditorBase);
    NotesTextEdit empty(QString(), QStringLiteral("Notes"));
    QVERIFY(showsHint(empty));
    QCOMPARE(empty.toPlainText(), QStringLiteral("Notes"));
    QCOMPARE(empty.palette().color(QPalette::Active, QPalette::Base), base);
    QVERIFY(!empty.acceptRichText());
    // Tab leaves the notes for the next widget instead of entering a tab character.
    QVERIFY(empty.tabChangesFocus());

    sendFocus(&empty, QEvent::FocusIn);
    QCOMPARE(empty.toPlainText(), QString());
    QCOMPARE(empty.palette().color(QPalette::Active, QPalette::Base), base);
    QVERIFY(hasNormalPalette(empty));
    sendFocus(&empty, QEvent::FocusOut);
    QVERIFY(showsHint(empty));

    NotesTextEdit filled(QStringLiteral("milk\nbread"), QStringLiteral("Notes"));
    QVERIFY(!filled.m_hintShown);
    QVERIFY(hasNormalPalette(filled));
    QCOMPARE(filled.palette().color(QPalette::Active, QPalette::Base), base);
}

// The expected height counts line breaks in the text, with a floor of two lines. The last row has
// 40 times 19, or 760, characters but no break, so it stays at two however often it wraps.
void TestHintedEdits::notesHeight_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::newRow("hint") << QString() << 2;
    QTest::newRow("one line") << QStringLiteral("milk") << 2;
    QTest::newRow("two lines") << QStringLiteral("milk\nbread") << 2;
    QTest::newRow("four lines") << QStringLiteral("milk\nbread\neggs\ntea") << 4;
    QTest::newRow("long wrapped line") << QString(QStringLiteral("a rather long word ")).repeated(40) << 2;
}

void TestHintedEdits::notesHeight()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    NotesTextEdit notes(text, QStringLiteral("Notes"));
    // Narrow enough that the long row must wrap, which shows that wrapping does not add height.
    notes.resize(120, 200);
    notes.show();
    // With a font height of 15, for example, two lines give 38 and four lines give 68.
    const int expected = notes.fontMetrics().height() * lines + 8;
    QCOMPARE(notes.minimumSizeHint().height(), expected);
    QCOMPARE(notes.sizeHint(), notes.minimumSizeHint());
}

// The test class is declared in a source file, so the moc output included below is needed for its
// meta-object.
QTEST_MAIN(TestHintedEdits)
#include "test_hintededits.moc"
