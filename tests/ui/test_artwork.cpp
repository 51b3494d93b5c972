/*
 * Checks the pictures in the program's resources pixel by pixel. The manifest, read from disk at
 * run time, gives one test row per picture with its path and size. Further tests hold the clock's
 * dial and hands to one common pivot, without which the hands would wobble as they turn, and
 * measure whether controls stand out from the colour behind them. The contrast helpers work on
 * opaque colours, so pictures are painted onto their ground before they are measured.
 */
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QtTest>

#include <cmath>

// Every picture the program addresses is compiled in, as PNG, at its exact size.
class TestArtwork : public QObject
{
    Q_OBJECT

private slots:
    void pictures_data();
    void pictures();
    void clockShareOneCentre();
    void handsAreUpright_data();
    void handsAreUpright();
    void controlsStandOutFromTheirGround_data();
    void controlsStandOutFromTheirGround();
};

namespace {

// Relative luminance, from 0 for black to 1 for white. The channels are made linear before they
// are weighted; alpha is ignored.
double luminance(const QColor& colour)
{
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
// give 1, black on white gives 1.05 / 0.05 = 21.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

void TestArtwork::pictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");

    QFile manifest(QStringLiteral(ODV_ARTWORK_MANIFEST));
    QVERIFY(manifest.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!manifest.atEnd()) {
        // Everything from a # on is a comment, so a line with nothing else becomes empty and is
        // skipped.
        const QString line = QString::fromUtf8(manifest.readLine()).section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The first field is the path and the third the size; a line with more or fewer fields
        // fails the test.
        QCOMPARE(fields.size(), 3);
        QTest::newRow(qPrintable(fields[0])) << ":/" + fields[0] << fields[2].toInt();
    }
}

void TestArtwork::pictures()
{
    QFETCH(QString, path);
    QFETCH(int, size);

    QImageReader reader(path);
    // The format is told from the contents, as a resource path need not have a suffix.
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
    // Nothing may be clipped: the outermost pixels stay clear, at most faintly touched.
    int edgeAlpha = 0;
    // One pass covers all four edges: i runs along the top and bottom rows and down the left and
    // right columns. The strongest alpha found must stay below 128, about half opaque.
    for (int i = 0; i < size; ++i) {
        edgeAlpha = std::max({edgeAlpha, qAlpha(image.pixel(i, 0)), qAlpha(image.pixel(i, size - 1)),
                              qAlpha(image.pixel(0, i)), qAlpha(image.pixel(size - 1, i))});
    }
    QVERIFY2(edgeAlpha < 128, qPrintable(QString::number(edgeAlpha)));
}

void TestArtwork::clockShareOneCentre()
{
    // The hands turn about (175.5, 179.5), the middle of pixel (175, 179): walking out from there,
    // the dial's rim must start at the same distance in all four directions.
    const QImage face = QImage(QStringLiteral(":/about/one_noarrows")).convertToFormat(QImage::Format_ARGB32);
    // qRgb gives full opacity and the comparison is exact, so softened pixels at the rim's edge do
    // not count.
    const QRgb rim = qRgb(0x1B, 0x75, 0xBB);
    // Gives the number of steps to the first rim pixel, or -1 if 128 steps, from 0 to 127, meet
    // none.
    auto distanceToRim = [&](int x, int y, int dx, int dy) {
        for (int d = 0; d < 128; ++d, x += dx, y += dy) {
            if (face.valid(x, y) && face.pixel(x, y) == rim)
                return d;
        }
        return -1;
    };
    const int right = distanceToRim(175, 179, 1, 0);
    // This also rules out -1; otherwise a dial without any rim would pass, with all four distances
    // equal.
    QVERIFY(right > 40);
    QCOMPARE(distanceToRim(175, 179, -1, 0), right);
    QCOMPARE(distanceToRim(175, 179, 0, -1), right);
    QCOMPARE(distanceToRim(175, 179, 0, 1), right);
}

void TestArtwork::handsAreUpright_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("hour") << ":/about/arrow_hour";
    QTest::newRow("minute") << ":/about/arrow_minute";
}

