#pragma once

#include "store/focusgroup.h"

#include <QByteArray>
#include <QVector>

class TaskStorageSnapsot;

// The export file's content: for each group a "[name]" line, one "- " or "= " line per task and an
// empty line, in UTF-8 without byte-order mark and with CRLF line ends on every platform.
class TaskTextExport
{
public:
    TaskTextExport() = delete;

    // Groups and tasks missing from the snapshot are skipped.
    static QByteArray build(const TaskStorageSnapsot& snapshot, const QVector<FocusGroup::Id>& groupIds);
};
