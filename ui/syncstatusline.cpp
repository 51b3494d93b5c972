/*
 * Shows the state of the sync as a wrapped label on a tinted strip. Both setService and the
 * service's statusChanged lead to _update, which reads account and scheduler afresh, sets text,
 * tool tip, colour and visibility, then emits changed. The problem flag is kept between updates
 * because a change of colour scheme recolours the label without a new status.
 */
#include "ui/syncstatusline.h"

#include "sync/syncservice.h"
#include "sync/syncstatustext.h"
#include "widgets/colorscheme.h"
#include "widgets/stylehelper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

using fancy::StyleHelper;

SyncStatusLine::SyncStatusLine(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    // A "<" in the account's name or a message appears as typed, not as markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    ColorScheme::follow(this, [this] { _applyColors(); });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 6, 3);
    layout->addWidget(m_label, 1);
    hide();
}

void SyncStatusLine::setService(SyncService* service)
{
    // Otherwise the former service would go on triggering _update here.
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    if (m_service)
        connect(m_service, &SyncService::statusChanged, this, &SyncStatusLine::_update);
    _update();
}

QString SyncStatusLine::text() const
{
    return m_label->text();
}

QString SyncStatusLine::details() const
{
    if (!m_service || !m_service->account().isSet())
        return QString();
    return SyncStatusText::details(m_service->scheduler(), m_service->account().m_user, QDateTime::currentDateTime());
}

void SyncStatusLine::_update()
{
    const bool shown = m_service && m_service->account().isSet();
    const SyncScheduler* scheduler = shown ? &m_service->scheduler() : nullptr;
    // Without an account or a first result this is false, so the text stays subtle.
    m_problem = scheduler && scheduler->hasResult() && !scheduler->lastResult().ok();
    m_label->setText(shown ? SyncStatusText::line(*scheduler, m_service->account().m_user, QDateTime::currentDateTime())
                           : QString());
    setToolTip(details());
    _applyColors();
    setVisible(shown && !m_label->text().isEmpty());
    // Comes last, so that listeners calling text() or showsProblem() get the new values.
    emit changed();
}

void SyncStatusLine::_applyColors()
{
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::All, QPalette::WindowText,
                     StyleHelper::color(m_problem ? StyleHelper::ErrorText : StyleHelper::SubtleText));
    m_label->setPalette(palette);
}

void SyncStatusLine::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), StyleHelper::color(StyleHelper::LaterDaysTint));
    painter.setPen(StyleHelper::color(StyleHelper::Outline));
    // Both ends are drawn: a width of 200 covers pixels 0 to 199.
    painter.drawLine(0, 0, width() - 1, 0);
}
