/*
 * Takes the user from choosing an iCalendar file to a box that tells the outcome. run() asks for
 * the path, imports it into the given group inside one UndoScope, and hands the status and counts
 * to resultText(), which builds the sentence from its arguments alone. Each status handled there
 * other than Imported ends with the remark that nothing was imported.
 */
#include "dialogs/calendarimporter.h"

#include "app/producthelper.h"
#include "dialogs/filedialogs.h"
#include "ical/calendarreader.h"
#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"
#include "store/undoscope.h"
#include "ui/groupnames.h"
#include "widgets/messageboxes.h"

#include <QDir>
#include <QGuiApplication>
#include <QScopeGuard>

void CalendarImporter::run(QWidget* parent, const FocusGroup::Id& groupId)
{
    // The shared pointer keeps the storage alive while the modal file dialog runs.
    const std::shared_ptr<TaskStorage> storage = TaskStorageAccess::storage();
    if (!storage || groupId.isNull())
        return;
    const QString path = FileDialogs::getOpenFileName(parent, tr("Import iCalendar file"), QDir::homePath(),
                                                      tr("iCalendar files (*.ics *.ical);;All files (*)"));
    // An empty path means the user cancelled, so no box follows.
    if (path.isEmpty())
        return;
    CalendarImport::Result result;
    {
        // A file near the size limit takes a second or two.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor on every way out of the block, and before the result box
        // opens.
        const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        // Declared after the cursor guard and so destroyed before it: the undo scope ends while
        // the wait cursor still shows.
        const UndoScope step(storage, QString());
        result = CalendarImport::importFile(*storage, path, groupId);
    }
    const QString groupName = GroupNames::displayName(storage->getGroup(groupId));
    // The path and the group's name are the user's: shown as typed.
    MessageBoxes::show(result.status == CalendarImport::Imported ? QMessageBox::Information : QMessageBox::Warning,
                       parent, ProductHelper::productDisplayName(), resultText(result, path, groupName),
                       QMessageBox::Ok, QMessageBox::NoButton, Qt::PlainText);
}

QString CalendarImporter::resultText(const CalendarImport::Result& result, const QString& path,
                                     const QString& groupName)
{
    const QString nothing = tr("Nothing was imported.");
    switch (result.status) {
    // With 3 added and 1 present, the text reads: 3 tasks imported into "Work". 1 task of the file
    // was there already. A count of 0 added takes the %n text. tr() fills in %n first, and arg()
    // then puts the group's name in place of %1.
    case CalendarImport::Imported: {
        // English has a text for one task and one for more; a translation gives each count its own form.
        QString text = (result.added == 1 ? tr("1 task imported into \"%1\".")
                                          : tr("%n tasks imported into \"%1\".", nullptr, result.added))
                           .arg(groupName);
        if (result.present > 0) {
            text += QLatin1Char(' ')
                + (result.present == 1 ? tr("1 task of the file was there already.")
                                       : tr("%n tasks of the file were there already.", nullptr, result.present));
        }
        return text;
    }
    case CalendarImport::Unreadable:
        return tr("The file \"%1\" cannot be read.").arg(path) + QLatin1Char(' ') + nothing;
    case CalendarImport::NotCalendar:
        return tr("The file \"%1\" is not an iCalendar file.").arg(path) + QLatin1Char(' ') + nothing;
    case CalendarImport::CutOff:
        return tr("The file \"%1\" is incomplete: it ends in the middle of a calendar.").arg(path) + QLatin1Char(' ')
            + nothing;
    // The limit is kept in bytes: 5242880 would be shown as 5 MB.
    case CalendarImport::TooLarge:
        // One arg() for both: a "%2" in the path stays as typed.
        return tr("The file \"%1\" is too large to import (more than %2 MB).")
                   .arg(path, QString::number(CalendarReader::ms_maxSize / (1024 * 1024)))
            + QLatin1Char(' ') + nothing;
    case CalendarImport::NoTasks:
        return tr("The file \"%1\" holds no tasks.").arg(path) + QLatin1Char(' ') + nothing;
    }
    // Reached only by a status without a case above. Leaving out a default label lets the compiler
    // warn when an enumerator has none.
    return nothing;
}
