#pragma once

#include <QScrollBar>

// A 10-pixel scroll bar that draws only a rounded handle on white.
class FancyScrollbar : public QScrollBar
{
    Q_OBJECT

public:
    FancyScrollbar(Qt::Orientation orientation, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect _handleRect() const;
};
