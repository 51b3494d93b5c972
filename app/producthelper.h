#pragma once

#include "app/productid.h"
#include "app/productversion.h"

#include <QString>

class QWidget;

// The program's fixed facts: names, version, web addresses.
class ProductHelper
{
public:
    ProductHelper() = delete;

    static QString productName();
    static QString productDisplayName();
    static QString companyName();
    static ProductVersion productVersion();
    static ProductVersion latestProductVersion();
    static void setLatestProductVersion(const ProductVersion& version);
    static QString productUrl();
    static QString donateUrl();
    static QString serviceHost();
    static ProductId productId();
    static QString productUninstallKey();
    static bool donationEnabled();
    static void donate(QWidget* parent);

private:
    static ProductVersion m_latestVersion;
};
