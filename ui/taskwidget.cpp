/*
 * Shows one task as a row, and swaps in a page of edit fields that is built when editing starts
 * and deleted when it ends. The constructor reads the task into m_task, and the field signals
 * write to it through its setters, with an UndoScope around name, notes and due date changes.
 * setEditing() makes the switch: it fills the page to show, then refreshes the looks, then the
 * height. Ticks go through _checkboxChanged() to setCompleted(), while m_handlingBox keeps ticks
 * set by code from returning as input. When Return or a tick ends the editing, the owning list is
 * asked to do it.
 */
#include "ui/taskwidget.h"

#include "app/programsettings.h"
#include "store/quickaddparser.h"
#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"
#include "store/undoscope.h"
#include "ui/grouptag.h"
#include "ui/phrasemarks.h"
#include "ui/repeatbutton.h"
#include "ui/tasklistwidget.h"
#include "widgets/colorscheme.h"
#include "widgets/datewidget.h"
#include "widgets/elidedlabel.h"
#include "widgets/notestextedit.h"
#include "widgets/resourcepicture.h"
#include "widgets/stylehelper.h"
#include "widgets/taskcheckbox.h"
#include "widgets/today.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>

namespace {

using fancy::StyleHelper;

// The view shows one line per task, so that every entry has the same height.
QString oneLine(QString name)
{
    // Works on a copy, so only the label's text changes and the task keeps its line breaks. A
    // "\r\n" pair becomes two spaces.
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    name.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return name;
}

QLabel* iconLabel(const QString& resource, QWidget* parent)
{
    auto* label = new QLabel(parent);
    ColorScheme::follow(label, [label, resource] { label->setPixmap(ResourcePicture::pixmap(resource)); });
    return label;
}

} // namespace

TaskWidget::TaskWidget(const TodoTask::Id& id, TaskListWidget* owner, QWidget* parent)
    : QWidget(parent)
    , m_id(id)
    , m_owner(owner)
{
    if (const auto storage = TaskStorageAccess::storage())
        m_task = storage->get(id);
    // The row takes no focus of its own, so clicking or tabbing does not move the keyboard to it;
    // only the edit fields get it.
    setFocusPolicy(Qt::NoFocus);
    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_viewPage = _buildViewPage();
    m_pages->addWidget(m_viewPage);
    // Forced, because m_editing is already false and the call would otherwise return at once,
    // leaving the label, the box and the height unset.
    setEditing(false, true, false);
    connect(ColorScheme::object(), &ColorScheme::changed, this, &TaskWidget::_updateVisuals);
}

QWidget* TaskWidget::_buildViewPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(5, 5, 5, 4);
    layout->setSpacing(5);
    m_viewBox = new TaskCheckbox(page);
    m_viewBox->setFocusPolicy(Qt::NoFocus);
    // Names are the user's text: "<b>x</b>" is shown as typed; a long one ends in "…".
    m_nameLabel = new ElidedLabel(page);
    m_nameLabel->setMargin(0);
    m_nameLabel->setIndent(0);
    m_nameLabel->setFrameShape(QFrame::NoFrame);
    m_repeatMark = iconLabel(QStringLiteral(":/icons/repeat_12"), page);
    m_repeatMark->setToolTip(tr("Repeats"));
    m_repeatMark->setAccessibleName(tr("Repeats"));
    layout->addWidget(m_viewBox);
    layout->addWidget(m_nameLabel);
    layout->addWidget(m_repeatMark);
    layout->addStretch(1);
    m_dueTimeLabel = new QLabel(page);
    m_dueTimeLabel->hide();
    layout->addWidget(m_dueTimeLabel);
    connect(m_viewBox, &TaskCheckbox::stateChanged, this, &TaskWidget::_checkboxChanged);
    return page;
}

// Deleting the old tag also takes it out of the layout, so a second call replaces the tag instead
// of adding one. The new tag goes to the end of the row, after the due time.
void TaskWidget::setGroupTag(const QIcon& icon, const QString& name)
{
    delete m_groupTag;
    m_groupTag = new GroupTag(icon, name, m_viewPage);
    m_viewPage->layout()->addWidget(m_groupTag);
}

