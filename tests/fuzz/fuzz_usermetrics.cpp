// Feeds arbitrary bytes to the reader of "metrics.xml": it may refuse them, never crash or hang.
#include "app/usermetrics.h"
#include "app/usermetricsreader.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    UserMetricsReader reader(*dynamic_singleton<UserMetrics>::object());
    reader.read(&buffer);
    return 0;
}
