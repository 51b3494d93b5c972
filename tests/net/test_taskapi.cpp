/*
 * Drives the task-server client against a local HTTP server and checks both ends: the requests the
 * server received and the results handed to the delegate. Client calls return before the request
 * has ended, so a test counts the recorded outcomes with QTRY_COMPARE and looks at the server's
 * requests once the count is reached. The delegate copies what it needs during the callback and
 * stores it under a mutex. Tables cover the mapping of HTTP statuses, the session states, the
 * account details and failing requests.
 */
#include "localhttpserver.h"

#include "net/apierror.h"
#include "net/apisession.h"
#include "net/itaskapiclientdelegate.h"
#include "net/json.h"
#include "net/taskapiclient.h"
#include "net/taskapirunnable.h"

#include <QFile>
#include <QMutex>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace taskapi;

namespace {

// What a delegate saw of one ended request; the request itself is gone afterwards.
struct Outcome
{
    bool completed = false;
    int taskType = -1;
    // Starts as an error, so an outcome that was not filled in cannot pass for ApiOk.
    ApiErrorCode code = ApiErrOther;
    int httpStatus = 0;
    QVariant result;
};

class RecordingDelegate : public ITaskApiClientDelegate
{
public:
    void apiTaskCompleted(TaskApiClient*, TaskApiRunnable* task) override { _record(true, task); }
    void apiTaskFailed(TaskApiClient*, TaskApiRunnable* task) override { _record(false, task); }

    // Returns a copy made under the lock, so the test can read it while further callbacks add to
    // the original.
    QList<Outcome> outcomes() const
    {
        QMutexLocker locker(&m_mutex);
        return m_outcomes;
    }

private:
    void _record(bool completed, TaskApiRunnable* task)
    {
        // The task is read here, within the callback; the lock is taken just for the append.
        Outcome outcome;
        outcome.completed = completed;
        outcome.taskType = task->taskType();
        outcome.code = task->error().code();
        outcome.httpStatus = task->error().httpStatus();
        outcome.result = task->result();
        QMutexLocker locker(&m_mutex);
        m_outcomes << outcome;
    }

    mutable QMutex m_mutex;
    QList<Outcome> m_outcomes;
};

LocalHttpServer::Response json(const QByteArray& body, int status = 200)
{
    LocalHttpServer::Response response;
    response.status = status;
    response.body = body;
    return response;
}

// A body that is no JSON object turns into an empty map, so the field checks after it fail.
QVariantMap bodyOf(const LocalHttpServer::Request& request)
{
    return QtJson::Json::parse(QString::fromUtf8(request.body)).toMap();
}

} // namespace

class TestTaskApi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void errorMapping_data();
    void errorMapping();
    void sessionState_data();
    void sessionState();
    void loginThenStatusCarriesToken();
    void logoutSendsEmptyObject();
    void createAccountMeta_data();
    void createAccountMeta();
    void failures_data();
    void failures();
    void secretFromSettings();
};

void TestTaskApi::initTestCase()
{
    // One pool thread for the whole run: Qt hands state between its pool threads under locks
    // that ThreadSanitizer cannot see in the uninstrumented library, which it would report.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    // A negative timeout keeps the idle thread alive; with the default expiry a later request
    // could start a new one.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
}

void TestTaskApi::cleanupTestCase()
{
    // Lets pooled requests finish while the application object still exists.
    QThreadPool::globalInstance()->waitForDone();
}

void TestTaskApi::errorMapping_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("code");

    QTest::newRow("200") << 200 << int(ApiOk);
    QTest::newRow("400") << 400 << int(ApiErrBadRequest);
    QTest::newRow("401") << 401 << int(ApiErrUnauthorized);
    QTest::newRow("403") << 403 << int(ApiErrForbidden);
    QTest::newRow("404") << 404 << int(ApiErrNotFound);
    QTest::newRow("500") << 500 << int(ApiErrServer);
    // 599 and 600 mark the upper end of the server range: 599 is still ApiErrServer, 600 falls to
    // ApiErrOther, as does 402, a client error without a code of its own.
    QTest::newRow("599") << 599 << int(ApiErrServer);
    QTest::newRow("600") << 600 << int(ApiErrOther);
    QTest::newRow("402") << 402 << int(ApiErrOther);
    QTest::newRow("302") << 302 << int(ApiErrOther);
    QTest::newRow("none") << -1 << int(ApiErrOther);
}

void TestTaskApi::errorMapping()
{
    QFETCH(int, status);
    QFETCH(int, code);

    const ApiError error = ApiError::create(status, QByteArray("ignored"));
    QCOMPARE(int(error.code()), code);
    QCOMPARE(error.httpStatus(), status);
    // An error made from a code alone has no HTTP status and reports -1.
    QCOMPARE(ApiError::create(ApiErrConnection).httpStatus(), -1);
    // A default error is not a success.
    QCOMPARE(int(ApiError().code()), int(ApiErrOther));
}

