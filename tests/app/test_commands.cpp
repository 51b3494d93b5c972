// Task commands: reading the arguments, the message that carries them, and carrying them out on a storage.
#include "app/commandarguments.h"
#include "app/commandexecutor.h"
#include "store/taskstorage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The clock for quick-add phrases, a Wednesday: "tomorrow" is 17 December 2026, and the next first
// of a month is 1 January 2027.
const QDateTime fixedNow(QDate(2026, 12, 16), QTime(10, 30));

// Puts the program's name in front, as in argv, so the rows hold only what a user types after it.
// An argument's number in an error text therefore counts from the first word of a row.
CommandArguments parsed(const QByteArrayList& words)
{
    return CommandArguments::parse(QByteArrayList{"ordivo"} + words);
}

} // namespace

// Each test function, and each data row, gets a new storage in its own temporary folder, because
// QTest calls init() and cleanup() around every one of them. Tests can therefore count on an Inbox
// without tasks and on no groups left over from another test.
class TestCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void arguments_data();
    void arguments();
    void displayIsNeededOnlyForWindows();
    void messagesRoundTrip();
    void foreignMessagesAreRefused_data();
    void foreignMessagesAreRefused();

    void addPutsTaskWhereAsked();
    void groupsThatTakeNoTasksChangeNothing();
    void listShowsOpenTasksOnce();
    void doneTakesAnUnambiguousPrefix();

private:
    CommandReply run(const QByteArrayList& words, bool quickAdd = true);

    // Declared before the storage, so that it is destroyed after it: members go in reverse order.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TaskStorage> m_storage;
};

void TestCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_storage = std::make_unique<TaskStorage>(m_dir->filePath(QStringLiteral("database.xml")));
    m_storage->setCommitPeriod(3600000);
    // When this check fails, QTest skips the test function, so no test runs on a storage that did
    // not open.
    QCOMPARE(m_storage->init(), TaskStorage::ErrorNone);
}

void TestCommands::cleanup()
{
    // The storage goes first, while its folder still exists; destroying the QTemporaryDir removes
    // the folder with the file in it.
    m_storage.reset();
    m_dir.reset();
}

// Takes the words through both halves, the parser and then the executor, without the message in
// between. Words that are no task command come back as a usage error with the parser's text, so a
// mistyped test shows up in its exit status or output.
CommandReply TestCommands::run(const QByteArrayList& words, bool quickAdd)
{
    const CommandArguments arguments = parsed(words);
    if (arguments.m_kind != CommandArguments::Task)
        return CommandReply::failure(CommandReply::UsageError, arguments.m_problem);
    // The quick-add parser gets its clock as a function, so phrases give the same dates on
    // whatever day the tests run.
    return CommandExecutor(*m_storage, quickAdd, QuickAddParser([] { return fixedNow; })).execute(arguments.m_request);
}

