#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <string>

class QLocalServer;
class QLocalSocket;

// A hand-over message: the path's bytes and a terminating zero, at most
// this many bytes in all.
constexpr int kMaxHandOverMessage = 4096;

// The path of a received message: the bytes before the first zero, which
// must lie within the message and its size limit; none otherwise.
std::optional<std::string> HandOverPathFromMessage(const QByteArray& message);

// Sends one path to the local server of that name, as a hand-over message;
// false when no server answers or the path is too long.
bool SendHandOverPath(const QString& serverName, const std::string& path, int timeoutMs = 3000);

// The per-user name of a hand-over server: in the user's runtime folder.
QString HandOverServerName(const QString& name);

// One running instance per user: a lock file in the user's runtime folder
// (a lock left by a process that died is taken over), and a local server
// beside it through which a later start hands over the file it was given.
class CSingleInstance : public QObject
{
    Q_OBJECT

public:
    // name: the lock's and the server's name, per user.
    explicit CSingleInstance(const QString& name, QObject* parent = nullptr);
    ~CSingleInstance() override;

    // True when this process is the one instance; it then listens for paths.
    bool TryLock();
    void Unlock();
    // Sends the path to the running instance; false when none answers.
    bool SendPath(const std::string& path, int timeoutMs = 3000) const;
    const QString& GetServerName() const { return m_serverName; }

signals:
    void PathReceived(const QString& path);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    QString m_serverName;
};
