/*
 * Runs net::HttpConnectionQt against local HTTP and HTTPS servers and judges it from three sides:
 * what the call returns, what requests the servers recorded, and what lines reached the log file.
 * The table-driven tests take their rows from the matching _data slots, and their handlers answer
 * from the request target, so the body tells which hop was reached. The log is shared state:
 * init() empties it before each test row, which lets a test demand no line or exactly one.
 * Certificates are generated once in initTestCase() and reused by the TLS tests.
 */
#include "localhttpserver.h"
#include "loglines.h"
#include "testcertificate.h"

#include "app/loghelper.h"
#include "net/httpconnectionqt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>

namespace {

// The caller's signature; the line number that follows it is left out.
const char getSignature[] =
    "virtual bool net::HttpConnectionQt::get(const QUrl&, QByteArray&, const net::HttpHeaders&),";
// Matched as literal text, so a change to the parameters of post() or get(), or to how the log
// prints a signature, has to be repeated in these two constants.
const char postSignature[] = "virtual bool net::HttpConnectionQt::post(const QUrl&, const QByteArray&, QByteArray&, "
                             "const net::HttpHeaders&),";

// The message has to come after the signature, so text that merely stands earlier in the line does
// not count. With an empty message this checks just the caller and the fixed words before the
// message.
bool namesCallerAndMessage(const QString& line, const QString& signature, const QString& message)
{
    const qsizetype at = line.indexOf(signature);
    // The second search starts behind the signature, so a hit is greater than at, while a miss
    // gives -1 and fails the comparison because at is already known to be 0 or more.
    return at >= 0 && line.indexOf(QStringLiteral(": some error happened ") + message, at + signature.size()) > at;
}

// Paths of the form /chain/N redirect to /chain/N-1; /chain/0 answers.
LocalHttpServer::Response chainHandler(const LocalHttpServer::Request& request)
{
    if (request.target.startsWith("/chain/")) {
        // Seven is the length of "/chain/". Text that is not a number converts to 0 and therefore
        // gets an answer instead of a redirect: /chain/2 goes to /chain/1, then /chain/0, which
        // replies "end of /chain/0".
        const int n = request.target.mid(7).toInt();
        if (n > 0)
            return LocalHttpServer::Response::redirect("/chain/" + QByteArray::number(n - 1));
    }
    LocalHttpServer::Response response;
    // Echoing the target lets a test tell from the body alone which request was finally answered.
    // Paths outside /chain/, such as /hello, end here too.
    response.body = "end of " + request.target;
    return response;
}

} // namespace

// Qt Test calls the private slots by name: initTestCase() once, init() before each test and each
// of its data rows, and a _data slot to fill the table for the test it is named after. A new test
// must therefore be a private slot, and a helper must not be one.
class TestHttpConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void getReadsWholeBodyAndSendsHeaders();
    void redirects_data();
    void redirects();
    void redirectedPostStaysPost();
    void redirectSchemes_data();
    void redirectSchemes();
    void authorizationStaysWithItsServer_data();
    void authorizationStaysWithItsServer();
    void bodyLimit_data();
    void bodyLimit();
    void certificates_data();
    void certificates();
    void certificateExceptionOnlyForTheFirstReply_data();
    void certificateExceptionOnlyForTheFirstReply();
    void compiledInCertificateIsSelfSigned();
    void failures_data();
    void failures();

private:
    // Declared outside the slots so that Qt Test does not run it as a test. A failed check inside
    // it leaves just this helper, not the calling test, so callers use it as their last step.
    void checkOneCriticalLine(const QString& signature, const QString& message);

    QString m_logPath;
    // The pair the TLS servers present; m_otherCert is a second self-signed one that no server
    // here uses, for the case where the accepted certificate does not match.
    TestCertificate m_serverCert;
    TestCertificate m_otherCert;
};

void TestHttpConnection::initTestCase()
{
    // The program's own start-up setting: TLS must work with exactly this plug-in path.
    QCoreApplication::setLibraryPaths({QLibraryInfo::path(QLibraryInfo::PluginsPath)});
    QVERIFY(QSslSocket::supportsSsl());

    m_logPath = QDir::home().filePath(QStringLiteral("log.txt"));
    QVERIFY(dynamic_singleton<logging::LogHelper>::object()->init(m_logPath));
    m_serverCert = TestCertificate::generate();
    m_otherCert = TestCertificate::generate();
    QVERIFY(!m_serverCert.certificate.isNull() && !m_serverCert.key.isNull());
    QVERIFY(!m_otherCert.certificate.isNull());
}

