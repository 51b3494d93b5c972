/*
 * Exports the chosen groups to a text or iCalendar file. The constructor builds the widgets, fills
 * the list from the storage and then listens for check changes; the check marks in the list are
 * the only record of the selection, and selectedGroups() reads them back. accept() asks for a
 * path, and _writeFile() turns a snapshot of the storage into bytes and puts them in place through
 * QSaveFile. After a cancelled file choice or a failed write accept() leaves the dialog open, with
 * the selection as it was.
 */
#include "dialogs/exportdialog.h"

#include "app/producthelper.h"
#include "dialogs/dialogstrips.h"
#include "dialogs/filedialogs.h"
#include "dialogs/tasktextexport.h"
#include "ical/calendarwriter.h"
#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"
#include "ui/groupnames.h"
#include "ui/iconshelper.h"
#include "widgets/fancyscrollbar.h"
#include "widgets/messageboxes.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The row's text is only a display name, so the group's id travels with the item under this role,
// as a string.
const int groupIdRole = Qt::UserRole + 1;

// The Inbox first, the custom groups in the store's order, then the Completed group and the Trash.
QVector<FocusGroup::Id> displayOrder(const QVector<FocusGroup::Id>& storeOrder)
{
    // A store order of Trash, A, Inbox, B, Completed becomes Inbox, A, B, Completed, Trash. Fixed
    // groups the store does not list are not added, and an id that is neither custom nor one of
    // the three is left out.
    QVector<FocusGroup::Id> ordered;
    if (storeOrder.contains(TaskStorage::ms_inboxId))
        ordered.append(TaskStorage::ms_inboxId);
    for (const FocusGroup::Id& id : storeOrder) {
        if (TaskStorage::isCustom(id))
            ordered.append(id);
    }
    for (const FocusGroup::Id& id : {TaskStorage::ms_completedId, TaskStorage::ms_trashId}) {
        if (storeOrder.contains(id))
            ordered.append(id);
    }
    return ordered;
}

// Both exist and are one file, through links or not.
bool isSameFile(const QString& path, const QString& otherPath)
{
    // canonicalFilePath() is empty for a file that does not exist; without the test for that, two
    // missing files would count as the same one.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(otherPath).canonicalFilePath();
}

// Disabled rows stand for groups without tasks. The loops that read or set check marks skip them,
// so they take no part in the selection.
bool isEnabledRow(const QListWidgetItem* item)
{
    return item->flags().testFlag(Qt::ItemIsEnabled);
}

} // namespace

void ExportDialog::showMe(QWidget* parent, const FocusGroup::Id& groupId)
{
    showOne(parent, groupId);
}

ExportDialog::ExportDialog(QWidget* parent, const FocusGroup::Id& groupId)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                  | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    // Modal to its window only: the tray menu stays usable while it shows.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Export"));
    setSizeGripEnabled(true);
    setMinimumSize(400, 350);

    const DialogStrips strips(this);
    _buildContent(strips.content());
    _buildButtons(strips.buttonStrip());
    // Needs the list made by _buildContent().
    _fillGroupList(groupId);
    connect(m_groupList, &QListWidget::itemChanged, this, &ExportDialog::_onItemChanged);
    // The signal tells of later changes only, so the first state is worked out here. Without a
    // storage the list is empty, and Select all, Select none and Export start disabled.
    _updateButtons();
}

void ExportDialog::_buildContent(QWidget* content)
{
    auto* layout = new QVBoxLayout(content);
    auto* title = new QLabel(tr("<strong>Select the groups you want to export</strong>"), content);
    title->setTextFormat(Qt::RichText);
    layout->addWidget(title);

    m_groupList = new QListWidget(content);
    m_groupList->setIconSize(QSize(20, 20));
    m_groupList->setVerticalScrollBar(new FancyScrollbar(Qt::Vertical, m_groupList));
    m_groupList->setHorizontalScrollBar(new FancyScrollbar(Qt::Horizontal, m_groupList));
    layout->addWidget(m_groupList, 1);

    auto* formats = new QHBoxLayout;
    formats->addWidget(new QLabel(tr("Format:"), content));
    // The two radio buttons share a parent, which makes Qt treat them as exclusive;
    // calendarChosen() therefore has to look at only one of them.
    m_textFormat = new QRadioButton(tr("Plain text"), content);
    m_calendarFormat = new QRadioButton(tr("iCalendar (for calendar and task programs)"), content);
    m_textFormat->setChecked(true);
    formats->addWidget(m_textFormat);
    formats->addWidget(m_calendarFormat);
    formats->addStretch();
    layout->addLayout(formats);
}

