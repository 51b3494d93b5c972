/*
 * Settles on the dark or light scheme and brings the painted controls and Qt's application palette
 * into line with it. A new choice, or a change the desktop reports, leads to _update, which hands
 * the scheme to StyleHelper, decides whether the desktop's palette can stay, and on a switch tells
 * listeners and repaints the widgets. The desktop's palette is saved while another replaces it, so
 * that it can be put back.
 */
#include "widgets/colorscheme.h"

#include "widgets/desktopscheme.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

using fancy::StyleHelper;

namespace {

// HSL lightness runs from 0 to 255: a window of 0x2A3440 has (42 + 64) / 2 = 53, so under white
// text at 255 it is dark. Equal values count as light.
bool isDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

} // namespace

ColorScheme::ColorScheme() = default;

ColorScheme::~ColorScheme() = default;

ColorScheme* ColorScheme::object()
{
    return dynamic_singleton<ColorScheme>::object();
}

void ColorScheme::setChoice(EChoice choice)
{
    // The first call gets through even when it asks for System, the initial value of m_choice,
    // since nothing has been applied until then.
    if (m_chosen && choice == m_choice)
        return;
    m_chosen = true;
    m_choice = choice;
    // The desktop is asked only once the user's choice leaves it to the desktop.
    if (choice == System && !m_desktop) {
        m_desktop = new DesktopScheme(this);
        connect(m_desktop, &DesktopScheme::changed, this, &ColorScheme::_update);
    }
    _update();
}

ColorScheme::EChoice ColorScheme::choice() const
{
    return m_choice;
}

ColorScheme::EChoice ColorScheme::choiceFromName(const QString& name)
{
    if (name.compare(QLatin1String("dark"), Qt::CaseInsensitive) == 0)
        return Dark;
    if (name.compare(QLatin1String("light"), Qt::CaseInsensitive) == 0)
        return Light;
    return System;
}

QString ColorScheme::nameOf(EChoice choice)
{
    switch (choice) {
    case Light:
        return QStringLiteral("light");
    case Dark:
        return QStringLiteral("dark");
    case System:
        break;
    }
    return QStringLiteral("system");
}

// The connection ends with context, so apply may hold pointers to it. Following twice runs apply
// twice per switch.
void ColorScheme::follow(QObject* context, const std::function<void()>& apply)
{
    apply();
    connect(object(), &ColorScheme::changed, context, apply);
}

QPalette ColorScheme::darkPalette()
{
    const auto dark = [](StyleHelper::EColor which) { return StyleHelper::colorIn(StyleHelper::Dark, which); };
    const QColor text = dark(StyleHelper::TaskText);
    const QColor disabledText = dark(StyleHelper::DoneText).darker(130);
    QPalette palette(QColor(0x2A, 0x34, 0x40), QColor(0x22, 0x2C, 0x38));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, dark(StyleHelper::ListWhite));
    palette.setColor(QPalette::AlternateBase, dark(StyleHelper::EditorBase));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, dark(StyleHelper::ErrorText));
    palette.setColor(QPalette::Light, QColor(0x48, 0x55, 0x63));
    palette.setColor(QPalette::Midlight, QColor(0x3A, 0x46, 0x53));
    palette.setColor(QPalette::Mid, QColor(0x25, 0x2E, 0x38));
    palette.setColor(QPalette::Dark, QColor(0x15, 0x1B, 0x22));
    palette.setColor(QPalette::Shadow, QColor(0x08, 0x0B, 0x0E));
    palette.setColor(QPalette::Highlight, QColor(0x2C, 0x65, 0x9A));
    palette.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
    palette.setColor(QPalette::Link, dark(StyleHelper::Accent));
    palette.setColor(QPalette::LinkVisited, dark(StyleHelper::Accent).lighter(120));
    palette.setColor(QPalette::ToolTipBase, dark(StyleHelper::CalendarWindow));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, dark(StyleHelper::HintText));
    // setColor without a group writes all three groups, so the disabled colours have to come after
    // the general ones.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x3A, 0x46, 0x53));
    return palette;
}

void ColorScheme::_update()
{
    StyleHelper::EScheme scheme = m_choice == Dark ? StyleHelper::Dark : StyleHelper::Light;
    if (m_choice == System && m_desktop && m_desktop->prefersDark())
        scheme = StyleHelper::Dark;
    // Compared before setSchemeNow, which would make the two equal.
    const bool switched = scheme != StyleHelper::scheme();
    // The painted controls read the palette while the application palette's change repaints them.
    dynamic_singleton<StyleHelper>::object()->setSchemeNow(scheme);
    // Runs even without a switch: with Light chosen while StyleHelper is already light, a dark
    // desktop's palette still has to be replaced.
    _applyApplicationPalette(scheme);
    if (!switched)
        return;
    emit changed();
    for (QWidget* widget : QApplication::allWidgets())
        widget->update();
}

void ColorScheme::_applyApplicationPalette(StyleHelper::EScheme scheme)
{
    // While overridden, the application's palette is the program's own and would overwrite the
    // saved one.
    if (!m_paletteOverridden)
        m_desktopPalette = QGuiApplication::palette();
    const bool wantDark = scheme == StyleHelper::Dark;
    if (wantDark == isDarkPalette(m_desktopPalette)) {
        // The desktop's own palette fits: it stays, and keeps following the desktop.
        if (m_paletteOverridden) {
            m_paletteOverridden = false;
            QApplication::setPalette(m_desktopPalette);
            // Comes last because it rereads the palette and may emit changed, which leads back
            // into _update; by then the flag is clear and the desktop's palette is in place.
            if (m_desktop)
                m_desktop->setPaletteOverridden(false);
        }
        return;
    }
    // Set ahead of the palette, so that DesktopScheme does not take the program's own palette for
    // the desktop's.
    if (m_desktop)
        m_desktop->setPaletteOverridden(true);
    m_paletteOverridden = true;
    QApplication::setPalette(wantDark ? darkPalette() : QApplication::style()->standardPalette());
}
