// The real program as a screen reader meets it: through AT-SPI on a real accessibility bus, the group
// entries and task rows have names that say what they show, the tick boxes are check boxes named
// after their tasks, and a row ticked through its accessible action is ticked in the database.
#include "accessibilitybus.h"
#include "desktopprogram.h"
#include "saveddatabase.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTest>

#include <csignal>

namespace {

QJsonObject tree()
{
    return QJsonDocument::fromJson(AccessibilityBus::ask({QStringLiteral("tree")}).value_or(QString()).toUtf8())
        .object();
}

// Does the action of the item of a list ("groups", "rows") whose name starts with the text.
bool act(const QString& list, const QString& name, const QString& action)
{
    return AccessibilityBus::ask({QStringLiteral("act"), list, name, action}).has_value();
}

// The item of a list whose name starts with the text.
QJsonObject item(const QJsonObject& tree, const QString& list, const QString& name)
{
    for (const QJsonValue& entry : tree.value(list).toArray()) {
        if (entry.toObject().value(QStringLiteral("name")).toString().startsWith(name))
            return entry.toObject();
    }
    return QJsonObject();
}

QStringList names(const QJsonObject& tree, const QString& list)
{
    QStringList found;
    for (const QJsonValue& entry : tree.value(list).toArray())
        found << entry.toObject().value(QStringLiteral("name")).toString();
    return found;
}

bool addTask(const ProgramRun& run, const QString& name, const QDate& due)
{
    QProcess add;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), run.home());
    add.setProcessEnvironment(environment);
    QStringList arguments{QStringLiteral("add")};
    if (due.isValid())
        arguments << QStringLiteral("--due") << due.toString(Qt::ISODate);
    add.start(QStringLiteral(ODV_PROGRAM_PATH), arguments << name);
    return add.waitForFinished(30000) && add.exitStatus() == QProcess::NormalExit && add.exitCode() == 0;
}

// As the program's English interface writes it.
QString longDate(const QDate& day)
{
    return QLocale(QStringLiteral("en")).toString(day, QLocale::LongFormat);
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aScreenReaderReadsAndTicksTasks();
};

void TestAccessibility::aScreenReaderReadsAndTicksTasks()
{
    AccessibilityBus bus;
    QVERIFY(bus.start());
    DesktopProgram ordivo;
    QVERIFY(ordivo.ready());
    const QDate today = QDate::currentDate();
    QVERIFY(addTask(ordivo.run(), QStringLiteral("Pay rent"), today.addDays(-1)));
    QVERIFY(addTask(ordivo.run(), QStringLiteral("Buy milk"), today.addDays(1)));
    QVERIFY(addTask(ordivo.run(), QStringLiteral("Read a book"), QDate()));
    QVERIFY(ordivo.open());

    const QJsonObject shown = tree();
    QVERIFY2(!shown.isEmpty(), "the AT-SPI client found no task list");
    QCOMPARE(shown.value(QStringLiteral("window")).toObject().value(QStringLiteral("role")).toString(),
             QStringLiteral("frame"));

    // The group panel: names with the counters the entries show, the current one selected.
    const QJsonObject inbox = item(shown, QStringLiteral("groups"), QStringLiteral("Inbox"));
    QCOMPARE(inbox.value(QStringLiteral("name")).toString(), QStringLiteral("Inbox, 1 overdue, 1 due soon, 1 later"));
    QVERIFY(inbox.value(QStringLiteral("selected")).toBool());
    QCOMPARE(item(shown, QStringLiteral("groups"), QStringLiteral("Trash")).value(QStringLiteral("name")).toString(),
             QStringLiteral("Trash"));
    QVERIFY(!item(shown, QStringLiteral("groups"), QStringLiteral("Trash")).value(QStringLiteral("selected")).toBool());

    // The rows: name and due date; each with its tick box, a check box named after the task.
    QCOMPARE(
        names(shown, QStringLiteral("rows")),
        (QStringList{QStringLiteral("Pay rent, due ") + longDate(today.addDays(-1)),
                     QStringLiteral("Buy milk, due ") + longDate(today.addDays(1)), QStringLiteral("Read a book")}));
    const QJsonObject milk = item(shown, QStringLiteral("rows"), QStringLiteral("Buy milk"));
    QCOMPARE(milk.value(QStringLiteral("role")).toString(), QStringLiteral("list item"));
    QVERIFY(!milk.value(QStringLiteral("checked")).toBool());
    QVERIFY(milk.value(QStringLiteral("actions")).toArray().contains(QStringLiteral("Toggle")));
    const QJsonObject box = milk.value(QStringLiteral("box")).toObject();
    QCOMPARE(box.value(QStringLiteral("role")).toString(), QStringLiteral("check box"));
    QCOMPARE(box.value(QStringLiteral("name")).toString(), QStringLiteral("Buy milk"));
    QVERIFY(box.value(QStringLiteral("actions")).toArray().contains(QStringLiteral("Toggle")));

    // The tool bar's buttons say what they do.
    for (const QString& button : {QStringLiteral("New"), QStringLiteral("Cleanup"), QStringLiteral("Menu")})
        QVERIFY2(shown.value(QStringLiteral("toolbar")).toArray().contains(button), qPrintable(button));

    // Ticked through the row's action: the row says so, and so does the database.
    QVERIFY(act(QStringLiteral("rows"), QStringLiteral("Buy milk"), QStringLiteral("Toggle")));
    QTRY_VERIFY_WITH_TIMEOUT(
        item(tree(), QStringLiteral("rows"), QStringLiteral("Buy milk")).value(QStringLiteral("checked")).toBool(),
        30000);
    const QJsonObject ticked = tree();
    QCOMPARE(item(ticked, QStringLiteral("rows"), QStringLiteral("Buy milk")).value(QStringLiteral("name")).toString(),
             QStringLiteral("Buy milk, completed, due ") + longDate(today.addDays(1)));
    QCOMPARE(item(ticked, QStringLiteral("groups"), QStringLiteral("Inbox")).value(QStringLiteral("name")).toString(),
             QStringLiteral("Inbox, 1 overdue, 1 later"));
    // Through the tick box of another row as well.
    QVERIFY(act(QStringLiteral("rows"), QStringLiteral("box:Read a book"), QStringLiteral("Toggle")));
    QTRY_VERIFY_WITH_TIMEOUT(
        item(tree(), QStringLiteral("rows"), QStringLiteral("Read a book")).value(QStringLiteral("checked")).toBool(),
        30000);

    // Pressing a group entry makes it the current group.
    QVERIFY(act(QStringLiteral("groups"), QStringLiteral("Trash"), QStringLiteral("Press")));
    QTRY_VERIFY_WITH_TIMEOUT(
        item(tree(), QStringLiteral("groups"), QStringLiteral("Trash")).value(QStringLiteral("selected")).toBool(),
        30000);
    QVERIFY(tree().value(QStringLiteral("rows")).toArray().isEmpty());

    QVERIFY(ProgramRun::stopsCleanlyOn(ordivo.program(), SIGTERM));
    const SavedDatabase saved(ordivo.run().dataFile(QStringLiteral("database.xml")));
    QVERIFY(saved.task(QStringLiteral("Buy milk")).completed());
    QVERIFY(saved.task(QStringLiteral("Read a book")).completed());
    QVERIFY(!saved.task(QStringLiteral("Pay rent")).completed());
}

QTEST_GUILESS_MAIN(TestAccessibility)
#include "test_accessibility.moc"
