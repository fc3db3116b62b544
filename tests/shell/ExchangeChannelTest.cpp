/*
 * Checks the local channel that carries a command string to a listening ExchangeServer: one full
 * round trip across threads, and the failures sendExchangeCommand reports. The server's name is a
 * path inside a temporary folder, and the socket file it makes there must give no read or write
 * access to group or others.
 */
#include "shell/ExchangeChannel.h"
#include "support/TestRegistry.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>

using namespace kest;

class ExchangeChannelTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_folder;

private slots:
    void commandsArriveWholeAndOnlyFromThisUser()
    {
        const QString name = shell::exchangeServerName(m_folder.path());
        shell::ExchangeServer server(name);
        QVERIFY(server.listen());
        QVERIFY(QFileInfo(name).exists());
        QVERIFY(!(QFileInfo(name).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup)));
        QSignalSpy received(&server, &shell::ExchangeServer::commandReceived);
        // The client blocks while it waits for the answer: it runs beside the server's event loop.
        bool delivered = false;
        std::atomic<bool> done = false;
        std::thread client([&] {
            delivered = shell::sendExchangeCommand(name, QStringLiteral("PT 1234 ü"), 3000, nullptr);
            done = true;
        });
        // QTRY_VERIFY_WITH_TIMEOUT processes this thread's events while it polls, which is what
        // lets the server accept and answer. Its 5000 ms outlasts the client's 3000 ms timeout.
        QTRY_VERIFY_WITH_TIMEOUT(done.load(), 5000);
        client.join();
        QVERIFY(delivered);
        QCOMPARE(received.size(), 1);
        // The non-ASCII character checks that the text arrives unchanged and as a single signal.
        QCOMPARE(received[0][0].toString(), QStringLiteral("PT 1234 ü"));
    }

    void nothingListeningIsReported()
    {
        QString error;
        QVERIFY(!shell::sendExchangeCommand(shell::exchangeServerName(m_folder.path() + QStringLiteral("/none")),
                                            QStringLiteral("PT 1"), 500, &error));
        QVERIFY(error.contains(QLatin1String("not running")));
        // A name with no server behind it fails here too, this time for a command holding a
        // newline.
        QVERIFY(!shell::sendExchangeCommand(QStringLiteral("x"), QStringLiteral("PT 1\nQ1 x"), 500, &error));
    }
};

KEST_TEST(ExchangeChannelTest)
#include "ExchangeChannelTest.moc"
