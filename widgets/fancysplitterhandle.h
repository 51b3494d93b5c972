#pragma once

#include <QWidget>

class FancySplitter;

// The handle of a FancySplitter: a one-pixel line in the middle of a grab area that reaches
// grabMargin pixels over either pane. Mouse presses go on to the splitter, which drags it.
class FancySplitterHandle : public QWidget
{
    Q_OBJECT

public:
    static const int grabMargin = 2;

    FancySplitterHandle(Qt::Orientation orientation, FancySplitter* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation;
};
