/*
 * Checks version numbers, the product's addresses and identifiers, and how program arguments
 * select an installer action. Parsing, ordering and arguments are covered by tables whose rows
 * hold an input and its expected result. runningVersion() also sets the latest known version,
 * which it expects to be unset when it starts.
 */
#include "app/commandline.h"
#include "app/producthelper.h"
#include "app/productversion.h"

#include <QRegularExpression>
#include <QTest>

class TestProduct : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesVersions_data();
    void parsesVersions();
    void ordersVersions_data();
    void ordersVersions();
    void runningVersion();
    void webAddressesUseTheReservedDomain();
    void classifiesInstallerArguments_data();
    void classifiesInstallerArguments();
};

// A version is one to three whole numbers between dots. Missing parts become 0, so "1.5" prints as
// 1.5.0. Text that cannot be read gives -1 in all three parts, and that triple is the mark of an
// invalid version.
void TestProduct::parsesVersions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("build");
    QTest::addColumn<QString>("printed");

    QTest::newRow("full") << "0.2.482" << 0 << 2 << 482 << "0.2.482";
    QTest::newRow("two parts") << "1.5" << 1 << 5 << 0 << "1.5.0";
    QTest::newRow("one part") << "7" << 7 << 0 << 0 << "7.0.0";
    // Empty pieces go before the parts are counted: this leaves 1 and 2, and the build number is
    // filled with 0.
    QTest::newRow("empty pieces dropped") << "1..2" << 1 << 2 << 0 << "1.2.0";
    QTest::newRow("leading zeros") << "01.002.0003" << 1 << 2 << 3 << "1.2.3";
    QTest::newRow("empty") << "" << -1 << -1 << -1 << "-1.-1.-1";
    // Nothing remains once the empty pieces are dropped, so this equals the empty text.
    QTest::newRow("only dots") << "..." << -1 << -1 << -1 << "-1.-1.-1";
    QTest::newRow("four parts") << "1.2.3.4" << -1 << -1 << -1 << "-1.-1.-1";
    QTest::newRow("letter") << "1.x" << -1 << -1 << -1 << "-1.-1.-1";
    // Two parts have been read by the time the third fails, but they must not be kept: a single
    // bad part makes the whole version invalid.
    QTest::newRow("letter in last part, never half filled") << "1.2.3a" << -1 << -1 << -1 << "-1.-1.-1";
    QTest::newRow("word") << "abc" << -1 << -1 << -1 << "-1.-1.-1";
    // A minus sign is read as part of the number, so a negative part alone does not turn the
    // version into the invalid triple.
    QTest::newRow("negative part") << "1.-2.3" << 1 << -2 << 3 << "1.-2.3";
}

void TestProduct::parsesVersions()
{
    QFETCH(QString, text);
    const ProductVersion version(text);
    QTEST(version.m_major, "major");
    QTEST(version.m_minor, "minor");
    QTEST(version.m_build, "build");
    QTEST(version.toString(), "printed");
}

// Major is compared first, then minor, then build, so 0.9.999 is less than 1.0.0 although its
// later parts are larger.
void TestProduct::ordersVersions_data()
{
    QTest::addColumn<ProductVersion>("left");
    QTest::addColumn<ProductVersion>("right");
    QTest::addColumn<bool>("less");

    const ProductVersion sample(0, 2, 482);
    QTest::newRow("minor decides") << sample << ProductVersion(0, 3, 0) << true;
    QTest::newRow("build decides") << sample << ProductVersion(0, 2, 483) << true;
    QTest::newRow("not less than itself") << sample << sample << false;
    QTest::newRow("newer is not less") << ProductVersion(1, 0, 0) << sample << false;
    QTest::newRow("major before minor") << ProductVersion(0, 9, 999) << ProductVersion(1, 0, 0) << true;
    // A default-constructed version is -1.-1.-1, so the ordinary comparison already places it
    // below 0.0.0.
    QTest::newRow("invalid below everything") << ProductVersion() << ProductVersion(0, 0, 0) << true;
    QTest::newRow("invalid not less than invalid") << ProductVersion() << ProductVersion() << false;
}

