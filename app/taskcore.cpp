/*
 * Ties the task storage to the rest of the program and words the messages for a start-up that
 * could not load its data. Construction registers the way to reach the storage, and init() then
 * creates it and makes this object the delegate of the task-server client. Destruction undoes both
 * registrations. The message texts are built apart from the boxes that show them, so they can be
 * used without opening a dialog.
 */
#include "taskcore.h"

#include "app/pathhelper.h"
#include "app/producthelper.h"
#include "net/taskapiclient.h"
#include "store/taskstorageaccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>

TaskCore::TaskCore()
{
    // Registers the function, not a pointer to the storage: m_store is still empty here, and each
    // call of store() reads its current value.
    TaskStorageAccess::setProvider(&TaskCore::store);
}

TaskCore::~TaskCore()
{
    // Withdrawn before m_store goes away, so that storage access no longer leads to a core being
    // destroyed.
    TaskStorageAccess::setProvider(nullptr);
    // init() made this core the client's delegate; the client outlives it.
    if (m_store)
        taskapi::TaskApiClient::shared()->setDelegate(nullptr);
}

TaskStorage::ErrorType TaskCore::init()
{
    // The member is set before the load is tried, so store() returns a storage object even when
    // init() reports an error; callers have to look at the result.
    m_store = std::make_shared<TaskStorage>(PathHelper::databaseFile());
    const TaskStorage::ErrorType result = m_store->init();
    // Done whatever the load result was. The destructor depends on this: it takes a set m_store as
    // the sign that the delegate was set.
    taskapi::TaskApiClient::shared()->setDelegate(this);
    return result;
}

void TaskCore::apiTaskCompleted(taskapi::TaskApiClient* client, taskapi::TaskApiRunnable* task)
{
    Q_UNUSED(client)
    Q_UNUSED(task)
}

void TaskCore::apiTaskFailed(taskapi::TaskApiClient* client, taskapi::TaskApiRunnable* task)
{
    Q_UNUSED(client)
    Q_UNUSED(task)
}

std::shared_ptr<TaskStorage> TaskCore::store()
{
    return object()->m_store;
}

QString TaskCore::loadFailureTitle()
{
    return QCoreApplication::translate("QObject", "%1").arg(ProductHelper::productDisplayName());
}

QString TaskCore::loadFailureText(TaskStorage::ErrorType result)
{
    const QString url = ProductHelper::productUrl();
    // The link keeps the full address as its target, while the visible text goes without the
    // scheme.
    QString shownUrl = url;
    shownUrl.remove(QStringLiteral("http://"));
    const QString text = result == TaskStorage::ErrorNewerVersion
        ? QCoreApplication::translate("QObject",
                                      "<p>The task database was created with a newer version of %1 application.</p>"
                                      "<p>Please visit <a href=\"%2\">%3</a> to upgrade your installation.</p>")
        : QCoreApplication::translate("QObject",
                                      "<p>Task database failed to load for some reason. %1 can not continue to "
                                      "avoid further database corruption.</p><p>Please visit <a href=\"%2\">%3</a> "
                                      "and request help.</p>");
    // One arg() call fills %1, %2 and %3 together, so a percent sign inside one value is not taken
    // for the place of another.
    return text.arg(ProductHelper::productDisplayName(), url, shownUrl);
}

void TaskCore::showLoadFailure(TaskStorage::ErrorType result)
{
    // There is no parent window, so the box can appear before the main window exists.
    QMessageBox::critical(nullptr, loadFailureTitle(), loadFailureText(result), QMessageBox::Ok, QMessageBox::NoButton);
}

QString TaskCore::journalKeptAsideText(const QString& keptAs)
{
    return QCoreApplication::translate("QObject",
                                       "The journal of the latest changes could not be read. The tasks as last saved "
                                       "were loaded; the journal was kept as %1.")
        .arg(QDir::toNativeSeparators(keptAs));
}

void TaskCore::showJournalKeptAside(const QString& keptAs)
{
    QMessageBox box(QMessageBox::Warning, loadFailureTitle(), journalKeptAsideText(keptAs), QMessageBox::Ok);
    // The text contains a file path; as plain text, characters such as < and & in it are shown
    // literally and not read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
