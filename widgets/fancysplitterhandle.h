#pragma once

#include <QWidget>

class FancySplitter;

// The one-pixel handle of a FancySplitter. Mouse presses go on to the splitter, which drags it.
class FancySplitterHandle : public QWidget
{
    Q_OBJECT

public:
    FancySplitterHandle(Qt::Orientation orientation, FancySplitter* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation;
};
