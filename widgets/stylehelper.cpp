/*
 * Keeps one colour table per scheme and answers lookups from them. The static color and scheme go
 * through the shared StyleHelper object, whose m_scheme picks the table; colorIn bypasses that
 * object and takes the scheme from its caller. Colours are returned by value, so one that was
 * stored earlier does not change with the scheme and has to be looked up again.
 */
#include "stylehelper.h"

namespace fancy {

namespace {

struct SchemeColors
{
    // Indexed by EColor. An entry that is not assigned stays an invalid QColor, so a new colour
    // needs a line in both functions below.
    QColor colors[StyleHelper::ColorCount];
};

SchemeColors lightColors()
{
    SchemeColors light;
    QColor* c = light.colors;
    c[StyleHelper::ScrollHandleHot] = QColor(0x1B, 0x75, 0xBB);
    c[StyleHelper::Outline] = QColor(0xB0, 0xCC, 0xE4);
    c[StyleHelper::DueTodayTint] = QColor(0xF2, 0xC9, 0xC8);
    c[StyleHelper::GreenTint] = QColor(0xC9, 0xE2, 0xA9);
    c[StyleHelper::CyanTint] = QColor(0xC6, 0xE9, 0xF3);
    c[StyleHelper::DueSoonTint] = QColor(0xFF, 0xF2, 0xB9);
    c[StyleHelper::PanelWhite] = QColor(0xFF, 0xFF, 0xFF);
    c[StyleHelper::ListWhite] = QColor(0xFF, 0xFF, 0xFF);
    c[StyleHelper::EditorBase] = QColor(0xF6, 0xFB, 0xFF);
    c[StyleHelper::CalendarWindow] = QColor(0xC6, 0xD0, 0xDA);
    // Copies and derived colours read entries of the same table, so they must come after the line
    // that sets their source.
    c[StyleHelper::EntryWhite] = c[StyleHelper::ListWhite];
    c[StyleHelper::LaterDaysTint] = QColor(0xEA, 0xF4, 0xFE);
    c[StyleHelper::BannerWhite] = QColor(0xFF, 0xFF, 0xFF);
    c[StyleHelper::Text] = QColor(0x0A, 0x47, 0x76);
    c[StyleHelper::ToolButtonOutline] = c[StyleHelper::Outline];
    c[StyleHelper::Accent] = c[StyleHelper::ScrollHandleHot];
    c[StyleHelper::GreenTintCopy] = c[StyleHelper::GreenTint];
    c[StyleHelper::LightBase] = QColor(0xF6, 0xFB, 0xFF);
    c[StyleHelper::ToolButtonText] = c[StyleHelper::Text];
    c[StyleHelper::TaskText] = QColor(Qt::black);
    c[StyleHelper::DoneText] = QColor(Qt::darkGray);
    c[StyleHelper::HintText] = QColor(Qt::gray);
    // The factor scales the HSV value: the brightest channel of Text is 118, so 150 gives 177.
    // With 250 it would be 295; the value stops at 255 and the excess is taken off the saturation,
    // which makes FaintText paler as well as brighter.
    c[StyleHelper::SubtleText] = c[StyleHelper::Text].lighter(150);
    c[StyleHelper::FaintText] = c[StyleHelper::Text].lighter(250);
    c[StyleHelper::Engraving] = QColor(Qt::white);
    c[StyleHelper::HighlightOutline] = QColor(0xA9, 0xC2, 0x89);
    c[StyleHelper::ErrorText] = QColor(0xC0, 0x1B, 0x1B);
    c[StyleHelper::ControlWhite] = QColor(Qt::white);
    c[StyleHelper::DialogPanel] = QColor(Qt::white);
    c[StyleHelper::DialogLine] = QColor(0xBF, 0xBF, 0xBF);
    return light;
}

// Night blues of the same family: the list and panels dark slate, the ink a pale blue, the urgency
// tints deep red, deep amber and deep teal, each text at least 4.5:1 on the grounds it is drawn on.
SchemeColors darkColors()
{
    SchemeColors dark;
    QColor* c = dark.colors;
    c[StyleHelper::ScrollHandleHot] = QColor(0x4C, 0x9F, 0xE0);
    c[StyleHelper::Outline] = QColor(0x3D, 0x55, 0x6B);
    c[StyleHelper::DueTodayTint] = QColor(0x5E, 0x26, 0x2B);
    c[StyleHelper::GreenTint] = QColor(0x2E, 0x4A, 0x24);
    c[StyleHelper::CyanTint] = QColor(0x1B, 0x45, 0x52);
    c[StyleHelper::DueSoonTint] = QColor(0x55, 0x47, 0x12);
    c[StyleHelper::PanelWhite] = QColor(0x1D, 0x26, 0x31);
    c[StyleHelper::ListWhite] = QColor(0x1D, 0x26, 0x31);
    c[StyleHelper::EditorBase] = QColor(0x26, 0x32, 0x40);
    c[StyleHelper::CalendarWindow] = QColor(0x2D, 0x3A, 0x48);
    c[StyleHelper::EntryWhite] = c[StyleHelper::ListWhite];
    c[StyleHelper::LaterDaysTint] = QColor(0x17, 0x20, 0x2A);
    c[StyleHelper::BannerWhite] = QColor(0x1D, 0x26, 0x31);
    c[StyleHelper::Text] = QColor(0xCF, 0xE3, 0xF6);
    c[StyleHelper::ToolButtonOutline] = c[StyleHelper::Outline];
    c[StyleHelper::Accent] = c[StyleHelper::ScrollHandleHot];
    c[StyleHelper::GreenTintCopy] = c[StyleHelper::GreenTint];
    c[StyleHelper::LightBase] = QColor(0x22, 0x2C, 0x38);
    c[StyleHelper::ToolButtonText] = c[StyleHelper::Text];
    c[StyleHelper::TaskText] = QColor(0xE8, 0xEE, 0xF4);
    c[StyleHelper::DoneText] = QColor(0x95, 0xA1, 0xAD);
    c[StyleHelper::HintText] = QColor(0x93, 0x9F, 0xAB);
    // Given outright rather than derived from Text as in the light table: Text is already so
    // bright here that lighter(150) would end in pure white, stronger than Text instead of
    // subtler.
    c[StyleHelper::SubtleText] = QColor(0xB4, 0xCD, 0xE4);
    c[StyleHelper::FaintText] = QColor(0x7A, 0x96, 0xB0);
    // Darker than the panels, where the light scheme uses white, so engraved text keeps a shadow
    // edge on dark grounds.
    c[StyleHelper::Engraving] = QColor(0x0C, 0x11, 0x17);
    c[StyleHelper::HighlightOutline] = QColor(0x6F, 0x94, 0x52);
    c[StyleHelper::ErrorText] = QColor(0xFF, 0x8A, 0x80);
    c[StyleHelper::ControlWhite] = QColor(0x26, 0x32, 0x40);
    c[StyleHelper::DialogPanel] = QColor(0x1D, 0x26, 0x31);
    c[StyleHelper::DialogLine] = QColor(0x44, 0x50, 0x5C);
    return dark;
}

const SchemeColors& schemeColors(StyleHelper::EScheme scheme)
{
    // Both tables are built on the first call, whichever scheme is asked for, and live until the
    // program ends, so the returned reference stays valid.
    static const SchemeColors light = lightColors();
    static const SchemeColors dark = darkColors();
    return scheme == StyleHelper::Dark ? dark : light;
}

} // namespace

StyleHelper::StyleHelper() = default;

QColor StyleHelper::colorAt(EColor which) const
{
    return colorIn(m_scheme, which);
}

StyleHelper::EScheme StyleHelper::schemeNow() const
{
    return m_scheme;
}

void StyleHelper::setSchemeNow(EScheme scheme)
{
    // Stores the choice and nothing more: no widget is repainted from here, and later lookups
    // simply use the other table.
    m_scheme = scheme;
}

QColor StyleHelper::color(EColor which)
{
    return dynamic_singleton<StyleHelper>::object()->colorAt(which);
}

StyleHelper::EScheme StyleHelper::scheme()
{
    return dynamic_singleton<StyleHelper>::object()->schemeNow();
}

QColor StyleHelper::colorIn(EScheme scheme, EColor which)
{
    // ColorCount is the size of the table, not a colour, so it is refused too. The caller gets an
    // invalid QColor instead of a read past the array.
    if (which < 0 || which >= ColorCount)
        return QColor();
    return schemeColors(scheme).colors[which];
}

} // namespace fancy
