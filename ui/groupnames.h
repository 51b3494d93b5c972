#pragma once

#include "store/focusgroup.h"

#include <QCoreApplication>

// The name a group shows: the three fixed groups keep their English names in the database and
// show them in the interface's language; every other name is the user's and shows as typed.
class GroupNames
{
    Q_DECLARE_TR_FUNCTIONS(GroupNames)

public:
    static QString displayName(const FocusGroup& group);
    static QString displayName(const FocusGroup::Id& id, const QString& storedName);
};
