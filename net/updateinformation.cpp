/*
 * Turns the update service's JSON answer into a table of products keyed by id. _parse expects an
 * object whose updates key holds a list, loads its entries into ProductInfo objects and keeps the
 * valid ones. An answer of another shape, or without a valid entry, leaves the object invalid, and
 * productInfo then finds nothing.
 */
#include "updateinformation.h"

#include "net/json.h"

namespace _updateInformation {

const QString updatesKey = QStringLiteral("updates");
const QString productIdKey = QStringLiteral("id");
const QString productVersionKey = QStringLiteral("version");
const QString productURLKey = QStringLiteral("url");

} // namespace _updateInformation

using namespace _updateInformation;

UpdateInformation::ProductInfo UpdateInformation::ProductInfo::load(const QString& id, const QString& version,
                                                                    const QString& url)
{
    ProductInfo info;
    info.m_id = id;
    info.m_version = ProductVersion(version);
    info.m_url = QUrl(url);
    return info;
}

// An entry that lacks its url is refused, since the missing field loads as an empty string and an
// empty QUrl is not valid.
bool UpdateInformation::ProductInfo::valid() const
{
    return !m_id.isEmpty() && m_version.m_major >= 0 && m_version.m_minor >= 0 && m_version.m_build >= 0
        && m_url.isValid();
}

UpdateInformation::UpdateInformation(const QByteArray* answer)
{
    // A null answer gives the same invalid object as the default constructor.
    if (answer)
        _parse(*answer);
}

bool UpdateInformation::productInfo(const QString& id, ProductInfo& info) const
{
    if (!m_valid)
        return false;
    const auto it = m_products.constFind(id);
    if (it == m_products.cend())
        return false;
    info = it.value();
    return true;
}

void UpdateInformation::_parse(const QByteArray& answer)
{
    bool parsed = false;
    const QVariant top = QtJson::Json::parse(QString::fromUtf8(answer), parsed);
    if (!parsed || top.typeId() != QMetaType::QVariantMap)
        return;
    const QVariant updates = top.toMap().value(updatesKey);
    if (updates.typeId() != QMetaType::QVariantList)
        return;

    const QVariantList entries = updates.toList();
    for (const QVariant& entry : entries) {
        // A bad entry is skipped alone; the others still count.
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap fields = entry.toMap();
        const ProductInfo info =
            ProductInfo::load(fields.value(productIdKey).toString(), fields.value(productVersionKey).toString(),
                              fields.value(productURLKey).toString());
        if (!info.valid())
            continue;
        // When an id occurs twice, the later valid entry replaces the earlier.
        m_products.insert(info.m_id, info);
        m_valid = true;
    }
}
