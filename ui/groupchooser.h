#pragma once

#include "store/focusgroup.h"

#include <QDialog>
#include <QVector>

#include <functional>

class FancyLineEdit;
class QListWidget;

// A small list of the groups to move tasks to, narrowed while a name is typed. Return takes the
// highlighted group; with Shift held the tasks are to be added there instead of moved.
class GroupChooser : public QDialog
{
    Q_OBJECT

public:
    // Stands in for the user during run(): it gets the shown chooser and closes it (or not).
    using Answer = std::function<void(GroupChooser&)>;

    explicit GroupChooser(QWidget* parent);

    int run();
    // Test seam: while answers are queued, run() takes the next one instead of a modal loop.
    static void answerNext(const Answer& answer);

    FocusGroup::Id chosenGroup() const { return m_chosen; }
    bool addChosen() const { return m_add; }
    FancyLineEdit* filterEdit() const { return m_filter; }
    // The groups offered now, top to bottom.
    QVector<FocusGroup::Id> shownGroups() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _fill(const QString& filter);
    void _choose(bool add);

    FancyLineEdit* m_filter = nullptr;
    QListWidget* m_list = nullptr;
    FocusGroup::Id m_chosen;
    bool m_add = false;
};
