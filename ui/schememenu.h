#pragma once

#include "widgets/colorscheme.h"

#include <QMenu>

// The choice of look: as the desktop prefers, light or dark. The choice is kept in the settings and
// takes effect at once.
class SchemeMenu : public QMenu
{
    Q_OBJECT

public:
    explicit SchemeMenu(QWidget* parent = nullptr);

private:
    void _choose(ColorScheme::EChoice choice);
};
