// Shows each dialog on a scratch store and saves the window to PNG.
//   odv_gallery_dialogs [output folder] [system|light|dark]

#include "app/producthelper.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/exportdialog.h"
#include "store/taskstorage.h"
#include "storefixture.h"
#include "widgets/colorscheme.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTextStream>
#include <QTimer>

namespace {

// The task is created first and then named through the id that createTask() returns.
void addTask(TaskStorage& storage, const FocusGroup::Id& group, const QString& name)
{
    storage.renameTask(storage.createTask(group), name);
}

// Inbox and two custom groups with tasks, one empty custom group, one completed and one deleted task.
void fillStore(TaskStorage& storage)
{
    addTask(storage, TaskStorage::ms_inboxId, QStringLiteral("Buy milk"));
    const FocusGroup::Id work = storage.createGroup(QStringLiteral("Work"), QStringLiteral("star"));
    addTask(storage, work, QStringLiteral("Quarterly report"));
    const FocusGroup::Id home = storage.createGroup(QStringLiteral("Home & garden"), QStringLiteral("star_green"));
    addTask(storage, home, QStringLiteral("Mow the lawn"));
    storage.createGroup(QStringLiteral("Someday (empty)"), QStringLiteral("star_blue"));
    // Completing takes two steps: the task is marked with its time, then moved from the Inbox to
    // the Completed group.
    const TodoTask::Id done = storage.createTask(TaskStorage::ms_inboxId);
    storage.completeTask(done, true, QDateTime::currentDateTime());
    storage.moveTasks(TaskStorage::ms_inboxId, TaskStorage::ms_completedId, {done});
    const TodoTask::Id old = storage.createTask(TaskStorage::ms_inboxId);
    storage.removeTask(TaskStorage::ms_inboxId, old, false);
}

// grab() has the widget paint itself into a pixmap, so other windows on the screen do not get into
// the picture.
void save(QWidget* window, const QString& path)
{
    window->grab().save(path);
    QTextStream(stdout) << path << '\n';
}

void shoot(QWidget* window, const QDir& out, const QString& name)
{
    // Activation and the first layout arrive as events. No event loop runs here, so they are
    // processed by hand before the picture is taken.
    window->activateWindow();
    QApplication::processEvents();
    save(window, out.filePath(name));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    // "dark" as the second argument shows the dialogs in the dark scheme.
    if (argc > 2)
        ColorScheme::object()->setChoice(ColorScheme::choiceFromName(QString::fromLocal8Bit(argv[2])));
    // The path "." stands for the folder itself, so this creates it along with missing parents.
    out.mkpath(QStringLiteral("."));

    const StoreFixture store;
    if (!store.ready())
        return 1;
    fillStore(store.storage());

    // The dialog is reached through instance() after showMe() has opened it, so the calls keep
    // this order.
    ExportDialog::showMe(nullptr, FocusGroup::Id());
    ExportDialog::instance()->resize(400, 350);
    shoot(ExportDialog::instance(), out, QStringLiteral("export.png"));
    ExportDialog::instance()->reject();

    AboutDialog::showMe(nullptr);
    shoot(AboutDialog::instance(), out, QStringLiteral("about.png"));
    AboutDialog* about = AboutDialog::instance();
    // The timer must be running before the link is activated below. A modal window runs its own
    // event loop; 300 ms later the timer fires inside it, saves the window and closes it, which
    // lets the activation return.
    QTimer::singleShot(300, about, [&out]() {
        QWidget* viewer = QApplication::activeModalWidget();
        save(viewer, out.filePath(QStringLiteral("agreement.png")));
        viewer->close();
    });
    // Finds the label by the link in its text and emits the signal that a click on the link would.
    for (QLabel* label : about->findChildren<QLabel*>()) {
        if (label->text().contains(QStringLiteral("href=eula")))
            emit label->linkActivated(QStringLiteral("eula"));
    }
    about->accept();
    // Deferred deletion normally waits for an event loop. Sending it here removes a dialog that
    // asked to be deleted on closing before the next one is opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Set before the about box is opened again, so that it starts with version 0.3.0 known as the
    // latest.
    ProductHelper::setLatestProductVersion(ProductVersion(0, 3, 0));
    AboutDialog::showMe(nullptr);
    shoot(AboutDialog::instance(), out, QStringLiteral("about-update.png"));
    AboutDialog::instance()->accept();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    return 0;
}