void TestTaskApi::sessionState_data()
{
    QTest::addColumn<QVariantMap>("answer");
    QTest::addColumn<int>("state");

    // An hour on either side of now leaves room for a slow run, and UTC keeps the local time zone
    // out of the text.
    const QString later = QDateTime::currentDateTimeUtc().addSecs(3600).toString(Qt::ISODate);
    const QString earlier = QDateTime::currentDateTimeUtc().addSecs(-3600).toString(Qt::ISODate);
    QTest::newRow("empty") << QVariantMap() << int(ApiSession::SessionNone);
    // The token decides first: without one there is no session, even with a good expiry date. With
    // one, an expiry that is missing, unreadable or past makes the session expired.
    QTest::newRow("no token") << QVariantMap{{"expires", later}} << int(ApiSession::SessionNone);
    QTest::newRow("valid") << QVariantMap{{"token", "t"}, {"expires", later}} << int(ApiSession::SessionValid);
    QTest::newRow("expired") << QVariantMap{{"token", "t"}, {"expires", earlier}} << int(ApiSession::SessionExpired);
    QTest::newRow("no expiry") << QVariantMap{{"token", "t"}} << int(ApiSession::SessionExpired);
    QTest::newRow("unreadable expiry") << QVariantMap{{"token", "t"}, {"expires", "soon"}}
                                       << int(ApiSession::SessionExpired);
}

void TestTaskApi::sessionState()
{
    QFETCH(QVariantMap, answer);
    QFETCH(int, state);

    ApiSession session;
    session.updateFromApiDict(answer);
    QCOMPARE(int(session.sessionState()), state);
}

void TestTaskApi::loginThenStatusCarriesToken()
{
    const QByteArray expires = QDateTime::currentDateTimeUtc().addSecs(3600).toString(Qt::ISODate).toLatin1();
    // One handler serves both requests: the login target gets a token, anything else a revision.
    LocalHttpServer server([&](const LocalHttpServer::Request& request) {
        if (request.target == "/0/account/login/")
            return json("{ \"token\" : \"tok123\", \"expires\" : \"" + expires + "\" }");
        return json("{ \"revision\" : 13 }");
    });
    QVERIFY(server.listen());
    TaskApiClient client(QStringLiteral("SECRET-1"), QStringLiteral("http"), QStringLiteral("127.0.0.1"),
                         server.port());
    RecordingDelegate delegate;
    client.setDelegate(&delegate);

    client.login(QStringLiteral("ann@vornu.example"), QStringLiteral("pw"));
    QTRY_COMPARE(delegate.outcomes().size(), 1);
    QVERIFY(delegate.outcomes().at(0).completed);
    QCOMPARE(delegate.outcomes().at(0).taskType, int(TaskApiRunnable::TaskLogin));
    // The wait above ends as soon as the delegate has been called, so the client has to store the
    // new session before it calls.
    QCOMPARE(int(client.session().sessionState()), int(ApiSession::SessionValid));
    QCOMPARE(client.userAuthToken(), QStringLiteral("tok123"));

    const LocalHttpServer::Request login = server.requests().at(0);
    QCOMPARE(login.method, QByteArray("POST"));
    // Login goes out without the header, unlike logout, which sends the prefix even without a
    // session.
    QVERIFY(!login.headers.contains("authorization"));
    const QVariantMap fields = bodyOf(login);
    QCOMPARE(fields.value("client_id").toString(), QStringLiteral("SECRET-1"));
    QCOMPARE(fields.value("client_name").toString(), QStringLiteral("TODO"));
    QCOMPARE(fields.value("email").toString(), QStringLiteral("ann@vornu.example"));
    QCOMPARE(fields.value("password").toString(), QStringLiteral("pw"));

    client.status(12);
    QTRY_COMPARE(delegate.outcomes().size(), 2);
    const Outcome status = delegate.outcomes().at(1);
    QVERIFY(status.completed);
    QCOMPARE(status.code, ApiOk);
    QCOMPARE(status.result.toMap().value("revision").toInt(), 13);
    const LocalHttpServer::Request request = server.requests().at(1);
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.target, QByteArray("/0/tasks/status/?revision=12"));
    // The token is the one from the login answer, kept by the client between the calls.
    QCOMPARE(request.headers.value("authorization"), QByteArray("OAuth2 tok123"));
}

void TestTaskApi::logoutSendsEmptyObject()
{
    LocalHttpServer server([](const LocalHttpServer::Request&) { return json("{}"); });
    QVERIFY(server.listen());
    TaskApiClient client(QStringLiteral("S"), QStringLiteral("http"), QStringLiteral("127.0.0.1"), server.port());
    RecordingDelegate delegate;
    client.setDelegate(&delegate);

    client.logout();
    QTRY_COMPARE(delegate.outcomes().size(), 1);
    QVERIFY(delegate.outcomes().at(0).completed);
    const LocalHttpServer::Request request = server.requests().at(0);
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/0/account/logout/"));
    // The two blanks are the way QtJson writes an empty object.
    QCOMPARE(request.body, QByteArray("{  }"));
    // Without a session the prefix still goes out.
    QVERIFY(request.headers.value("authorization").startsWith("OAuth2"));
}

