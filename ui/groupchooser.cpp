/*
 * Lets the user pick a target group while the keyboard stays in the filter field. Each change of
 * the text rebuilds the list from the storage, and an event filter on the field turns the arrow
 * and Return keys into list actions. The list items carry the group ids, so no second list has to
 * be kept in step. Choosing stores the id and the add flag before the dialog is accepted, so a
 * caller reads them only after run() reports acceptance.
 */
#include "ui/groupchooser.h"

#include "store/grouporder.h"
#include "store/taskmatcher.h"
#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"
#include "ui/groupnames.h"
#include "ui/iconshelper.h"
#include "widgets/fancylineedit.h"
#include "widgets/nextanswers.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

NextAnswers<GroupChooser::Answer>& nextAnswers()
{
    static NextAnswers<GroupChooser::Answer> answers;
    return answers;
}

const int idRole = Qt::UserRole;

} // namespace

GroupChooser::GroupChooser(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(tr("Move to group"));
    auto* layout = new QVBoxLayout(this);
    m_filter = new FancyLineEdit(this);
    m_filter->setPlaceholderText(tr("Group name"));
    m_filter->installEventFilter(this);
    m_list = new QListWidget(this);
    // The list never takes focus, so typing always goes to the filter and its keys pass through
    // eventFilter().
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setIconSize(QSize(20, 20));
    layout->addWidget(m_filter);
    layout->addWidget(m_list);
    connect(m_filter, &QLineEdit::textChanged, this, &GroupChooser::_fill);
    // Activating a row always moves; adding is reachable only through Shift with Return in the
    // filter.
    connect(m_list, &QListWidget::itemActivated, this, [this] { _choose(false); });
    _fill(QString());
    resize(260, 300);
}

int GroupChooser::run()
{
    return runOrAnswer(*this, nextAnswers());
}

void GroupChooser::answerNext(const Answer& answer)
{
    nextAnswers().queue(answer);
}

QVector<FocusGroup::Id> GroupChooser::shownGroups() const
{
    QVector<FocusGroup::Id> ids;
    for (int i = 0; i < m_list->count(); ++i)
        ids.append(m_list->item(i)->data(idRole).toUuid());
    return ids;
}

bool GroupChooser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_filter || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int step = key->key() == Qt::Key_Up ? -1 : 1;
        // Clamped, not wrapped: with three rows, Up on row 0 gives -1 and stays at 0, Down on row
        // 2 gives 3 and stays at 2.
        const int row = qBound(0, m_list->currentRow() + step, m_list->count() - 1);
        m_list->setCurrentRow(row);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        _choose(key->modifiers() & Qt::ShiftModifier);
        // Consumed, so the dialog's own handling of Return does not run as well.
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void GroupChooser::_fill(const QString& filter)
{
    m_list->clear();
    const auto storage = TaskStorageAccess::storage();
    if (!storage)
        return;
    const TaskMatcher matcher(filter);
    for (const FocusGroup::Id& id : groupsInPanelOrder(*storage, true)) {
        const FocusGroup group = storage->getGroup(id);
        // The filter is matched against the name as shown, so the fixed groups are found by their
        // translated names.
        const QString name = GroupNames::displayName(group);
        if (!matcher.matches(name))
            continue;
        auto* item =
            new QListWidgetItem(IconsHelper::groupIcon(id, group.iconName(), group.tasks().isEmpty()), name, m_list);
        item->setData(idRole, id);
    }
    // The first match is highlighted again after each rebuild, so Return works at once. If nothing
    // matched there is no current item, and _choose() leaves the dialog open.
    m_list->setCurrentRow(0);
}

void GroupChooser::_choose(bool add)
{
    const QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    m_chosen = item->data(idRole).toUuid();
    m_add = add;
    accept();
}