void ExportDialog::_buildButtons(QWidget* strip)
{
    auto* layout = new QHBoxLayout(strip);
    m_selectAllButton = new QPushButton(tr("Select all"), strip);
    m_selectNoneButton = new QPushButton(tr("Select none"), strip);
    m_exportButton = new QPushButton(tr("Export"), strip);
    m_exportButton->setDefault(true);
    auto* cancelButton = new QPushButton(tr("Cancel"), strip);
    layout->addWidget(m_selectAllButton);
    layout->addWidget(m_selectNoneButton);
    layout->addStretch();
    layout->addWidget(m_exportButton);
    layout->addWidget(cancelButton);

    connect(m_selectAllButton, &QPushButton::clicked, this, &ExportDialog::_onSelectAll);
    connect(m_selectNoneButton, &QPushButton::clicked, this, &ExportDialog::_onSelectNone);
    connect(m_exportButton, &QPushButton::clicked, this, &ExportDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &ExportDialog::reject);
}

// A null groupId asks for everything, so all groups with tasks except the Trash start checked. Any
// other id checks that group alone.
void ExportDialog::_fillGroupList(const FocusGroup::Id& groupId)
{
    m_groupList->clear();
    const std::shared_ptr<TaskStorage> store = TaskStorageAccess::storage();
    if (!store)
        return;

    QVector<FocusGroup::Id> storeOrder;
    store->enumGroups(storeOrder);
    QListWidgetItem* preselected = nullptr;
    for (const FocusGroup::Id& id : displayOrder(storeOrder)) {
        const FocusGroup group = store->getGroup(id);
        const bool empty = group.tasks().isEmpty();
        auto* item =
            new QListWidgetItem(IconsHelper::groupIcon(id, group.iconName(), empty), GroupNames::displayName(group));
        item->setData(groupIdRole, id.toString());
        // Comes before the other cases: an empty group stays unchecked even when it is the one
        // asked for, and then no row is preselected.
        if (empty) {
            item->setFlags(Qt::NoItemFlags);
            item->setCheckState(Qt::Unchecked);
        } else if (groupId.isNull()) {
            // Deleted tasks are rarely what an export of everything is for.
            item->setCheckState(id == TaskStorage::ms_trashId ? Qt::Unchecked : Qt::Checked);
        } else {
            item->setCheckState(id == groupId ? Qt::Checked : Qt::Unchecked);
            if (id == groupId)
                preselected = item;
        }
        m_groupList->addItem(item);
    }
    // The item has to be in the list before it can become the current one, so this waits until the
    // rows are added.
    if (preselected)
        m_groupList->setCurrentItem(preselected);
}

// The ids come in the order of the rows, which is the display order and not the store's.
QVector<QUuid> ExportDialog::selectedGroups() const
{
    QVector<QUuid> ids;
    for (int row = 0; row < m_groupList->count(); ++row) {
        const QListWidgetItem* item = m_groupList->item(row);
        if (!isEnabledRow(item) || item->checkState() != Qt::Checked)
            continue;
        // Text that is no valid id gives a null QUuid, which is skipped.
        const QUuid id(item->data(groupIdRole).toString());
        if (!id.isNull())
            ids.append(id);
    }
    return ids;
}

void ExportDialog::_onSelectAll()
{
    _setAllChecked(true);
}

void ExportDialog::_onSelectNone()
{
    _setAllChecked(false);
}

void ExportDialog::_onItemChanged(QListWidgetItem* item)
{
    Q_UNUSED(item)
    _updateButtons();
}

