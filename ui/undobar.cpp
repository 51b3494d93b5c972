/*
 * Shows what the latest step did and offers to take it back, without undoing anything itself.
 * _onStepAdded keeps the step's serial in m_serial; the button passes it on through undoRequested,
 * and _onStepsChanged compares it with the newest step in the history to see whether the bar is
 * out of date.
 */
#include "ui/undobar.h"

#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"
#include "widgets/colorscheme.h"
#include "widgets/stylehelper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

using fancy::StyleHelper;

UndoBar::UndoBar(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_button(new QToolButton(this))
{
    // A notice is shown as written, even if it holds characters that look like markup.
    m_label->setTextFormat(Qt::PlainText);
    ColorScheme::follow(this, [this] {
        QPalette palette = m_label->palette();
        // Set for all colour groups, so the text keeps its colour in an inactive window.
        palette.setColor(QPalette::All, QPalette::WindowText, StyleHelper::color(StyleHelper::Text));
        m_label->setPalette(palette);
        QPalette accent = m_button->palette();
        accent.setColor(QPalette::All, QPalette::ButtonText, StyleHelper::color(StyleHelper::Accent));
        m_button->setPalette(accent);
    });
    // A flat button in the accent colour, like the links of the hint banner; it leaves the focus where it is.
    m_button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_button->setAutoRaise(true);
    m_button->setText(tr("Undo"));
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::PointingHandCursor);
    QFont bold = m_button->font();
    bold.setBold(true);
    m_button->setFont(bold);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 3, 6, 3);
    layout->setSpacing(8);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_button, 0);

    m_timer.setSingleShot(true);
    m_timer.setInterval(ms_defaultShowMsecs);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
    connect(m_button, &QToolButton::clicked, this, [this]() {
        // Hidden before the signal goes out, so the changes the undo makes in the history find no
        // visible bar to deal with.
        const quint64 serial = m_serial;
        hide();
        emit undoRequested(serial);
    });
    if (const auto storage = TaskStorageAccess::storage()) {
        connect(storage->history(), &UndoHistory::stepAdded, this, &UndoBar::_onStepAdded);
        connect(storage->history(), &UndoHistory::stepsChanged, this, &UndoBar::_onStepsChanged);
    }
    // Without this, the bar would appear together with its parent before there is a step to show.
    hide();
}

QString UndoBar::text() const
{
    return m_label->text();
}

void UndoBar::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), StyleHelper::color(StyleHelper::LaterDaysTint));
    painter.setPen(StyleHelper::color(StyleHelper::Outline));
    painter.drawLine(0, 0, width() - 1, 0);
}

void UndoBar::_onStepAdded(quint64 serial, const QString& notice)
{
    // A step without a notice still replaces the one on show, so the old offer is withdrawn.
    if (notice.isEmpty()) {
        hide();
        return;
    }
    m_serial = serial;
    m_label->setText(notice);
    show();
    // Starting a running timer begins the time anew: with the default 8 s, a second notice after 5
    // s keeps the bar up until 13 s.
    m_timer.start();
}

void UndoBar::_onStepsChanged()
{
    const auto storage = TaskStorageAccess::storage();
    // With step 7 on show, undoing it makes an older step the newest, and a further step makes a
    // later one so; either way the serials differ.
    if (isVisible() && (!storage || storage->history()->undoSerial() != m_serial))
        hide();
}