// The fields get the task's values in their constructors and are connected only at the end, so
// filling them is not taken for an edit and written back.
QWidget* TaskWidget::_buildEditPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(5, 2, 5, 2);
    grid->setSpacing(2);

    m_editBox = new TaskCheckbox(page);
    m_editBox->setFocusPolicy(Qt::NoFocus);
    m_nameEdit = new HintedEditT<FancyLineEdit>(m_task.name(), tr("Task name"), page);
    m_nameEdit->setFrame(false);
    m_nameEdit->setTextMargins(0, 0, 0, 0);
    // The lambda captures the widget itself through a local. Reading m_nameEdit through this would
    // give null once editing has ended, while the field still waits for its deletion.
    HintedEditT<FancyLineEdit>* nameEdit = m_nameEdit;
    ColorScheme::follow(nameEdit, [nameEdit] { nameEdit->setBaseColor(StyleHelper::color(StyleHelper::EditorBase)); });
    m_notesEdit = new NotesTextEdit(m_task.notes(), tr("Notes"), page);
    m_dueDateEdit = new DateWidget(m_task.timeDue(), page);
    m_dueDateEdit->setPhraseReader([](const QString& text) { return QuickAddParser(&Today::now).parseDue(text); });

    grid->addWidget(m_editBox, 0, 0);
    grid->addWidget(m_nameEdit, 0, 1);
    grid->addWidget(iconLabel(QStringLiteral(":/icons/edit_note"), page), 1, 0, Qt::AlignTop);
    grid->addWidget(m_notesEdit, 1, 1);
    grid->addWidget(iconLabel(QStringLiteral(":/icons/edit_duedate"), page), 2, 0);
    m_repeatButton = new RepeatButton(m_task.repeatRule(), m_task.repeatsFromCompletion(), page);
    m_repeatButton->setDueDay(m_task.timeDue().date());
    auto* dueRow = new QHBoxLayout;
    dueRow->setSpacing(6);
    dueRow->addWidget(m_dueDateEdit, 1);
    dueRow->addWidget(m_repeatButton);
    grid->addLayout(dueRow, 2, 1);

    connect(m_editBox, &TaskCheckbox::stateChanged, this, &TaskWidget::_checkboxChanged);
    connect(m_nameEdit, &FancyLineEdit::returnPressed, this, &TaskWidget::_stopEditing);
    connect(m_nameEdit, &FancyLineEdit::textEdited, this, &TaskWidget::_nameTextChanged);
    connect(m_nameEdit, &FancyLineEdit::gotFocus, this, &TaskWidget::_someEditGotFocus);
    connect(m_notesEdit, &NotesTextEdit::textChanged, this, &TaskWidget::_notesTextChanged);
    connect(m_notesEdit, &NotesTextEdit::gotFocus, this, &TaskWidget::_someEditGotFocus);
    connect(m_dueDateEdit, &DateWidget::valueChanged, this, &TaskWidget::_dueDateChanged);
    connect(m_repeatButton, &RepeatButton::ruleChosen, this, &TaskWidget::_repeatChosen);
    return page;
}

void TaskWidget::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void TaskWidget::setFocusFrame(bool shown)
{
    if (shown == m_focusFrame)
        return;
    m_focusFrame = shown;
    update();
}

bool TaskWidget::completed() const
{
    return !m_id.isNull() && m_task.completed();
}

// A task without an id, or one already in the asked state, is left alone. Completing a task that
// is being edited also ends the editing, through the list; reopening one does not. The final
// update() is needed because the background drawn in paintEvent() depends on completion.
void TaskWidget::setCompleted(bool done)
{
    if (m_task.id().isNull() || done == m_task.completed())
        return;
    m_task.setCompleted(done);
    if (done && m_editing)
        m_owner->_stopEditing(this, false);
    _updateVisuals();
    update();
}

