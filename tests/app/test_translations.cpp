/*
 * Checks that a translation file covers the program's texts, by parsing Qt Linguist's TS XML into
 * messages and turning each gap into a readable line. Data flows from readMessages(), which leaves
 * translation elements to readTranslation(), into problemsIn(), which compares the placeholders of
 * source and translation. Both tests judge by the problemsIn() result. One feeds it small
 * documents with a known gap, the other has lupdate merge the current program texts into a scratch
 * copy and expects no problem in the result.
 */
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// One message element with the context it stood in. readMessages() also uses it to carry a parse
// error.
struct TsMessage
{
    QString context;
    QString source;
    // The type attribute of the translation element, such as "unfinished"; empty for a finished
    // entry, which has no such attribute.
    QString type;
    // One text, or one per plural form.
    QStringList translations;
};

// Expects the reader on the translation start tag and leaves it on the matching end tag, from
// where the caller's loop goes on. Text is gathered piece by piece because the reader may deliver
// it in several tokens.
QStringList readTranslation(QXmlStreamReader& xml)
{
    QStringList forms;
    QString text;
    while (xml.readNext() != QXmlStreamReader::EndElement || xml.name() != QLatin1String("translation")) {
        // A truncated or malformed document never delivers the end tag, and readNext() would go on
        // returning Invalid, so the loop would not end without this check.
        if (xml.atEnd())
            break;
        if (xml.isCharacters())
            text += xml.text();
        else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
            forms.append(xml.readElementText());
    }
    // Plural forms win over the whitespace between them. An empty element gives a list with one
    // empty string, not an empty list, so problemsIn() still has a text to report as empty.
    return forms.isEmpty() ? QStringList{text} : forms;
}

// Relies on document order: a name sets the context for the messages after it, and source and
// translation fill the message appended last.
QList<TsMessage> readMessages(const QByteArray& ts)
{
    QList<TsMessage> messages;
    QString context;
    QXmlStreamReader xml(ts);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            messages.append(TsMessage{context, QString(), QString(), QStringList()});
        } else if (messages.isEmpty()) {
            // last() needs a non-empty list, so a source or translation ahead of the first message
            // is passed over.
            continue;
        } else if (xml.name() == QLatin1String("source")) {
            messages.last().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attributes belong to the current start tag, so they are read before
            // readTranslation() moves the reader on.
            messages.last().type = xml.attributes().value(QLatin1String("type")).toString();
            messages.last().translations = readTranslation(xml);
        }
    }
    // The error becomes an entry with a non-empty type, so problemsIn() reports a broken file
    // instead of judging only the messages read before the error.
    if (xml.hasError())
        messages.append(TsMessage{QStringLiteral("(file)"), xml.errorString(), QStringLiteral("unreadable"), {}});
    return messages;
}

// Gives the placeholders without their percent sign, sorted and each once, so order and repetition
// do not matter: "%2 of %1, %1" gives 1 and 2. "%L1" gives L1, which counts as different from 1.
QStringList placeholders(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral("%(n|L?[0-9]+)"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found.append(match.captured(1));
    found.sort();
    found.removeDuplicates();
    return found;
}

// Every entry that would ship a text in English or wrongly filled in.
QStringList problemsIn(const QByteArray& ts)
{
    QStringList problems;
    for (const TsMessage& message : readMessages(ts)) {
        const QString where = message.context + QStringLiteral(" \"") + message.source + QStringLiteral("\": ");
        // A type is reported as it stands and the texts are skipped, so an unfinished empty entry
        // gives one line, not two.
        if (!message.type.isEmpty()) {
            problems.append(where + message.type);
            continue;
        }
        for (const QString& translation : message.translations) {
            // Tested ahead of the placeholders: an empty text for a source without any would
            // otherwise pass, as both sets are empty.
            if (translation.isEmpty())
                problems.append(where + QStringLiteral("empty"));
            else if (placeholders(translation) != placeholders(message.source))
                problems.append(where + QStringLiteral("placeholders differ in \"") + translation + QLatin1Char('"'));
        }
    }
    return problems;
}

// Wraps message elements in a minimal document whose only context is Ctx, hence the "Ctx" at the
// start of the expected problems.
QByteArray tsWith(const QByteArray& messages)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE TS><TS version=\"2.1\" language=\"ru_RU\">"
           "<context><name>Ctx</name>"
        + messages + "</context></TS>";
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void auditFindsEveryGap_data();
    void auditFindsEveryGap();
    void everyTextOfTheProgramIsTranslated();
};

