// Feeds arbitrary bytes to the JSON reader as the update check and the task client would, and
// writes back what it read: neither may crash, hang or run the stack out.
#include "net/json.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    bool ok = false;
    const QVariant value = QtJson::Json::parse(text, ok);
    if (ok)
        QtJson::Json::serialize(value);
    return 0;
}
