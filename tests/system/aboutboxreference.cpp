// Renders the about box as the program builds it, for whole-program tests to compare the program's
// window with, pixel for pixel, on the same X display.
//   aboutboxreference <picture.png> [latest version]
// Writes the about box's picture and prints the update line's rectangle in it ("x y width height"),
// or nothing when the about box has no update line.
#include "app/producthelper.h"
#include "dialogs/aboutdialog.h"
#include "widgets/linklabel.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTextStream>

namespace {

// The update line is the link label beside the OK button.
QLabel* updateLine(const QDialog& dialog)
{
    const QWidget* strip = dialog.findChild<QPushButton*>()->parentWidget();
    return strip->findChild<LinkLabel*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2)
        return 2;
    if (arguments.size() > 2)
        ProductHelper::setLatestProductVersion(ProductVersion(arguments.at(2)));

    AboutDialog dialog(nullptr);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return 1;
    if (!dialog.grab().save(arguments.at(1), "PNG"))
        return 1;
    if (const QLabel* line = updateLine(dialog)) {
        const QRect rect(line->mapTo(&dialog, QPoint(0, 0)), line->size());
        QTextStream(stdout) << rect.x() << ' ' << rect.y() << ' ' << rect.width() << ' ' << rect.height() << '\n';
    }
    return 0;
}
