#pragma once

class QIODevice;
class UserMetrics;

// Writes the document of "metrics.xml".
class UserMetricsWriter
{
public:
    UserMetricsWriter() = delete;

    // False for a null device or a failed write.
    static bool write(QIODevice* device, const UserMetrics& metrics);
};
