/*
 * Leads the user from a server address to a saved sync account, one asynchronous step at a time. A
 * search runs AccountSetup::discover() on a worker thread and, when it succeeds, keeps the result
 * in m_setup, which unlocks the combo boxes and OK. OK turns the choices into links, makes lists
 * for those without an address on a second worker, then saves the account file, stores the
 * password and emits accountChanged(). Two members steer all this: m_busy holds off a second step
 * while one is under way, and a null m_setup means the lists must be looked for first. With a
 * saved account the constructor reads its password and starts the search by itself.
 */
#include "dialogs/syncdialog.h"

#include "dialogs/dialogstrips.h"
#include "dialogs/passwordprompt.h"
#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"
#include "sync/syncstatustext.h"
#include "ui/groupnames.h"
#include "ui/iconshelper.h"
#include "widgets/fancyscrollbar.h"
#include "widgets/messageboxes.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QThread>
#include <QVBoxLayout>

namespace {

// addItem keeps its data in this role.
const int kindRole = Qt::UserRole;
const int urlRole = Qt::UserRole + 2;

// The kind sits in kindRole and a list's address in urlRole, so an entry's meaning never depends
// on its text. A combo box without a current entry yields 0, which reads as NotSynced.
enum ChoiceKind
{
    NotSynced,
    ExistingList,
    NewList,
};

// A closed dialog's worker gives up its request at once; this only bounds the wait for it.
const unsigned long workerEndMs = 5000;

// Runs work on a thread of its own, then on the context's thread (unless the context is gone by then).
template <typename Work, typename Then> QThread* runOnWorker(QObject* context, Work work, Then then)
{
    // The two functions share their results through objects both hold by shared_ptr: work writes
    // them and then reads them only after the thread has finished, so no lock is needed. Work must
    // not touch widgets; then may, as it runs in the context's thread.
    QThread* thread = QThread::create(std::move(work));
    QObject::connect(thread, &QThread::finished, context, std::move(then));
    // The thread object deletes itself, so a caller that keeps the returned pointer has to guard
    // it, as m_worker does with QPointer.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return thread;
}

QString shownName(const net::CalDavDiscovery::TaskList& list)
{
    return list.displayName.isEmpty() ? list.url.path() : list.displayName;
}

} // namespace

SyncDialog* SyncDialog::showMe(QWidget* parent)
{
    // The storage and the path count only when a dialog is created; one already open keeps what it
    // was built with.
    showOne(parent, TaskStorageAccess::storage(), SyncAccount::defaultPath());
    return instance();
}

SyncDialog::SyncDialog(QWidget* parent, std::shared_ptr<TaskStorage> storage, const QString& accountPath)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_storage(std::move(storage))
    , m_accountPath(accountPath)
{
    // Modal to its window only: the tray menu stays usable while it shows.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Sync"));
    setSizeGripEnabled(true);
    setMinimumSize(460, 420);

    // Without a store m_groups stays empty. _fillChoices() then makes no rows and accept() finds
    // no links, so neither gets as far as using m_storage.
    if (m_storage)
        m_groups = AccountSetup::groupsOf(*m_storage);
    for (AccountSetup::Group& group : m_groups)
        group.name = GroupNames::displayName(group.id, group.name);
    // Loaded before the content is built, because _fillChoices() already offers the saved links.
    m_saved.load(m_accountPath);

    const DialogStrips strips(this);
    _buildContent(strips.content());
    _buildButtons(strips.buttonStrip());
    _fillChoices();

    if (m_saved.isSet()) {
        m_serverEdit->setText(m_saved.m_server.toString());
        m_userEdit->setText(m_saved.m_user);
        // Off for an account that exists already, so that OK in a reopened dialog brings in
        // further lists as groups only when the user ticks the box.
        m_otherListsBox->setChecked(false);
        // The lists show once the password is there.
        _setBusy(true, tr("Reading the password..."));
        PasswordStore::read(m_saved, this, [this](const PasswordOutcome& outcome) {
            // Busy ends before _onFind() is called, which sets it again for the search.
            _setBusy(false);
            m_statusLabel->setText(outcome.ok ? QString() : PasswordPrompt::reasonFor(m_saved, outcome));
            // A password already in the field wins over the stored one, and no search is started
            // for it. When the read failed, the reason stays in the status label and the user
            // types the password.
            if (!outcome.ok || !m_passwordEdit->text().isEmpty())
                return;
            m_passwordEdit->setText(outcome.password);
            _onFind();
        });
    }
    _updateButtons();
}

