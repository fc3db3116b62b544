#include "platform/HttpClient.h"
#include "shell/StartUp.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace kest;
using kest::test::TestDatabase;
using kest::test::TestServices;

namespace {

// A small HTTP server on 127.0.0.1 that answers every request with one body,
// or keeps silent.
class VersionServer : public QObject {
public:
    explicit VersionServer(QByteArray body, bool silent = false) : m_body(std::move(body)), m_silent(silent)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_requests << QString::fromLatin1(socket->readLine()).trimmed();
                    if (m_silent)
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: "
                                  + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
                    socket->disconnectFromHost();
                });
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    const QStringList &requests() const { return m_requests; }

private:
    QTcpServer m_server;
    QByteArray m_body;
    bool m_silent;
    QStringList m_requests;
};

} // namespace

// The online checks over real HTTP: any failure or silence is "no update".
class OnlineCheckHttpTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<TestServices> m_env;
    platform::QtHttpClient m_http;

    bool runChecks(const QString &base)
    {
        m_env->workstation.putLocalSetting(QStringLiteral("DownloadBase"), base, 0);
        shell::Services services = m_env->services;
        shell::Services overHttp{services.db, services.workstation, services.prompter, services.clock,
                                 services.desktop, m_http, services.system, services.log, services.session};
        shell::StartUp startUp(overHttp, m_env->folder.path());
        return startUp.runOnlineChecks();
    }

private slots:
    void initTestCase() { m_test = std::make_unique<TestDatabase>(); }
    void init() { m_env = std::make_unique<TestServices>(m_test->db()); }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("questions");
        QTest::newRow("newer") << QByteArray("5.70") << 2; // the program, then the fees (installed none)
        QTest::newRow("zero") << QByteArray("0") << 0;
        QTest::newRow("not a number") << QByteArray("<html>404</html>") << 0;
    }
    void replies()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, questions);
        VersionServer server(body);
        for (int i = 0; i < questions; ++i)
            m_env->prompter.answerNo();
        QVERIFY(runChecks(server.base()));
        QCOMPARE(int(m_env->prompter.shown().size()), questions);
        QCOMPARE(server.requests().size(), 2);
        QCOMPARE(server.requests().first(), QStringLiteral("GET /downloads/kestversion2.txt?103000 HTTP/1.1"));
    }

    void olderReplyStillOffersTheProgram()
    {
        VersionServer server("5.5");
        m_env->prompter.answerNo().answerNo();
        QVERIFY(runChecks(server.base()));
        QCOMPARE(m_env->prompter.shown()[0].title, QStringLiteral("Kest Dental Version 5.5"));
    }

    void silentServerIsNoUpdateAfterTheLimit()
    {
        VersionServer server("5.70", true);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(runChecks(server.base()));
        QVERIFY(m_env->prompter.shown().empty());
        QCOMPARE(server.requests().size(), 2);
        QVERIFY2(timer.elapsed() < 2 * 4000, "each fetch must give up at its limit");
    }

    void refusedConnectionIsNoUpdate()
    {
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        const quint16 port = closed.serverPort();
        closed.close();
        QVERIFY(runChecks(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
        QVERIFY(m_env->prompter.shown().empty());
    }
};

KEST_TEST(OnlineCheckHttpTest)
#include "OnlineCheckHttpTest.moc"
