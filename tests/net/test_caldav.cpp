// The CalDAV client's first part: the multistatus reader on answers written by hand (good, odd and
// hostile), and the discovery of task lists against a real Radicale the test starts on 127.0.0.1
// in a scratch folder, with a wrong password, no server, a server that is no CalDAV server and
// endless redirects.
#include "davserver.h"
#include "ical/calendarreader.h"
#include "ical/calendarwriter.h"
#include "localhttpserver.h"
#include "net/caldavcollection.h"
#include "net/caldavdiscovery.h"
#include "net/davconnection.h"
#include "net/davmultistatus.h"
#include "testcertificate.h"

#include <QTest>

#include <memory>

using namespace net;

namespace {

// The root element is opened here but not closed, so a test appends its responses and the closing
// tag itself, or leaves the tag out to get a document that is cut off. The prefixes d and c are
// bound here, and text appended to it relies on them.
const QByteArray multistatusHead = "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
                                   "xmlns:c=\"urn:ietf:params:xml:ns:caldav\">";

// A calendar collection with the given components, as another client would make it.
bool makeCalendar(DavConnection& connection, const QUrl& url, const QString& name, const QStringList& components)
{
    // Without components this stays empty and the whole property is left out of the request, so
    // the server decides what the calendar may hold. An empty property element would be a
    // different request.
    QByteArray set;
    if (!components.isEmpty()) {
        set = "<c:supported-calendar-component-set>";
        for (const QString& component : components)
            set += "<c:comp name=\"" + component.toUtf8() + "\"/>";
        set += "</c:supported-calendar-component-set>";
    }
    // The name goes in as it stands, without XML escaping, so callers must pass one without markup
    // characters such as & or <.
    const QByteArray body = "<?xml version=\"1.0\"?><c:mkcalendar xmlns:d=\"DAV:\" "
                            "xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:set><d:prop><d:displayname>"
        + name.toUtf8() + "</d:displayname>" + set + "</d:prop></d:set></c:mkcalendar>";
    DavConnection::Reply reply;
    // An answer alone is not enough: send() may succeed with an error status. Only 201, Created,
    // counts, so a calendar the server declined to make fails the test at this step and not later
    // in the discovery.
    return connection.send("MKCALENDAR", url, body, {{"Content-Type", "application/xml"}}, reply)
        && reply.status == 201;
}

// A to-do as another client would write it.
QByteArray todo(const char* uid, const char* summary)
{
    // A comma separates values in iCalendar text and has to be escaped: "First, renamed" is sent
    // as "First\, renamed", which is the form the fetch checks look for. Only commas are handled,
    // so a summary must hold no backslash, semicolon or line break.
    return QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example Corp//Task App 7.2//EN\r\nBEGIN:VTODO\r\n"
                      "UID:")
        + uid + "\r\nDTSTAMP:20240420T101500Z\r\nSUMMARY:" + QByteArray(summary).replace(",", "\\,")
        + "\r\nX-TASKAPP-SORT:1\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
}

} // namespace

