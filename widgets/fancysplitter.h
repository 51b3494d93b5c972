#pragma once

#include <QWidget>

class FancySplitterHandle;

// Two panes side by side with a one-pixel handle between them. The handle position is the
// width of the first pane, which is never laid out narrower than it can be (the second pane's
// room permitting). Only horizontal splitting is laid out.
class FancySplitter : public QWidget
{
    Q_OBJECT

public:
    FancySplitter(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The first call sets the first pane, the second the second pane; the panes stay children
    // of whoever created them (normally this splitter).
    void addWidget(QWidget* widget);
    int handlePos() const;
    void setHandlePos(int pos);
    int handleWidth() const;
    // The panes keep their widths from the handle position alone.
    void setStretchFactor(int index, int stretch);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void _layout(const QSize& size);
    int _limitedHandlePos(int x) const;
    // The larger of the first pane's minimum width and its minimum size hint.
    int _firstMinimum() const;

    int m_handlePos = 0;
    int m_handleWidth = 1;
    bool m_dragging = false;
    Qt::Orientation m_orientation;
    QWidget* m_first = nullptr;
    QWidget* m_second = nullptr;
    FancySplitterHandle* m_handle = nullptr;
};
