/*
 * Tests the update check: first how an answer is parsed, then the background runner from start to
 * destruction against a local server. A test starts the runner, asks for a check and spins the
 * event loop until updatesChecked has been delivered through a receiver object living in the
 * test's thread. Requests that fail or are cut off have to arrive by the same signal, as invalid
 * information. The certificate made at the start serves both ends of the HTTPS test.
 */
#include "localhttpserver.h"
#include "testcertificate.h"

#include "app/producthelper.h"
#include "app/usermetrics.h"
#include "net/httpconnectionqt.h"
#include "net/netservices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QUrlQuery>

namespace {

const QString productId = QStringLiteral("example.vornu.odv.mac");

// The pieces go in without JSON escaping, so they must not hold quotation marks or backslashes.
QByteArray entry(const QByteArray& id, const QByteArray& version, const QByteArray& url)
{
    return "{ \"id\" : \"" + id + "\", \"version\" : \"" + version + "\", \"url\" : \"" + url + "\" }";
}

// Elements are joined as they are and need not be objects; one row puts a bare 17 between two
// entries.
QByteArray answer(const QList<QByteArray>& entries)
{
    QByteArray joined;
    for (const QByteArray& e : entries)
        joined += (joined.isEmpty() ? "" : ", ") + e;
    return "{ \"updates\" : [ " + joined + " ] }";
}

} // namespace

class TestNetServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parseAnswer_data();
    void parseAnswer();
    void checkSendsRequestAndReportsOnGuiThread();
    void failedCheckEmitsOnceInvalid();
    void destroyWhileIdleReturnsAtOnce();
    void destroyDuringHangingRequestStopsAfterWait();
    void sharedRunner();

private:
    TestCertificate m_cert;
};

void TestNetServices::initTestCase()
{
    // As the program starts: plug-ins from Qt's folder only, and HTTPS must still work.
    QCoreApplication::setLibraryPaths({QLibraryInfo::path(QLibraryInfo::PluginsPath)});
    m_cert = TestCertificate::generate();
    QVERIFY(!m_cert.certificate.isNull());
}

void TestNetServices::parseAnswer_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("version"); // of this product's entry; empty when there is none

    const QByteArray url = "http://www.vornu.example/odv";
    QTest::newRow("valid entry") << answer({entry("example.vornu.odv.mac", "0.3.1", url)}) << true << "0.3.1";
    // An entry with an unusable version or an empty url is dropped. An answer left with no usable
    // entry is invalid, while one that has another usable entry stays valid.
    QTest::newRow("four-part version") << answer({entry("example.vornu.odv.mac", "1.2.3.4", url)}) << false << "";
    QTest::newRow("version 1.x") << answer({entry("example.vornu.odv.mac", "1.x", url)}) << false << "";
    QTest::newRow("empty url") << answer({entry("example.vornu.odv.mac", "1.0.0", "")}) << false << "";
    QTest::newRow("two-part version") << answer({entry("example.vornu.odv.mac", "1.5", url)}) << true << "1.5.0";
    // The answer as a whole is valid, but the lookup finds nothing for this product, hence true
    // with an empty version.
    QTest::newRow("other product only") << answer({entry("example.vornu.odv.win", "2.0.0", url)}) << true << "";
    QTest::newRow("later entry replaces earlier")
        << answer({entry("example.vornu.odv.mac", "0.3.0", url), "17", entry("example.vornu.odv.mac", "0.4.0", url)})
        << true << "0.4.0";
    QTest::newRow("invalid entry does not replace a valid one")
        << answer({entry("example.vornu.odv.mac", "0.3.0", url), entry("example.vornu.odv.mac", "x", url)}) << true
        << "0.3.0";
    QTest::newRow("top value an array") << "[ " + answer({entry("example.vornu.odv.mac", "0.3.1", url)}) + " ]" << false
                                        << "";
    QTest::newRow("updates an object") << "{ \"updates\" : " + entry("example.vornu.odv.mac", "0.3.1", url) + " }"
                                       << false << "";
    QTest::newRow("not JSON") << QByteArray("<html>") << false << "";
}

void TestNetServices::parseAnswer()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, valid);
    QFETCH(QString, version);

    const UpdateInformation info(&json);
    QCOMPARE(info.isValid(), valid);

    UpdateInformation::ProductInfo product;
    // A marker in the output object shows that a failed lookup leaves it as it was.
    product.m_id = QStringLiteral("untouched");
    QCOMPARE(info.productInfo(productId, product), !version.isEmpty());
    if (version.isEmpty()) {
        QCOMPARE(product.m_id, QStringLiteral("untouched"));
    } else {
        QCOMPARE(product.m_id, productId);
        QCOMPARE(product.m_version.toString(), version);
        QCOMPARE(product.m_url, QUrl(QStringLiteral("http://www.vornu.example/odv")));
    }
    QVERIFY(!UpdateInformation(nullptr).isValid());
}

