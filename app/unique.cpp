#include "unique.h"

#include <uuid/uuid.h>

QUuid Unique::generate()
{
    uuid_t bytes;
    uuid_generate(bytes);
    // The generator's bytes are in network order, the order QUuid reads RFC 4122 bytes in.
    return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(bytes), sizeof(bytes)));
}

QString Unique::toString(const QUuid& uuid)
{
    if (uuid.isNull())
        return QString();
    return uuid.toString(QUuid::WithoutBraces);
}
