/*
 * Passes writes to QFile until the limit is used up, cutting the last one short, then returns -1.
 */
#include "failingfile.h"

FailingFile::FailingFile(const QString& path, qint64 limit)
    : QFile(path)
    , m_left(limit)
{
}

qint64 FailingFile::writeData(const char* data, qint64 size)
{
    if (m_left <= 0)
        return -1;
    const qint64 accepted = QFile::writeData(data, qMin(size, m_left));
    if (accepted > 0)
        m_left -= accepted;
    return accepted;
}
