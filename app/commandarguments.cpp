/*
 * Turns the raw argument bytes into a kind of start and, for a task command, a filled
 * CommandRequest. needsDisplay() looks at the first argument alone and can run before parse(),
 * which reads the whole list. parse() decodes the words, takes off the command, sorts options from
 * text and leaves limits and empty fields to CommandRequest::problem(). "account" branches off to
 * _parseAccount(), which goes on with the same result object. Failures come back as UsageError
 * with the text in m_problem; nothing is printed here.
 */
#include "commandarguments.h"

#include "app/producthelper.h"

#include <QStringDecoder>

namespace {

// parse() compares with these two names on its own, so another command for the windows has to be
// added in both places.
const char* const displayCommands[] = {"show", "quick-add"};

// Malformed bytes set valid to false. Stateless makes a sequence cut off at the end of an argument
// an error too, instead of keeping it for a next call.
QString decoded(const QByteArray& bytes, bool* valid)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder converts only when its result becomes a QString, so the type must be spelled out
    // here: with auto, hasError() would be asked before anything was decoded.
    const QString text = decoder(bytes);
    *valid = !decoder.hasError();
    return text;
}

} // namespace

// "show" and "-platform" give true; "add", "help" and "--version" give false, and so does an
// unknown word, whose error message needs no window.
bool CommandArguments::needsDisplay(int argc, char** argv)
{
    // Without arguments argv[1] is the null pointer that ends the list, so this test has to come
    // before it is read.
    if (argc < 2)
        return true;
    const QByteArray first(argv[1]);
    for (const char* command : displayCommands) {
        if (first == command)
            return true;
    }
    // Options such as -platform or -style are the windows' own.
    return first.startsWith('-') && first != "--help" && first != "-h" && first != "--version";
}

// The kind starts as Program, so a bare "return result" before a command is recognised means that
// the windows should start.
CommandArguments CommandArguments::parse(const QByteArrayList& arguments)
{
    CommandArguments result;
    // Returns a copy of the result as it stands. m_request may be half filled by then, so m_kind
    // has to be looked at first.
    const auto usage = [&result](const QString& problem) {
        result.m_kind = UsageError;
        result.m_problem = problem;
        return result;
    };
    QStringList words;
    // Index 0 is the program's own name. Counting from 1 also gives the number a user would count:
    // a bad byte in the text of "add TEXT" is reported as argument 2.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        bool valid = false;
        words << decoded(arguments[i], &valid);
        if (!valid)
            return usage(tr("Argument %1 is not valid UTF-8 text.").arg(i));
    }
    if (words.isEmpty())
        return result;
    // From here on words holds only what follows the command, so a test for it being empty is a
    // test for surplus arguments.
    const QString command = words.takeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        result.m_kind = Help;
        return result;
    }
    if (command == QLatin1String("--version")) {
        result.m_kind = Version;
        return result;
    }
    if (command == QLatin1String("show") || command == QLatin1String("quick-add")) {
        if (!words.isEmpty())
            return usage(tr("\"%1\" takes no arguments.").arg(command));
        result.m_kind = command == QLatin1String("show") ? Show : QuickAdd;
        return result;
    }
    // Must stay below the tests for help and version, which begin with a dash as well. The
    // remaining words are not looked at.
    if (command.startsWith(QLatin1Char('-')))
        return result;

    CommandRequest& request = result.m_request;
    if (command == QLatin1String("sync")) {
        if (!words.isEmpty())
            return usage(tr("\"%1\" takes no arguments.").arg(command));
        request.m_action = CommandRequest::Sync;
        result.m_kind = Task;
        return result;
    }
    if (command == QLatin1String("account"))
        return _parseAccount(words, result);
    QStringList values;
    if (command == QLatin1String("add"))
        request.m_action = CommandRequest::Add;
    else if (command == QLatin1String("list"))
        request.m_action = CommandRequest::List;
    else if (command == QLatin1String("done"))
        request.m_action = CommandRequest::Done;
    else
        return usage(tr("Unknown command \"%1\".").arg(command));

    // Set by "--", after which a dash means nothing special: "add -- --today" makes a task named
    // "--today".
    bool optionsEnd = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words.at(i);
        // A lone "-" counts as text, not as an option.
        if (optionsEnd || !word.startsWith(QLatin1Char('-')) || word == QLatin1String("-")) {
            values << word;
            continue;
        }
        if (word == QLatin1String("--")) {
            optionsEnd = true;
            continue;
        }
        // "--group NAME" and "--group=NAME" alike.
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        // Only the first equals sign divides: "--group=a=b" gives the option "--group" and the
        // value "a=b".
        const QString option = equals < 0 ? word : word.left(equals);
        // "--group" is true here for "done" as well; the test for Done further down sends it to
        // the unknown option message.
        const bool takesValue = option == QLatin1String("--group")
            || (option == QLatin1String("--due") && request.m_action == CommandRequest::Add);
        const bool isFlag = request.m_action == CommandRequest::List
            && (option == QLatin1String("--today") || option == QLatin1String("--json"));
        if (takesValue && request.m_action != CommandRequest::Done) {
            QString value;
            if (equals >= 0) {
                value = word.mid(equals + 1);
            } else if (i + 1 < words.size()) {
                // The next word is taken whatever it looks like, so "--group --today" names a
                // group "--today". Moving i on keeps the value from being read again as text. When
                // an option is repeated, the last value stays.
                value = words.at(++i);
            } else {
                return usage(tr("The option %1 needs a value.").arg(option));
            }
            (option == QLatin1String("--group") ? request.m_group : request.m_due) = value;
        } else if (isFlag && equals < 0) {
            (option == QLatin1String("--today") ? request.m_today : request.m_json) = true;
        } else {
            // A flag given a value ends here too: "--today=1" is refused, not read as "--today".
            return usage(tr("Unknown option \"%1\" for \"%2\".").arg(option, command));
        }
    }

    // Words are joined with one blank, so quoting the text or not gives the same task. Control
    // characters become blanks before trimming, so those at the ends go as well.
    if (request.m_action == CommandRequest::Add)
        request.m_text = CommandRequest::oneLine(values.join(QLatin1Char(' '))).trimmed();
    else if (request.m_action == CommandRequest::Done && values.size() == 1)
        request.m_id = values.first().trimmed();
    else if (request.m_action == CommandRequest::Done)
        return usage(tr("\"done\" takes one task id."));
    else if (!values.isEmpty())
        return usage(tr("\"list\" takes no text: \"%1\".").arg(values.first()));
    // Finds what the loop let through, such as a text of blanks only or one that is too long.
    const QString problem = request.problem();
    if (!problem.isEmpty())
        return usage(problem);
    result.m_kind = Task;
    return result;
}