// Finds the hand's horizontal centre of mass, weighted by alpha. The 0.5 puts each pixel's weight
// at its middle: equal columns at 174 and 176 count as 174.5 and 176.5 and average 175.5, the
// pivot.
void TestArtwork::handsAreUpright()
{
    QFETCH(QString, path);
    const QImage hand = QImage(path).convertToFormat(QImage::Format_ARGB32);

    double weight = 0, sumX = 0;
    // Both start beyond the picture, so the first drawn pixel sets them.
    int top = hand.height(), bottom = -1;
    for (int y = 0; y < hand.height(); ++y) {
        for (int x = 0; x < hand.width(); ++x) {
            const int a = qAlpha(hand.pixel(x, y));
            if (a == 0)
                continue;
            weight += a;
            sumX += a * (x + 0.5);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // Fails for an empty or missing picture, before the division by the weight.
    QVERIFY(weight > 0);
    QVERIFY(qAbs(sumX / weight - 175.5) < 0.05);
    // Pointing up from the pivot, with at most a short tail below it.
    QVERIFY(top < 179 - 30);
    // The lowest drawn row must lie between 180 and 198.
    QVERIFY(bottom > 179 && bottom < 179 + 20);
}

void TestArtwork::controlsStandOutFromTheirGround_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QColor>("ground");
    const QColor white(Qt::white);
    const QColor calendarWindow(0xC6, 0xD0, 0xDA);
    QTest::newRow("unchecked box") << ":/icons_checkbox/checkbox_flat-N" << white;
    QTest::newRow("unchecked box, pressed") << ":/icons_checkbox/checkbox_flat-P" << white;
    QTest::newRow("calendar reset") << ":/calendar/icon_reset_16" << calendarWindow;
    QTest::newRow("calendar previous month") << ":/calendar/icon_prev_month_16" << calendarWindow;
    QTest::newRow("calendar next month") << ":/calendar/icon_next_month_16" << calendarWindow;
}

// A control must show its whole shape at 3:1 contrast at least on the ground it sits on: the part
// that reaches 3:1 must span nearly all of what is drawn, not just a dot in the middle of a ring
// that vanishes.
void TestArtwork::controlsStandOutFromTheirGround()
{
    QFETCH(QString, path);
    QFETCH(QColor, ground);
    const QImage picture = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!picture.isNull());
    QImage onGround(picture.size(), QImage::Format_ARGB32);
    onGround.fill(ground);
    // A half transparent pixel is seen mixed with the ground, so the contrast is taken from the
    // mixture. The temporary painter ends with this statement, before the pixels are read.
    QPainter(&onGround).drawImage(0, 0, picture);

    // Bounding boxes of all drawn pixels and of those with enough contrast, each grown by one
    // pixel at a time.
    QRect drawn, visible;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) == 0)
                continue;
            drawn |= QRect(x, y, 1, 1);
            // On white, of luminance 1, this needs a luminance of at most 0.3, as 1.05 / 0.35 = 3.
            if (contrast(onGround.pixelColor(x, y), ground) >= 3.0)
                visible |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY(!drawn.isEmpty());
    const QString sizes = QStringLiteral("drawn %1x%2, at 3:1 %3x%4")
                              .arg(drawn.width())
                              .arg(drawn.height())
                              .arg(visible.width())
                              .arg(visible.height());
    // Two pixels less in each direction are allowed for soft edges: a shape drawn 14 wide must be
    // visible over at least 12. With no visible pixel the width is 0.
    QVERIFY2(visible.width() >= drawn.width() - 2 && visible.height() >= drawn.height() - 2, qPrintable(sizes));
}

QTEST_MAIN(TestArtwork)
#include "test_artwork.moc"