// Each row holds the message elements and the one problem line they must give; an empty string
// means no problem.
void TestTranslations::auditFindsEveryGap_data()
{
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<QString>("problem");

    QTest::newRow("finished") << QByteArray(
        "<message><source>New %1</source><translation>Новый %1</translation></message>"
        "<message numerus=\"yes\"><source>%n task(s)</source><translation>"
        "<numerusform>%n задача</numerusform><numerusform>%n задачи</numerusform>"
        "<numerusform>%n задач</numerusform></translation></message>")
                              << QString();
    QTest::newRow("unfinished") << QByteArray("<message><source>New</source><translation type=\"unfinished\">"
                                              "</translation></message>")
                                << QStringLiteral("Ctx \"New\": unfinished");
    QTest::newRow("vanished") << QByteArray("<message><source>Old</source><translation type=\"vanished\">Старый"
                                            "</translation></message>")
                              << QStringLiteral("Ctx \"Old\": vanished");
    QTest::newRow("obsolete") << QByteArray("<message><source>Old</source><translation type=\"obsolete\">Старый"
                                            "</translation></message>")
                              << QStringLiteral("Ctx \"Old\": obsolete");
    QTest::newRow("finished but empty") << QByteArray(
        "<message><source>New</source><translation></translation></message>")
                                        << QStringLiteral("Ctx \"New\": empty");
    // Only the second of three forms is empty, so each form has to be looked at on its own.
    QTest::newRow("plural form left empty")
        << QByteArray("<message numerus=\"yes\"><source>%n task(s)</source><translation><numerusform>%n задача"
                      "</numerusform><numerusform></numerusform><numerusform>%n задач</numerusform></translation>"
                      "</message>")
        << QStringLiteral("Ctx \"%n task(s)\": empty");
    QTest::newRow("placeholder lost") << QByteArray("<message><source>Show %1</source><translation>Показать"
                                                    "</translation></message>")
                                      << QStringLiteral("Ctx \"Show %1\": placeholders differ in \"Показать\"");
}

void TestTranslations::auditFindsEveryGap()
{
    QFETCH(QByteArray, messages);
    QFETCH(QString, problem);
    const QStringList problems = problemsIn(tsWith(messages));
    // Compares the whole list, so a surplus problem fails the row just as a missing one does.
    QCOMPARE(problems, problem.isEmpty() ? QStringList() : QStringList{problem});
}

// lupdate merges the program's current texts into a copy of the translation: a text added since
// comes in unfinished, a text gone from the program is marked vanished.
void TestTranslations::everyTextOfTheProgramIsTranslated()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString copy = scratch.filePath(QStringLiteral("copy.ts"));
    QVERIFY(QFile::copy(QStringLiteral(ODV_TRANSLATION_FILE), copy));

    QProcess lupdate;
    lupdate.setWorkingDirectory(QStringLiteral(ODV_SOURCE_DIR));
    // The arguments are split at spaces, so none of them can contain one itself. The copy's path
    // is added after the split and may hold spaces.
    const QStringList arguments = QString::fromUtf8(ODV_LUPDATE_ARGUMENTS).split(QLatin1Char(' '), Qt::SkipEmptyParts)
        + QStringList{QStringLiteral("-ts"), copy};
    lupdate.start(QStringLiteral(ODV_LUPDATE), arguments);
    // Also false when lupdate could not be started; the error string tells that from a timeout
    // after 60 seconds.
    QVERIFY2(lupdate.waitForFinished(60000), qPrintable(lupdate.errorString()));
    QCOMPARE(lupdate.exitCode(), 0);
    // A warning means a text lupdate could not place in its class (a missing Q_OBJECT, say).
    const QByteArray warnings = lupdate.readAllStandardError() + lupdate.readAllStandardOutput();
    // Any output on either channel fails the test, plain progress text included, so the arguments
    // have to keep a good run quiet.
    QVERIFY2(warnings.trimmed().isEmpty(), warnings.constData());

    QFile merged(copy);
    QVERIFY(merged.open(QIODevice::ReadOnly));
    const QStringList problems = problemsIn(merged.readAll());
    QVERIFY2(problems.isEmpty(),
             qPrintable(QStringLiteral("%1 text(s) to translate (build odv_lupdate, then fill "
                                       "them in):\n")
                            .arg(problems.size())
                        + problems.join(QLatin1Char('\n'))));
}

// Makes a QCoreApplication only, so the test runs without a display.
QTEST_GUILESS_MAIN(TestTranslations)
#include "test_translations.moc"
