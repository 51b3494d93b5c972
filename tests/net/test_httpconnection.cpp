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

const char getSignature[] =
    "virtual bool net::HttpConnectionQt::get(const QUrl&, QByteArray&, const net::HttpHeaders&),97: ";
const char postSignature[] = "virtual bool net::HttpConnectionQt::post(const QUrl&, const QByteArray&, QByteArray&, "
                             "const net::HttpHeaders&),179: ";

// Paths of the form /chain/N redirect to /chain/N-1; /chain/0 answers.
LocalHttpServer::Response chainHandler(const LocalHttpServer::Request& request)
{
    if (request.target.startsWith("/chain/")) {
        const int n = request.target.mid(7).toInt();
        if (n > 0)
            return LocalHttpServer::Response::redirect("/chain/" + QByteArray::number(n - 1));
    }
    LocalHttpServer::Response response;
    response.body = "end of " + request.target;
    return response;
}

} // namespace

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
    void certificates_data();
    void certificates();
    void compiledInCertificateIsSelfSigned();
    void failures_data();
    void failures();

private:

    QString m_logPath;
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

void TestHttpConnection::init()
{
    QVERIFY(dynamic_singleton<logging::LogHelper>::object()->init(m_logPath));
    QFile::resize(m_logPath, 0);
}

void TestHttpConnection::getReadsWholeBodyAndSendsHeaders()
{
    QByteArray body;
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
    QByteArray response = "stale";
    QVERIFY(connection.get(server.url(QStringLiteral("/big")), response, {{QStringLiteral("X-Extra"), "yes"}}));
    QCOMPARE(response, body);
    QCOMPARE(connection.statusCode(), 200);
    QCOMPARE(connection.contentLength(), qint64(body.size()));

    QCOMPARE(server.requests().size(), 1);
    const LocalHttpServer::Request request = server.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.headers.value("user-agent"), QByteArray("Ordivo 0.2.482"));
    QCOMPARE(request.headers.value("x-extra"), QByteArray("yes"));
}

void TestHttpConnection::redirects_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("requests");

    QTest::newRow("relative target against the first URL") << "/one/first" << true << QByteArray("first-based") << 3;
    QTest::newRow("nine redirects") << "/chain/9" << true << QByteArray("end of /chain/0") << 10;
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
    QVERIFY(logLines(m_logPath).isEmpty());
}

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

void TestHttpConnection::certificates_data()
{
    QTest::addColumn<QString>("accepted");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ok");

    QTest::newRow("the accepted self-signed certificate") << "server" << "/hello" << true;
    QTest::newRow("another self-signed certificate") << "other" << "/hello" << false;
    QTest::newRow("the compiled-in certificate") << "compiled-in" << "/hello" << false;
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

void TestHttpConnection::compiledInCertificateIsSelfSigned()
{
    const QSslCertificate certificate = net::HttpConnectionQt::compiledInCertificate();
    QVERIFY(!certificate.isNull());
    QVERIFY(certificate.isSelfSigned());
    QCOMPARE(net::HttpConnectionQt().acceptedCertificate(), certificate);
}

void TestHttpConnection::failures_data()
{
    QTest::addColumn<bool>("post");
    QTest::addColumn<bool>("notFound");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<int>("status");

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
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort()));
    }

    net::HttpConnectionQt connection;
    QByteArray response;
    const bool ok = post ? connection.post(url, "body", response, {}) : connection.get(url, response, {});
    QVERIFY(!ok);
    QCOMPARE(connection.statusCode(), status);

    const QStringList lines = logLines(m_logPath);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QLatin1String("Critical")), qPrintable(lines.first()));
    QVERIFY2(lines.first().contains(signature + QStringLiteral("some error happened ")), qPrintable(lines.first()));
}

QTEST_GUILESS_MAIN(TestHttpConnection)
#include "test_httpconnection.moc"