// Each test function builds its own server and connection, so none depends on what another left
// behind and any can be run alone. The parser tests need no network. The rest talk either to
// Radicale, for real CalDAV behaviour, or to LocalHttpServer, for answers and failures that a
// proper server would not give on demand.
class TestCalDav : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One document mixes the forms that matter: properties found, a property reported as lacking,
    // a response with a status in place of properties, and a sync token after the last response.
    void readsAMultistatus()
    {
        const QByteArray xml = multistatusHead
            + "<d:response><d:href>/ann/tasks/</d:href><d:propstat><d:prop>"
              "<d:resourcetype><d:collection/><c:calendar/></d:resourcetype>"
              "<d:displayname> Tasks &amp; more </d:displayname>"
              "<c:supported-calendar-component-set><c:comp name=\"VTODO\"/><c:comp name=\"vevent\"/>"
              "</c:supported-calendar-component-set>"
              "<d:current-user-principal><d:href>/ann/</d:href></d:current-user-principal>"
              "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
              "<d:propstat><d:prop><d:getetag/></d:prop><d:status>HTTP/1.1 404 Not Found</d:status></d:propstat>"
              "</d:response>"
              "<d:response><d:href>/ann/tasks/gone.ics</d:href><d:status>HTTP/1.1 404 Not Found</d:status>"
              "</d:response>"
              "<d:sync-token>http://example/sync/7</d:sync-token></d:multistatus>";
        DavMultistatus answer;
        QVERIFY(answer.parse(xml));
        QCOMPARE(answer.resources().size(), 2);
        QCOMPARE(answer.syncToken(), QStringLiteral("http://example/sync/7"));
        const DavMultistatus::Resource& tasks = answer.resources()[0];
        QCOMPARE(tasks.href, QStringLiteral("/ann/tasks/"));
        // This response has no status of its own, which reads as 0. The 200 in it belongs to the
        // propstat and must not be taken for the resource's status.
        QCOMPARE(tasks.status, 0);
        // The four are resourcetype, displayname, the component set and current-user-principal.
        // The getetag in the 404 propstat is not counted.
        QCOMPARE(tasks.properties.size(), 4);
        // The entity is decoded, but the blanks at both ends stay: the parser does not trim text.
        QCOMPARE(tasks.property(DavMultistatus::ms_dav, QStringLiteral("displayname"))->text,
                 QStringLiteral(" Tasks & more "));
        // A child is kept as its namespace, a blank and its local name, so the result does not
        // depend on the prefixes a server picks.
        QCOMPARE(
            tasks.property(DavMultistatus::ms_dav, QStringLiteral("resourcetype"))->children,
            (QStringList{QStringLiteral("DAV: collection"), QStringLiteral("urn:ietf:params:xml:ns:caldav calendar")}));
        // Component names come out in upper case, so "vevent" and "VEVENT" compare equal for
        // whoever looks for a component.
        QCOMPARE(
            tasks.property(DavMultistatus::ms_calDav, QStringLiteral("supported-calendar-component-set"))->components,
            (QStringList{QStringLiteral("VTODO"), QStringLiteral("VEVENT")}));
        // An href inside a property goes to that property and must not replace the resource's own,
        // which was checked above to be /ann/tasks/.
        QCOMPARE(tasks.property(DavMultistatus::ms_dav, QStringLiteral("current-user-principal"))->hrefs,
                 QStringList{QStringLiteral("/ann/")});
        // What the server lacks is not a property it has.
        QVERIFY(!tasks.property(DavMultistatus::ms_dav, QStringLiteral("getetag")));
        // Here the status stands directly in the response, as a server reports an item that is
        // gone, so it becomes the resource's own.
        QCOMPARE(answer.resources()[1].status, 404);
    }

    // Qt Test calls the function of the same name without _data once for each row.
    void refusesWhatIsNoMultistatus_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("html") << QByteArray("<html><body>Welcome</body></html>");
        // The local names are right but the namespace is missing, so a parser that compared local
        // names alone would accept this one.
        QTest::newRow("another namespace") << QByteArray("<multistatus><response/></multistatus>");
        // The href has already been read when the input ends, so this row also shows that a
        // half-read response is dropped.
        QTest::newRow("cut off") << multistatusHead + "<d:response><d:href>/a</d:href>";
        QTest::newRow("malformed") << multistatusHead + "<d:response></d:propstat></d:multistatus>";
        // A parser that recursed once per element could run out of stack on these 100000 open
        // elements. Nothing is closed either, so the answer must be a refusal, reached without a
        // crash.
        QByteArray deep = multistatusHead + "<d:response><d:propstat><d:prop><d:x>";
        for (int i = 0; i < 100000; ++i)
            deep += "<d:y>";
        QTest::newRow("nested without end") << deep;
        // A DOCTYPE has to stand before the root, so this row cannot start from the common head.
        // The expansion is small: b is 8 times 8 characters, used twice, 128 in all. The refusal
        // therefore cannot come from a limit on large sizes.
        QTest::newRow("entity expansion") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaa\">"
                                                        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                                                        "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>&b;&b;"
                                                        "</d:href></d:response></d:multistatus>");
    }

    void refusesWhatIsNoMultistatus()
    {
        QFETCH(QByteArray, xml);
        DavMultistatus answer;
        // Beyond the false result, the object must be left empty: several rows fail only after
        // part of a response was read, and a caller must not find that part.
        QVERIFY(!answer.parse(xml));
        QVERIFY(answer.resources().isEmpty());
    }

    // The code 0 stands for any line without a usable status, so callers have one value to test
    // for.
    void statusLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("code");
        QTest::newRow("ok") << "HTTP/1.1 200 OK" << 200;
        QTest::newRow("spaces") << "  HTTP/1.1   404  Not Found " << 404;
        // The first word has to be the protocol version. A bare "200 OK" is not read as success.
        QTest::newRow("no version") << "200 OK" << 0;
        QTest::newRow("not a number") << "HTTP/1.1 abc" << 0;
        // 999 has three digits like a real status, so the range is checked as well as the form.
        QTest::newRow("out of range") << "HTTP/1.1 999 Odd" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void statusLines()
    {
        QFETCH(QString, line);
        QFETCH(int, code);
        QCOMPARE(davStatusCode(line), code);
    }

    // Radicale, with lists made as another client would: only those that hold to-dos are found.
    void discoversTheTaskLists()
    {
        DavServer server;
        // QVERIFY and QCOMPARE return from the test function when they fail, so nothing below runs
        // against a server that did not start.
        QVERIFY(server.start());
        DavConnection connection(QStringLiteral("ann"), QStringLiteral("secret"));
        QVERIFY(makeCalendar(connection, server.url(QStringLiteral("/ann/tasks/")), QStringLiteral("Tasks"),
                             {QStringLiteral("VTODO")}));
        QVERIFY(makeCalendar(connection, server.url(QStringLiteral("/ann/events/")), QStringLiteral("Events"),
                             {QStringLiteral("VEVENT")}));
        // This calendar holds both kinds and must be found, so the filter asks whether VTODO is
        // among the components, not whether it is the only one. The Cyrillic name shows that UTF-8
        // survives the trip both ways.
        QVERIFY(makeCalendar(connection, server.url(QStringLiteral("/ann/both/")), QStringLiteral("Работа"),
                             {QStringLiteral("VEVENT"), QStringLiteral("VTODO")}));

        CalDavDiscovery discovery(connection);
        QCOMPARE(discovery.discover(server.url()), CalDavDiscovery::Found);
        QCOMPARE(discovery.home(), server.url(QStringLiteral("/ann/")));
        QStringList found;
        // Name and path are joined so that one comparison checks both, and sorted because the
        // order of the server's answer is not promised.
        for (const CalDavDiscovery::TaskList& list : discovery.taskLists())
            found << list.displayName + QLatin1Char('=') + list.url.path();
        found.sort();
        QCOMPARE(found, (QStringList{QStringLiteral("Tasks=/ann/tasks/"), QStringLiteral("Работа=/ann/both/")}));

        // Given the principal's own address, the same.
        CalDavDiscovery direct(connection);
        QCOMPARE(direct.discover(server.url(QStringLiteral("/ann/"))), CalDavDiscovery::Found);
        QCOMPARE(direct.taskLists().size(), 2);

        // A wrong password is told apart from every other failure; a stopped server is unreachable.
        DavConnection wrong(QStringLiteral("ann"), QStringLiteral("wrong"));
        CalDavDiscovery refused(wrong);
        // This needs the server still running, so it comes before stop(): afterwards the same call
        // could only report that nothing answers.
        QCOMPARE(refused.discover(server.url()), CalDavDiscovery::WrongPassword);
        QVERIFY(refused.taskLists().isEmpty());
        server.stop();
        // The object that found two lists before is used again on purpose: a failed run must clear
        // them, not leave the old result standing.
        QCOMPARE(discovery.discover(server.url()), CalDavDiscovery::Unreachable);
        QVERIFY(discovery.taskLists().isEmpty());
    }

    // One list as a sync uses it, against Radicale: made, items created only when new, changed and
    // deleted only from the ETag last seen, listed, fetched, and the changes since a sync token.
    void collectionOperations()
    {
        DavServer server;
        QVERIFY(server.start());
        DavConnection connection(QStringLiteral("ann"), QStringLiteral("secret"));
        // The address is given without its final slash and must gain one. Relative names resolve
        // against the last slash, so without it "a.ics" would land in /ann/ and not in
        // /ann/tasks/.
        CalDavCollection list(connection, server.url(QStringLiteral("/ann/tasks")));
        QCOMPARE(list.url(), server.url(QStringLiteral("/ann/tasks/")));
        // The name holds characters that are markup in XML. It is compared after discovery below,
        // which shows that it is escaped on the way out and decoded on the way back.
        QCOMPARE(list.create(QStringLiteral("Tasks & <more>")), CalDavCollection::Done);
        // The collection exists now, so a second create must fail. Which failure is left open, and
        // the name read back below is still the first one.
        QVERIFY(list.create(QStringLiteral("Again")) != CalDavCollection::Done);
        CalDavDiscovery discovery(connection);
        QCOMPARE(discovery.discover(server.url()), CalDavDiscovery::Found);
        QCOMPARE(discovery.taskLists().size(), 1);
        QCOMPARE(discovery.taskLists()[0].displayName, QStringLiteral("Tasks & <more>"));

        const QUrl a = list.itemUrl(QStringLiteral("a.ics"));
        const QUrl b = list.itemUrl(QStringLiteral("b.ics"));
        QByteArray etagA;
        // An empty expected ETag means "create only if nothing is there", and the last argument
        // receives the new item's ETag.
        QCOMPARE(list.put(a, todo("a", "First"), QByteArray(), etagA), CalDavCollection::Done);
        QVERIFY(!etagA.isEmpty());
        QByteArray ignored;
        // Made by another client meanwhile: a create does not overwrite it.
        QCOMPARE(list.put(a, todo("a", "Mine"), QByteArray(), ignored), CalDavCollection::Conflict);
        QByteArray etagA2;
        QCOMPARE(list.put(a, todo("a", "First, renamed"), etagA, etagA2), CalDavCollection::Done);
        // A new content must bring a new ETag. The old one is kept in etagA, because the stale
        // update and the stale delete below need it.
        QVERIFY(!etagA2.isEmpty() && etagA2 != etagA);
        // Changed there since: an update from the old ETag is refused.
        QCOMPARE(list.put(a, todo("a", "Stale"), etagA, ignored), CalDavCollection::Conflict);
        QByteArray etagB;
        QCOMPARE(list.put(b, todo("b", "Second"), QByteArray(), etagB), CalDavCollection::Done);

        QList<CalDavCollection::Item> items;
        QCOMPARE(list.list(items), CalDavCollection::Done);
        QCOMPARE(items.size(), 2);
        // The listing brings addresses and ETags without the calendar text, and its order is not
        // assumed: the expected ETag is picked by address.
        for (const CalDavCollection::Item& item : items) {
            QCOMPARE(item.etag, item.url == a ? etagA2 : etagB);
            QVERIFY(item.calendarData.isEmpty());
        }
        // The same list is passed again and still holds two items afterwards, not four: fetch()
        // replaces what was in it.
        QCOMPARE(list.fetch({a, b}, items), CalDavCollection::Done);
        QCOMPARE(items.size(), 2);
        for (const CalDavCollection::Item& item : items)
            QVERIFY(item.calendarData.contains(item.url == a ? "SUMMARY:First\\, renamed" : "SUMMARY:Second"));

        CalDavCollection::Changes all;
        // An empty token asks for the first report: everything counts as changed, nothing as
        // removed, and the token returned is the starting point for the next one.
        QCOMPARE(list.changesSince(QString(), all), CalDavCollection::Done);
        QCOMPARE(all.changed.size(), 2);
        QVERIFY(all.removed.isEmpty());
        QVERIFY(!all.syncToken.isEmpty());

        // B changed and A deleted (not from an old ETag): only those come in the next report.
        QCOMPARE(list.put(b, todo("b", "Second, changed"), etagB, etagB), CalDavCollection::Done);
        // The refused delete comes first. Had it gone through, the one with the current ETag would
        // find nothing to delete.
        QCOMPARE(list.remove(a, etagA), CalDavCollection::Conflict);
        QCOMPARE(list.remove(a, etagA2), CalDavCollection::Done);
        CalDavCollection::Changes since;
        QCOMPARE(list.changesSince(all.syncToken, since), CalDavCollection::Done);
        QCOMPARE(since.changed.size(), 1);
        QCOMPARE(since.changed[0].url, b);
        // etagB was passed to the last put() both as the expected ETag and as the place for the
        // new one, so it now holds the ETag of the changed item.
        QCOMPARE(since.changed[0].etag, etagB);
        QVERIFY(since.changed[0].calendarData.contains("SUMMARY:Second\\, changed"));
        QCOMPARE(since.removed, QList<QUrl>{a});
        QVERIFY(since.syncToken != all.syncToken);
        CalDavCollection::Changes none;
        // Asking again from the newest token must give nothing, or each sync would repeat the
        // changes of the one before.
        QCOMPARE(list.changesSince(since.syncToken, none), CalDavCollection::Done);
        QVERIFY(none.changed.isEmpty() && none.removed.isEmpty());

        // A token the server never gave: list everything again.
        QCOMPARE(list.changesSince(QStringLiteral("http://radicale.org/ns/sync/bogus"), none),
                 CalDavCollection::TokenRefused);
        DavConnection wrong(QStringLiteral("ann"), QStringLiteral("wrong"));
        CalDavCollection refused(wrong, list.url());
        QCOMPARE(refused.list(items), CalDavCollection::WrongPassword);
        CalDavCollection missing(connection, server.url(QStringLiteral("/ann/missing/")));
        // Only success is ruled out here, since the exact failure for a missing collection is left
        // open.
        QVERIFY(missing.list(items) != CalDavCollection::Done);
        server.stop();
        QCOMPARE(list.list(items), CalDavCollection::Unreachable);
    }

    // A task of this program on the server and back: one calendar per task, read again as the same
    // task with what another program had put in it (an alarm, its own property) and its groups.
    void taskTravelsThroughTheServer()
    {
        DavServer server;
        QVERIFY(server.start());
        DavConnection connection(QStringLiteral("ann"), QStringLiteral("secret"));
        CalDavCollection list(connection, server.url(QStringLiteral("/ann/tasks/")));
        QCOMPARE(list.create(QStringLiteral("Tasks")), CalDavCollection::Done);

        CalendarReader foreign;
        // The UID is not a UUID, and the alarm and the X- property come from another program, so
        // the checks at the end cover what has to be carried along unchanged.
        QCOMPARE(foreign.read("BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:x-1@example\r\nSUMMARY:Call Ann\r\n"
                              "DUE;VALUE=DATE:20240612\r\nX-TASKAPP-SORT:4\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                              "TRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"),
                 CalendarReader::ErrorNone);
        const TodoTask task = foreign.entries().first().record;
        // The file name is made from the task's own id, a UUID, and not from the foreign UID,
        // which may hold characters unfit for a path.
        const QUrl item = list.itemUrl(task.id().toString(QUuid::WithoutBraces) + QStringLiteral(".ics"));
        QByteArray etag;
        // The groups are passed beside the task because they are not part of its record. The
        // reader hands them back the same way, in the entry.
        QCOMPARE(list.put(item, CalendarWriter::buildTask(task, {QStringLiteral("Work")}), QByteArray(), etag),
                 CalDavCollection::Done);

        QList<CalDavCollection::Item> items;
        QCOMPARE(list.fetch({item}, items), CalDavCollection::Done);
        QCOMPARE(items.size(), 1);
        CalendarReader back({QStringLiteral("Work")});
        QCOMPARE(back.read(items[0].calendarData), CalendarReader::ErrorNone);
        QCOMPARE(back.entries().size(), 1);
        const TodoTask copy = back.entries()[0].record;
        // The id has to survive the trip: with another one, the task would come back as a new task
        // beside the old.
        QCOMPARE(copy.id(), task.id());
        QCOMPARE(copy.name(), task.name());
        QCOMPARE(copy.timeDue(), task.timeDue());
        QCOMPARE(back.entries()[0].groups, QStringList{QStringLiteral("Work")});
        // The foreign lines, the original UID among them, are kept as calendar text in the task,
        // so writing it back does not lose them.
        QVERIFY(copy.calendarData().contains(QStringLiteral("X-TASKAPP-SORT:4")));
        QVERIFY(copy.calendarData().contains(QStringLiteral("TRIGGER:-PT15M")));
        QVERIFY(copy.calendarData().contains(QStringLiteral("UID:x-1@example")));
    }

    // Servers that are no CalDAV server, or hostile: a plain web site, an answer that is no
    // multistatus, endless redirects (and the password never leaves the server first named).
    void otherServers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        // The rows part two outcomes: a plain page or a server error means that no CalDAV is
        // spoken there, while a 207 answer that is broken or endless, or a chain of redirects, is
        // refused.
        QTest::newRow("web site") << "site" << int(CalDavDiscovery::NotCalDav);
        QTest::newRow("garbage") << "garbage" << int(CalDavDiscovery::Refused);
        QTest::newRow("endless redirects") << "loop" << int(CalDavDiscovery::Refused);
        QTest::newRow("server errors") << "error" << int(CalDavDiscovery::NotCalDav);
        QTest::newRow("endless answer") << "endless" << int(CalDavDiscovery::Refused);
    }

    void otherServers()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        // The answer depends on the kind alone, whatever is asked, so every address that discovery
        // tries meets the same behaviour.
        LocalHttpServer other([kind](const LocalHttpServer::Request& request) {
            LocalHttpServer::Response response;
            if (kind == QLatin1String("site")) {
                response.body = "<html>Welcome</html>";
            } else if (kind == QLatin1String("garbage")) {
                response.status = 207;
                response.body = "<d:multistatus xmlns:d=\"DAV:\"><d:response>";
            } else if (kind == QLatin1String("endless")) {
                // Such a body has no length and goes on until the client hangs up, so the client
                // has to stop reading at a limit of its own.
                response.status = 207;
                response.endless = true;
            } else if (kind == QLatin1String("loop")) {
                // Each redirect leads to an address not seen before: /dav/, /dav/x, /dav/xx and so
                // on. Noticing a repeated address would not end this; only a count of replies
                // does.
                response = LocalHttpServer::Response::redirect(request.target + "x");
            } else {
                response.status = 500;
            }
            return response;
        });
        QVERIFY(other.listen());
        DavConnection connection(QStringLiteral("ann"), QStringLiteral("secret"));
        CalDavDiscovery discovery(connection);
        // The server answers on this same thread, so discover() has to let events run while it
        // waits, or no answer would ever come.
        QCOMPARE(int(discovery.discover(other.url(QStringLiteral("/dav/")))), status);
        QVERIFY(discovery.taskLists().isEmpty());
        // This shows that the outcome came from the server's answers and not from a failure to
        // connect.
        QVERIFY(!other.requests().isEmpty());
        // The exact number shows where the chain was cut: discovery follows two chains of
        // redirects, and each ends after maxReplies replies.
        if (kind == QLatin1String("loop"))
            QCOMPARE(other.requests().size(), 2 * DavConnection::maxReplies);
    }

    // TLS holds only with the system's certificates: a self-signed server is refused, and no
    // request reaches it.
    void tlsIsChecked()
    {
        const TestCertificate self = TestCertificate::generate();
        // Checked before listening, because without a certificate the server would speak plain
        // HTTP and the test would no longer be about TLS.
        QVERIFY(!self.certificate.isNull());
        LocalHttpServer secure([](const LocalHttpServer::Request&) { return LocalHttpServer::Response(); });
        QVERIFY(secure.listen(self.certificate, self.key));
        DavConnection connection(QStringLiteral("ann"), QStringLiteral("secret"));
        CalDavDiscovery discovery(connection);
        QCOMPARE(discovery.discover(secure.url(QStringLiteral("/"))), CalDavDiscovery::Untrusted);
        // The refusal has to come during the handshake. Had a request been read, its headers could
        // already have carried the password.
        QVERIFY(secure.requests().isEmpty());
    }

    // A redirect to another server takes no password along.
    void passwordStaysWithItsServer()
    {
        // The 401 asks for credentials, the moment when a client is most tempted to send them.
        LocalHttpServer elsewhere([](const LocalHttpServer::Request&) {
            LocalHttpServer::Response response;
            response.status = 401;
            return response;
        });
        QVERIFY(elsewhere.listen());
        LocalHttpServer first([&](const LocalHttpServer::Request&) {
            return LocalHttpServer::Response::redirect(elsewhere.url(QStringLiteral("/dav/")).toEncoded());
        });
        QVERIFY(first.listen());
        DavConnection connection(QStringLiteral("ann"), QStringLiteral("secret"));
        DavConnection::Reply reply;
        // True means that an answer arrived, even a 401. The status and the final address are
        // checked separately.
        QVERIFY(connection.send("PROPFIND", first.url(QStringLiteral("/")), QByteArray(), {}, reply));
        QCOMPARE(reply.status, 401);
        QCOMPARE(reply.url, elsewhere.url(QStringLiteral("/dav/")));
        // The first server must have been given the credentials, or their absence at the second
        // would prove nothing. value(0) yields an empty request when there is none, so a missing
        // one fails the check instead of crashing.
        QVERIFY(first.requests().value(0).headers.contains("authorization"));
        QVERIFY(!elsewhere.requests().value(0).headers.contains("authorization"));
    }
};

// A core application without a GUI is enough, so the tests run without a display. The event loop
// it supports is still needed by the sockets.
QTEST_GUILESS_MAIN(TestCalDav)
#include "test_caldav.moc"
