/*
 * A one-line window that turns typed text into an Inbox task. present() empties and shows it,
 * Return runs _add, and closing it in any way emits closed(). The marks and the parsing follow the
 * same setting, so what is underlined while typing is what _add takes out.
 */
#include "quickaddwindow.h"

#include "app/programsettings.h"
#include "store/quickaddparser.h"
#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"
#include "ui/phrasemarks.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const int lineWidth = 420;

} // namespace

QuickAddWindow::QuickAddWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog)
    , m_line(new QLineEdit(this))
{
    setWindowTitle(tr("New Task - Ordivo"));
    m_line->setPlaceholderText(tr("A task for the Inbox, such as \"Call Ann tomorrow 9am\""));
    m_line->setMinimumWidth(lineWidth);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_line);
    connect(m_line, &QLineEdit::returnPressed, this, &QuickAddWindow::_add);
    // textEdited reports only the user's typing, not the clear() in present().
    connect(m_line, &QLineEdit::textEdited, this,
            [this] { PhraseMarks::mark(m_line, dynamic_singleton<ProgramSettings>::object()->m_quickAddPhrases); });
}

void QuickAddWindow::present()
{
    m_line->clear();
    // A window already open stays where the user moved it.
    if (!isVisible()) {
        // In the middle of the screen, where a window manager would put a new dialog.
        adjustSize();
        move(screen()->availableGeometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
    m_line->setFocus();
}

void QuickAddWindow::keyPressEvent(QKeyEvent* event)
{
    // A plain QWidget, even with the dialog flag, does not close on Escape by itself.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void QuickAddWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    Q_EMIT closed();
}

void QuickAddWindow::_add()
{
    const QString text = m_line->text().trimmed();
    const auto storage = TaskStorageAccess::storage();
    // With nothing to add or nowhere to store it, the window stays open with its text.
    if (text.isEmpty() || !storage)
        return;
    const QuickAddResult said =
        QuickAddParser().parse(text, dynamic_singleton<ProgramSettings>::object()->m_quickAddPhrases);
    storage->createTask(TaskStorage::ms_inboxId, said.m_name, said.due(), said.m_repeat.toRRule());
    close();
}
