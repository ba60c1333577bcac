/*
 * Lets the first running instance hold a lock and receive file paths from later ones. TryLock
 * takes the lock file and then opens a local server; an instance that fails to get the lock can
 * call SendPath to reach that server. A message is the path's bytes and a closing zero byte, at
 * most kMaxHandOverMessage in all. The receiving side gathers it per socket until
 * HandOverPathFromMessage finds the zero, then emits PathReceived.
 */
#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

std::optional<std::string> HandOverPathFromMessage(const QByteArray& message)
{
    const qsizetype end = message.indexOf('\0');
    // The zero counts towards the limit, so the longest path has kMaxHandOverMessage - 1 bytes.
    if (end < 0 || end >= kMaxHandOverMessage)
        return std::nullopt;
    return std::string(message.constData(), size_t(end));
}

namespace {

QString RuntimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    return folder;
}

} // namespace

CSingleInstance::CSingleInstance(const QString& name, QObject* parent) : QObject(parent)
{
    const QString folder = RuntimeFolder();
    m_lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + name + QStringLiteral(".lock"));
    // Only a lock whose process is gone is stale, however old it is.
    m_lock->setStaleLockTime(0);
    m_serverName = HandOverServerName(name + QStringLiteral(".NomeFileDaAprire"));
}

CSingleInstance::~CSingleInstance()
{
    Unlock();
}

bool CSingleInstance::TryLock()
{
    // A wait of 0 makes this a single try, so a second instance learns at once that it is not the
    // first.
    if (!m_lock->tryLock(0))
        return false;
    // The lock is ours, so a server socket left there is a dead instance's.
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    m_server->listen(m_serverName);
    return true;
}

void CSingleInstance::Unlock()
{
    // The server goes before the lock: in the other order a new instance could take the lock and
    // open its socket while this one is still closing the same name. Without a successful TryLock
    // there is no server to close.
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    m_lock->unlock();
}

bool CSingleInstance::SendPath(const std::string& path, int timeoutMs) const
{
    return SendHandOverPath(m_serverName, path, timeoutMs);
}

QString HandOverServerName(const QString& name)
{
    // A full path, so server and sender meet only if both work out the same runtime folder.
    return RuntimeFolder() + QLatin1Char('/') + name;
}

bool SendHandOverPath(const QString& serverName, const std::string& path, int timeoutMs)
{
    QByteArray message(path.data(), qsizetype(path.size()));
    message.append('\0');
    if (message.size() > kMaxHandOverMessage)
        return false;
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(message);
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    // The socket may already be disconnected at this point, and waiting is only valid while it is
    // not.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return sent;
}

void CSingleInstance::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Data that came before the connect above raises no further readyRead, so it is read here.
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void CSingleInstance::OnReadyRead(QLocalSocket* socket)
{
    // One message per connection, read only up to its limit.
    QByteArray message = socket->property("handOver").toByteArray();
    message += socket->read(kMaxHandOverMessage - message.size());
    socket->setProperty("handOver", message);
    const std::optional<std::string> path = HandOverPathFromMessage(message);
    if (!path && message.size() < kMaxHandOverMessage)
        return; // the rest is still on its way
    // Cuts only the connections to this object, so abort cannot lead back here; the socket's own
    // deleteLater stays connected and frees it.
    socket->disconnect(this);
    socket->abort();
    // A message that reached the limit without a zero is dropped, and its connection ends all the
    // same.
    if (path)
        emit PathReceived(QString::fromStdString(*path));
}
