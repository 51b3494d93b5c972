#pragma once

#include "store/basicxmlreader.h"

class QIODevice;
class UserMetrics;

// Reads "metrics.xml" into a UserMetrics.
class UserMetricsReader : public BasicXmlReader
{
public:
    explicit UserMetricsReader(UserMetrics& metrics);

    // True when the document was read without error.
    bool read(QIODevice* device);

private:
    void _readRoot();

    UserMetrics& m_metrics;
};
