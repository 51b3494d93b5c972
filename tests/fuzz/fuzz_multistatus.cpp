// Fuzz target for the WebDAV multistatus reader (CalDAV answers): it may neither crash nor hang,
// and what it refuses leaves nothing behind.
#include "net/davmultistatus.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    net::DavMultistatus answer;
    const bool ok = answer.parse(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!ok && (!answer.resources().isEmpty() || !answer.syncToken().isEmpty()))
        abort();
    for (const net::DavMultistatus::Resource& resource : answer.resources()) {
        for (const net::DavMultistatus::Property& property : resource.properties) {
            if (resource.property(property.nameSpace, property.name) == nullptr)
                abort();
        }
    }
    return 0;
}