// Line counts in the tests are absolute, so lines left by an earlier row would make the next one
// fail. The file is cut to zero after the logger's own init, so that anything written by that call
// is not counted either.
void TestHttpConnection::init()
{
    QVERIFY(dynamic_singleton<logging::LogHelper>::object()->init(m_logPath));
    QFile::resize(m_logPath, 0);
}

void TestHttpConnection::getReadsWholeBodyAndSendsHeaders()
{
    QByteArray body;
    // Running numbers make a lost, repeated or swapped piece visible, which a constant filler
    // would hide. The numbers 0 to 999 with their commas take 20 + 270 + 3600 = 3890 bytes, and
    // 222 more of five bytes each bring the body to exactly 5000, ending in "1221,".
    for (int i = 0; body.size() < 5000; ++i)
        body += QByteArray::number(i) + ',';
    LocalHttpServer server([&](const LocalHttpServer::Request&) {
        LocalHttpServer::Response response;
        response.body = body;
        return response;
    });
    QVERIFY(server.listen());

    net::HttpConnectionQt connection;
    connection.setReferer(QStringLiteral("Ordivo 0.2.482"));
    // Old content in the output argument must be replaced, not appended to; the comparison below
    // would fail on a leftover "stale".
    QByteArray response = "stale";
    QVERIFY(connection.get(server.url(QStringLiteral("/big")), response, {{QStringLiteral("X-Extra"), "yes"}}));
    QCOMPARE(response, body);
    QCOMPARE(connection.statusCode(), 200);
    QCOMPARE(connection.contentLength(), qint64(body.size()));

    QCOMPARE(server.requests().size(), 1);
    const LocalHttpServer::Request request = server.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    // The text given to setReferer() is expected in the User-Agent header.
    QCOMPARE(request.headers.value("user-agent"), QByteArray("Ordivo 0.2.482"));
    QCOMPARE(request.headers.value("x-extra"), QByteArray("yes"));
}

void TestHttpConnection::redirects_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("requests");

    // The three requests are /one/first, /two/second and /one/third.
    QTest::newRow("relative target against the first URL") << "/one/first" << true << QByteArray("first-based") << 3;
    // The limit counts requests: /chain/9 down to /chain/0 makes ten, and the tenth is the answer.
    QTest::newRow("nine redirects") << "/chain/9" << true << QByteArray("end of /chain/0") << 10;
    // Here the tenth request, /chain/1, is answered with yet another redirect, so the call fails
    // and /chain/0 is not asked for. The body column is not compared in this row.
    QTest::newRow("ten redirects") << "/chain/10" << false << QByteArray() << 10;
}

void TestHttpConnection::redirects()
{
    QFETCH(QString, path);
    QFETCH(bool, ok);
    QFETCH(QByteArray, body);
    QFETCH(int, requests);

    LocalHttpServer server([](const LocalHttpServer::Request& request) {
        // /one/first -> /two/second -> "third": relative to the first URL that is /one/third.
        if (request.target == "/one/first")
            return LocalHttpServer::Response::redirect("/two/second");
        if (request.target == "/two/second")
            return LocalHttpServer::Response::redirect("third");
        // Both possible results of resolving "third" get a body of their own, so a wrong base
        // shows up as "hop-based" rather than as a plain failure.
        LocalHttpServer::Response response;
        if (request.target == "/one/third")
            response.body = "first-based";
        else if (request.target == "/two/third")
            response.body = "hop-based";
        else
            return chainHandler(request);
        return response;
    });
    QVERIFY(server.listen());

    net::HttpConnectionQt connection;
    QByteArray response;
    QCOMPARE(connection.get(server.url(path), response, {}), ok);
    if (ok)
        QCOMPARE(response, body);
    QCOMPARE(server.requests().size(), requests);
    // This holds for the failing row as well: running out of redirects is reported by the return
    // value alone and leaves no log line.
    QVERIFY(logLines(m_logPath).isEmpty());
}

