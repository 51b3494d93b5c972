/*
 * Checks that ResourcePicture loads pictures and fills icons without pulling in an image plug-in,
 * and that a missing path gives null results.
 */
#include "widgets/resourcepicture.h"

#include <QApplication>
#include <QFile>
#include <QTest>

namespace {

// Searches the process's own list of mapped files for the plug-in directory. This relies on
// Linux's /proc; where the file can't be opened the answer is false.
bool imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

} // namespace

class TestResourcePicture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsPicturesWithoutImagePlugins();
    void missingPictureGivesNothing();
};

void TestResourcePicture::readsPicturesWithoutImagePlugins()
{
    // Establishes the starting state, so that a plug-in found at the end must have come from the
    // calls between.
    QVERIFY(!imagePluginLoaded());
    const QPixmap picture = ResourcePicture::pixmap(QStringLiteral(":/icons/one_32"));
    QCOMPARE(picture.size(), QSize(32, 32));
    QIcon icon = ResourcePicture::icon(QStringLiteral(":/icons_focus/star_20"));
    QCOMPARE(icon.availableSizes(QIcon::Normal, QIcon::Off), QList<QSize>{QSize(20, 20)});
    ResourcePicture::addToIcon(icon, QStringLiteral(":/icons_focus/star_48"));
    QCOMPARE(icon.availableSizes(QIcon::Normal, QIcon::Off).size(), 2);
    // Guessing the format would have asked, and so loaded, every image plug-in.
    QVERIFY(!imagePluginLoaded());
}

void TestResourcePicture::missingPictureGivesNothing()
{
    QVERIFY(ResourcePicture::pixmap(QStringLiteral(":/icons/no_such_picture")).isNull());
    QIcon icon;
    // A missing picture must leave the icon null instead of adding an empty entry.
    ResourcePicture::addToIcon(icon, QStringLiteral(":/icons/no_such_picture"));
    QVERIFY(icon.isNull());
}

QTEST_MAIN(TestResourcePicture)
#include "test_resourcepicture.moc"
