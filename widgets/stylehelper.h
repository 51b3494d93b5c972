#pragma once

#include "app/dynamicsingleton.h"

#include <QColor>

namespace fancy {

// The palette every custom-painted control and window draws with, in a light and a dark scheme. The
// order of the colours is fixed; the light values are noted beside them.
class StyleHelper
{
public:
    enum EColor
    {
        ScrollHandleHot, // #1B75BB
        Outline, // #B0CCE4
        DueTodayTint, // #F2C9C8
        GreenTint, // #C9E2A9
        CyanTint, // #C6E9F3
        DueSoonTint, // #FFF2B9
        PanelWhite, // #FFFFFF
        ListWhite, // #FFFFFF
        EditorBase, // #F6FBFF
        CalendarWindow, // #C6D0DA
        EntryWhite, // copy of ListWhite
        LaterDaysTint, // #EAF4FE
        BannerWhite, // #FFFFFF
        Text, // #0A4776
        ToolButtonOutline, // copy of Outline
        Accent, // copy of ScrollHandleHot
        GreenTintCopy, // copy of GreenTint
        LightBase, // #F6FBFF
        ToolButtonText, // copy of Text
        TaskText, // black: a task's name
        DoneText, // dark grey: a ticked-off or unnamed task, a search result's group
        HintText, // grey: an empty editor's hint
        SubtleText, // Text lighter by 150 %: counters, calendar, group panel titles
        FaintText, // Text lighter by 250 %: the outline of the calendar's hovered day
        Engraving, // white: the shadow under engraved digits, the frame of today in the calendar
        HighlightOutline, // #A9C289: a group entry taking a drop
        ErrorText, // #C01B1B: a date that was not understood
        ControlWhite, // white: scroll bar ground, tool button face
        DialogPanel, // white: a dialog's content and the agreement text
        DialogLine, // #BFBFBF: the line above a dialog's buttons
        ColorCount
    };

    enum EScheme
    {
        Light,
        Dark
    };

    QColor colorAt(EColor which) const;
    EScheme schemeNow() const;
    void setSchemeNow(EScheme scheme);

    // The colour from the process-wide palette (created on first use), in the scheme shown now.
    static QColor color(EColor which);
    static EScheme scheme();
    // The colour in a given scheme, whichever is shown.
    static QColor colorIn(EScheme scheme, EColor which);

protected:
    StyleHelper();

private:
    EScheme m_scheme = Light;
};

} // namespace fancy
