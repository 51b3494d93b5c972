#pragma once

#include <QDialog>
#include <QList>
#include <QQueue>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

// The answers a test queued for one kind of modal prompt. While one is queued the prompt is not
// shown: the next answer stands in for the user, and what the prompt would have asked is kept for
// the test to look at (nothing is kept when Asked is void).
template <typename Answer, typename Asked = void> class NextAnswers
{
    struct Nothing
    {
    };
    using Record = std::conditional_t<std::is_void_v<Asked>, Nothing, Asked>;

public:
    void queue(Answer answer) { m_answers.enqueue(std::move(answer)); }
    int pending() const { return int(m_answers.size()); }

    // The next answer, noting what was asked; none when the prompt is to be shown.
    std::optional<Answer> take(Record asked = {})
    {
        if (m_answers.isEmpty())
            return std::nullopt;
        if constexpr (!std::is_void_v<Asked>)
            m_asked.append(std::move(asked));
        return m_answers.dequeue();
    }

    // What the answered prompts asked, oldest first; forgotten once taken.
    QList<Record> takeAsked() { return std::exchange(m_asked, {}); }

private:
    QQueue<Answer> m_answers;
    QList<Record> m_asked;
};

// Runs a dialog modally, or lets the next answer queued for it act on the shown dialog instead.
// As exec() would, a dialog that the answer leaves open ends rejected.
template <typename Dialog> int runOrAnswer(Dialog& dialog, NextAnswers<std::function<void(Dialog&)>>& answers)
{
    const auto answer = answers.take();
    if (!answer)
        return dialog.exec();
    dialog.setResult(QDialog::Rejected);
    (*answer)(dialog);
    return dialog.result();
}
