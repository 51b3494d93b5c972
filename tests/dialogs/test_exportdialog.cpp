// Export to text: the rows and their check marks, the buttons' states, the one open dialog, and the
// file as written, byte for byte, through the file-dialog and message-box seams.
#include "dialogs/exportdialog.h"
#include "dialogs/filedialogs.h"
#include "filebytes.h"
#include "store/taskstorage.h"
#include "storefixture.h"
#include "widgets/messageboxes.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

// Opening with WriteOnly empties an existing file, and the QFile closes on return, so a reader
// that comes later sees exactly these bytes.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Matches the exact text and gives null when there is no such button. The callers use the result
// directly, so the texts they pass must match the dialog's English captions.
QPushButton* button(QWidget* dialog, const QString& text)
{
    for (QPushButton* candidate : dialog->findChildren<QPushButton*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// "+" checked, "-" unchecked, "x" disabled (no flags at all, unchecked), one letter per row.
QString checkMarks(QListWidget* list)
{
    QString marks;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        // The "!" is outside the legend above: a disabled row that is still ticked. It occurs in
        // no expected string, so such a row fails the comparison.
        if (item->flags() == Qt::NoItemFlags)
            marks += item->checkState() == Qt::Unchecked ? QLatin1Char('x') : QLatin1Char('!');
        else
            marks += item->checkState() == Qt::Checked ? QLatin1Char('+') : QLatin1Char('-');
    }
    return marks;
}

QStringList rowNames(QListWidget* list)
{
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

// "A" Select all, "N" Select none, "E" Export: upper case enabled, lower case disabled.
QString buttonStates(QWidget* dialog)
{
    // For example, "aNE" means that everything that can be ticked is ticked: Select all is off
    // while the other two buttons work.
    QString states;
    const QList<QPair<QString, QChar>> buttons = {
        {QStringLiteral("Select all"), QLatin1Char('A')},
        {QStringLiteral("Select none"), QLatin1Char('N')},
        {QStringLiteral("Export"), QLatin1Char('E')},
    };
    for (const auto& [text, letter] : buttons)
        states += button(dialog, text)->isEnabled() ? letter : letter.toLower();
    return states;
}

// Files the desktop was asked to open.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> m_urls;

public Q_SLOTS:
    // QDesktopServices calls this by its name, given as the string "open" in initTestCase(), so it
    // has to stay a slot with that name and a single QUrl parameter.
    void open(const QUrl& url) { m_urls.append(url); }
};

// A file-size limit that makes every write past it fail, as a full disk does.
class FileSizeLimit
{
public:
    // SIGXFSZ ends the process by default, so it is ignored before the limit goes down; a write
    // past the limit then fails with an error the program can handle. Just the soft limit changes,
    // as a lowered hard limit could not be raised again without privileges. The limit holds for
    // the whole process, so the object should live no longer than the write it is meant for.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is lifted before the old signal handling comes back, so there is no moment in
    // which a write could raise a signal that ends the process.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

class TestExportDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Files handed to the desktop land in m_opened instead of starting a program. The handler
    // stays in place for the whole run, so init() has to empty the list for each test.
    void initTestCase() { QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_opened, "open"); }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void init()
    {
        m_store = std::make_unique<StoreFixture>();
        QVERIFY(m_store->ready());
        m_opened.m_urls.clear();
    }

    void cleanup()
    {
        // The dialog reads the store when it exports, so it has to go before m_store is reset.
        // When a test has already ended the dialog, instance() is null and the delete does
        // nothing.
        delete ExportDialog::instance();
        QCOMPARE(FileDialogs::pendingAnswers(), 0);
        QCOMPARE(MessageBoxes::pendingAnswers(), 0);
        FileDialogs::takeAsked();
        MessageBoxes::takeShown();
        m_store.reset();
    }

    void writesTheExampleByteForByte()
    {
        addTask(TaskStorage::ms_inboxId, QStringLiteral("Buy milk"), QStringLiteral("2 litres"));
        addTask(TaskStorage::ms_inboxId, QStringLiteral("Call the bank"), QString(), true);
        const QString path = m_store->filePath(QStringLiteral("tasks.txt"));

        ExportDialog::showMe(nullptr, FocusGroup::Id());
        QPointer<ExportDialog> dialog = ExportDialog::instance();
        QVERIFY(dialog);
        // The click runs the whole export before it returns, file dialog included, so the answer
        // has to wait in the queue beforehand.
        FileDialogs::answerNext(path);
        button(dialog, QStringLiteral("Export"))->click();

        // An open task starts with "- ", a done one with "= ", and the done task stays under
        // Inbox. An empty line closes the group.
        QCOMPARE(fileBytes(path), QByteArray("[Inbox]\r\n- Buy milk (2 litres)\r\n= Call the bank\r\n\r\n"));
        const QList<FileDialogs::Asked> asked = FileDialogs::takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].caption, QStringLiteral("Export to"));
        QCOMPARE(asked[0].folder, QDir::homePath());
        QCOMPARE(asked[0].filter, QStringLiteral("Text files (*.txt)"));
        QCOMPARE(m_opened.m_urls, QList<QUrl>{QUrl::fromLocalFile(path)});
        QVERIFY(MessageBoxes::takeShown().isEmpty());

        // Used once: the accepted dialog is released and deleted.
        QVERIFY(!ExportDialog::instance());
        // No event loop runs at this point, so the deletion posted for the dialog has to be
        // delivered by hand before the QPointer can turn null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
    }

    // Placeholders in names and notes stay as typed; blank notes give no parentheses; line breaks in
    // notes, of whatever kind, become the file's CRLF; groups follow the row order (Inbox, custom,
    // Completed, Trash); an existing file is replaced whole.
    void writesTextsLiterally()
    {
        const FocusGroup::Id plans =
            m_store->storage().createGroup(QStringLiteral("Plans %1 & <b>"), QStringLiteral("star"));
        // The notes hold three kinds of line break, "\n", "\r\n" and "\r", each of which must come
        // out as a single CRLF. Spaces around the name and the notes do not reach the file: "  Pay
        // %1 " is written as "Pay %1".
        addTask(plans, QStringLiteral("  Pay %1 "), QStringLiteral(" %2 of %1\nthen %3\r\nor %4\rlast "));
        addTask(plans, QStringLiteral("Ring %2"), QStringLiteral(" \n\t "), true);
        addTask(TaskStorage::ms_inboxId, QStringLiteral("Ünïcode ✓"), QString());
        const TodoTask::Id trashed = addTask(TaskStorage::ms_inboxId, QStringLiteral("Old"), QString());
        m_store->storage().removeTask(TaskStorage::ms_inboxId, trashed, false);
        const QString path = m_store->filePath(QStringLiteral("tasks.txt"));
        // 4096 bytes are more than the export writes, so if the old content were not cut off, a
        // tail of "x" would show in the comparison.
        writeAll(path, QByteArray(4096, 'x'));

        ExportDialog::showMe(nullptr, FocusGroup::Id());
        // The Trash is not preselected; ticked, it comes last.
        QListWidget* list = ExportDialog::instance()->findChild<QListWidget*>();
        list->item(list->count() - 1)->setCheckState(Qt::Checked);
        FileDialogs::answerNext(path);
        button(ExportDialog::instance(), QStringLiteral("Export"))->click();

        const QByteArray expected = QStringLiteral("[Inbox]\r\n- Ünïcode ✓\r\n\r\n"
                                                   "[Plans %1 & <b>]\r\n"
                                                   "- Pay %1 (%2 of %1\r\nthen %3\r\nor %4\r\nlast)\r\n"
                                                   "= Ring %2\r\n\r\n"
                                                   "[Trash]\r\n- Old\r\n\r\n")
                                        .toUtf8();
        QCOMPARE(fileBytes(path), expected);
    }

    // The iCalendar choice: its own filter and extension, the calendar of the chosen groups, and the
    // file is not handed to the desktop (a calendar program would take it in at once).
    void writesAnICalendarFile()
    {
        const FocusGroup::Id work = threeGroups();
        const TodoTask::Id report = m_store->storage().getGroup(work).tasks().first();
        // Opening the dialog for Work ticks that row alone, so "Buy milk" in the Inbox must stay
        // out and one VTODO is expected.
        ExportDialog::showMe(nullptr, work);
        ExportDialog* dialog = ExportDialog::instance();
        QList<QRadioButton*> formats = dialog->findChildren<QRadioButton*>();
        QCOMPARE(formats.size(), 2);
        QCOMPARE(formats[0]->text(), QStringLiteral("Plain text"));
        QVERIFY(formats[0]->isChecked());
        QVERIFY(!dialog->calendarChosen());
        formats[1]->click();
        QVERIFY(dialog->calendarChosen());

        // The answer has no extension; with the calendar format chosen the dialog adds ".ics" and
        // not ".txt".
        FileDialogs::answerNext(m_store->filePath(QStringLiteral("tasks")));
        button(dialog, QStringLiteral("Export"))->click();
        const QList<FileDialogs::Asked> asked = FileDialogs::takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].filter, QStringLiteral("iCalendar files (*.ics)"));
        const QByteArray bytes = fileBytes(m_store->filePath(QStringLiteral("tasks.ics")));
        QVERIFY(bytes.startsWith("BEGIN:VCALENDAR\r\n"));
        QVERIFY(bytes.endsWith("END:VCALENDAR\r\n"));
        QCOMPARE(bytes.count("BEGIN:VTODO"), 1);
        QVERIFY(bytes.contains("SUMMARY:Report\r\n"));
        QVERIFY(bytes.contains("UID:" + report.toString(QUuid::WithoutBraces).toLatin1() + "\r\n"));
        QVERIFY(bytes.contains("CATEGORIES:Work\r\n"));
        QVERIFY(m_opened.m_urls.isEmpty());
        QVERIFY(!ExportDialog::instance());
    }

    // The rows are read when the dialog opens, the tasks when the user confirms.
    void nameWithoutExtensionGetsTxt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "tasks"
                                      << "tasks.txt";
        QTest::newRow("own extension") << "tasks.md"
                                       << "tasks.md";
        // The dot belongs to the folder and must not pass for an extension: just the last part of
        // the path counts. The test makes the "v1.2" folder beforehand, since an export into a
        // missing folder fails.
        QTest::newRow("dot in a folder name") << "v1.2/tasks"
                                              << "v1.2/tasks.txt";
    }

    void nameWithoutExtensionGetsTxt()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QVERIFY(QDir().mkpath(m_store->filePath(QStringLiteral("v1.2"))));
        addTask(TaskStorage::ms_inboxId, QStringLiteral("Buy milk"), QString());
        ExportDialog::showMe(nullptr, FocusGroup::Id());
        FileDialogs::answerNext(m_store->filePath(typed));
        button(ExportDialog::instance(), QStringLiteral("Export"))->click();
        QCOMPARE(fileBytes(m_store->filePath(written)), QByteArray("[Inbox]\r\n- Buy milk\r\n\r\n"));
        QCOMPARE(m_opened.m_urls, QList<QUrl>{QUrl::fromLocalFile(m_store->filePath(written))});
        // With "tasks.md" the two names mean the same file, which has to exist; in the other rows
        // nothing may be left under the name as typed.
        if (typed != written)
            QVERIFY(!QFile::exists(m_store->filePath(typed)));
    }

    void writesFromTheStoreAtConfirmation()
    {
        const FocusGroup::Id work = m_store->storage().createGroup(QStringLiteral("Work"), QStringLiteral("star"));
        addTask(work, QStringLiteral("Report"), QString());
        addTask(TaskStorage::ms_inboxId, QStringLiteral("First"), QString());
        ExportDialog::showMe(nullptr, FocusGroup::Id());

        // Between showing and confirming, a task joins the Inbox and the ticked Work group is
        // removed. The export must include "Later" and pass over the row whose group is gone,
        // without an empty [Work] section.
        addTask(TaskStorage::ms_inboxId, QStringLiteral("Later"), QString());
        m_store->storage().removeGroup(work);
        const QString path = m_store->filePath(QStringLiteral("tasks.txt"));
        FileDialogs::answerNext(path);
        button(ExportDialog::instance(), QStringLiteral("Export"))->click();

        QCOMPARE(fileBytes(path), QByteArray("[Inbox]\r\n- First\r\n- Later\r\n\r\n"));
    }

    void rowsAndPreselection_data()
    {
        QTest::addColumn<bool>("fromGroup");
        QTest::addColumn<bool>("trashFull");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<int>("currentRow");
        // Rows: Inbox, Work, Empty, Completed, Trash.
        QTest::newRow("every group") << false << false << "++xxx"
                                     << "aNE" << -1;
        // The Trash holds a task here, so its row can be ticked but is not preselected. That
        // leaves something for Select all to do, and it is enabled; in the row above, both rows
        // that can be ticked already are.
        QTest::newRow("every group but the Trash") << false << true << "++xx-"
                                                   << "ANE" << -1;
        // Opened from a group, the dialog ticks that group and makes its row the current one: Work
        // is row 1, counted from 0.
        QTest::newRow("one group") << true << false << "-+xxx"
                                   << "ANE" << 1;
    }

    void rowsAndPreselection()
    {
        QFETCH(bool, fromGroup);
        QFETCH(bool, trashFull);
        QFETCH(QString, marks);
        QFETCH(QString, buttons);
        QFETCH(int, currentRow);
        const FocusGroup::Id work = threeGroups();
        // The inner addTask() runs first, and its task goes straight to the Trash. "Buy milk"
        // remains, so the Inbox row stays enabled.
        if (trashFull)
            m_store->storage().removeTask(TaskStorage::ms_inboxId, addTask(TaskStorage::ms_inboxId, "Old", QString()),
                                          false);

        ExportDialog::showMe(nullptr, fromGroup ? work : FocusGroup::Id());
        ExportDialog* dialog = ExportDialog::instance();
        QListWidget* list = dialog->findChild<QListWidget*>();
        QCOMPARE(rowNames(list), (QStringList{"Inbox", "Work", "Empty", "Completed", "Trash"}));
        QCOMPARE(checkMarks(list), marks);
        QCOMPARE(buttonStates(dialog), buttons);
        QCOMPARE(list->currentRow(), currentRow);
        // The row keeps its group id as text with braces in a role of its own; selectNoneThenAll()
        // overwrites that text to make a bad id.
        QCOMPARE(list->item(1)->data(Qt::UserRole + 1).toString(), work.toString(QUuid::WithBraces));
        QVERIFY(!list->item(1)->icon().isNull());
        QCOMPARE(list->iconSize(), QSize(20, 20));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Export"));
        QCOMPARE(dialog->minimumSize(), QSize(400, 350));
        QVERIFY(dialog->isModal());
        QVERIFY(button(dialog, QStringLiteral("Export"))->isDefault());
    }

    void selectNoneThenAll()
    {
        const FocusGroup::Id work = threeGroups();
        ExportDialog::showMe(nullptr, FocusGroup::Id());
        ExportDialog* dialog = ExportDialog::instance();
        QListWidget* list = dialog->findChild<QListWidget*>();

        button(dialog, QStringLiteral("Select none"))->click();
        QCOMPARE(checkMarks(list), QStringLiteral("--xxx"));
        // With no row ticked there is nothing to untick or to export, so both of those buttons go
        // off.
        QCOMPARE(buttonStates(dialog), QStringLiteral("Ane"));
        QVERIFY(dialog->selectedGroups().isEmpty());

        // Ticking one row by hand updates the buttons too.
        list->item(1)->setCheckState(Qt::Checked);
        QCOMPARE(buttonStates(dialog), QStringLiteral("ANE"));
        QCOMPARE(dialog->selectedGroups(), QVector<QUuid>{work});

        // The disabled rows stay unticked, so the two rows that can be ticked count as everything
        // and the button turns itself off.
        button(dialog, QStringLiteral("Select all"))->click();
        QCOMPARE(checkMarks(list), QStringLiteral("++xxx"));
        QCOMPARE(buttonStates(dialog), QStringLiteral("aNE"));
        QCOMPARE(dialog->selectedGroups(), (QVector<QUuid>{TaskStorage::ms_inboxId, work}));

        // A row whose id text is no id is left out.
        list->item(0)->setData(Qt::UserRole + 1, QStringLiteral("not an id"));
        // The row is still ticked; its entry is dropped and not handed on as a null id.
        QCOMPARE(dialog->selectedGroups(), QVector<QUuid>{work});
    }

    void secondShowMeKeepsTheFirstDialog()
    {
        const FocusGroup::Id work = threeGroups();
        ExportDialog::showMe(nullptr, FocusGroup::Id());
        QPointer<ExportDialog> first = ExportDialog::instance();
        QListWidget* list = first->findChild<QListWidget*>();
        list->item(0)->setCheckState(Qt::Unchecked);

        ExportDialog::showMe(nullptr, work);
        // The second call names another group, yet it builds no new dialog while the first one is
        // open.
        QCOMPARE(ExportDialog::instance(), first.data());
        QCOMPARE(checkMarks(list), QStringLiteral("-+xxx"));
        QCOMPARE(QApplication::topLevelWidgets().count(qobject_cast<QWidget*>(first.data())), 1);

        // Cancel ends it; the next request builds a fresh dialog.
        button(first, QStringLiteral("Cancel"))->click();
        // instance() is empty at once, while the object itself lives until the deferred deletion
        // is delivered below.
        QVERIFY(!ExportDialog::instance());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        ExportDialog::showMe(nullptr, FocusGroup::Id());
        QVERIFY(ExportDialog::instance());
        // Ticks start from the store again: the Inbox, unticked by hand in the first dialog, is
        // ticked here.
        QCOMPARE(checkMarks(ExportDialog::instance()->findChild<QListWidget*>()), QStringLiteral("++xxx"));
    }

    void closingReleasesTheDialog()
    {
        ExportDialog::showMe(nullptr, FocusGroup::Id());
        QPointer<ExportDialog> dialog = ExportDialog::instance();
        QVERIFY(dialog->close());
        QVERIFY(!ExportDialog::instance());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
    }

    void unusablePathKeepsTheDialogOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("boxShown");
        // A cancelled file dialog is no failure, so no box may appear; the other rows expect one
        // each.
        QTest::newRow("cancelled") << QString() << false;
        QTest::newRow("missing folder") << "missing/tasks.txt" << true;
        QTest::newRow("a folder") << "folder" << true;
        QTest::newRow("inside a file") << "plain.txt/tasks.txt" << true;
        // The export must refuse the store's own file, which a text export would overwrite.
        QTest::newRow("the task database") << "database.xml" << true;
    }

    void unusablePathKeepsTheDialogOpen()
    {
        QFETCH(QString, name);
        QFETCH(bool, boxShown);
        addTask(TaskStorage::ms_inboxId, QStringLiteral("Buy milk"), QString());
        // Puts database.xml on disk, so that the last check can tell that the refused export left
        // it as XML.
        m_store->storage().commitNow();
        QVERIFY(QDir(m_store->folder()).mkdir(QStringLiteral("folder")));
        writeAll(m_store->filePath(QStringLiteral("plain.txt")), "plain");
        // The empty name must stay empty, because a path made from it would no longer mean a
        // cancelled dialog.
        const QString path = name.isEmpty() ? QString() : m_store->filePath(name);

        ExportDialog::showMe(nullptr, FocusGroup::Id());
        ExportDialog* dialog = ExportDialog::instance();
        FileDialogs::answerNext(path);
        if (boxShown)
            MessageBoxes::answerNext(QMessageBox::Ok);
        button(dialog, QStringLiteral("Export"))->click();

        const QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
        QCOMPARE(shown.size(), boxShown ? 1 : 0);
        if (boxShown)
            expectFailureBox(shown[0], path);
        QCOMPARE(ExportDialog::instance(), dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(m_opened.m_urls.isEmpty());
        QCOMPARE(fileBytes(m_store->filePath(QStringLiteral("plain.txt"))), QByteArray("plain"));
        QVERIFY(fileBytes(m_store->filePath(QStringLiteral("database.xml"))).startsWith("<?xml"));
    }

    // A write that fails half-way (here past a file-size limit, as on a full disk) leaves the
    // previous file whole and no leftover beside it, reports the failure, and keeps the dialog.
    void failedWriteKeepsThePreviousFile()
    {
        for (int i = 0; i < 50; ++i)
            addTask(TaskStorage::ms_inboxId, QStringLiteral("Task number %1").arg(i), QStringLiteral("with notes"));
        const QString path = m_store->filePath(QStringLiteral("tasks.txt"));
        writeAll(path, "previous export");
        // Compared again after the failure: a temporary file left beside the target would make the
        // list longer.
        const QStringList before = QDir(m_store->folder()).entryList(QDir::Files);

        ExportDialog::showMe(nullptr, FocusGroup::Id());
        ExportDialog* dialog = ExportDialog::instance();
        FileDialogs::answerNext(path);
        MessageBoxes::answerNext(QMessageBox::Ok);
        {
            // The block ends the limit right after the click, since the second export further down
            // needs to write past 64 bytes.
            const FileSizeLimit limit(64);
            button(dialog, QStringLiteral("Export"))->click();
        }

        const QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
        QCOMPARE(shown.size(), 1);
        expectFailureBox(shown[0], path);
        QCOMPARE(fileBytes(path), QByteArray("previous export"));
        QCOMPARE(QDir(m_store->folder()).entryList(QDir::Files), before);
        QCOMPARE(ExportDialog::instance(), dialog);
        QVERIFY(m_opened.m_urls.isEmpty());

        // With room again the same dialog writes the file.
        FileDialogs::answerNext(path);
        // No box answer is queued this time, as a success shows none. The single opened URL below
        // comes from this export, the failed one having opened nothing.
        button(dialog, QStringLiteral("Export"))->click();
        QVERIFY(fileBytes(path).startsWith("[Inbox]\r\n- Task number 0 (with notes)\r\n"));
        QCOMPARE(m_opened.m_urls.size(), 1);
    }

private:
    // The returned id lets a test trash the task later. A done task gets the current time as its
    // completion time, which none of the expected files contain.
    TodoTask::Id addTask(const FocusGroup::Id& group, const QString& name, const QString& notes, bool done = false)
    {
        const TodoTask::Id id = m_store->storage().createTask(group);
        m_store->storage().renameTask(id, name);
        m_store->storage().attachNotesToTask(id, notes);
        if (done)
            m_store->storage().completeTask(id, true, QDateTime::currentDateTime());
        return id;
    }

    // Inbox and Work hold tasks, Empty holds none; so do the Completed group and the Trash.
    FocusGroup::Id threeGroups()
    {
        const FocusGroup::Id work = m_store->storage().createGroup(QStringLiteral("Work"), QStringLiteral("star"));
        // A group without tasks gives a disabled row, the "x" at row 2 in the expected marks.
        m_store->storage().createGroup(QStringLiteral("Empty"), QStringLiteral("star_blue"));
        addTask(TaskStorage::ms_inboxId, QStringLiteral("Buy milk"), QString());
        addTask(work, QStringLiteral("Report"), QString());
        return work;
    }

    static void expectFailureBox(const MessageBoxes::Shown& box, const QString& path)
    {
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Ordivo"));
        QCOMPARE(box.text, QStringLiteral("Failed to open file \"%1\" for writing.").arg(path));
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The path is the user's: "<b>" in it is shown as typed.
        QCOMPARE(box.format, Qt::PlainText);
    }

    std::unique_ptr<StoreFixture> m_store;
    // Lives through the whole run, unlike the store, since the URL handler keeps pointing at it.
    OpenedUrls m_opened;
};

QTEST_MAIN(TestExportDialog)
#include "test_exportdialog.moc"
