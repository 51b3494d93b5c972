// Renders the group panel with sample groups and counters, the panel with its context menu open,
// and the group dialog, to PNG files for reviewing the look.

#include "dialogs/editgroupdialog.h"
#include "store/taskstorage.h"
#include "storefixture.h"
#include "ui/focusgrouplistwidget.h"
#include "ui/focusgroupwidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

namespace {

// Creates one task per entry. The number is the distance from today in days, negative for the
// past, and INT_MAX leaves the task without a due time.
void addTasks(TaskStorage& storage, const FocusGroup::Id& group, const QList<int>& dueInDays)
{
    for (const int days : dueInDays) {
        const TodoTask::Id task = storage.createTask(group);
        // Due at 9 hours, or 32400 seconds, after the start of the day; -1 gives yesterday and 0
        // today.
        if (days != INT_MAX)
            storage.setTaskDueTime(task, QDate::currentDate().addDays(days).startOfDay().addSecs(9 * 3600));
    }
}

// Inbox, two custom groups (one named with markup and "&"), Completed and a Trash with one task.
TodoTask::Id fillSamples(TaskStorage& storage)
{
    addTasks(storage, TaskStorage::ms_inboxId, {-1, 0, 1, 5, INT_MAX});
    const FocusGroup::Id work = storage.createGroup(QStringLiteral("Work"), QStringLiteral("star_blue"));
    addTasks(storage, work, {2, 9, 12});
    const FocusGroup::Id home =
        storage.createGroup(QStringLiteral("Home & <b>garden</b> with a long name"), QStringLiteral("home"));
    addTasks(storage, home, {0});
    // One task in two groups: created in Work, then added to the second group as well. Its id is
    // returned for the highlighting in main().
    const TodoTask::Id shared = storage.createTask(work);
    storage.addTask(home, shared);
    const TodoTask::Id deleted = storage.createTask(TaskStorage::ms_inboxId);
    storage.removeTask(TaskStorage::ms_inboxId, deleted, false);
    return shared;
}

bool save(const QPixmap& picture, const QDir& folder, const QString& name)
{
    const bool ok = picture.save(folder.filePath(name));
    QTextStream(stdout) << (ok ? "wrote " : "failed ") << folder.filePath(name) << '\n';
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    QDir().mkpath(folder.path());

    // Declared before the panel and the dialogs, so it is destroyed after them.
    const StoreFixture store;
    if (!store.ready())
        return 1;
    const TodoTask::Id shared = fillSamples(store.storage());

    FocusGroupListWidget panel(nullptr);
    panel.resize(230, 420);
    panel.show();
    panel.setCurrentGroup(panel.entries().at(1)->groupId());
    panel._onHighlightGroups({shared});
    // Entry 1 is the current group, so its highlight is taken off again and the picture shows it
    // with the current look alone.
    panel.entries().at(1)->setHighlighted(false);
    QApplication::processEvents();
    bool ok = save(panel.grab(), folder, QStringLiteral("panel.png"));

    // The menu of the Trash, then of a custom group, over the panel: only a screen shot shows a popup.
    const QList<FocusGroupWidget*> entries = panel.entries();
    for (FocusGroupWidget* entry : {entries.last(), entries.at(1)}) {
        // The event goes to the viewport, so the centre of the entry is converted to viewport
        // coordinates first.
        const QPoint at = entry->mapTo(panel.viewport(), entry->rect().center());
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, panel.viewport()->mapToGlobal(at));
        QApplication::sendEvent(panel.viewport(), &event);
        // Menus may remain as hidden children of the panel, so the visible one is looked for. It
        // stays null if no menu opened.
        QMenu* menu = nullptr;
        for (QMenu* candidate : panel.findChildren<QMenu*>()) {
            if (candidate->isVisible())
                menu = candidate;
        }
        // Gives the window system time to put the popup on screen: 20 rounds of up to 20 ms, about
        // 400 ms at most.
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        // Covers the panel and the menu, plus 40 pixels on the right and 80 below. Without a menu
        // the empty rectangle adds nothing.
        const QRect area = panel.frameGeometry().united(menu ? menu->frameGeometry() : QRect()).adjusted(0, 0, 40, 80);
        const QPixmap shot =
            QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        // save() stands before the "&& ok", so the picture is still written when an earlier one
        // failed.
        ok = save(shot, folder,
                  entry == entries.last() ? QStringLiteral("menu-trash.png") : QStringLiteral("menu-custom.png"))
            && ok;
        // Hidden before the next round, whose search would otherwise find this menu too.
        if (menu)
            menu->hide();
    }

    EditGroupDialog dialog(QStringLiteral("Home & <b>garden</b>"), QStringLiteral("home"));
    dialog.show();
    QApplication::processEvents();
    ok = save(dialog.grab(), folder, QStringLiteral("dialog-edit.png")) && ok;
    // Built without a name or icon, as for a new group.
    EditGroupDialog fresh;
    fresh.show();
    QApplication::processEvents();
    ok = save(fresh.grab(), folder, QStringLiteral("dialog-new.png")) && ok;

    return ok ? 0 : 1;
}