// The expected messages are compared as text, so a row must have the exact form: keys in
// alphabetical order, no blanks between them, and fields that were not given present as empty
// strings.
void TestCommands::arguments_data()
{
    QTest::addColumn<QByteArrayList>("words");
    // The enum travels as an int, which QTest can store in a column without a metatype
    // declaration.
    QTest::addColumn<int>("kind");
    // The request as its message, or the problem of a usage error.
    QTest::addColumn<QString>("expected");

    const auto task = [](const char* name, const QByteArrayList& words, const char* message) {
        QTest::newRow(name) << words << int(CommandArguments::Task) << QString::fromUtf8(message);
    };
    const auto usage = [](const char* name, const QByteArrayList& words, const QString& problem) {
        QTest::newRow(name) << words << int(CommandArguments::UsageError) << problem;
    };
    task("add, words joined", {"add", "Buy", "milk"}, R"({"command":"add","due":"","group":"","text":"Buy milk"})");
    task("add, options before and after", {"add", "--group", "Work", "Buy", "--due=tomorrow", "milk"},
         R"({"command":"add","due":"tomorrow","group":"Work","text":"Buy milk"})");
    // After "--" nothing is read as an option, so "--group" ends up in the text.
    task("add, text after --", {"add", "--", "--group", "x"},
         R"({"command":"add","due":"","group":"","text":"--group x"})");
    // The line break becomes one blank and the tab at the end is dropped.
    task("add, line breaks become blanks", {"add", "two\nlines\t"},
         R"({"command":"add","due":"","group":"","text":"two lines"})");
    task("list with flags", {"list", "--today", "--json", "--group", "Inbox"},
         R"({"command":"list","group":"Inbox","json":true,"today":true})");
    // The parser hands the id on as typed, braces and case included; matching it to a task is left
    // to the execution.
    task("done", {"done", "{ABC}"}, R"({"command":"done","id":"{ABC}"})");
    task("sync", {"sync"}, R"({"command":"sync"})");
    // The password field is there but empty, as the command line has no option for it: a row below
    // expects "--password" to be refused.
    task("account add", {"account", "add", "https://dav.example.org/", "--user", "ann"},
         R"({"command":"account-add","password":"","server":"https://dav.example.org/","user":"ann"})");
    task("account add, --user=", {"account", "add", "--user=ann", "http://127.0.0.1:5232/"},
         R"({"command":"account-add","password":"","server":"http://127.0.0.1:5232/","user":"ann"})");
    usage("sync with arguments", {"sync", "now"}, "\"sync\" takes no arguments.");
    usage("account without add", {"account", "remove"}, "\"account\" takes \"add URL --user NAME\".");
    usage("account add without user", {"account", "add", "https://dav.example.org/"},
          "\"account add\" needs --user NAME.");
    usage("account add, two addresses", {"account", "add", "https://a.example/", "https://b.example/", "--user", "a"},
          "\"account add\" takes one server address.");
    usage("account add, not an address", {"account", "add", "dav.example.org", "--user", "ann"},
          "\"dav.example.org\" is not a server address (https://...).");
    usage("account add, a password option", {"account", "add", "https://a.example/", "--user", "a", "--password", "x"},
          "Unknown option \"--password\" for \"account add\".");
    usage("no text", {"add"}, "The task's text is empty.");
    usage("option without value", {"add", "x", "--group"}, "The option --group needs a value.");
    usage("due for list", {"list", "--due", "x"}, "Unknown option \"--due\" for \"list\".");
    // The error names the option without its value: "--json=yes" is reported as "--json".
    usage("flag with a value", {"list", "--json=yes"}, "Unknown option \"--json\" for \"list\".");
    usage("list with text", {"list", "milk"}, "\"list\" takes no text: \"milk\".");
    usage("done without id", {"done"}, "\"done\" takes one task id.");
    usage("done with two ids", {"done", "a", "b"}, "\"done\" takes one task id.");
    usage("show with arguments", {"show", "now"}, "\"show\" takes no arguments.");
    usage("unknown command", {"remove"}, "Unknown command \"remove\".");
    // The byte C3 opens a two-byte sequence, but 28 cannot continue one. Counted after the
    // program's name, it is the third argument.
    usage("invalid UTF-8 in an option", {"add", "--group", "\xc3\x28", "x"}, "Argument 3 is not valid UTF-8 text.");
    // C0 AF would be "/" written in two bytes; UTF-8 allows only the shortest form.
    usage("overlong UTF-8", {"add", "\xc0\xaf"}, "Argument 2 is not valid UTF-8 text.");
    // One character over the limit. The next row has exactly 32767 and must still be a task.
    usage("text of 32,768 characters", {"add", QByteArray(32768, 'a')},
          "The task's text is 32768 characters long; a task's name takes at most 32767.");
    // The expected text stays empty, so arguments() checks only the kind and does not compare a
    // message of this length.
    QTest::newRow("longest text") << QByteArrayList{"add", QByteArray(32767, 'a')} << int(CommandArguments::Task)
                                  << QString();
    QTest::newRow("help") << QByteArrayList{"--help"} << int(CommandArguments::Help) << QString();
    QTest::newRow("version") << QByteArrayList{"--version"} << int(CommandArguments::Version) << QString();
    QTest::newRow("quick-add") << QByteArrayList{"quick-add"} << int(CommandArguments::QuickAdd) << QString();
    QTest::newRow("program") << QByteArrayList{} << int(CommandArguments::Program) << QString();
}

void TestCommands::arguments()
{
    QFETCH(QByteArrayList, words);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    const CommandArguments arguments = parsed(words);
    QCOMPARE(int(arguments.m_kind), kind);
    // The problem text and the message are each checked only for the kind that has one; for help,
    // version, quick-add and a plain start the kind is the whole result.
    if (kind == CommandArguments::UsageError)
        QCOMPARE(arguments.m_problem, expected);
    else if (kind == CommandArguments::Task && !expected.isEmpty())
        QCOMPARE(QString::fromUtf8(arguments.m_request.toMessage()), expected);
}

// Covers the decision made from the bare argv, before any application object is needed. A plain
// start, "show", "quick-add" and Qt's own options need a display; commands that only print, and an
// unknown word, do not, so they also work in a session without one.
void TestCommands::displayIsNeededOnlyForWindows()
{
    // The vector is taken by value so that the program's name can be inserted. The cast only fits
    // the signature of argv: the words are string literals and must not be written to.
    const auto needs = [](std::vector<const char*> words) {
        words.insert(words.begin(), "ordivo");
        return CommandArguments::needsDisplay(int(words.size()), const_cast<char**>(words.data()));
    };
    QVERIFY(needs({}));
    QVERIFY(needs({"show"}));
    QVERIFY(needs({"quick-add"}));
    QVERIFY(needs({"-platform", "offscreen"}));
    QVERIFY(!needs({"add", "x"}));
    QVERIFY(!needs({"list"}));
    QVERIFY(!needs({"--help"}));
    QVERIFY(!needs({"--version"}));
    QVERIFY(!needs({"nonsense"}));
}

// What toMessage() writes, fromMessage() must read back, for requests and for replies. The first
// request has a Cyrillic text, so characters beyond ASCII are covered too.
void TestCommands::messagesRoundTrip()
{
    for (const QByteArrayList& words :
         {QByteArrayList{"add", "--group", "G", "--due", "tomorrow", "Тест"}, QByteArrayList{"list", "--today"},
          QByteArrayList{"done", "ab12"}, QByteArrayList{"sync"},
          QByteArrayList{"account", "add", "https://a.example/", "--user", "a"}}) {
        CommandRequest request = parsed(words).m_request;
        // The parser leaves the password empty, so it is set here to take a filled field, with a
        // blank in it, through the message.
        if (request.m_action == CommandRequest::AddAccount)
            request.m_password = QStringLiteral("pass word");
        const std::optional<CommandRequest> back = CommandRequest::fromMessage(request.toMessage());
        QVERIFY(back);
        // Comparing the two messages covers all the fields that toMessage() writes, so a new field
        // needs no line of its own here.
        QCOMPARE(back->toMessage(), request.toMessage());
    }
    CommandReply reply = CommandReply::failure(CommandReply::Failed, QStringLiteral("why"));
    reply.m_output = QStringLiteral("out\n");
    const std::optional<CommandReply> back = CommandReply::fromMessage(reply.toMessage());
    QVERIFY(back);
    // Failed stands for exit status 1.
    QCOMPARE(back->m_exitStatus, 1);
    QCOMPARE(back->m_output, reply.m_output);
    QCOMPARE(back->m_error, reply.m_error);
}

// Each row breaks one rule of the format. A message must have exactly the fields of its command,
// each of the right type, and its values must keep the limits that the command line sets too.
void TestCommands::foreignMessagesAreRefused_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("not JSON") << QByteArray("{add");
    QTest::newRow("an array") << QByteArray("[\"add\"]");
    QTest::newRow("unknown command") << QByteArray(R"({"command":"purge"})");
    // "due" is missing: a field without a value has to be sent as an empty string, not left out.
    QTest::newRow("field missing") << QByteArray(R"({"command":"add","group":"","text":"x"})");
    // A number does not pass for a boolean: "json" is 1 here, not true.
    QTest::newRow("field of another type") << QByteArray(R"({"command":"list","group":"","json":1,"today":false})");
    QTest::newRow("field of another command") << QByteArray(R"({"command":"done","id":"ab","text":"x"})");
    // A single blank counts as empty text.
    QTest::newRow("empty text") << QByteArray(R"({"command":"add","due":"","group":"","text":" "})");
    // The limit of 32767 characters holds for messages as well, not only for typed words.
    QTest::newRow("text too long") << R"({"command":"add","due":"","group":"","text":")" + QByteArray(32768, 'a')
            + R"("})";
    QTest::newRow("account without a user")
        << QByteArray(R"({"command":"account-add","password":"p","server":"https://a.example/","user":""})");
    QTest::newRow("sync with a password") << QByteArray(R"({"command":"sync","password":"p"})");
    // The byte FF never occurs in UTF-8. This row is an ordinary literal because a raw one would
    // keep the escape as four characters.
    QTest::newRow("invalid UTF-8") << QByteArray("{\"command\":\"add\",\"due\":\"\",\"group\":\"\",\"text\":\"\xff\"}");
}

