// The reference of the start-up benchmark: the least a Qt Widgets program does to show one window, of the
// main window's default size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 450);
    window.show();
    return app.exec();
}