void TestProduct::ordersVersions()
{
    QFETCH(ProductVersion, left);
    QFETCH(ProductVersion, right);
    QTEST(left < right, "less");
}

void TestProduct::runningVersion()
{
    // The configured version, in three valid parts.
    const ProductVersion running = ProductHelper::productVersion();
    // Comparing the printed form also demands three parts without leading zeros in the configured
    // version: "1.5" would print as 1.5.0 and fail.
    QCOMPARE(running.toString(), QStringLiteral(ODV_PROJECT_VERSION));
    QVERIFY(running.m_major >= 0 && running.m_minor >= 0 && running.m_build >= 0);
    // Has to be read before the setter below. The value set there is not put back, so a later case
    // cannot expect it to be unset.
    QCOMPARE(ProductHelper::latestProductVersion().toString(), QStringLiteral("-1.-1.-1"));
    ProductHelper::setLatestProductVersion(ProductVersion(0, 3, 1));
    QCOMPARE(ProductHelper::latestProductVersion(), ProductVersion(0, 3, 1));
}

// Only starts and ends are compared, so the name before .example may change. That top-level domain
// is reserved, so such addresses lead to no real site.
void TestProduct::webAddressesUseTheReservedDomain()
{
    QVERIFY(ProductHelper::productUrl().startsWith(QLatin1String("http://")));
    QVERIFY(ProductHelper::productUrl().endsWith(QLatin1String(".example/odv")));
    QVERIFY(ProductHelper::donateUrl().startsWith(QLatin1String("https://")));
    QVERIFY(ProductHelper::donateUrl().endsWith(QLatin1String(".example/odv/donate")));
    QVERIFY(ProductHelper::serviceHost().endsWith(QLatin1String(".example")));
    // A bare host name is expected here, with neither scheme nor path, unlike the two addresses
    // above.
    QVERIFY(!ProductHelper::serviceHost().contains(QLatin1Char('/')));
    QVERIFY(ProductHelper::productId().toString().startsWith(QLatin1String("example.")));
    QVERIFY(ProductHelper::productId().toString().endsWith(QLatin1String(".odv.mac")));
    // Upper and lower case both pass, but the anchors refuse braces around the identifier.
    const QRegularExpression guid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"),
                                  QRegularExpression::CaseInsensitiveOption);
    QVERIFY(guid.match(ProductHelper::productUninstallKey()).hasMatch());
    QVERIFY(!ProductHelper::donationEnabled());
}

// The code is 0 for no installer action, 1 for install and 2 for uninstall.
void TestProduct::classifiesInstallerArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");

    QTest::newRow("nothing") << QStringList{"ordivo"} << 0;
    // Without even a program path to skip, the result still has to be 0.
    QTest::newRow("empty list") << QStringList{} << 0;
    QTest::newRow("install") << QStringList{"ordivo", "--install"} << 1;
    QTest::newRow("uninstall") << QStringList{"ordivo", "--uninstall"} << 2;
    // The search stops at the first argument it knows, so a later --install does not override
    // --uninstall.
    QTest::newRow("earliest decides") << QStringList{"ordivo", "--uninstall", "--install"} << 2;
    // The first element is the program's own path and is passed over, even when it reads like an
    // option.
    QTest::newRow("program path is not an argument") << QStringList{"--install"} << 0;
    QTest::newRow("case-sensitive") << QStringList{"ordivo", "--INSTALL"} << 0;
    QTest::newRow("other arguments skipped") << QStringList{"ordivo", "-x", "--install"} << 1;
}

void TestProduct::classifiesInstallerArguments()
{
    QFETCH(QStringList, arguments);
    QTEST(CommandLine::init(arguments), "code");
}

QTEST_GUILESS_MAIN(TestProduct)
#include "test_product.moc"
