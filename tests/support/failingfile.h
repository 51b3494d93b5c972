#pragma once

#include <QFile>

// A file that accepts only its first limit bytes and then fails every write, as a full disk or an
// I/O error would.
class FailingFile : public QFile
{
public:
    FailingFile(const QString& path, qint64 limit);

protected:
    qint64 writeData(const char* data, qint64 size) override;

private:
    qint64 m_left;
};
