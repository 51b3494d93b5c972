#include "stylehelper.h"

namespace fancy {

StyleHelper::StyleHelper()
{
    m_colors[ScrollHandleHot] = QColor(0x1B, 0x75, 0xBB);
    m_colors[Outline] = QColor(0xB0, 0xCC, 0xE4);
    m_colors[DueTodayTint] = QColor(0xF2, 0xC9, 0xC8);
    m_colors[GreenTint] = QColor(0xC9, 0xE2, 0xA9);
    m_colors[CyanTint] = QColor(0xC6, 0xE9, 0xF3);
    m_colors[DueSoonTint] = QColor(0xFF, 0xF2, 0xB9);
    m_colors[PanelWhite] = QColor(0xFF, 0xFF, 0xFF);
    m_colors[ListWhite] = QColor(0xFF, 0xFF, 0xFF);
    m_colors[EditorBase] = QColor(0xF6, 0xFB, 0xFF);
    m_colors[CalendarWindow] = QColor(0xC6, 0xD0, 0xDA);
    m_colors[EntryWhite] = m_colors[ListWhite];
    m_colors[LaterDaysTint] = QColor(0xEA, 0xF4, 0xFE);
    m_colors[BannerWhite] = QColor(0xFF, 0xFF, 0xFF);
    m_colors[Text] = QColor(0x0A, 0x47, 0x76);
    m_colors[ToolButtonOutline] = m_colors[Outline];
    m_colors[Accent] = m_colors[ScrollHandleHot];
    m_colors[GreenTintCopy] = m_colors[GreenTint];
    m_colors[LightBase] = QColor(0xF6, 0xFB, 0xFF);
    m_colors[ToolButtonText] = m_colors[Text];
}

QColor StyleHelper::colorAt(EColor which) const
{
    if (which < 0 || which >= ColorCount)
        return QColor();
    return m_colors[which];
}

QColor StyleHelper::color(EColor which)
{
    return dynamic_singleton<StyleHelper>::object()->colorAt(which);
}

} // namespace fancy
