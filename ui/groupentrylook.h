#pragma once

class CountWidget;
class ElidedLabel;
class QWidget;

// The look the group panel's entries share: the name's colour, the urgency counters, and the
// rounded frame of a selected, hovered, drop-target or highlighted entry.
namespace groupentrylook {

const int iconSize = 20;

void styleName(ElidedLabel* name);
// A counter of GroupCounts::SectionCount sections, coloured by urgency.
void styleCounter(CountWidget* counter);

struct FrameState
{
    bool selected = false;
    bool hovered = false;
    bool dragOver = false;
    bool highlighted = false;
};

void paintFrame(QWidget* entry, const FrameState& state);

} // namespace groupentrylook