// Each row that changes emits itemChanged and so runs _updateButtons() in the middle of the loop;
// the last call settles the buttons from the final state of all rows.
void ExportDialog::_setAllChecked(bool checked)
{
    for (int row = 0; row < m_groupList->count(); ++row) {
        QListWidgetItem* item = m_groupList->item(row);
        if (isEnabledRow(item))
            item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    _updateButtons();
}

// With one row checked and another not, all three buttons are enabled. With all rows checked,
// Select all is disabled; with none checked, only Select all is enabled. If no row is enabled, all
// three are off.
void ExportDialog::_updateButtons()
{
    bool anyChecked = false;
    bool anyUnchecked = false;
    for (int row = 0; row < m_groupList->count(); ++row) {
        const QListWidgetItem* item = m_groupList->item(row);
        if (!isEnabledRow(item))
            continue;
        if (item->checkState() == Qt::Checked)
            anyChecked = true;
        else
            anyUnchecked = true;
    }
    m_selectAllButton->setEnabled(anyUnchecked);
    m_selectNoneButton->setEnabled(anyChecked);
    m_exportButton->setEnabled(anyChecked);
}

bool ExportDialog::calendarChosen() const
{
    return m_calendarFormat->isChecked();
}

// Replaces QDialog's slot, so the dialog ends as accepted only when the file has been written.
void ExportDialog::accept()
{
    // Read once, so that the filter, the added extension and the decision to open the file agree.
    const bool calendar = calendarChosen();
    const QString filter = calendar ? tr("iCalendar files (*.ics)") : QStringLiteral("Text files (*.txt)");
    QString path = FileDialogs::getSaveFileName(this, tr("Export to"), QDir::homePath(), filter);
    if (path.isEmpty())
        return;
    // A name typed without an extension gets the one the filter names.
    const QFileInfo typed(path);
    // "tasks" becomes "tasks.txt" or "tasks.ics", while "report.v2" already has the suffix "v2"
    // and stays. The path of a directory is left alone, so the write fails on it instead of making
    // a file beside it.
    if (typed.suffix().isEmpty() && !typed.isDir())
        path += calendar ? QStringLiteral(".ics") : QStringLiteral(".txt");
    // The dialog stays open after a failure, so another place can be chosen at once.
    if (!_writeFile(path)) {
        _showWriteFailure(path);
        return;
    }
    // A calendar file opened by the desktop would be imported into some calendar program at once.
    if (!calendar)
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    QDialog::accept();
}

// Written beside the target and renamed over it only when complete: a failed or short write leaves
// whatever stood under the name before.
bool ExportDialog::_writeFile(const QString& path)
{
    const std::shared_ptr<TaskStorage> store = TaskStorageAccess::storage();
    // Text over the task database would lose every task at the next start.
    if (store && isSameFile(path, store->filePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;

    // Both builders work from one snapshot and the list of selected ids. Without a storage the
    // snapshot stays as constructed, and a file is still written.
    TaskStorageSnapsot snapshot;
    if (store)
        store->takeSnapshot(snapshot);
    const QByteArray content = calendarChosen() ? CalendarWriter::build(snapshot, selectedGroups())
                                                : TaskTextExport::build(snapshot, selectedGroups());
    // commit() ignores a short flush (a full disk) and would put a cut file in place: check it here.
    // Uncommitted, the temporary file is removed.
    if (file.write(content) != content.size() || !file.flush())
        return false;
    // The rename happens here; if it fails, false reaches accept() like any earlier failure.
    return file.commit();
}

// Serves every false from _writeFile(), whichever step gave it. Plain text format keeps a path
// containing "<b>" from being read as markup.
void ExportDialog::_showWriteFailure(const QString& path)
{
    MessageBoxes::show(QMessageBox::Critical, this, ProductHelper::productDisplayName(),
                       tr("Failed to open file \"%1\" for writing.").arg(path), QMessageBox::Ok, QMessageBox::NoButton,
                       Qt::PlainText);
}

// Hiding and closing both lead to _release(), so the single instance is given up whichever way the
// dialog goes away.
void ExportDialog::hideEvent(QHideEvent* event)
{
    _release(this, event);
}

void ExportDialog::closeEvent(QCloseEvent* event)
{
    _release(this, event);
}
