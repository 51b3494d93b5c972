/*
 * Turns dotted text into three numbers and back, and orders versions by them.
 */
#include "productversion.h"

#include <QStringList>

#include <tuple>

ProductVersion::ProductVersion(int major, int minor, int build)
    : m_major(major)
    , m_minor(minor)
    , m_build(build)
{
}

ProductVersion::ProductVersion(const QString& text)
{
    // Empty pieces are dropped and absent ones count as 0, so "1.2" and "1..2" both give 1.2.0.
    const QStringList pieces = text.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.isEmpty() || pieces.size() > 3)
        return;

    // Parsed into a local array first, so that a bad third piece cannot leave a half-filled
    // version.
    int parts[3] = {0, 0, 0};
    for (int i = 0; i < pieces.size(); ++i) {
        bool ok = false;
        parts[i] = pieces[i].toInt(&ok, 10);
        if (!ok)
            return;
    }
    m_major = parts[0];
    m_minor = parts[1];
    m_build = parts[2];
}

QString ProductVersion::toString() const
{
    return QStringLiteral("%1.%2.%3").arg(m_major).arg(m_minor).arg(m_build);
}

bool ProductVersion::operator<(const ProductVersion& other) const
{
    // The first differing part decides, as numbers: 1.9.5 is below 1.10.0.
    return std::tie(m_major, m_minor, m_build) < std::tie(other.m_major, other.m_minor, other.m_build);
}

bool ProductVersion::operator==(const ProductVersion& other) const
{
    return std::tie(m_major, m_minor, m_build) == std::tie(other.m_major, other.m_minor, other.m_build);
}
