#include "store/taskmatcher.h"

#include <QRegularExpression>

#include <QStringView>

#include <algorithm>

namespace {

const char16_t cyrillicIe = 0x0435; // е
const char16_t cyrillicShortI = 0x0439; // й
const char16_t cyrillicI = 0x0438; // и
const char16_t combiningBreve = 0x0306;

void appendFolded(QString& out, QStringView text);

// One character (not a surrogate) in its folded form: letters lower case and without accents.
void appendFolded(QString& out, QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80) {
        out.append(u >= 'A' && u <= 'Z' ? QChar(u + ('a' - 'A')) : c);
        return;
    }
    switch (u) {
    case 0x0401: // Ё
    case 0x0451: // ё
        out.append(QChar(cyrillicIe));
        return;
    case 0x0419: // Й
    case 0x0439: // й
        out.append(QChar(cyrillicShortI));
        return;
    default:
        break;
    }
    if (c.decompositionTag() == QChar::Canonical) {
        appendFolded(out, c.decomposition());
        return;
    }
    if (c.category() == QChar::Mark_NonSpacing) {
        // "й" typed as "и" and a breve stays "й"; every other mark is an accent.
        if (u == combiningBreve && !out.isEmpty() && out.back() == QChar(cyrillicI))
            out.back() = QChar(cyrillicShortI);
        return;
    }
    out.append(c.toCaseFolded());
}

void appendFolded(QString& out, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Characters outside the first plane are kept as they are.
        if (c.isSurrogate()) {
            out.append(c);
            continue;
        }
        appendFolded(out, c);
    }
}

} // namespace

TaskMatcher::TaskMatcher(const QString& query)
    : m_words(fold(query).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
{
}

bool TaskMatcher::matchesFolded(const QString& folded) const
{
    return std::all_of(m_words.cbegin(), m_words.cend(), [&](const QString& word) { return folded.contains(word); });
}

bool TaskMatcher::narrows(const TaskMatcher& earlier) const
{
    return std::all_of(earlier.m_words.cbegin(), earlier.m_words.cend(), [this](const QString& before) {
        return std::any_of(m_words.cbegin(), m_words.cend(), [&](const QString& now) { return now.contains(before); });
    });
}

QString TaskMatcher::fold(const QString& text)
{
    QString folded;
    folded.reserve(text.size());
    appendFolded(folded, QStringView(text));
    return folded;
}
