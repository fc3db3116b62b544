#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace kest::shell {

// The data-exchange channel: sibling programs of the practice suite (and
// kest-send) hand one command string, such as "PT 1234", to the running
// program. It is a local socket that only this user can open, one per user
// and workstation data folder.
QString exchangeServerName(const QString &dataFolder);

class ExchangeServer : public QObject {
    Q_OBJECT
public:
    explicit ExchangeServer(QString name, QObject *parent = nullptr);
    ~ExchangeServer() override;
    // False when the channel could not be opened (another program holds it).
    bool listen();
    void stop();
    QString errorString() const;

signals:
    void commandReceived(const QString &command);

private:
    void accept();
    void read(QLocalSocket *socket);

    QString m_name;
    QLocalServer *m_server;
};

// Delivers one command to the program listening on the channel. False (with
// the reason in error) when no program took it within the time.
bool sendExchangeCommand(const QString &serverName, const QString &command, int timeoutMs, QString *error);

inline constexpr int MaxExchangeCommandBytes = 4096;

} // namespace kest::shell