// Many clients turn a POST into a GET after a 302. Here the method and the body must both be sent
// again to the new address, which is checked from the echoed answer and from the recorded second
// request.
void TestHttpConnection::redirectedPostStaysPost()
{
    LocalHttpServer server([](const LocalHttpServer::Request& request) {
        if (request.target == "/post/start")
            return LocalHttpServer::Response::redirect("/post/end", 302);
        LocalHttpServer::Response response;
        response.body = "got " + request.method + " " + request.body;
        return response;
    });
    QVERIFY(server.listen());

    net::HttpConnectionQt connection;
    QByteArray response;
    QVERIFY(connection.post(server.url(QStringLiteral("/post/start")), "{ \"a\" : 1 }", response, {}));
    QCOMPARE(response, QByteArray("got POST { \"a\" : 1 }"));
    QCOMPARE(server.requests().size(), 2);
    QCOMPARE(server.requests().at(1).method, QByteArray("POST"));
    QCOMPARE(server.requests().at(1).body, QByteArray("{ \"a\" : 1 }"));
}

void TestHttpConnection::checkOneCriticalLine(const QString& signature, const QString& message)
{
    const QStringList lines = logLines(m_logPath);
    // The count comes first because first() on an empty list is invalid; a failed QCOMPARE returns
    // before reaching it.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QLatin1String("Critical")), qPrintable(lines.first()));
    QVERIFY2(namesCallerAndMessage(lines.first(), signature, message), qPrintable(lines.first()));
}

void TestHttpConnection::redirectSchemes_data()
{
    QTest::addColumn<bool>("tls");
    // The plain server's port is not known while the table is being filled, so the row carries a
    // word that the test replaces with the real address.
    QTest::addColumn<QString>("target"); // "plain" for the plain server's /hello
    QTest::addColumn<bool>("post");
    QTest::addColumn<QString>("message");

    QTest::newRow("to a local file") << false << "file:///etc/hostname" << false << "from http to file";
    QTest::newRow("to a local file, post") << false << "file:///etc/hostname" << true << "from http to file";
    QTest::newRow("to ftp") << false << "ftp://127.0.0.1/hello" << false << "from http to ftp";
    QTest::newRow("to data") << false << "data:text/plain,hello" << false << "from http to data";
    QTest::newRow("https down to http") << true << "plain" << false << "from https to http";
}

// Only http and https are followed, and https never falls back to http: the answer must come
// from a server, never from a local file, and what went encrypted stays encrypted.
void TestHttpConnection::redirectSchemes()
{
    QFETCH(bool, tls);
    QFETCH(QString, target);
    QFETCH(bool, post);
    QFETCH(QString, message);

    // This server really listens, so a downgrade that was followed by mistake would succeed and be
    // seen in its request count.
    LocalHttpServer plain(chainHandler);
    QVERIFY(plain.listen());
    const QByteArray location =
        target == QLatin1String("plain") ? plain.url(QStringLiteral("/hello")).toEncoded() : target.toUtf8();
    LocalHttpServer first(
        [&](const LocalHttpServer::Request&) { return LocalHttpServer::Response::redirect(location); });
    QVERIFY(tls ? first.listen(m_serverCert.certificate, m_serverCert.key) : first.listen());

    net::HttpConnectionQt connection;
    // Matters for the https row, where the first reply must get through before its redirect can be
    // refused; the http rows do not use it.
    connection.setAcceptedCertificate(m_serverCert.certificate);
    QByteArray response = "stale";
    const QUrl url = first.url(QStringLiteral("/start"));
    QVERIFY(!(post ? connection.post(url, "body", response, {}) : connection.get(url, response, {})));
    // "hello" would come from the data URL and "end of" from chainHandler. The old "stale" may
    // remain, since the test does not fix what a refused call leaves in the output.
    QVERIFY(!response.contains("hello") && !response.contains("end of"));
    QCOMPARE(first.requests().size(), 1);
    QCOMPARE(plain.requests().size(), 0);
    checkOneCriticalLine(post ? postSignature : getSignature, QStringLiteral("refused a redirect ") + message);
}

void TestHttpConnection::authorizationStaysWithItsServer_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("kept");

    QTest::newRow("same server") << "same" << true;
    // The target names the second server by "localhost" and carries that server's port.
    QTest::newRow("another host name") << "localhost" << false;
    QTest::newRow("another port") << "port" << false;
}

