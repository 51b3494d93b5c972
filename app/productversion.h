/*
 * Declares a small value type that is compared part by part and registered with Qt's meta-type
 * system, so that it can travel in a QVariant.
 */
#pragma once

#include <QMetaType>
#include <QString>

// A three-part version; (-1, -1, -1) stands for a missing or unparsable one.
class ProductVersion
{
public:
    ProductVersion() = default;
    ProductVersion(int major, int minor, int build);
    explicit ProductVersion(const QString& text);

    QString toString() const;
    bool operator<(const ProductVersion& other) const;
    bool operator==(const ProductVersion& other) const;
    bool operator!=(const ProductVersion& other) const { return !(*this == other); }

    // The text constructor relies on these initial values when it returns early.
    int m_major = -1;
    int m_minor = -1;
    int m_build = -1;
};

Q_DECLARE_METATYPE(ProductVersion)