// Without force, a call for the current mode does nothing. With noFocus the edit page opens but
// the keyboard stays where it is.
void TaskWidget::setEditing(bool on, bool force, bool noFocus)
{
    if (!force && on == m_editing)
        return;
    if (!on) {
        m_pages->setCurrentWidget(m_viewPage);
        m_editing = false;
        m_nameLabel->setFullText(oneLine(m_task.name()));
        _setBoxChecked(m_viewBox, m_task.completed());
        if (m_editPage) {
            // The calendar is a window of its own: it closes now, not when its field is deleted.
            m_dueDateEdit->showCalendarPopup(false);
            m_editPage->hide();
            // Deletion is deferred because this can run inside a signal of one of the page's own
            // widgets, such as Return in the name field. The pointers are cleared at once, so the
            // accessors return null and late signals can tell that the editing is over.
            m_editPage->deleteLater();
            m_editPage = nullptr;
            m_editBox = nullptr;
            m_nameEdit = nullptr;
            m_notesEdit = nullptr;
            m_dueDateEdit = nullptr;
            m_repeatButton = nullptr;
        }
    } else {
        if (!m_editPage) {
            m_editPage = _buildEditPage();
            m_pages->addWidget(m_editPage);
            // Fresh keys for each session keep typing from merging with the undo step of an
            // earlier one. A forced call while the page exists keeps both the page and the keys.
            m_nameKey = UndoScope::newMergeKey();
            m_notesKey = UndoScope::newMergeKey();
            m_dueKey = UndoScope::newMergeKey();
        }
        m_pages->setCurrentWidget(m_editPage);
        m_editing = true;
        if (!noFocus)
            m_nameEdit->setFocus(Qt::OtherFocusReason);
        _setBoxChecked(m_editBox, m_task.completed());
    }
    _updateVisuals();
    // Comes last: _updateVisuals() shows or hides labels that count in the height, and
    // _fitHeight() picks the page by m_editing.
    _fitHeight();
}

// Measures the shown page alone. The stacked layout's own minimum covers all its pages, so a view
// row could stay as tall as the edit page that is still waiting for deletion.
void TaskWidget::_fitHeight()
{
    QWidget* page = m_editing ? m_editPage : m_viewPage;
    setFixedHeight(page->minimumSizeHint().height());
}

// The flag is not a counter: it is false on return, even if the caller had set it.
void TaskWidget::_setBoxChecked(TaskCheckbox* box, bool checked)
{
    m_handlingBox = true;
    box->setChecked(checked);
    m_handlingBox = false;
}

// Only state 1 means done; any other state reopens the task.
void TaskWidget::_checkboxChanged(int state)
{
    if (m_handlingBox)
        return;
    m_handlingBox = true;
    setCompleted(state == 1);
    m_handlingBox = false;
}

// While the hint is shown, the field's text is the hint and not a name, so an empty name is
// stored. The scope must live until the rename is done, and the shared key joins the keystrokes
// into one step.
void TaskWidget::_nameTextChanged(const QString& text)
{
    const UndoScope step(QString(), m_nameKey);
    m_task.rename(m_nameEdit->m_hintShown ? QString() : text);
    PhraseMarks::mark(m_nameEdit, _quickAddOn());
}

// The null test must come before the hint test, as there is no name field in view mode.
bool TaskWidget::_quickAddOn() const
{
    return m_new && m_nameEdit && !m_nameEdit->m_hintShown
        && dynamic_singleton<ProgramSettings>::object()->m_quickAddPhrases;
}

// Reads the field, not the stored name. A due date or rule that the text does not mention keeps
// its present value.
void TaskWidget::_takeOutPhrases()
{
    if (!_quickAddOn())
        return;
    const QuickAddResult said = QuickAddParser().parse(m_nameEdit->text());
    if (said.m_phrases.isEmpty())
        return;
    // One step with the typing: undo brings back the name as typed and no due date.
    const UndoScope step(QString(), m_nameKey);
    m_task.rename(said.m_name);
    if (said.hasDue())
        m_task.setTimeDue(said.due());
    if (said.m_repeat.isValid())
        m_task.setRepeatRule(said.m_repeat.toRRule(), false);
}

// The field is null after the editing ends, though the widget may still signal until it is
// deleted.
void TaskWidget::_notesTextChanged()
{
    if (!m_notesEdit)
        return;
    // The notes' size hint follows their lines; the entry grows and shrinks with it.
    m_notesEdit->updateGeometry();
    const int fitting = m_editPage->minimumSizeHint().height();
    if (height() != fitting)
        setFixedHeight(fitting);
    const UndoScope step(QString(), m_notesKey);
    m_task.setNotes(m_notesEdit->m_hintShown ? QString() : m_notesEdit->toPlainText());
}

void TaskWidget::_dueDateChanged(const QDateTime& value)
{
    const UndoScope step(QString(), m_dueKey);
    m_task.setTimeDue(value);
    // The repeat button got its due day when the page was built, so it has to be told of each
    // later change.
    m_repeatButton->setDueDay(value.date());
}

void TaskWidget::_repeatChosen(const QString& rule, bool fromCompletion)
{
    m_task.setRepeatRule(rule, fromCompletion);
}