void TestHttpConnection::authorizationStaysWithItsServer()
{
    QFETCH(QString, where);
    QFETCH(bool, kept);

    LocalHttpServer other(chainHandler);
    QVERIFY(other.listen());
    QByteArray location = "/hello";
    if (where == QLatin1String("localhost"))
        location = "http://localhost:" + QByteArray::number(other.port()) + "/hello";
    else if (where == QLatin1String("port"))
        location = other.url(QStringLiteral("/hello")).toEncoded();
    // The handler holds location by reference, so the variable has to outlive the server's use of
    // it.
    LocalHttpServer first([&](const LocalHttpServer::Request& request) {
        return request.target == "/start" ? LocalHttpServer::Response::redirect(location) : chainHandler(request);
    });
    QVERIFY(first.listen());

    net::HttpConnectionQt connection;
    QByteArray response;
    // The name is written in lower case on purpose of the check: the header must be recognised for
    // dropping in this spelling too. X-Extra is the control that has to survive each redirect.
    const net::HttpHeaders headers = {{QStringLiteral("authorization"), QStringLiteral("Bearer secret")},
                                      {QStringLiteral("X-Extra"), QStringLiteral("yes")}};
    QVERIFY(connection.get(first.url(QStringLiteral("/start")), response, headers));
    QCOMPARE(response, QByteArray("end of /hello"));

    // Joined in this order, the last entry is the redirected request in each row: the first
    // server's second request on the same server, otherwise the other server's single one.
    QList<LocalHttpServer::Request> requests = first.requests() + other.requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.first().headers.value("authorization"), QByteArray("Bearer secret"));
    const LocalHttpServer::Request& redirected = requests.last();
    QCOMPARE(redirected.target, QByteArray("/hello"));
    QCOMPARE(redirected.headers.contains("authorization"), kept);
    QCOMPARE(redirected.headers.value("x-extra"), QByteArray("yes"));
}

void TestHttpConnection::bodyLimit_data()
{
    QTest::addColumn<qint64>("size"); // -1: without end
    QTest::addColumn<bool>("redirect");
    QTest::addColumn<bool>("ok");

    const qint64 limit = net::HttpConnectionQt::maxBodyBytes;
    // The limit is inclusive: a body of exactly maxBodyBytes passes, and one more byte fails.
    QTest::newRow("exactly the limit") << limit << false << true;
    QTest::newRow("one byte more") << limit + 1 << false << false;
    QTest::newRow("without end") << qint64(-1) << false << false;
    // The limit also covers the body of a redirect reply. Waiting for that body to end before
    // following the redirect would never finish.
    QTest::newRow("without end, on the redirect itself") << qint64(-1) << true << false;
}

// An answer past the limit fails the request at the limit, whatever the server goes on sending:
// an endless answer must not grow the program's memory until it dies.
void TestHttpConnection::bodyLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, redirect);
    QFETCH(bool, ok);

    LocalHttpServer server([&](const LocalHttpServer::Request& request) {
        LocalHttpServer::Response response = redirect && request.target == "/start"
            ? LocalHttpServer::Response::redirect("/answer")
            : LocalHttpServer::Response();
        response.endless = size < 0;
        // The endless case is tested first because a size of -1 is a marker, not a length to build
        // a body from.
        response.body = response.endless ? QByteArray("[") : QByteArray(size, 'x');
        return response;
    });
    QVERIFY(server.listen());

    net::HttpConnectionQt connection;
    QByteArray response = "stale";
    QCOMPARE(connection.get(server.url(QStringLiteral("/start")), response, {}), ok);
    // One request in each row, also with the redirect: the oversized reply ends the call before
    // /answer is asked for.
    QCOMPARE(server.requests().size(), 1);
    if (ok) {
        QCOMPARE(response.size(), size);
        QVERIFY(logLines(m_logPath).isEmpty());
    } else {
        // Five is the length of "stale", so the output may be untouched or emptied, but must not
        // hold the part of the body read up to the limit.
        QVERIFY(response.size() <= 5);
        checkOneCriticalLine(getSignature, QStringLiteral("the answer is larger than 1048576 bytes"));
    }
}

void TestHttpConnection::certificates_data()
{
    QTest::addColumn<QString>("accepted");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ok");

    QTest::newRow("the accepted self-signed certificate") << "server"
                                                          << "/hello" << true;
    QTest::newRow("another self-signed certificate") << "other"
                                                     << "/hello" << false;
    // No branch in the test matches this word, so the connection keeps the certificate it starts
    // with, which the server does not present.
    QTest::newRow("the compiled-in certificate") << "compiled-in"
                                                 << "/hello" << false;
}

void TestHttpConnection::certificates()
{
    QFETCH(QString, accepted);
    QFETCH(QString, path);
    QFETCH(bool, ok);

    LocalHttpServer server(chainHandler);
    QVERIFY(server.listen(m_serverCert.certificate, m_serverCert.key));

    net::HttpConnectionQt connection;
    if (accepted == QLatin1String("server"))
        connection.setAcceptedCertificate(m_serverCert.certificate);
    else if (accepted == QLatin1String("other"))
        connection.setAcceptedCertificate(m_otherCert.certificate);
    QByteArray response;
    QCOMPARE(connection.get(server.url(path), response, {}), ok);
    if (ok)
        QCOMPARE(response, QByteArray("end of /hello"));
    else
        QCOMPARE(logLines(m_logPath).size(), 1);
}

