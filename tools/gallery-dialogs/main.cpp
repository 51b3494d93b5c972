// Shows each dialog on a scratch store and saves the window to PNG.

#include "app/producthelper.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/exportdialog.h"
#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <memory>

namespace {

std::shared_ptr<TaskStorage> scratchStorage;

std::shared_ptr<TaskStorage> provideStorage()
{
    return scratchStorage;
}

void addTask(const FocusGroup::Id& group, const QString& name)
{
    scratchStorage->renameTask(scratchStorage->createTask(group), name);
}

// Inbox and two custom groups with tasks, one empty custom group, one completed and one deleted task.
void fillStore()
{
    addTask(TaskStorage::ms_inboxId, QStringLiteral("Buy milk"));
    const FocusGroup::Id work = scratchStorage->createGroup(QStringLiteral("Work"), QStringLiteral("star"));
    addTask(work, QStringLiteral("Quarterly report"));
    const FocusGroup::Id home =
        scratchStorage->createGroup(QStringLiteral("Home & garden"), QStringLiteral("star_green"));
    addTask(home, QStringLiteral("Mow the lawn"));
    scratchStorage->createGroup(QStringLiteral("Someday (empty)"), QStringLiteral("star_blue"));
    const TodoTask::Id done = scratchStorage->createTask(TaskStorage::ms_inboxId);
    scratchStorage->completeTask(done, true, QDateTime::currentDateTime());
    scratchStorage->moveTasks(TaskStorage::ms_inboxId, TaskStorage::ms_completedId, {done});
    const TodoTask::Id old = scratchStorage->createTask(TaskStorage::ms_inboxId);
    scratchStorage->removeTask(TaskStorage::ms_inboxId, old, false);
}

void save(QWidget* window, const QString& path)
{
    window->grab().save(path);
    QTextStream(stdout) << path << '\n';
}

void shoot(QWidget* window, const QDir& out, const QString& name)
{
    window->activateWindow();
    QApplication::processEvents();
    save(window, out.filePath(name));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    out.mkpath(QStringLiteral("."));

    QTemporaryDir scratch;
    scratchStorage = std::make_shared<TaskStorage>(scratch.filePath(QStringLiteral("database.xml")));
    scratchStorage->setCommitPeriod(3600000);
    if (scratchStorage->init() != TaskStorage::ErrorNone)
        return 1;
    TaskStorageAccess::setProvider(&provideStorage);
    fillStore();

    ExportDialog::showMe(nullptr, FocusGroup::Id());
    ExportDialog::instance()->resize(400, 350);
    shoot(ExportDialog::instance(), out, QStringLiteral("export.png"));
    ExportDialog::instance()->reject();

    AboutDialog::showMe(nullptr);
    shoot(AboutDialog::instance(), out, QStringLiteral("about.png"));
    AboutDialog* about = AboutDialog::instance();
    QTimer::singleShot(300, about, [&out]() {
        QWidget* viewer = QApplication::activeModalWidget();
        save(viewer, out.filePath(QStringLiteral("agreement.png")));
        viewer->close();
    });
    for (QLabel* label : about->findChildren<QLabel*>()) {
        if (label->text().contains(QStringLiteral("href=eula")))
            emit label->linkActivated(QStringLiteral("eula"));
    }
    about->accept();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ProductHelper::setLatestProductVersion(ProductVersion(0, 3, 0));
    AboutDialog::showMe(nullptr);
    shoot(AboutDialog::instance(), out, QStringLiteral("about-update.png"));
    AboutDialog::instance()->accept();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    scratchStorage.reset();
    return 0;
}
