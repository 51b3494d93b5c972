#pragma once

#include "app/dynamicsingleton.h"
#include "widgets/stylehelper.h"

#include <QObject>
#include <QPalette>
#include <QString>

#include <functional>

class DesktopScheme;

// The scheme the windows are drawn in: the user's choice, or for "system" the desktop's preference.
// Switching it changes the palette of fancy::StyleHelper and, where the desktop's palette is of the
// other lightness, the application palette, and repaints every window.
class ColorScheme : public QObject
{
    Q_OBJECT

public:
    ~ColorScheme() override;

    enum EChoice
    {
        System,
        Light,
        Dark
    };

    static ColorScheme* object();

    void setChoice(EChoice choice);
    EChoice choice() const;

    // The names the setting general.color_scheme keeps: "system", "light" and "dark".
    static EChoice choiceFromName(const QString& name);
    static QString nameOf(EChoice choice);

    // Calls apply now and after every switch of the scheme, for as long as context lives.
    static void follow(QObject* context, const std::function<void()>& apply);

    // Qt's own controls in the dark scheme, on the grounds of the dark palette.
    static QPalette darkPalette();

signals:
    void changed();

protected:
    ColorScheme();

private:
    void _update();
    void _applyApplicationPalette(fancy::StyleHelper::EScheme scheme);

    EChoice m_choice = System;
    bool m_chosen = false;
    DesktopScheme* m_desktop = nullptr;
    // The desktop's palette, kept while one of the program's own is in place.
    QPalette m_desktopPalette;
    bool m_paletteOverridden = false;
};
