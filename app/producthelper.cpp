/*
 * Answers questions about the program's identity from string literals and compile-time numbers.
 * The one piece of state is the latest known version, which stays in memory for the run and is not
 * guarded by a lock.
 */
#include "producthelper.h"

// Starts as (-1, -1, -1), which sorts below a real version, so a comparison made before the setter
// has run finds nothing newer.
ProductVersion ProductHelper::m_latestVersion;

QString ProductHelper::productName()
{
    return QStringLiteral("Ordivo");
}

QString ProductHelper::productDisplayName()
{
    return QStringLiteral("Ordivo");
}

QString ProductHelper::companyName()
{
    return QStringLiteral("Vornu");
}

ProductVersion ProductHelper::productVersion()
{
    // The three numbers come from macros, so they are fixed when the program is built.
    return ProductVersion(ODV_VERSION_MAJOR, ODV_VERSION_MINOR, ODV_VERSION_BUILD);
}

ProductVersion ProductHelper::latestProductVersion()
{
    return m_latestVersion;
}

void ProductHelper::setLatestProductVersion(const ProductVersion& version)
{
    m_latestVersion = version;
}

QString ProductHelper::productUrl()
{
    return QStringLiteral("http://www.vornu.example/odv");
}

QString ProductHelper::donateUrl()
{
    return QStringLiteral("https://www.vornu.example/odv/donate");
}

QString ProductHelper::serviceHost()
{
    return QStringLiteral("service.vornu.example");
}

ProductId ProductHelper::productId()
{
    return ProductId(QStringLiteral("example.vornu.odv.mac"));
}

QString ProductHelper::productUninstallKey()
{
    return QStringLiteral("6B2E91D4-57A3-4C0F-9E18-3D7A2C5B8F60");
}

bool ProductHelper::donationEnabled()
{
    return false;
}
