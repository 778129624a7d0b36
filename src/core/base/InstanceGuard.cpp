/*
 * Lets only one instance run at a time. tryAcquire takes a lock file in the runtime folder, and a
 * later listen opens a local server named per user, which requires the held lock. A second
 * instance that fails tryAcquire calls notifyRunning, which sends ActivationCode as one line.
 * readRequest turns each such line into activationRequested. The destructor closes the server
 * before it gives up the lock.
 */
#include "InstanceGuard.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

QString runtimeFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

QString userName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    return user.isEmpty() ? QStringLiteral("user") : user;
}

}

InstanceGuard::InstanceGuard(QObject *parent)
    : QObject(parent)
{
}

InstanceGuard::~InstanceGuard()
{
    stopListening();
    release();
}

QString InstanceGuard::lockPath()
{
    return runtimeFolder() + QStringLiteral("/Kvendo_Is_Running");
}

QString InstanceGuard::serverName()
{
    return runtimeFolder() + QStringLiteral("/kvendo_Api-") + userName();
}

bool InstanceGuard::tryAcquire()
{
    // A repeated call keeps the held lock instead of making a second one.
    if (m_lock && m_lock->isLocked())
        return true;
    m_lock = std::make_unique<QLockFile>(lockPath());
    // Never stale by age while the holder lives; a lock whose process is
    // gone is recognised by QLockFile itself and taken over.
    m_lock->setStaleLockTime(0);
    // A wait of 0 means a held lock fails at once instead of blocking the start.
    if (m_lock->tryLock(0))
        return true;
    m_lock.reset();
    return false;
}

void InstanceGuard::release()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

bool InstanceGuard::listen()
{
    if (m_server)
        return true;
    if (!m_lock || !m_lock->isLocked())
        return false;
    // Only the lock holder gets here, so a socket of this name can only be left behind by a
    // process that ended without closing it.
    QLocalServer::removeServer(serverName());
    m_server = new QLocalServer(this);
    // Only processes of the same user may connect.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(serverName())) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &InstanceGuard::readRequest);
    return true;
}

void InstanceGuard::stopListening()
{
    if (!m_server)
        return;
    m_server->close();
    delete m_server;
    m_server = nullptr;
}

void InstanceGuard::readRequest()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                // readLine(32) takes at most 31 bytes. Both the parse and the value must succeed,
                // so text that parses to 0 does not count as a request.
                const QByteArray line = socket->readLine(32).trimmed();
                bool ok = false;
                if (line.toInt(&ok) == ActivationCode && ok)
                    emit activationRequested();
            }
            // After the loop the remaining bytes hold no newline, so more than 64 of them cannot
            // be a request line.
            if (socket->bytesAvailable() > 64)
                socket->abort(); // not one of ours
        });
    }
}

bool InstanceGuard::notifyRunning()
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    // Both waits are bounded, so a hung first instance delays this start by about a second instead
    // of blocking it.
    if (!socket.waitForConnected(1000))
        return false; // the first instance has no main window yet: nothing to do
    socket.write(QByteArray::number(ActivationCode) + '\n');
    const bool ok = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(500);
    return ok;
}
