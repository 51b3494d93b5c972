#pragma once

#include "dialogs/singledialog.h"
#include "store/focusgroup.h"

#include <QDialog>
#include <QUuid>
#include <QVector>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

// Writes the tasks of the groups the user picks to a text file, which the desktop then opens, or to
// an iCalendar file for other programs. It reads the store but never changes it; the file is
// written from one snapshot.
class ExportDialog : public QDialog, public SingleDialog<ExportDialog>
{
    Q_OBJECT

public:
    // Creates the one export dialog, or only brings the open one forward (the id is then ignored).
    // A null id preselects every group that has tasks, another id that group only.
    static void showMe(QWidget* parent, const FocusGroup::Id& groupId);

    ExportDialog(QWidget* parent, const FocusGroup::Id& groupId);

    // The ids of the enabled, checked rows, in row order.
    QVector<QUuid> selectedGroups() const;
    bool calendarChosen() const;

    void accept() override;

protected:
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private Q_SLOTS:
    void _onSelectAll();
    void _onSelectNone();
    void _onItemChanged(QListWidgetItem* item);

private:
    void _buildContent(QWidget* content);
    void _buildButtons(QWidget* strip);
    void _fillGroupList(const FocusGroup::Id& groupId);
    void _setAllChecked(bool checked);
    void _updateButtons();
    bool _writeFile(const QString& path);
    void _showWriteFailure(const QString& path);

    QListWidget* m_groupList = nullptr;
    QPushButton* m_selectAllButton = nullptr;
    QPushButton* m_selectNoneButton = nullptr;
    QPushButton* m_exportButton = nullptr;
    QRadioButton* m_textFormat = nullptr;
    QRadioButton* m_calendarFormat = nullptr;
};
