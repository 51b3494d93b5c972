#include "store/taskmatcher.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QChar shortI(0x0438); // и
const QChar shortICapital(0x0418); // И
const QChar breve(0x0306);

bool isAscii(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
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
    // Most texts are plain ASCII, which needs no decomposition.
    if (isAscii(text))
        return text.toLower();
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed.at(i);
        if (c == breve && i > 0 && (decomposed.at(i - 1) == shortI || decomposed.at(i - 1) == shortICapital)) {
            folded.back() = QChar(0x0439); // й
            continue;
        }
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        folded.append(c);
    }
    return folded.toCaseFolded();
}