void TestTaskApi::createAccountMeta_data()
{
    QTest::addColumn<QVariant>("meta");
    QTest::addColumn<QVariantMap>("sent");

    QTest::newRow("hash") << QVariant(QVariantHash{{"plan", "free"}}) << QVariantMap{{"plan", "free"}};
    QTest::newRow("text") << QVariant(QStringLiteral("plan")) << QVariantMap();
    // Of these four kinds the hash alone is passed on; a map with the same content is replaced by
    // an empty object. The sent column is a map all the same, since that is what the parser
    // returns for an object.
    QTest::newRow("map is not a hash") << QVariant(QVariantMap{{"plan", "free"}}) << QVariantMap();
    QTest::newRow("nothing") << QVariant() << QVariantMap();
}

void TestTaskApi::createAccountMeta()
{
    QFETCH(QVariant, meta);
    QFETCH(QVariantMap, sent);

    LocalHttpServer server([](const LocalHttpServer::Request&) { return json("{}"); });
    QVERIFY(server.listen());
    TaskApiClient client(QStringLiteral("S"), QStringLiteral("http"), QStringLiteral("127.0.0.1"), server.port());
    RecordingDelegate delegate;
    client.setDelegate(&delegate);

    client.createAccount(QStringLiteral("bo@vornu.example"), QStringLiteral("pw"), QStringLiteral("Bo"),
                         QStringLiteral("Lind"), meta);
    QTRY_COMPARE(delegate.outcomes().size(), 1);
    const LocalHttpServer::Request request = server.requests().at(0);
    QCOMPARE(request.target, QByteArray("/0/account/new/"));
    QVERIFY(!request.headers.contains("authorization"));
    const QVariantMap fields = bodyOf(request);
    // QMap sorts its keys, so the list is alphabetical whatever order was sent. The outer
    // parentheses keep the macro from splitting the braces at their commas.
    QCOMPARE(fields.keys(), (QStringList{"email", "first_name", "last_name", "meta", "password"}));
    QCOMPARE(fields.value("first_name").toString(), QStringLiteral("Bo"));
    // toMap() would also give an empty map for a missing or null meta, so the type shows that an
    // object was really sent.
    QCOMPARE(fields.value("meta").typeId(), int(QMetaType::QVariantMap));
    QCOMPARE(fields.value("meta").toMap(), sent);
}

void TestTaskApi::failures_data()
{
    QTest::addColumn<int>("status"); // 0: nothing listens
    QTest::addColumn<int>("code");

    QTest::newRow("not found") << 404 << int(ApiErrNotFound);
    QTest::newRow("server error") << 503 << int(ApiErrServer);
    QTest::newRow("unreachable") << 0 << int(ApiErrConnection);
}

void TestTaskApi::failures()
{
    QFETCH(int, status);
    QFETCH(int, code);

    LocalHttpServer server([&](const LocalHttpServer::Request&) { return json("{ \"error\" : 1 }", status); });
    QVERIFY(server.listen());
    quint16 port = server.port();
    QTcpServer probe;
    // For the unreachable row the client gets a port that was free a moment ago instead of the
    // server's, so it meets no listener.
    if (status == 0) {
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
        probe.close();
    }
    TaskApiClient client(QStringLiteral("S"), QStringLiteral("http"), QStringLiteral("127.0.0.1"), port);
    RecordingDelegate delegate;
    client.setDelegate(&delegate);

    client.status(1);
    QTRY_COMPARE(delegate.outcomes().size(), 1);
    const Outcome outcome = delegate.outcomes().first();
    // A 404 or 503 ends in apiTaskFailed even though the body is valid JSON.
    QVERIFY(!outcome.completed);
    QCOMPARE(int(outcome.code), code);
    // Without an HTTP answer there is no status, so -1 is expected.
    QCOMPARE(outcome.httpStatus, status == 0 ? -1 : status);
}

void TestTaskApi::secretFromSettings()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    // The file does not exist yet, so the built-in secret is the answer.
    QCOMPARE(TaskApiClient::configuredSecret(path), TaskApiSecret);
    // Written as bytes: a QSettings of this process would leave the value in its cache for the reader.
    {
        // The file closes at the end of this block, which flushes it before configuredSecret reads
        // it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // In an INI file QSettings keeps keys without a group under General, so the key is found
        // by its bare name.
        QVERIFY(file.write("[General]\ntaskserver.client_secret=0A1B2C3D-0000-4000-8000-00000000ABCD\n") > 0);
    }
    QCOMPARE(TaskApiClient::configuredSecret(path), QStringLiteral("0A1B2C3D-0000-4000-8000-00000000ABCD"));

    const std::shared_ptr<TaskApiClient> shared = TaskApiClient::shared();
    QCOMPARE(TaskApiClient::shared(), shared);
    QCOMPARE(shared->taskServerSecret(), TaskApiSecret);
    QCOMPARE(shared->taskServerScheme(), QStringLiteral("http"));
    QCOMPARE(shared->taskServerHost(), QStringLiteral("127.0.0.1"));
    QCOMPARE(shared->taskServerPort(), 8010);
}

QTEST_GUILESS_MAIN(TestTaskApi)
#include "test_taskapi.moc"
