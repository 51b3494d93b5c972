#pragma once

#include "app/dynamicsingleton.h"

#include <QColor>

namespace fancy {

// The fixed palette every custom-painted control draws with. The order of the colours is fixed.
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
        ColorCount
    };

    QColor colorAt(EColor which) const;

    // The colour from the process-wide palette (created on first use).
    static QColor color(EColor which);

protected:
    StyleHelper();

private:
    QColor m_colors[ColorCount];
};

} // namespace fancy
