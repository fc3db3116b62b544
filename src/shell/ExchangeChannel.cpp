/*
 * Runs a local-socket channel through which other programs hand a single text line to this
 * program. ExchangeServer listens under the name exchangeServerName derives from the data folder,
 * rejects peers owned by another user, answers each complete line with "OK", closes the
 * connection, and emits commandReceived with the line's trailing CR/LF removed.
 * sendExchangeCommand is the client side: it sends one line and succeeds only on a reply that
 * starts with "OK".
 */
#include "shell/ExchangeChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace kest::shell {

namespace {

// The peer of a connection must be this user, whatever the socket file's rights.
bool peerIsThisUser(QLocalSocket *socket)
{
#ifdef Q_OS_LINUX
    // On Linux, SO_PEERCRED gives the uid of the process at the other end; a failed query counts
    // as a stranger.
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == getuid();
#else
    // Elsewhere every peer passes this check, and access rests on the UserAccessOption set in the
    // constructor.
    Q_UNUSED(socket);
    return true;
#endif
}

} // namespace

QString exchangeServerName(const QString &dataFolder)
{
    // The data folder is this user's own; its socket lives there unless the
    // path is too long for a socket name.
    const QString inFolder = QDir(dataFolder).absoluteFilePath(QStringLiteral("exchange.socket"));
    // Paths of 100 bytes or more instead get a short name built from USER and the first 16 hex
    // characters of the SHA-256 of the folder's absolute path, so each folder still has its own
    // name.
    if (inFolder.toUtf8().size() < 100)
        return inFolder;
    const QByteArray hash = QCryptographicHash::hash(QDir(dataFolder).absolutePath().toUtf8(),
                                                     QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("kest-exchange-%1-%2").arg(qEnvironmentVariable("USER"), QString::fromLatin1(hash));
}

ExchangeServer::ExchangeServer(QString name, QObject *parent)
    : QObject(parent), m_name(std::move(name)), m_server(new QLocalServer(this))
{
    // The socket is restricted to this user's access rights.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &ExchangeServer::accept);
}

ExchangeServer::~ExchangeServer()
{
    stop();
}

bool ExchangeServer::listen()
{
    // One program per data folder holds the channel (the instance lock sees to
    // that), so a socket file still there was left by a program that died.
    QLocalServer::removeServer(m_name);
    // removeServer runs before listen, so a socket file left behind by a crash does not make
    // listen fail.
    return m_server->listen(m_name);
}

void ExchangeServer::stop()
{
    if (m_server->isListening())
        m_server->close();
}

QString ExchangeServer::errorString() const
{
    return m_server->errorString();
}

void ExchangeServer::accept()
{
    // One newConnection signal can stand for several connections, so the loop drains them all.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Connected before the peer check, so an aborted socket is also freed once it disconnects.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        // Data that arrived before readyRead was connected raises no new signal, so it is read
        // here.
        if (socket->bytesAvailable() > 0)
            read(socket);
    }
}

void ExchangeServer::read(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        // Without a full line, more than MaxExchangeCommandBytes waiting means the peer overran
        // the limit, and the connection is dropped.
        if (socket->bytesAvailable() > MaxExchangeCommandBytes)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(MaxExchangeCommandBytes + 1);
    // The reply and disconnect come before the signal, so the sender is answered whatever the
    // handler does.
    socket->write("OK\n");
    socket->flush();
    socket->disconnectFromServer();
    QString command = QString::fromUtf8(line);
    if (command.endsWith(QLatin1Char('\n')))
        command.chop(1);
    if (command.endsWith(QLatin1Char('\r')))
        command.chop(1);
    emit commandReceived(command);
}

bool sendExchangeCommand(const QString &serverName, const QString &command, int timeoutMs, QString *error)
{
    const auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QByteArray line = command.toUtf8();
    // The server reads only up to the first newline, so a command is limited to one line within
    // the byte limit.
    if (line.contains('\n') || line.size() > MaxExchangeCommandBytes)
        return failed(QStringLiteral("a command is one line of at most %1 bytes").arg(MaxExchangeCommandBytes));
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return failed(QStringLiteral("Kest Dental is not running with this data folder, or nobody is logged in"));
    socket.write(line + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return failed(socket.errorString());
    // Each wait has its own timeout, so the whole call can take several times timeoutMs.
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs))
            return failed(QStringLiteral("Kest Dental did not answer"));
    return socket.readLine().startsWith("OK") || failed(QStringLiteral("Kest Dental refused the command"));
}

} // namespace kest::shell
