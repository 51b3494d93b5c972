#pragma once

#include <QCoreApplication>

// What the undo bar says after the actions it offers to take back. English has a text for one task
// and one for more; a translation gives each count its own form.
class UndoNotices
{
    Q_DECLARE_TR_FUNCTIONS(UndoNotices)

public:
    static QString movedToTrash(int count);
    static QString deleted(int count);
    static QString removedFromGroup(int count);
    static QString movedToCompleted(int count);
    static QString emptyMovedToTrash(int count);
    static QString deletedFromTrash(int count);

private:
    static QString _counted(int count, const char* one, const char* many);
};
