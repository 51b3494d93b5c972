#pragma once

#include "app/productversion.h"

#include <QByteArray>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QUrl>

namespace _updateInformation {

extern const QString updatesKey;
extern const QString productIdKey;
extern const QString productVersionKey;
extern const QString productURLKey;

} // namespace _updateInformation

// The update service's answer: the newest version offered for each product it names.
class UpdateInformation
{
public:
    class ProductInfo
    {
    public:
        static ProductInfo load(const QString& id, const QString& version, const QString& url);
        bool valid() const;

        QString m_id;
        ProductVersion m_version;
        QUrl m_url;
    };

    UpdateInformation() = default;
    explicit UpdateInformation(const QByteArray* answer);

    bool isValid() const { return m_valid; }
    // Copies the entry for id into info; false, leaving info alone, when there is none.
    bool productInfo(const QString& id, ProductInfo& info) const;

private:
    void _parse(const QByteArray& answer);

    bool m_valid = false;
    QHash<QString, ProductInfo> m_products;
};

Q_DECLARE_METATYPE(UpdateInformation)