// The words begin after "account". The result is the caller's own object, changed in place and
// returned as a copy.
CommandArguments CommandArguments::_parseAccount(const QStringList& words, CommandArguments& result)
{
    const auto usage = [&result](const QString& problem) {
        result.m_kind = UsageError;
        result.m_problem = problem;
        return result;
    };
    // value(0) gives an empty string for an empty list, so a bare "account" gets this message
    // instead of an access out of range.
    if (words.value(0) != QLatin1String("add"))
        return usage(tr("\"account\" takes \"add URL --user NAME\"."));
    CommandRequest& request = result.m_request;
    request.m_action = CommandRequest::AddAccount;
    QStringList values;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& word = words.at(i);
        // "--user" as the last word fails this test and reaches the message about a missing value
        // below. The 7 is the length of "--user=", so "--user=ann" leaves "ann".
        if (word == QLatin1String("--user") && i + 1 < words.size())
            request.m_user = words.at(++i);
        else if (word.startsWith(QLatin1String("--user=")))
            request.m_user = word.mid(7);
        else if (word == QLatin1String("--user"))
            return usage(tr("The option %1 needs a value.").arg(word));
        else if (word.startsWith(QLatin1Char('-')))
            return usage(tr("Unknown option \"%1\" for \"%2\".").arg(word, QStringLiteral("account add")));
        else
            values << word;
    }
    if (values.size() != 1)
        return usage(tr("\"account add\" takes one server address."));
    // Reached without the option and with an empty "--user=" alike.
    if (request.m_user.isEmpty())
        return usage(tr("\"account add\" needs --user NAME."));
    request.m_server = values.first();
    // The password is still empty at this point. problem() lets that pass, and CommandLineTool
    // reads it later.
    const QString problem = request.problem();
    if (!problem.isEmpty())
        return usage(problem);
    result.m_kind = Task;
    return result;
}

// The exit codes named at the end have to agree with CommandReply::ExitStatus. The text brings its
// own last line break, as it is written out unchanged.
QString CommandArguments::helpText()
{
    return tr("Usage: ordivo [COMMAND]\n"
              "\n"
              "Without a command the program starts, or brings its window forward.\n"
              "\n"
              "Commands:\n"
              "  add [--group NAME] [--due WHEN] TEXT...\n"
              "                   add a task and print its id; dates, times and repetitions\n"
              "                   in TEXT (\"tomorrow 9am\", \"every monday\") are taken out of it\n"
              "  list [--group NAME] [--today] [--json]\n"
              "                   list the open tasks: id, due date, name and groups;\n"
              "                   --today only those due today or overdue, --json one object a line\n"
              "  done ID          tick a task off; the beginning of its id is enough\n"
              "  show             bring the window forward\n"
              "  quick-add        open the small window that adds a task to the Inbox\n"
              "  account add URL --user NAME\n"
              "                   sync with the CalDAV server at URL: reads the password (one\n"
              "                   line) from standard input, keeps it in the secret service,\n"
              "                   links the Inbox and the groups with task lists of the same\n"
              "                   names (made when missing) and prints the links\n"
              "  sync             sync once now; the reason goes to standard error when it\n"
              "                   fails. Without a secret service, and with no program\n"
              "                   running, the password is read from standard input when\n"
              "                   that is not a terminal\n"
              "\n"
              "Options:\n"
              "  -h, --help       show this text\n"
              "  --version        show the version\n"
              "\n"
              "Exit status: 0 when the command succeeded, 1 when it failed, 2 for a usage error.\n");
}

QString CommandArguments::versionText()
{
    return ProductHelper::productDisplayName() + QLatin1Char(' ') + ProductHelper::productVersion().toString()
        + QLatin1Char('\n');
}
