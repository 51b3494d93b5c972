/*
 * Declares a button whose look depends on a picture table and whose signal follows real changes of
 * state, not calls.
 */
#pragma once

#include <QAbstractButton>
#include <QHash>
#include <QPixmap>

// A 16 x 16 check box drawn from four pictures. Announces its state as 1 (checked) or 0.
class FancyCheckbox : public QAbstractButton
{
    Q_OBJECT

public:
    enum EIcon
    {
        Unchecked = 0,
        UncheckedPressed = 1,
        Checked = 2,
        CheckedPressed = 3
    };

    explicit FancyCheckbox(QWidget* parent = nullptr);

    void setIconOpacity(double opacity);
    QSize sizeHint() const override;

signals:
    void stateChanged(int state);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void checkStateSet() override;
    void nextCheckState() override;

    // There is no setter: subclasses put the pictures in.
    QHash<EIcon, QPixmap> m_icons;
    // The state last announced. isChecked() is ahead of it until _announceState() catches up.
    bool m_checked = false;
    bool m_pressed = false;
    // As of the last paint; false while a held press is dragged off.
    bool m_underMouse = false;
    double m_iconOpacity = 1.0;

private:
    void _announceState();
};
