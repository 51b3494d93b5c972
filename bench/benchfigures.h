#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <vector>

// Small helpers the benchmarks share.
namespace benchfigures {

// The peak resident size in KB (VmHWM) of a process, "self" for this one; -1 when unknown.
inline qint64 peakKilobytes(const QString& pid = QStringLiteral("self"))
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of three runs of `xmllint --noout` over the file, in ms; -1 when it fails.
inline double xmllintMs(const QString& file)
{
    std::vector<double> runs;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        if (QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file}) != 0)
            return -1;
        runs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(runs);
}

} // namespace benchfigures
