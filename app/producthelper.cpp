#include "producthelper.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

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
    return ProductVersion(0, 2, 482);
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

void ProductHelper::donate(QWidget* parent)
{
    const QString url = donateUrl();
    if (QDesktopServices::openUrl(QUrl(url)))
        return;

    QMessageBox box(QMessageBox::Information, QCoreApplication::translate("QObject", "Donate"),
        QCoreApplication::translate("QObject",
            "<p>If you fell like you are ready to support Vornu, please do!<br/><br/><a href=\"%1\">%1</a></p>")
            .arg(url),
        QMessageBox::Ok, parent);
    box.setTextFormat(Qt::RichText);
    box.exec();
}
