/*
 * Tests shell::StartUp's online checks and platform::QtHttpClient over real HTTP against a local
 * VersionServer. runChecks points DownloadBase at the server and copies the test services with the
 * real client swapped in. The tests then count prompter questions and the request lines the server
 * received. The server can answer, stay silent or trickle forever, so replies, bad bodies,
 * timeouts and refused connections are all covered.
 */
#include "platform/HttpClient.h"
#include "shell/StartUp.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QTest>

using namespace kest;
using kest::test::TestDatabase;
using kest::test::TestServices;

namespace {

// A small HTTP server on 127.0.0.1 that answers every request with one body,
// keeps silent, or sends the body and then a space now and then for five
// seconds, never ending the reply.
class VersionServer : public QObject {
public:
    // Answers sends the body and closes. Silent reads the request and never replies. Trickles
    // sends the body, then a space every 300 ms for five seconds.
    enum class Manner { Answers, Silent, Trickles };
    explicit VersionServer(QByteArray body, Manner manner = Manner::Answers) : m_body(std::move(body)), m_manner(manner)
    {
        // Each accepted socket is answered on its first readyRead. Qt makes pending sockets
        // children of the server, which is how the trickle timer finds them.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
        // The system picks the port, and base() reads it back from serverPort.
        m_server.listen(QHostAddress::LocalHost);
        m_trickle.setInterval(300);
        // Every open socket gets one space at each tick.
        connect(&m_trickle, &QTimer::timeout, this, [this] {
            for (QTcpSocket *socket : m_server.findChildren<QTcpSocket *>())
                socket->write(" ");
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    const QStringList &requests() const { return m_requests; }

private:
    void answer(QTcpSocket *socket)
    {
        // Only the request line is kept, e.g. "GET /downloads/... HTTP/1.1". The rest of the
        // request is read and dropped.
        m_requests << QString::fromLatin1(socket->readLine()).trimmed();
        socket->readAll();
        if (m_manner == Manner::Silent)
            return;
        // Trickles announces 100000 bytes but sends far fewer, so the client never sees the reply
        // complete.
        const QByteArray length = QByteArray::number(m_manner == Manner::Trickles ? 100000 : m_body.size());
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " + length
                      + "\r\n\r\n" + m_body);
        if (m_manner == Manner::Trickles) {
            m_trickle.start();
            // The trickle runs for five seconds from the latest trickling answer and then stops.
            QTimer::singleShot(5000, &m_trickle, &QTimer::stop);
        }
        else
            socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QTimer m_trickle;
    QByteArray m_body;
    Manner m_manner;
    QStringList m_requests;
};

} // namespace

// The online checks over real HTTP: any failure or silence is "no update".
class OnlineCheckHttpTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<TestServices> m_env;
    platform::QtHttpClient m_http;

    // Returns runOnlineChecks' result with every service taken from m_env except HTTP, which is
    // the real m_http.
    bool runChecks(const QString &base)
    {
        m_env->workstation.putLocalSetting(QStringLiteral("DownloadBase"), base, 0);
        practice::Services services = m_env->services;
        practice::Services overHttp{services.db, services.workstation, services.prompter, services.clock,
                                 services.desktop, m_http, services.system, services.log, services.session};
        shell::StartUp startUp(overHttp, m_env->folder.path());
        return startUp.runOnlineChecks();
    }

private slots:
    void initTestCase() { m_test = std::make_unique<TestDatabase>(); }
    void init() { m_env = std::make_unique<TestServices>(m_test->db()); }
    void cleanup() { m_env->prompter.verifyAllAnswersUsed(); }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("questions");
        // "newer" expects two questions, program then fees; zero and non-numeric bodies expect
        // none.
        QTest::newRow("newer") << QByteArray("5.70") << 2; // the program, then the fees (installed none)
        QTest::newRow("zero") << QByteArray("0") << 0;
        QTest::newRow("not a number") << QByteArray("<html>404</html>") << 0;
    }
    void replies()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, questions);
        VersionServer server(body);
        // One No answer is queued for each expected question.
        for (int i = 0; i < questions; ++i)
            m_env->prompter.answerNo();
        QVERIFY(runChecks(server.base()));
        QCOMPARE(int(m_env->prompter.shown().size()), questions);
        // Each run makes exactly two requests, the first for the program's version file.
        QCOMPARE(server.requests().size(), 2);
        QCOMPARE(server.requests().first(), QStringLiteral("GET /downloads/kestversion2.txt?103000 HTTP/1.1"));
    }

    // A lower version, 5.5, is still offered, and the question's title names it.
    void olderReplyStillOffersTheProgram()
    {
        VersionServer server("5.5");
        m_env->prompter.answerNo().answerNo();
        QVERIFY(runChecks(server.base()));
        QCOMPARE(m_env->prompter.shown()[0].title, QStringLiteral("Kest Dental Version 5.5"));
    }

    // However the server behaves, a fetch ends at its limit on the whole
    // fetch and reads what has arrived by then.
    void aFetchEndsAtItsLimitWithWhatHasArrived_data()
    {
        QTest::addColumn<int>("manner");
        QTest::addColumn<QString>("reply");
        QTest::newRow("silent") << int(VersionServer::Manner::Silent) << "";
        // The trickle's padding spaces are trimmed, leaving the body that arrived before the
        // limit.
        QTest::newRow("never done, never quiet") << int(VersionServer::Manner::Trickles) << "5.70";
    }
    void aFetchEndsAtItsLimitWithWhatHasArrived()
    {
        QFETCH(int, manner);
        QFETCH(QString, reply);
        VersionServer server("5.70", VersionServer::Manner(manner));
        QElapsedTimer timer;
        timer.start();
        const QString body = m_http.get(QUrl(server.base() + QStringLiteral("downloads/kestversion2.txt")),
                                        shell::OnlineCheckTimeoutMs);
        // Under 3000 ms shows the fetch stopped at OnlineCheckTimeoutMs instead of waiting out the
        // five-second trickle.
        QVERIFY2(timer.elapsed() < 3000, qPrintable(QStringLiteral("the fetch took %1 ms").arg(timer.elapsed())));
        QCOMPARE(body.trimmed(), reply);
        QCOMPARE(server.requests().size(), 1);
    }

    // Through the full checks, the partial trickled reply still reads as version 5.70.
    void aReplyStillComingAtTheLimitIsRead()
    {
        VersionServer server("5.70", VersionServer::Manner::Trickles);
        m_env->prompter.answerNo().answerNo();
        QVERIFY(runChecks(server.base()));
        QCOMPARE(m_env->prompter.shown()[0].title, QStringLiteral("Kest Dental Version 5.70"));
        QCOMPARE(server.requests().size(), 2);
    }

    // The port of a server that has just closed refuses connections; the checks still return true
    // and ask nothing.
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