void TestHttpConnection::certificateExceptionOnlyForTheFirstReply_data()
{
    QTest::addColumn<bool>("sameServer");
    QTest::addColumn<bool>("ok");

    // On the same server the redirect goes over the connection already accepted.
    QTest::newRow("redirect on the same server") << true << true;
    QTest::newRow("redirect to another server with that certificate") << false << false;
}

// Both servers present the same accepted certificate, so the failing row shows that the exception
// is tied to the first reply's connection and not to the certificate as such.
void TestHttpConnection::certificateExceptionOnlyForTheFirstReply()
{
    QFETCH(bool, sameServer);
    QFETCH(bool, ok);

    LocalHttpServer second(chainHandler);
    QVERIFY(second.listen(m_serverCert.certificate, m_serverCert.key));
    const QByteArray location = sameServer ? QByteArray("/hello") : second.url(QStringLiteral("/hello")).toEncoded();
    LocalHttpServer first([&](const LocalHttpServer::Request& request) {
        return request.target == "/start" ? LocalHttpServer::Response::redirect(location) : chainHandler(request);
    });
    QVERIFY(first.listen(m_serverCert.certificate, m_serverCert.key));

    net::HttpConnectionQt connection;
    connection.setAcceptedCertificate(m_serverCert.certificate);
    QByteArray response;
    QCOMPARE(connection.get(first.url(QStringLiteral("/start")), response, {}), ok);
    if (ok) {
        QCOMPARE(response, QByteArray("end of /hello"));
        return;
    }
    // The refusal has to come during the TLS handshake, before the redirected request and its
    // headers are sent.
    QCOMPARE(second.requests().size(), 0);
    QCOMPARE(logLines(m_logPath).size(), 1);
}

void TestHttpConnection::compiledInCertificateIsSelfSigned()
{
    const QSslCertificate certificate = net::HttpConnectionQt::compiledInCertificate();
    QVERIFY(!certificate.isNull());
    QVERIFY(certificate.isSelfSigned());
    // A fresh connection accepts the compiled-in certificate until setAcceptedCertificate()
    // replaces it.
    QCOMPARE(net::HttpConnectionQt().acceptedCertificate(), certificate);
}

void TestHttpConnection::failures_data()
{
    QTest::addColumn<bool>("post");
    QTest::addColumn<bool>("notFound");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<int>("status");

    // A status of -1 means that no HTTP answer arrived; with a 404 the call fails too, but the
    // server's code stays readable.
    QTest::newRow("get, unreachable") << false << false << getSignature << -1;
    QTest::newRow("post, unreachable") << true << false << postSignature << -1;
    QTest::newRow("get, 404") << false << true << getSignature << 404;
}

void TestHttpConnection::failures()
{
    QFETCH(bool, post);
    QFETCH(bool, notFound);
    QFETCH(QString, signature);
    QFETCH(int, status);

    LocalHttpServer server([](const LocalHttpServer::Request&) {
        LocalHttpServer::Response response;
        response.status = 404;
        response.body = "no such thing";
        return response;
    });
    QUrl url;
    if (notFound) {
        QVERIFY(server.listen());
        url = server.url(QStringLiteral("/missing"));
    } else {
        // A port that was just free: nothing listens there.
        QTcpServer probe;
        // With no port given the system picks a free one. The probe goes out of scope at the end
        // of this block, which closes the port before the request is made.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort()));
    }

    net::HttpConnectionQt connection;
    QByteArray response;
    const bool ok = post ? connection.post(url, "body", response, {}) : connection.get(url, response, {});
    QVERIFY(!ok);
    QCOMPARE(connection.statusCode(), status);

    // Not reaching a server, or its refusal, is a warning, not an error of the program's.
    const QStringList lines = logLines(m_logPath);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QLatin1String("Warning")), qPrintable(lines.first()));
    // The empty message leaves the wording after the fixed words open, since it depends on the
    // kind of failure.
    QVERIFY2(namesCallerAndMessage(lines.first(), signature, QString()), qPrintable(lines.first()));
}

// Provides main() with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestHttpConnection)
#include "test_httpconnection.moc"
