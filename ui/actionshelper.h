#pragma once

#include "app/dynamicsingleton.h"

#include <QCoreApplication>

#include <memory>

class QAction;

// The four actions the tool bar shows and the main window routes to the task list. Each is made
// on first request and lives as long as this helper, which main destroys near the end of the run.
class ActionsHelper
{
    Q_DECLARE_TR_FUNCTIONS(ActionsHelper)

public:
    static QAction* newTask();
    static QAction* editTask();
    static QAction* switchView();
    static QAction* cleanup();
    // Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y. The main window holds them, so they work in all its parts.
    static QAction* undo();
    static QAction* redo();

    static void retranslateUI();

    ~ActionsHelper();

protected:
    ActionsHelper();

private:
    enum EAction
    {
        NewTask = 0,
        EditTask,
        SwitchView,
        Cleanup,
        Undo,
        Redo,
        ActionCount
    };

    static QAction* _action(EAction which);
    static QString _text(EAction which);

    std::unique_ptr<QAction> m_actions[ActionCount];
};
