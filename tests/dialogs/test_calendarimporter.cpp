// Importing an iCalendar file as the user does it: the file asked for through the file-dialog seam,
// the box that tells what came of it (also in Russian), one undo step, and bad files that change nothing.
#include "dialogs/calendarimporter.h"
#include "dialogs/filedialogs.h"
#include "filebytes.h"
#include "store/taskstorage.h"
#include "storefixture.h"
#include "widgets/messageboxes.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

// Line ends are CRLF, and the second task names the category Home, which is why the import test
// finds it in the Home group as well as in the target group. The "cut off" row reuses the first 80
// bytes: 75 of them run through "SUMMARY:First" and its line end, so the text stops at "END:V",
// inside the first task.
const QByteArray twoTasks = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:one@example\r\nSUMMARY:First\r\n"
                            "END:VTODO\r\nBEGIN:VTODO\r\nUID:two@example\r\nSUMMARY:Second\r\nCATEGORIES:Home\r\n"
                            "END:VTODO\r\nEND:VCALENDAR\r\n";

} // namespace

class TestCalendarImporter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The store is rebuilt before each test and each data row, so a check such as modification()
    // being 0 sees no changes from an earlier one.
    void init()
    {
        m_store = std::make_unique<StoreFixture>();
        QVERIFY(m_store->ready());
    }

    // The two seams keep their queues and records outside this object, so what one test leaves
    // there would reach the next. An unused answer fails the test here; the records of what was
    // asked and shown are simply emptied.
    void cleanup()
    {
        QCOMPARE(FileDialogs::pendingAnswers(), 0);
        QCOMPARE(MessageBoxes::pendingAnswers(), 0);
        FileDialogs::takeAsked();
        MessageBoxes::takeShown();
        m_store.reset();
    }

    void importsIntoTheGroupAndSaysSo()
    {
        TaskStorage& storage = m_store->storage();
        const FocusGroup::Id work = storage.createGroup(QStringLiteral("Work & <b>"), QStringLiteral("star"));
        const FocusGroup::Id home = storage.createGroup(QStringLiteral("Home"), QStringLiteral("star"));
        const QString path = write(QStringLiteral("tasks %1.ics"), twoTasks);

        // Both answers are queued before run(), which asks for the file and shows the result box
        // before it returns.
        FileDialogs::answerNext(path);
        MessageBoxes::answerNext(QMessageBox::Ok);
        CalendarImporter::run(nullptr, work);

        const QList<FileDialogs::Asked> asked = FileDialogs::takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].caption, QStringLiteral("Import iCalendar file"));
        QCOMPARE(asked[0].folder, QDir::homePath());
        QCOMPARE(asked[0].filter, QStringLiteral("iCalendar files (*.ics *.ical);;All files (*)"));
        QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].icon, QMessageBox::Information);
        QCOMPARE(shown[0].title, QStringLiteral("Ordivo"));
        QCOMPARE(shown[0].text, QStringLiteral("2 tasks imported into \"Work & <b>\"."));
        QCOMPARE(shown[0].format, Qt::PlainText);
        QCOMPARE(storage.getGroup(work).tasks().size(), 2);
        // The second task counts in both groups: its category adds a membership in Home besides
        // the group the import was aimed at.
        QCOMPARE(storage.getGroup(home).tasks().size(), 1);

        // Again: nothing new, and the box says why.
        FileDialogs::answerNext(path);
        MessageBoxes::answerNext(QMessageBox::Ok);
        // The tasks sit in Work while the target is now the Inbox, yet both count as present:
        // duplicates are looked for beyond the target group, and nothing is added to it.
        CalendarImporter::run(nullptr, TaskStorage::ms_inboxId);
        shown = MessageBoxes::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text,
                 QStringLiteral("0 tasks imported into \"Inbox\". 2 tasks of the file were there already."));
        QVERIFY(storage.getGroup(TaskStorage::ms_inboxId).tasks().isEmpty());

        // The import is one step: Ctrl+Z takes back both tasks and the membership in Home.
        QVERIFY(storage.undo());
        // A single undo() reaches the first import, which shows that the second one, having added
        // nothing, left no step of its own.
        QVERIFY(storage.getGroup(work).tasks().isEmpty());
        QVERIFY(storage.getGroup(home).tasks().isEmpty());
    }

    void cancelledChangesNothing()
    {
        // An empty path stands for a cancelled file dialog. No box answer is queued, since no box
        // may appear.
        FileDialogs::answerNext(QString());
        CalendarImporter::run(nullptr, TaskStorage::ms_inboxId);
        QVERIFY(MessageBoxes::takeShown().isEmpty());
        QCOMPARE(m_store->storage().modification(), 0);
    }

    void badFilesAreExplained_data()
    {
        QTest::addColumn<QString>("name");
        // Empty bytes mean that the test writes no content: the file is then either absent or, for
        // a name beginning with "huge", made by resize().
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << "missing.ics" << QByteArray()
                                 << "The file \"%1\" cannot be read. Nothing was imported.";
        QTest::newRow("not a calendar") << "notes %2.txt" << QByteArray("[Inbox]\r\n- Buy milk\r\n")
                                        << "The file \"%1\" is not an iCalendar file. Nothing was imported.";
        QTest::newRow("cut off") << "cut.ics" << twoTasks.left(80)
                                 << "The file \"%1\" is incomplete: it ends in the middle of a calendar. Nothing was "
                                    "imported.";
        QTest::newRow("too large") << "huge %2.ics" << QByteArray()
                                   << "The file \"%1\" is too large to import (more than 16 MB). Nothing was imported.";
        QTest::newRow("no tasks") << "events.ics"
                                  << QByteArray(
                                         "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:e\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                                  << "The file \"%1\" holds no tasks. Nothing was imported.";
    }

    void badFilesAreExplained()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QString path = m_store->filePath(name);
        if (!bytes.isEmpty())
            path = write(name, bytes);
        if (name.startsWith(QLatin1String("huge"))) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Sets the length without writing content: 67,108,864 bytes, well past the 16 MB that
            // the message names.
            QVERIFY(file.resize(64 * 1024 * 1024));
        }
        FileDialogs::answerNext(path);
        MessageBoxes::answerNext(QMessageBox::Ok);
        CalendarImporter::run(nullptr, TaskStorage::ms_inboxId);
        const QList<MessageBoxes::Shown> shown = MessageBoxes::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].icon, QMessageBox::Warning);
        // arg() fills in "%1" once, so a "%2" inside the path, as in "notes %2.txt", has to come
        // out untouched.
        QCOMPARE(shown[0].text, text.arg(path));
        QCOMPARE(shown[0].format, Qt::PlainText);
        QCOMPARE(m_store->storage().modification(), 0);
        QVERIFY(!m_store->storage().history()->canUndo());
    }

    void russianTexts()
    {
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/Language/ru_RU/translation")));
        QCoreApplication::installTranslator(&translator);
        // The result is built by hand, since resultText() needs no file or store. The two counts
        // ask for different Russian plural forms: 21 takes the singular "задача", 3 takes
        // "задачи".
        CalendarImport::Result result;
        result.status = CalendarImport::Imported;
        result.added = 21;
        result.present = 3;
        QCOMPARE(CalendarImporter::resultText(result, QString(), QStringLiteral("Работа")),
                 QStringLiteral("В «Работа» импортирована 21 задача. 3 задачи из файла уже были здесь."));
        result.status = CalendarImport::CutOff;
        QCOMPARE(
            CalendarImporter::resultText(result, QStringLiteral("/tmp/a.ics"), QString()),
            QStringLiteral("Файл «/tmp/a.ics» неполон: он обрывается посреди календаря. Ничего не импортировано."));
        // An installed translator changes the texts of the whole application, so it is taken out
        // before the local object goes away.
        QCoreApplication::removeTranslator(&translator);
    }

private:
    // An empty return tells that writing failed. Handed to the file-dialog seam it would mean
    // "cancelled", and the test would then fail at the missing box.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_store->filePath(name);
        return writeFileBytes(path, bytes) ? path : QString();
    }

    std::unique_ptr<StoreFixture> m_store;
};

QTEST_MAIN(TestCalendarImporter)
#include "test_calendarimporter.moc"
