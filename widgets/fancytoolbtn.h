#pragma once

#include <QToolButton>

// A flat tool button: no background at rest, a white rounded frame while the pointer is over it.
class FancyToolBtn : public QToolButton
{
    Q_OBJECT

public:
    explicit FancyToolBtn(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The first size of the icon plus the frame, or an empty size without an icon.
    QSize _iconOnlySize() const;

    bool m_pressed = false;
};
