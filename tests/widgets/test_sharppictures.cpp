#include "widgets/resourcepicture.h"
#include "widgets/taskcheckbox.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

namespace {

int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

} // namespace

// The pictures on a screen of device pixel ratio 2 (set before the application starts, as a desktop
// scaled to 200 % does): drawn from their 2x render, pixel for pixel, never scaled up from 1x.
class TestSharpPictures : public QObject
{
    Q_OBJECT

private slots:
    void pixmapIsTheSharpRender_data();
    void pixmapIsTheSharpRender();
    void iconsPickTheSharpRender();
    void paintedControlShowsTheSharpRender();
};

void TestSharpPictures::pixmapIsTheSharpRender_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    QTest::newRow("check box") << ":/icons_checkbox/checkbox_flat-N" << 16;
    QTest::newRow("note") << ":/icons/edit_note" << 16;
    QTest::newRow("clock face") << ":/about/one_noarrows" << 256;
}

void TestSharpPictures::pixmapIsTheSharpRender()
{
    QFETCH(QString, path);
    QFETCH(int, size);
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    const QPixmap picture = ResourcePicture::pixmap(path);
    QCOMPARE(picture.devicePixelRatio(), 2.0);
    QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(size, size));
    const QImage sharp = ResourcePicture::image(path + QStringLiteral("@2x"));
    QCOMPARE(sharp.size(), QSize(2 * size, 2 * size));
    QCOMPARE(picture.toImage().convertToFormat(QImage::Format_ARGB32), sharp.convertToFormat(QImage::Format_ARGB32));
}

void TestSharpPictures::iconsPickTheSharpRender()
{
    // A tool bar picture, a group icon and the application icon of the window and the tray.
    const QList<std::pair<QString, int>> icons = {
        {QStringLiteral(":/icons/toolbar_new"), 24},
        {QStringLiteral(":/icons_focus/inbox_20"), 20},
        {QStringLiteral(":/icons/one_16"), 16},
    };
    for (const auto& [path, size] : icons) {
        const QPixmap shown = ResourcePicture::icon(path).pixmap(QSize(size, size), 2.0);
        QCOMPARE(shown.size(), QSize(2 * size, 2 * size));
        QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32),
                 ResourcePicture::image(path + QStringLiteral("@2x")).convertToFormat(QImage::Format_ARGB32));
    }
}

void TestSharpPictures::paintedControlShowsTheSharpRender()
{
    TaskCheckbox box;
    box.resize(16, 16);
    QImage grabbed = box.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(grabbed.size(), QSize(32, 32));
    grabbed.setDevicePixelRatio(1.0);
    // The picture on the window's ground, where its corners are transparent.
    QImage expected(32, 32, QImage::Format_ARGB32);
    expected.fill(box.palette().color(QPalette::Window));
    QImage sharp = ResourcePicture::image(QStringLiteral(":/icons_checkbox/checkbox_flat-N@2x"));
    sharp.setDevicePixelRatio(1.0);
    QPainter(&expected).drawImage(0, 0, sharp);
    // The 1x picture blown up, as an unaware program would show it.
    QImage blownUp(32, 32, QImage::Format_ARGB32);
    blownUp.fill(box.palette().color(QPalette::Window));
    QPainter(&blownUp).drawImage(QRect(0, 0, 32, 32),
                                 ResourcePicture::image(QStringLiteral(":/icons_checkbox/checkbox_flat-N")));
    // Blending on the window's ground may round a channel by one or two.
    QVERIFY2(largestDifference(grabbed, expected) <= 2,
             qPrintable(QString::number(largestDifference(grabbed, expected))));
    QVERIFY(largestDifference(grabbed, blownUp) > 40);
}

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestSharpPictures test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_sharppictures.moc"