SyncDialog::~SyncDialog()
{
    // Ending its event loop ends the request it waits for: a server that never answers holds nothing.
    if (m_worker) {
        // The work holds its own shared objects, not this dialog, so it can still finish if the
        // wait runs out. Its follow-up is dropped, as the context it was connected with is gone.
        m_worker->quit();
        m_worker->wait(workerEndMs);
    }
}

void SyncDialog::_buildContent(QWidget* content)
{
    auto* layout = new QVBoxLayout(content);
    auto* title = new QLabel(tr("<strong>Sync your groups with task lists on a CalDAV server</strong>"), content);
    title->setTextFormat(Qt::RichText);
    title->setWordWrap(true);
    layout->addWidget(title);

    auto* form = new QFormLayout;
    m_serverEdit = new QLineEdit(content);
    m_serverEdit->setPlaceholderText(tr("https://dav.example.org/"));
    m_userEdit = new QLineEdit(content);
    m_passwordEdit = new QLineEdit(content);
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    form->addRow(tr("Server address:"), m_serverEdit);
    form->addRow(tr("User name:"), m_userEdit);
    form->addRow(tr("Password:"), m_passwordEdit);
    layout->addLayout(form);

    auto* findRow = new QHBoxLayout;
    m_findButton = new QPushButton(tr("Find task lists"), content);
    m_statusLabel = new QLabel(content);
    m_statusLabel->setWordWrap(true);
    // Names and addresses the user typed are shown as typed.
    m_statusLabel->setTextFormat(Qt::PlainText);
    findRow->addWidget(m_findButton);
    findRow->addWidget(m_statusLabel, 1);
    layout->addLayout(findRow);

    auto* heading = new QLabel(tr("Each group syncs with:"), content);
    layout->addSpacing(6);
    layout->addWidget(heading);

    auto* choices = new QWidget;
    m_choiceLayout = new QGridLayout(choices);
    m_choiceLayout->setColumnStretch(2, 1);
    auto* area = new QScrollArea(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBar(new FancyScrollbar(Qt::Vertical, area));
    area->setWidget(choices);
    // The panel's own background shows through.
    area->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which turns the widget's background filling on.
    choices->setAutoFillBackground(false);
    layout->addWidget(area, 1);

    m_otherListsBox = new QCheckBox(tr("Add the other task lists as groups"), content);
    m_otherListsBox->setChecked(true);
    layout->addWidget(m_otherListsBox);

    // The fields are watched through textEdited, which setText() does not emit. Filling in the
    // saved account or the stored password therefore does not count as an edit that discards the
    // lists found.
    connect(m_findButton, &QPushButton::clicked, this, &SyncDialog::_onFind);
    for (QLineEdit* edit : {m_serverEdit, m_userEdit, m_passwordEdit})
        connect(edit, &QLineEdit::textEdited, this, &SyncDialog::_onFieldsEdited);
}

void SyncDialog::_buildButtons(QWidget* strip)
{
    auto* layout = new QHBoxLayout(strip);
    m_stopButton = new QPushButton(tr("Stop syncing"), strip);
    m_okButton = new QPushButton(tr("OK"), strip);
    auto* cancelButton = new QPushButton(tr("Cancel"), strip);
    layout->addWidget(m_stopButton);
    layout->addStretch();
    layout->addWidget(m_okButton);
    layout->addWidget(cancelButton);

    connect(m_stopButton, &QPushButton::clicked, this, &SyncDialog::_onStop);
    connect(m_okButton, &QPushButton::clicked, this, &SyncDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &SyncDialog::reject);
}

void SyncDialog::_fillChoices()
{
    int row = 0;
    for (const AccountSetup::Group& group : m_groups) {
        auto* combo = new QComboBox(m_choiceLayout->parentWidget());
        const FocusGroup stored = m_storage->getGroup(group.id);
        auto* label = new QLabel(m_choiceLayout->parentWidget());
        label->setTextFormat(Qt::PlainText);
        label->setText(group.name);
        label->setBuddy(combo);
        auto* icon = new QLabel(m_choiceLayout->parentWidget());
        icon->setPixmap(IconsHelper::groupIcon(group.id, stored.iconName(), stored.tasks().isEmpty()).pixmap(16, 16));
        m_choiceLayout->addWidget(icon, row, 0);
        m_choiceLayout->addWidget(label, row, 1);
        m_choiceLayout->addWidget(combo, row, 2);
        m_choices.insert(group.id, combo);
        ++row;
    }
    // Few groups stay at the top.
    m_choiceLayout->setRowStretch(row, 1);
    // No search has run yet, so each combo box offers "Not synced" and at most its saved list, and
    // stays disabled.
    _offerLists(m_saved.m_links);
}

void SyncDialog::_offerLists(const QList<SyncAccount::Link>& preferred)
{
    const QList<net::CalDavDiscovery::TaskList> lists =
        m_setup ? m_setup->lists() : QList<net::CalDavDiscovery::TaskList>();
    for (const AccountSetup::Group& group : m_groups) {
        QComboBox* combo = m_choices.value(group.id);
        // Clearing loses the current choice. A caller that wants to keep the choices passes the
        // result of _chosenLinks(), which is a separate list made before this runs.
        combo->clear();
        combo->addItem(tr("Not synced"), NotSynced);
        for (const net::CalDavDiscovery::TaskList& list : lists) {
            combo->addItem(shownName(list), ExistingList);
            combo->setItemData(combo->count() - 1, list.url, urlRole);
        }
        // Points into preferred, which stays unchanged here; if a group has several links, the
        // last one counts.
        const SyncAccount::Link* link = nullptr;
        for (const SyncAccount::Link& candidate : preferred)
            if (candidate.group == group.id)
                link = &candidate;
        // Before the lists are found, a saved link still shows what the group syncs with.
        if (!m_setup && link && link->list.isValid()) {
            combo->addItem(link->displayName, ExistingList);
            combo->setItemData(combo->count() - 1, link->list, urlRole);
        }
        if (m_setup)
            combo->addItem(tr("New list"), NewList);
        // With two lists found the entries are 0 "Not synced", 1 and 2 the lists, 3 "New list". A
        // link whose list is gone makes findData() return -1, which qMax() turns into 0, "Not
        // synced". A link without an address means a list to be made and takes the last entry, 4 -
        // 1 = 3.
        int chosen = 0;
        if (link && link->list.isValid())
            chosen = qMax(0, combo->findData(link->list, urlRole));
        else if (link && m_setup)
            chosen = combo->count() - 1;
        combo->setCurrentIndex(chosen);
        combo->setEnabled(m_setup != nullptr);
    }
}

QList<SyncAccount::Link> SyncDialog::_chosenLinks() const
{
    // Groups set to "Not synced" get no link at all. A link with an empty address stands for a
    // list still to be made, named after its group; accept() and _offerLists() rely on that
    // meaning.
    QList<SyncAccount::Link> links;
    for (const AccountSetup::Group& group : m_groups) {
        const QComboBox* combo = m_choices.value(group.id);
        switch (combo->currentData(kindRole).toInt()) {
        case ExistingList:
            links.append({group.id, combo->currentData(urlRole).toUrl(), combo->currentText()});
            break;
        case NewList:
            links.append({group.id, QUrl(), group.name});
            break;
        default:
            break;
        }
    }
    return links;
}

QUrl SyncDialog::_serverUrl() const
{
    QString typed = m_serverEdit->text().trimmed();
    // A bare host name is meant for the secure address.
    if (!typed.isEmpty() && !typed.contains(QLatin1String("://")))
        typed.prepend(QLatin1String("https://"));
    const QUrl url(typed, QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    return url.isValid() && web && !url.host().isEmpty() ? url : QUrl();
}

void SyncDialog::_onFind()
{
    const QUrl server = _serverUrl();
    if (!server.isValid()) {
        m_statusLabel->setText(tr("Type the server's address, such as https://dav.example.org/"));
        m_serverEdit->setFocus();
        return;
    }
    if (m_userEdit->text().isEmpty()) {
        m_statusLabel->setText(tr("Type your user name on the server."));
        m_userEdit->setFocus();
        return;
    }
    // Only the address and the user name are required; an empty password is tried as it stands.
    auto setup = std::make_shared<AccountSetup>(server, m_userEdit->text(), m_passwordEdit->text());
    auto status = std::make_shared<AccountSetup::Status>(AccountSetup::Done);
    _setBusy(true, tr("Looking for the task lists on %1...").arg(server.host()));
    m_worker = runOnWorker(
        this, [setup, status] { *status = setup->discover(); },
        [this, setup, status] {
            // Set before _onFound(), which reads the lists from m_setup and enables the combo
            // boxes and OK by it. A failed search leaves m_setup as it was.
            if (*status == AccountSetup::Done)
                m_setup = setup;
            _onFound(*status);
            if (*status != AccountSetup::Done)
                return;
            // The first lists found take the saved or default links; later ones keep the choices made.
            const bool first = !m_listsOffered;
            m_listsOffered = true;
            if (!first)
                _offerLists(_chosenLinks());
            else if (m_saved.isSet())
                _offerLists(m_saved.m_links);
            else
                _offerLists(AccountSetup::defaultLinks(m_groups, setup->lists()));
        });
}

void SyncDialog::_onFound(AccountSetup::Status status)
{
    _setBusy(false);
    if (status != AccountSetup::Done) {
        m_statusLabel->setText(_failureText(status));
        return;
    }
    // The count of one has its own text because %n picks a plural form only from a loaded
    // translation; the plain source text would read "1 task lists found."
    const int count = int(m_setup->lists().size());
    if (count == 0)
        m_statusLabel->setText(tr("No task lists yet: choose \"New list\" for the groups to sync."));
    else
        m_statusLabel->setText(count == 1 ? tr("1 task list found.") : tr("%n task lists found.", "", count));
}

void SyncDialog::_onFieldsEdited()
{
    // Lists found with other credentials may not be what these reach: they are looked for again,
    // and the choices shown meanwhile stay for then.
    if (m_setup) {
        // Without m_setup, OK is disabled and Find becomes the default button again. The status
        // goes too, as it speaks of the lists just dropped.
        m_setup.reset();
        for (QComboBox* combo : std::as_const(m_choices))
            combo->setEnabled(false);
        m_statusLabel->clear();
    }
    _updateButtons();
}

void SyncDialog::accept()
{
    // Checked here as well as through the button's state, since accept() is public and can be
    // called without a click on OK.
    if (m_busy || !m_setup)
        return;
    QList<SyncAccount::Link> links = _chosenLinks();
    if (links.isEmpty()) {
        m_statusLabel->setText(tr("Choose a task list for at least one group."));
        return;
    }
    // Compares each pair of links once. Links for new lists have empty addresses, which are equal
    // to each other, so only valid addresses are compared: two groups may both choose "New list".
    for (int i = 0; i < links.size(); ++i)
        for (int j = i + 1; j < links.size(); ++j)
            if (links[i].list.isValid() && links[i].list == links[j].list) {
                m_statusLabel->setText(tr("The list \"%1\" is chosen for two groups.").arg(links[i].displayName));
                return;
            }
    bool toMake = false;
    for (const SyncAccount::Link& link : links)
        toMake = toMake || link.list.isEmpty();
    if (!toMake) {
        _save(links);
        return;
    }
    // The worker's own copy: the window reads the lists found meanwhile.
    auto setup = std::make_shared<AccountSetup>(*m_setup);
    auto status = std::make_shared<AccountSetup::Status>(AccountSetup::Done);
    // On the heap because the worker goes on after this function has returned. _onListsMade() gets
    // these links whether or not makeLists() succeeded.
    auto made = std::make_shared<QList<SyncAccount::Link>>(links);
    _setBusy(true, tr("Making the new task lists..."));
    m_worker = runOnWorker(
        this, [setup, status, made] { *status = setup->makeLists(*made); },
        [this, setup, status, made] {
            // It knows the lists it made too.
            m_setup = setup;
            _onListsMade(*status, *made);
        });
}

// Runs with m_setup already replaced by the worker's copy, which both _offerLists() and _save()
// read. After a failure, links still without an address select "New list" again and the dialog
// stays open for another OK.
void SyncDialog::_onListsMade(AccountSetup::Status status, const QList<SyncAccount::Link>& links)
{
    _setBusy(false);
    if (status != AccountSetup::Done) {
        m_statusLabel->setText(_failureText(status));
        // The lists made so far are offered as found ones now.
        _offerLists(links);
        return;
    }
    _save(links);
}

void SyncDialog::_save(const QList<SyncAccount::Link>& links)
{
    SyncAccount account = m_setup->finish(*m_storage, links, m_otherListsBox->isChecked());
    // The dialog has no field for the interval, so the saved account's value is carried over.
    account.m_intervalMinutes = m_saved.m_intervalMinutes;
    // The file is written before the password: when this fails, the secret service has not been
    // touched, the former account is still in m_saved and the dialog stays open.
    if (!account.save(m_accountPath)) {
        MessageBoxes::show(QMessageBox::Critical, this, windowTitle(),
                           tr("The account could not be saved in \"%1\".").arg(m_accountPath), QMessageBox::Ok,
                           QMessageBox::NoButton, Qt::PlainText);
        return;
    }
    const QString password = m_passwordEdit->text();
    _setBusy(true, tr("Keeping the password..."));
    PasswordStore::write(account, password, this, [this, account, password](const PasswordOutcome& outcome) {
        _finish(account, password, outcome);
    });
}

void SyncDialog::_finish(const SyncAccount& account, const QString& password, const PasswordOutcome& kept)
{
    _setBusy(false);
    // The password under the former name would stay behind for good.
    if (m_saved.isSet() && PasswordStore::keyOf(m_saved) != PasswordStore::keyOf(account))
        PasswordStore::erase(m_saved, this, [](const PasswordOutcome&) {});
    // Replaced only after the comparison above, which needs the former account to see whether its
    // password lies under another key.
    m_saved = account;
    // Emitted even when the password was not kept, and before the message box, which waits for the
    // user.
    emit accountChanged(account, password);
    if (!kept.ok) {
        // Asked for again at each start: whoever runs the syncs has it until then.
        const QString text = kept.serviceMissing
            ? PasswordPrompt::reasonFor(account, kept)
            : tr("The secret service did not keep the password, so it is asked for at the next start.");
        MessageBoxes::show(QMessageBox::Information, this, windowTitle(), text, QMessageBox::Ok, QMessageBox::NoButton,
                           Qt::PlainText);
    }
    QDialog::accept();
}

void SyncDialog::_onStop()
{
    if (!m_saved.isSet() || m_busy)
        return;
    // Names the saved server, not the one in the field, which may have been edited since.
    const QString question =
        tr("Stop syncing with %1? The tasks stay here and on the server.").arg(m_saved.m_server.host());
    if (MessageBoxes::show(QMessageBox::Question, this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::No, Qt::PlainText)
        != QMessageBox::Yes)
        return;
    // A file that is already missing counts as removed. If the removal fails, the password and
    // m_saved are left alone, so the account stays whole.
    if (QFile::exists(m_accountPath) && !QFile::remove(m_accountPath)) {
        MessageBoxes::show(QMessageBox::Critical, this, windowTitle(),
                           tr("The account could not be removed from \"%1\".").arg(m_accountPath), QMessageBox::Ok,
                           QMessageBox::NoButton, Qt::PlainText);
        return;
    }
    _setBusy(true);
    // The outcome is not looked at: the account file is gone by now, so the removal is announced
    // even if the password could not be erased.
    PasswordStore::erase(m_saved, this, [this](const PasswordOutcome&) {
        _setBusy(false);
        m_saved = SyncAccount();
        emit accountRemoved();
        QDialog::accept();
    });
}

// The end of a step leaves the status text alone, so callers set the result after _setBusy(false).
// While busy the fields are read-only, so no edit can reset m_setup under a running worker.
void SyncDialog::_setBusy(bool busy, const QString& status)
{
    m_busy = busy;
    if (busy)
        m_statusLabel->setText(status);
    // What the work under way was started with stays as it is until it ends.
    for (QLineEdit* edit : {m_serverEdit, m_userEdit, m_passwordEdit})
        edit->setReadOnly(busy);
    for (QComboBox* combo : std::as_const(m_choices))
        combo->setEnabled(!busy && m_setup);
    m_otherListsBox->setEnabled(!busy);
    _updateButtons();
}

void SyncDialog::_updateButtons()
{
    // Everything here follows from m_busy, m_setup and m_saved, so this has to run again after a
    // change to them that leaves the dialog open.
    m_findButton->setEnabled(!m_busy);
    m_okButton->setEnabled(!m_busy && m_setup);
    // Return in a field does the next step: find the lists, then save.
    m_findButton->setDefault(!m_setup);
    m_okButton->setDefault(m_setup != nullptr);
    m_stopButton->setEnabled(!m_busy && m_saved.isSet());
}

QString SyncDialog::_failureText(AccountSetup::Status status) const
{
    // The field still holds the address that was tried: it was read-only during the work, and the
    // callers ask for this text as soon as the work has ended.
    const QString host = _serverUrl().host();
    if (status == AccountSetup::CreateFailed)
        return tr("%1 did not make the new task list").arg(host);
    return SyncStatusText::problem(AccountSetup::resultOf(status, host), m_userEdit->text());
}

// Accepting and cancelling hide the dialog, so they release it here. Closing the window can reach
// both handlers; the second release changes nothing, as deleteLater() takes effect once.
void SyncDialog::hideEvent(QHideEvent* event)
{
    _release(this, event);
}

void SyncDialog::closeEvent(QCloseEvent* event)
{
    _release(this, event);
}