void TestCommands::foreignMessagesAreRefused()
{
    QFETCH(QByteArray, message);
    QVERIFY(!CommandRequest::fromMessage(message));
}

void TestCommands::addPutsTaskWhereAsked()
{
    const FocusGroup::Id work = m_storage->createGroup(QStringLiteral("Work"), QString());
    // "WORK" finds the group "Work", as case is ignored. "tomorrow 9am" is counted from fixedNow,
    // which gives 17 December at 9:00, and both words leave the name.
    const CommandReply added = run({"add", "--group", "WORK", "Call", "Ann", "tomorrow", "9am"});
    QCOMPARE(added.m_exitStatus, 0);
    // The output is the id of the new task with white space around it, which trimmed() takes off
    // before it is parsed.
    const TodoTask task = m_storage->get(QUuid::fromString(added.m_output.trimmed()));
    QCOMPARE(task.name(), QStringLiteral("Call Ann"));
    QCOMPARE(task.timeDue(), QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
    QCOMPARE(m_storage->getGroup(work).tasks(), QList<TodoTask::Id>{task.id()});

    // --due wins over a phrase, and the phrase still leaves the name.
    const CommandReply due = run({"add", "--due", "2027-05-05", "Pay", "rent", "tomorrow"});
    const TodoTask paid = m_storage->get(QUuid::fromString(due.m_output.trimmed()));
    QCOMPARE(paid.name(), QStringLiteral("Pay rent"));
    // A date without a time is kept as the start of that day.
    QCOMPARE(paid.timeDue(), QDate(2027, 5, 5).startOfDay());
    // The Inbox is where a task goes without --group. It holds just this one, since the first task
    // went to "Work".
    QCOMPARE(m_storage->getGroup(TaskStorage::ms_inboxId).tasks(), QList<TodoTask::Id>{paid.id()});
    QVERIFY(!paid.repeats());

    // A repetition becomes the rule, its first day the due date; in quotes it stays text.
    const CommandReply rent = run({"add", "Pay", "rent", "every", "month", "on", "the", "1st"});
    const TodoTask monthly = m_storage->get(QUuid::fromString(rent.m_output.trimmed()));
    QCOMPARE(monthly.name(), QStringLiteral("Pay rent"));
    QCOMPARE(monthly.repeatRule(), QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=1"));
    QVERIFY(!monthly.repeatsFromCompletion());
    // Counted from 16 December 2026, the next first of a month is 1 January 2027.
    QCOMPARE(monthly.timeDue(), QDate(2027, 1, 1).startOfDay());
    const CommandReply quoted = run({"add", "Read", "\"every", "day\""});
    const TodoTask book = m_storage->get(QUuid::fromString(quoted.m_output.trimmed()));
    QVERIFY(!book.repeats());
    // Only the words are looked for, so the test leaves open whether the quote marks stay in the
    // name.
    QVERIFY(book.name().contains(QStringLiteral("every day")));

    // With quick add turned off the text is the name, word for word.
    const CommandReply plain = run({"add", "Call", "Ann", "tomorrow"}, false);
    const TodoTask kept = m_storage->get(QUuid::fromString(plain.m_output.trimmed()));
    QCOMPARE(kept.name(), QStringLiteral("Call Ann tomorrow"));
    QVERIFY(!kept.timeDue().isValid());
}

void TestCommands::groupsThatTakeNoTasksChangeNothing()
{
    // The storage accepts two names that differ only in case, while --group ignores case, so
    // "TWICE" fits both.
    m_storage->createGroup(QStringLiteral("Twice"), QString());
    m_storage->createGroup(QStringLiteral("twice"), QString());
    // Read after the groups are made, so their creation does not count. The same number at the end
    // shows that the refused commands changed nothing.
    const int before = m_storage->modification();
    const CommandReply trash = run({"add", "--group", "Trash", "x"});
    QCOMPARE(trash.m_exitStatus, 1);
    QCOMPARE(trash.m_error, QStringLiteral("\"Trash\" holds no open tasks: use the Inbox or a group of your own."));
    const CommandReply twice = run({"add", "--group", "TWICE", "x"});
    QCOMPARE(twice.m_exitStatus, 1);
    QCOMPARE(twice.m_error, QStringLiteral("2 groups are named \"TWICE\"; rename one of them."));
    QCOMPARE(run({"list", "--group", "Completed"}).m_exitStatus, 1);
    QCOMPARE(m_storage->modification(), before);
    QCOMPARE(twice.m_output, QString());
}

void TestCommands::listShowsOpenTasksOnce()
{
    const FocusGroup::Id home = m_storage->createGroup(QStringLiteral("Home"), QString());
    // The tab in the name matters: plain output separates its columns by tabs, so there the name
    // is expected as "In two", while JSON keeps the tab. The due dates come from the real date, as
    // run() gives fixedNow to the quick-add parser only.
    const TodoTask::Id both =
        m_storage->createTask(TaskStorage::ms_inboxId, QStringLiteral("In\ttwo"), QDate::currentDate().startOfDay());
    // The task is now in two groups, yet it must be listed once, with both named in its last
    // column.
    m_storage->addTask(home, both);
    const TodoTask::Id later =
        m_storage->createTask(home, QStringLiteral("Later"), QDateTime(QDate::currentDate().addDays(3), QTime(18, 5)));
    const TodoTask::Id ticked = m_storage->createTask(TaskStorage::ms_inboxId, QStringLiteral("Ticked"));
    m_storage->completeTask(ticked, true, QDateTime::currentDateTime());

    const QString bothId = both.toString(QUuid::WithoutBraces);
    const QString laterId = later.toString(QUuid::WithoutBraces);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString laterDue = QDate::currentDate().addDays(3).toString(Qt::ISODate) + QStringLiteral(" 18:05");
    // The task due today comes first. A due time at the start of the day is shown as the date
    // alone, any other with its hour, as in 18:05. The ticked task is missing.
    QCOMPARE(run({"list"}).m_output,
             bothId + "\t" + today + "\tIn two\tInbox, Home\n" + laterId + "\t" + laterDue + "\tLater\tHome\n");
    QCOMPARE(run({"list", "--today"}).m_output, bothId + "\t" + today + "\tIn two\tInbox, Home\n");
    // Each task takes one line, so counting line ends counts tasks: "Later" is only in Home and
    // the other Inbox task is ticked.
    QCOMPARE(run({"list", "--group", "inbox"}).m_output.count(QLatin1Char('\n')), 1);

    // The JSON output is one object per line, not one array, so each line is parsed by itself.
    const QStringList lines = run({"list", "--json"}).m_output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    const QJsonObject first = QJsonDocument::fromJson(lines.first().toUtf8()).object();
    QCOMPARE(first.value(QStringLiteral("id")).toString(), bothId);
    QCOMPARE(first.value(QStringLiteral("due")).toString(), today);
    QCOMPARE(first.value(QStringLiteral("name")).toString(), QStringLiteral("In\ttwo"));
    QCOMPARE(first.value(QStringLiteral("groups")).toVariant().toStringList(), QStringList({"Inbox", "Home"}));
    const QJsonObject second = QJsonDocument::fromJson(lines.last().toUtf8()).object();
    // Compared as a moment and not as text, which leaves the exact form of the written time open.
    QCOMPARE(QDateTime::fromString(second.value(QStringLiteral("due")).toString(), Qt::ISODate),
             m_storage->get(later).timeDue());
}

void TestCommands::doneTakesAnUnambiguousPrefix()
{
    // Seventeen ids: at least two share their first digit.
    QHash<QChar, QList<TodoTask::Id>> byFirstDigit;
    QChar shared;
    for (int i = 0; i < 17; ++i) {
        const TodoTask::Id id = m_storage->createTask(TaskStorage::ms_inboxId, QStringLiteral("Task"));
        const QChar digit = id.toString(QUuid::WithoutBraces).front();
        byFirstDigit[digit] << id;
        // An id begins with one of 16 hexadecimal digits, so this is reached at least once. If
        // several digits reach two, the last one to do so is kept, and its list may still grow
        // beyond two.
        if (byFirstDigit[digit].size() == 2)
            shared = digit;
    }
    const int before = m_storage->modification();
    const CommandReply ambiguous = run({"done", QString(shared).toUtf8()});
    QCOMPARE(ambiguous.m_exitStatus, 1);
    // The start of the message is not compared, as the number of matching tasks differs from run
    // to run with the random ids.
    QVERIFY(ambiguous.m_error.endsWith(
        QStringLiteral("open tasks have ids beginning with \"%1\"; give more of the id.").arg(shared)));
    QCOMPARE(m_storage->modification(), before);

    const TodoTask::Id chosen = byFirstDigit[shared].first();
    // A whole id is also accepted in braces and upper case, unlike the form that the list prints.
    const QByteArray braced = chosen.toString(QUuid::WithBraces).toUpper().toUtf8();
    QCOMPARE(run({"done", braced}).m_exitStatus, 0);
    QVERIFY(m_storage->get(chosen).completed());
    // A ticked task is no longer open: its id is not found again, and the other one is now alone.
    QCOMPARE(run({"done", braced}).m_exitStatus, 1);
    const TodoTask::Id other = byFirstDigit[shared].at(1);
    // With three or more ids on this digit, at least two would still be open and the prefix
    // ambiguous, so this part runs only for exactly two.
    if (byFirstDigit[shared].size() == 2) {
        QCOMPARE(run({"done", QString(shared).toUtf8()}).m_exitStatus, 0);
        QVERIFY(m_storage->get(other).completed());
    }
}

// Creates a QCoreApplication only, so these tests run without a display.
QTEST_GUILESS_MAIN(TestCommands)
#include "test_commands.moc"