// Focus entering the name or the notes closes the calendar, which would otherwise stay open over
// them; losing focus does nothing.
void TaskWidget::_someEditGotFocus(bool gotFocus)
{
    if (gotFocus && m_dueDateEdit)
        m_dueDateEdit->showCalendarPopup(false);
}

void TaskWidget::_stopEditing()
{
    // Must precede the call to the list: once editing ends the name field is gone and the phrases
    // could no longer be read.
    _takeOutPhrases();
    m_owner->_stopEditing(this, true);
}

void TaskWidget::_updateVisuals()
{
    const bool done = m_task.completed();
    QFont font = m_nameLabel->font();
    // The strike-out doubles as the record of the state last shown, so font and icon opacity are
    // touched only when completion changes.
    if (font.strikeOut() != done) {
        font.setStrikeOut(done);
        m_nameLabel->setFont(font);
        m_viewBox->setIconOpacity(done ? 0.6 : 1.0);
    }
    m_repeatMark->setVisible(m_task.repeats() && !m_editing);
    QPalette palette = m_nameLabel->palette();
    const bool unnamed = m_task.name().isEmpty();
    palette.setColor(QPalette::All, QPalette::WindowText,
                     StyleHelper::color(unnamed || done ? StyleHelper::DoneText : StyleHelper::TaskText));
    m_nameLabel->setPalette(palette);
    // Replaces the empty text that setEditing() has put in the label; m_task keeps its empty name.
    if (unnamed)
        m_nameLabel->setFullText(tr("<Unnamed task>"));
    _updateDueTime();
}

void TaskWidget::_updateDueTime()
{
    // An all-day task starts its day; only a due time of day is worth the room.
    const QDateTime& due = m_task.timeDue();
    // Compared with the real start of the day, since a clock change can skip midnight. Due at
    // 09:30 shows the time; due exactly at the day's start counts as all-day and shows none.
    const bool timed = due.isValid() && due != due.date().startOfDay();
    m_dueTimeLabel->setVisible(timed);
    if (!timed)
        return;
    m_dueTimeLabel->setText(due.time().toString(ProgramSettings::timeFormat()));
    QPalette palette = m_dueTimeLabel->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, Qt::darkGray);
    m_dueTimeLabel->setPalette(palette);
}

QColor TaskWidget::_backgroundCol() const
{
    if (!m_task.timeDue().isValid())
        return StyleHelper::color(StyleHelper::EntryWhite);
    // daysTo() counts midnights crossed, not spans of 24 hours: at 23:00, a task due at 01:00
    // gives 1 and the soon tint. Overdue tasks give negative numbers and share today's tint; from
    // 4 days on the row is white.
    const qint64 days = Today::now().daysTo(m_task.timeDue());
    if (days < 1)
        return StyleHelper::color(StyleHelper::DueTodayTint);
    if (days <= 3)
        return StyleHelper::color(StyleHelper::DueSoonTint);
    return StyleHelper::color(StyleHelper::EntryWhite);
}

void TaskWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_editing) {
        painter.setPen(QPen(StyleHelper::color(StyleHelper::Outline), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(StyleHelper::color(StyleHelper::EditorBase));
        painter.drawRoundedRect(QRectF(1, 1, width() - 2, height() - 2), 5, 5);
        return;
    }
    // Selection wins over completion, and completion over the due tint, so a finished overdue task
    // looks plain.
    QColor fill = _backgroundCol();
    if (m_selected)
        fill = StyleHelper::color(StyleHelper::CalendarWindow);
    else if (m_task.completed())
        fill = StyleHelper::color(StyleHelper::EntryWhite);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), 5, 5);
    if (m_focusFrame) {
        painter.setPen(QPen(StyleHelper::color(StyleHelper::Accent), 1));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset keeps the 1-pixel pen inside the widget: at width 200 the line's
        // centre runs from 0.5 to 199.5, and its ink from 0 to 200.
        painter.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 5, 5);
    }
}

void TaskWidget::mousePressEvent(QMouseEvent* event)
{
    // While edited, a click between the fields must not reach the list, which would end the editing.
    if (m_editing)
        event->accept();
    else
        event->ignore();
}

void TaskWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
}

void TaskWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}

void TaskWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->ignore();
}

// Keys that an edit field leaves unused arrive here from the child, and ignoring them passes them
// on to the parent.
void TaskWidget::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}
