#pragma once

#include <QLockFile>
#include <QObject>

#include <memory>

class QLocalServer;

// Keeps the program to one running instance per user. The first instance
// holds the lock "Kvendo_Is_Running" for its whole run; its main window
// listens on the local socket "kvendo_Api" while it exists. A later start
// finds the lock taken, sends the activation code to the socket and ends.
class InstanceGuard : public QObject
{
    Q_OBJECT
public:
    static constexpr qint32 ActivationCode = -19733;

    explicit InstanceGuard(QObject *parent = nullptr);
    ~InstanceGuard() override;

    // True when this process is the first instance and now holds the lock.
    // A lock left by a process that no longer runs is taken over.
    bool tryAcquire();
    void release();

    // Starts answering activation requests (the main window, from its load
    // to its unload). A socket file left by a killed instance is removed
    // first: only the lock's holder may do that.
    bool listen();
    void stopListening();

    // The second instance's part: tells the running one to come forward.
    // Returns whether the message was delivered; never waits long.
    static bool notifyRunning();

    static QString lockPath();
    static QString serverName();

signals:
    void activationRequested();

private:
    void readRequest();

    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
