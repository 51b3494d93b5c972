/*
 * Makes the program's shared actions on demand and hands out borrowed pointers to them. The public
 * getters go through _action, which keeps each action in the singleton's array at its EAction
 * index, so later requests get the same object. _text supplies the captions both when an action is
 * made and when retranslateUI runs.
 */
#include "ui/actionshelper.h"

#include "widgets/resourcepicture.h"

#include <QAction>
#include <QIcon>

ActionsHelper::ActionsHelper() = default;

ActionsHelper::~ActionsHelper() = default;

QAction* ActionsHelper::newTask()
{
    return _action(NewTask);
}

QAction* ActionsHelper::editTask()
{
    return _action(EditTask);
}

QAction* ActionsHelper::switchView()
{
    return _action(SwitchView);
}

QAction* ActionsHelper::cleanup()
{
    return _action(Cleanup);
}

QAction* ActionsHelper::undo()
{
    return _action(Undo);
}

QAction* ActionsHelper::redo()
{
    return _action(Redo);
}

void ActionsHelper::retranslateUI()
{
    ActionsHelper* helper = dynamic_singleton<ActionsHelper>::object();
    for (int which = 0; which < ActionCount; ++which) {
        // An action nobody has requested yet is skipped; _action gives it its caption in the
        // language current at that time.
        if (helper->m_actions[which])
            helper->m_actions[which]->setText(_text(static_cast<EAction>(which)));
    }
}

QAction* ActionsHelper::_action(EAction which)
{
    // A reference to the array's slot, so the assignment below stores the new action in the
    // singleton.
    std::unique_ptr<QAction>& action = dynamic_singleton<ActionsHelper>::object()->m_actions[which];
    if (!action) {
        // Indexed by EAction: the entries must stay in the enum's order, or actions get each
        // other's pictures.
        static const char* const icons[ActionCount] = {
            ":/icons/toolbar_new", ":/icons/toolbar_edit", ":/icons/view_normal", ":/icons/toolbar_cleanup", "", ""};
        // Undo and redo have no picture: nothing to read for them.
        const QString picture = QString::fromLatin1(icons[which]);
        action = std::make_unique<QAction>(picture.isEmpty() ? QIcon() : ResourcePicture::icon(picture), _text(which));
        if (which == Undo)
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
        if (which == Redo)
            action->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    }
    return action.get();
}

QString ActionsHelper::_text(EAction which)
{
    switch (which) {
    case NewTask:
        return tr("New");
    case EditTask:
        return tr("Edit");
    case SwitchView:
        return tr("Toggle view");
    case Cleanup:
        return tr("Cleanup");
    case Undo:
        return tr("Undo");
    case Redo:
        return tr("Redo");
    case ActionCount:
        break;
    }
    return QString();
}
