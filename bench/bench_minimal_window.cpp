// The reference of the start-up benchmark: the least a Qt Widgets program does to show one window, of the
// main window's default size.
//   bench_minimal_window        an empty window
//   bench_minimal_window text   a window with one line of text, which loads the font configuration and a font
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 450);
    if (app.arguments().value(1) == QLatin1String("text"))
        (new QVBoxLayout(&window))->addWidget(new QLabel(QStringLiteral("One line of text"), &window));
    window.show();
    return app.exec();
}
