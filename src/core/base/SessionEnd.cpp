#include "SessionEnd.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int handledSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction formerActions[std::size(handledSignals)];

// The write end for the handler; set before the handlers go in and taken
// away only after they are gone.
volatile sig_atomic_t signalFd = -1;

extern "C" void onStopSignal(int)
{
    // write() is async-signal-safe; errno belongs to the code interrupted.
    const int savedErrno = errno;
    const char byte = 1;
    // A full pair already holds a byte the loop has yet to read: nothing lost.
    [[maybe_unused]] const ssize_t n = ::write(signalFd, &byte, 1);
    errno = savedErrno;
}

}

SessionEnd::SessionEnd(std::function<void()> onEnd, QObject *parent)
    : QObject(parent)
    , m_onEnd(std::move(onEnd))
{
#if QT_CONFIG(sessionmanager)
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::commitDataRequest, this, &SessionEnd::end);
#endif
    if (signalFd != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, m_fds) != 0)
        return;
    m_notifier = new QSocketNotifier(m_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionEnd::onSignalByte);
    signalFd = m_fds[0];
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Calls the signal interrupts go on by themselves.
    action.sa_flags = SA_RESTART;
    m_signalsHandled = true;
    for (size_t i = 0; i < std::size(handledSignals); ++i)
        m_signalsHandled = ::sigaction(handledSignals[i], &action, &formerActions[i]) == 0 && m_signalsHandled;
}

SessionEnd::~SessionEnd()
{
    if (m_fds[0] == -1)
        return;
    for (size_t i = 0; i < std::size(handledSignals); ++i)
        ::sigaction(handledSignals[i], &formerActions[i], nullptr);
    signalFd = -1;
    delete m_notifier;
    ::close(m_fds[0]);
    ::close(m_fds[1]);
}

void SessionEnd::onSignalByte()
{
    char bytes[16];
    while (::read(m_fds[1], bytes, sizeof bytes) > 0) {
    }
    end();
}

void SessionEnd::end()
{
    // A second signal, or the session's end after a signal, finds the work done.
    if (m_ended)
        return;
    m_ended = true;
    if (m_onEnd)
        m_onEnd();
}
