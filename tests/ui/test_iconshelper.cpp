/*
 * Checks that the icon lookups return the right pictures by comparing them pixel by pixel with the
 * image resources they should come from. The helpers bring icons and resource files into one image
 * format and list an icon's sizes in a fixed order. Most tests first compare the sizes and then
 * the picture at each size, so an icon scaled from another size does not pass. The tests share no
 * state and can run in any order; TaskStorage only lends the ids of the fixed groups.
 */
#include "store/taskstorage.h"
#include "ui/iconshelper.h"

#include <QtTest>

namespace {

// QImage treats images of different formats as unequal even when they look alike, so this and
// resourceImage() both convert to ARGB32.
QImage imageOf(const QIcon& icon, int size)
{
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A path that cannot be loaded gives a null image, which is unequal to any real picture.
QImage resourceImage(const QString& path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// Lists the edge lengths in ascending order, for example {20, 48}, so a test does not depend on
// the order in which the icon reports them. A null icon gives an empty list.
QList<int> sizesOf(const QIcon& icon)
{
    QList<int> sizes;
    for (const QSize& s : icon.availableSizes(QIcon::Normal, QIcon::Off)) {
        // No expected list contains -1, so an icon with a picture that is not square fails the
        // comparison.
        if (s.width() != s.height())
            return {-1};
        sizes.append(s.width());
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

} // namespace

class TestIconsHelper : public QObject
{
    Q_OBJECT

private slots:
    void catalogue();
    void iconByKey();
    void groupIcon_data();
    void groupIcon();
    void appIcon_data();
    void appIcon();
    void smallIconVariants_data();
    void smallIconVariants();
    void knownIcons();
};

void TestIconsHelper::catalogue()
{
    const QList<QPair<QString, QString>> expected = {
        {"star", "Starred"},
        {"star_blue", "Blue Star"},
        {"star_green", "Green Star"},
        {"star_red", "Red Star"},
        {"star_yellow", "Yellow Star"},
        {"inbox", "Inbox"},
        {"completed", "Completed"},
        {"completed2", "To Check"},
        {"trash_empty", "Trash"},
        {"home", "Home"},
        {"internet", "Internet"},
        {"someday", "Some Day"},
        {"party", "Party Time"},
        {"mobile", "Calls"},
        {"money", "Money"},
    };
    IconsHelper::Catalogue out;
    // The fetch has to replace what the catalogue held. A leftover entry would make the size 16
    // instead of 15.
    out.insert(QStringLiteral("stale"), {});
    QVERIFY(IconsHelper::fetchFocusGroupIcons(out));
    // With 15 entries in total and all 15 expected keys found below, there can be no extra one.
    QCOMPARE(out.size(), 15);
    for (const auto& [key, name] : expected) {
        QVERIFY2(out.contains(key), qPrintable(key));
        QCOMPARE(out.value(key).first, name);
        const QIcon& icon = out.value(key).second;
        // Both sizes must be present in the icon itself; "home", for example, needs home_20 and
        // home_48 from the resources.
        QCOMPARE(sizesOf(icon), QList<int>({20, 48}));
        QCOMPARE(imageOf(icon, 20), resourceImage(":/icons_focus/" + key + "_20"));
        QCOMPARE(imageOf(icon, 48), resourceImage(":/icons_focus/" + key + "_48"));
    }
}

// An unknown key gives a null icon here, while groupIcon() falls back to a default picture.
void TestIconsHelper::iconByKey()
{
    QVERIFY(IconsHelper::icon(QString()).isNull());
    QVERIFY(IconsHelper::icon(QStringLiteral("no_such_icon")).isNull());
    // Only the catalogue is reachable by key, not every file of the folder.
    QVERIFY(IconsHelper::icon(QStringLiteral("trash_full")).isNull());
    QCOMPARE(imageOf(IconsHelper::icon(QStringLiteral("party")), 48), resourceImage(":/icons_focus/party_48"));
}

// A name found in the catalogue wins for any group. Otherwise a fixed group shows its own picture
// and a custom one the yellow star. The empty flag matters only for a Trash without an icon of its
// own.
void TestIconsHelper::groupIcon_data()
{
    QTest::addColumn<QUuid>("group");
    QTest::addColumn<QString>("iconName");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("expected");

    // A random id, so it matches none of the fixed groups.
    const QUuid custom = QUuid::createUuid();
    QTest::newRow("custom, home") << custom << "home" << false << "home";
    QTest::newRow("custom, unknown name") << custom << "nonsense" << false << "star_yellow";
    QTest::newRow("custom, no name") << custom << "" << true << "star_yellow";
    QTest::newRow("inbox") << TaskStorage::ms_inboxId << "" << false << "inbox";
    QTest::newRow("inbox, own icon") << TaskStorage::ms_inboxId << "money" << false << "money";
    QTest::newRow("trash, empty") << TaskStorage::ms_trashId << "" << true << "trash_empty";
    QTest::newRow("trash, full") << TaskStorage::ms_trashId << "" << false << "trash_full";
    QTest::newRow("trash, full, own icon") << TaskStorage::ms_trashId << "star_red" << false << "star_red";
    // An unknown name counts like no name: the group's own picture is used, not the star.
    QTest::newRow("completed") << TaskStorage::ms_completedId << "unknown" << true << "completed";
}

void TestIconsHelper::groupIcon()
{
    QFETCH(QUuid, group);
    QFETCH(QString, iconName);
    QFETCH(bool, empty);
    QFETCH(QString, expected);

    const QIcon icon = IconsHelper::groupIcon(group, iconName, empty);
    // Compared first, so that the pictures below are known to exist at their own size.
    QCOMPARE(sizesOf(icon), QList<int>({20, 48}));
    QCOMPARE(imageOf(icon, 20), resourceImage(":/icons_focus/" + expected + "_20"));
    QCOMPARE(imageOf(icon, 48), resourceImage(":/icons_focus/" + expected + "_48"));
}

// Size 0 asks for all four pictures and a size that exists for that one alone. Other sizes, 24 or
// -16 for example, give a null icon instead of the nearest match.
void TestIconsHelper::appIcon_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("sizes");

    QTest::newRow("all") << 0 << QList<int>({16, 32, 48, 256});
    QTest::newRow("16") << 16 << QList<int>({16});
    QTest::newRow("32") << 32 << QList<int>({32});
    QTest::newRow("48") << 48 << QList<int>({48});
    QTest::newRow("256") << 256 << QList<int>({256});
    QTest::newRow("24") << 24 << QList<int>();
    QTest::newRow("negative") << -16 << QList<int>();
}

void TestIconsHelper::appIcon()
{
    QFETCH(int, size);
    QFETCH(QList<int>, sizes);

    const QIcon icon = IconsHelper::appIcon(size, QString());
    // The icon must be null exactly when no sizes are expected; the loop below then has nothing to
    // compare.
    QCOMPARE(icon.isNull(), sizes.isEmpty());
    QCOMPARE(sizesOf(icon), sizes);
    for (int s : sizes) {
        const QString file = s == 16 ? QStringLiteral(":/icons/one_16") : ":/icons/one_" + QString::number(s);
        QCOMPARE(imageOf(icon, s), resourceImage(file));
    }
}

// A suffix picks a variant of the 16 pixel picture. One without a picture, such as "_purple",
// falls back to the plain one.
void TestIconsHelper::smallIconVariants_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("file");

    QTest::newRow("none") << ""
                          << ":/icons/one_16";
    QTest::newRow("black") << "_black"
                           << ":/icons/one_16_black";
    QTest::newRow("white") << "_white"
                           << ":/icons/one_16_white";
    QTest::newRow("missing") << "_purple"
                             << ":/icons/one_16";
}

void TestIconsHelper::smallIconVariants()
{
    QFETCH(QString, suffix);
    QFETCH(QString, file);

    // The suffix must take effect both in the icon with all sizes and in the small one, so the 16
    // pixel picture is checked in each.
    const QIcon all = IconsHelper::appIcon(0, suffix);
    QCOMPARE(imageOf(all, 16), resourceImage(file));
    const QIcon small = IconsHelper::appIconSmall(suffix);
    QCOMPARE(sizesOf(small), QList<int>({16}));
    QCOMPARE(imageOf(small, 16), resourceImage(file));

    // The tray always shows the plain picture, whatever variant it is asked for.
    const QIcon tray = IconsHelper::trayIcon(suffix);
    QCOMPARE(sizesOf(tray), QList<int>({16}));
    QCOMPARE(imageOf(tray, 16), resourceImage(":/icons/one_16"));
}

void TestIconsHelper::knownIcons()
{
    // These pictures come in 16 or 20 pixels, depending on the icon.
    const QList<QPair<icons::EKnownIcon, QString>> known = {
        {icons::CalendarReset, ":/calendar/icon_reset_16"},
        {icons::CalendarNextMonth, ":/calendar/icon_next_month_16"},
        {icons::CalendarPrevMonth, ":/calendar/icon_prev_month_16"},
        {icons::Search, ":/icons_focus/search_20"},
        {icons::Today, ":/icons_focus/today_20"},
        {icons::Upcoming, ":/icons_focus/upcoming_20"},
    };
    for (const auto& [which, file] : known) {
        const QIcon icon = IconsHelper::knownIcon(which);
        QVERIFY2(!icon.isNull(), qPrintable(file));
        const QImage picture = resourceImage(file);
        // Asking for the width of the file itself compares each icon at its native size, so the
        // table needs no size column.
        QCOMPARE(imageOf(icon, picture.width()), picture);
    }
    // A value outside the icons listed above must give a null icon instead of some other picture.
    QVERIFY(IconsHelper::knownIcon(static_cast<icons::EKnownIcon>(6)).isNull());
}

QTEST_MAIN(TestIconsHelper)
#include "test_iconshelper.moc"