void TestNetServices::checkSendsRequestAndReportsOnGuiThread()
{
    const QByteArray body = answer({entry("example.vornu.odv.mac", "0.9.1", "https://www.vornu.example/odv/get")});
    // The handler reads body by reference, so body has to be declared before the server and
    // outlive it.
    LocalHttpServer server([&](const LocalHttpServer::Request&) {
        LocalHttpServer::Response response;
        response.body = body;
        return response;
    });
    QVERIFY(server.listen(m_cert.certificate, m_cert.key));
    QUrl root = server.url(QString());
    QCOMPARE(root.scheme(), QStringLiteral("https"));

    const QSslCertificate accepted = m_cert.certificate;
    // The runner takes a factory in place of a connection. This one hands out connections that
    // accept the generated certificate, and it holds its own copy of it.
    NetServices runner(root, [accepted] {
        auto connection = std::make_shared<net::HttpConnectionQt>();
        connection->setAcceptedCertificate(accepted);
        return net::HttpConnectionPtr(connection);
    });
    QList<UpdateInformation> received;
    QList<QThread*> threads;
    // As the context of the connection, the receiver decides the thread in which the lambda runs.
    // It is declared after the lists, so it is destroyed first and the connection ends before they
    // go.
    QObject receiver;
    connect(&runner, &NetServices::updatesChecked, &receiver, [&](const UpdateInformation& info) {
        received << info;
        threads << QThread::currentThread();
    });
    runner.start();
    runner.checkForUpdates();
    // The signal is queued from the worker, so it arrives when this macro runs the event loop.
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(threads.first(), QThread::currentThread());

    UpdateInformation::ProductInfo product;
    QVERIFY(received.first().productInfo(ProductHelper::productId().toString(), product));
    QCOMPARE(product.m_version, ProductVersion(0, 9, 1));

    QCOMPARE(server.requests().size(), 1);
    const LocalHttpServer::Request request = server.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    const QUrl sent(QString::fromLatin1(request.target));
    QCOMPARE(sent.path(), QStringLiteral("/updates"));
    const QUrlQuery query(sent);
    // Comparing whole lists fixes the order of the parameters and rules out extra ones.
    const QList<QPair<QString, QString>> expected = {{QStringLiteral("id"), UserMetrics::installationId()},
                                                     {QStringLiteral("p"), productId},
                                                     {QStringLiteral("v"), QStringLiteral(ODV_PROJECT_VERSION)}};
    QCOMPARE(query.queryItems(), expected);
    QCOMPARE(request.headers.value("user-agent"), QByteArray("Ordivo " ODV_PROJECT_VERSION));
}

void TestNetServices::failedCheckEmitsOnceInvalid()
{
    // Listening for a moment yields a free port; once closed, nothing answers there and the
    // connection is refused.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const QUrl root(QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort()));
    probe.close();

    QList<UpdateInformation> received;
    QObject receiver;
    {
        NetServices runner(root);
        connect(&runner, &NetServices::updatesChecked, &receiver,
                [&](const UpdateInformation& info) { received << info; });
        runner.start();
        runner.checkForUpdates();
        QTRY_COMPARE(received.size(), 1);
    }
    // Delivers whatever the runner queued before it was destroyed, so a second signal would be
    // counted in the next line.
    QCoreApplication::processEvents();
    QCOMPARE(received.size(), 1);
    QVERIFY(!received.first().isValid());
}

void TestNetServices::destroyWhileIdleReturnsAtOnce()
{
    auto runner = std::make_unique<NetServices>();
    runner->start();
    QVERIFY(runner->isRunning());
    QElapsedTimer timer;
    timer.start();
    runner.reset();
    // Had the worker missed the stop, destruction would have waited out the full period.
    QVERIFY(timer.elapsed() < NetServices::defaultStopWaitMs);
}

void TestNetServices::destroyDuringHangingRequestStopsAfterWait()
{
    LocalHttpServer server([](const LocalHttpServer::Request&) {
        LocalHttpServer::Response response;
        // The server takes the request and sends no answer, which leaves the worker busy when the
        // runner is destroyed.
        response.silent = true;
        return response;
    });
    QVERIFY(server.listen());

    const int stopWaitMs = 300;
    QList<UpdateInformation> received;
    QObject receiver;
    auto runner = std::make_unique<NetServices>(server.url(QString()), &net::HttpConnection::create, stopWaitMs);
    connect(runner.get(), &NetServices::updatesChecked, &receiver,
            [&](const UpdateInformation& info) { received << info; });
    runner->start();
    runner->checkForUpdates();
    // Waits until the request has reached the server; destroying the runner earlier could find the
    // worker still idle.
    QTRY_COMPARE(server.requests().size(), 1);

    QElapsedTimer timer;
    timer.start();
    runner.reset();
    // The destructor has to give the request the full 300 ms before it stops it.
    QVERIFY(timer.elapsed() >= stopWaitMs);
    // The stopped request still reports, once, as a failure.
    QTRY_COMPARE(received.size(), 1);
    // The queued signal outlives its sender, because it is posted to the receiver, which still
    // exists.
    QVERIFY(!received.first().isValid());
}

void TestNetServices::sharedRunner()
{
    std::weak_ptr<NetServices> weak;
    {
        const std::shared_ptr<NetServices> runner = NetServices::shared();
        QVERIFY(runner->isRunning());
        QCOMPARE(NetServices::shared(), runner);
        weak = runner;
        // Drops the shared reference alone. The local pointer still holds the runner, which
        // therefore goes at the end of the block.
        NetServices::destroyShared();
        QVERIFY(!weak.expired());
    }
    QVERIFY(weak.expired());
    QCOMPARE(NetServices::httpReferer(), QStringLiteral("Ordivo " ODV_PROJECT_VERSION));
    QCOMPARE(NetServices::defaultServiceRoot(), QUrl(QStringLiteral("https://service.vornu.example")));
}

QTEST_GUILESS_MAIN(TestNetServices)
#include "test_netservices.moc"
