#pragma once

class CountWidget;
class ElidedLabel;
class QWidget;

// The look the group panel's entries share: the name's colour, the urgency counters, and the
// rounded frame of a selected, hovered, drop-target or highlighted entry.
namespace groupentrylook {

enum UrgencySection
{
    DueNow = 0, // today or overdue
    DueSoon, // tomorrow or the day after
    DueLater, // later, or no due date
    SectionCount
};

UrgencySection urgencyOf(int daysToEvent);

const int iconSize = 20;

void styleName(ElidedLabel* name);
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
