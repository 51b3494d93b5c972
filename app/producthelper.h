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
    // Defined with the widget kit (widgets/producthelperdonate.cpp): it needs the desktop and a message box,
    // and the shell services stay free of the GUI.
    static void donate(QWidget* parent);

private:
    static ProductVersion m_latestVersion;
};
