#include "widgets/programstyle.h"

#include "widgets/resourcepicture.h"

#include <QGuiApplication>
#include <QStyleOption>

namespace {

// The pictures of Qt's common style, at the sizes it offers them.
const QString extensionPictures = QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-%1-%2.png");

QIcon extensionIcon(const QString& direction, std::initializer_list<int> sizes)
{
    QIcon icon;
    for (const int size : sizes)
        ResourcePicture::addToIcon(icon, extensionPictures.arg(direction).arg(size));
    return icon;
}

} // namespace

QIcon ProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    QIcon icon;
    if (standardIcon == SP_ToolBarHorizontalExtensionButton) {
        const bool rightToLeft = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        icon = extensionIcon(rightToLeft ? QStringLiteral("h-rtl") : QStringLiteral("h"), {8, 16, 32});
    } else if (standardIcon == SP_ToolBarVerticalExtensionButton) {
        icon = extensionIcon(QStringLiteral("v"), {5, 10, 20});
    }
    // Should a Qt version move its pictures, its own way still gives the arrow.
    return icon.isNull() ? QProxyStyle::standardIcon(standardIcon, option, widget) : icon;
}
