/*
 * Draws a two-state button from pictures looked up by checked and pressed state, and reports a
 * change of the checked state once. A click arrives through nextCheckState() and a call of
 * setChecked() through checkStateSet(); both end in _announceState(), which compares with the
 * state last announced. The mouse handlers keep m_pressed for paintEvent(), which combines it with
 * the button's own down state.
 */
#include "fancycheckbox.h"

#include <QGuiApplication>
#include <QPainter>

namespace {

const QSize boxSize(16, 16);

} // namespace

FancyCheckbox::FancyCheckbox(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCheckable(true);
    setFixedSize(boxSize);
}

void FancyCheckbox::setIconOpacity(double opacity)
{
    m_iconOpacity = opacity;
}

QSize FancyCheckbox::sizeHint() const
{
    return boxSize;
}

void FancyCheckbox::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    QAbstractButton::mousePressEvent(event);
}

void FancyCheckbox::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared first: the base handler carries out the click, and a slot that forces a repaint must
    // find the button released.
    m_pressed = false;
    QAbstractButton::mouseReleaseEvent(event);
}

void FancyCheckbox::paintEvent(QPaintEvent*)
{
    // The toolkit keeps the under-mouse attribute until a held button is released, even with the
    // pointer dragged off; the button's down state is what follows the pointer off and back on.
    const bool draggedOff = m_pressed && !isDown() && (QGuiApplication::mouseButtons() & Qt::LeftButton);
    m_underMouse = underMouse() && !draggedOff;
    const bool lookPressed = m_underMouse && m_pressed;
    const EIcon look =
        isChecked() ? (lookPressed ? CheckedPressed : Checked) : (lookPressed ? UncheckedPressed : Unchecked);
    // A look without a picture leaves the widget blank.
    const auto picture = m_icons.constFind(look);
    if (picture == m_icons.constEnd())
        return;

    QPainter painter(this);
    painter.setBackgroundMode(Qt::TransparentMode);
    if (m_iconOpacity != 1.0)
        painter.setOpacity(m_iconOpacity);
    painter.drawPixmap(0, 0, *picture);
}

bool FancyCheckbox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void FancyCheckbox::checkStateSet()
{
    QAbstractButton::checkStateSet();
    _announceState();
}

void FancyCheckbox::nextCheckState()
{
    // QAbstractButton does not call checkStateSet() for a change made in here, so a click has to
    // be announced separately.
    QAbstractButton::nextCheckState();
    _announceState();
}

void FancyCheckbox::_announceState()
{
    // setChecked() with the present value gets here too and must not emit.
    if (isChecked() == m_checked)
        return;
    m_checked = isChecked();
    emit stateChanged(m_checked ? 1 : 0);
}
