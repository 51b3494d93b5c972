#pragma once

#include <QString>
#include <QStringList>

// Whether a text holds every word of a query, in any order: case, accents and the difference
// between "ё" and "е" do not count. Texts are compared in their folded form (fold()).
class TaskMatcher
{
public:
    explicit TaskMatcher(const QString& query);

    // A query of blanks only.
    bool isEmpty() const { return m_words.isEmpty(); }
    const QStringList& words() const { return m_words; }
    // Text must be folded.
    bool matchesFolded(const QString& folded) const;
    bool matches(const QString& text) const { return matchesFolded(fold(text)); }
    // True when every text this query matches is matched by the earlier one too, so that this
    // query needs to look only at the earlier one's results.
    bool narrows(const TaskMatcher& earlier) const;

    // Lower case with the accents taken off; "й" stays a letter of its own, "ё" becomes "е".
    static QString fold(const QString& text);

private:
    QStringList m_words;
};
