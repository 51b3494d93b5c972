#pragma once

#include <QProxyStyle>

// The platform's style, with the tool bar's extension arrows read as PNG. Qt's own style reads them
// with the format guessed, which loads every image plug-in (and Qt SVG and libjpeg) while the first
// tool bar is made, a noticeable part of the start-up.
class ProgramStyle : public QProxyStyle
{
    Q_OBJECT

public:
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
