#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns the end of the desktop session and the signals that ask the program
// to stop (SIGTERM at shutdown or from a task manager, SIGINT, SIGHUP when
// the terminal or a session without session management goes away) into one
// call of onEnd on the event loop. The handlers only write a byte into a
// socket pair; everything else runs where a save is safe, never in the middle
// of one. One instance at a time; the former handlers return with its end.
class SessionEnd : public QObject
{
    Q_OBJECT

public:
    explicit SessionEnd(std::function<void()> onEnd, QObject *parent = nullptr);
    ~SessionEnd() override;

    // False when the socket pair or a handler could not be set up; the
    // session end is still heard then.
    bool signalsHandled() const { return m_signalsHandled; }
    bool hasEnded() const { return m_ended; }

private:
    void end();
    void onSignalByte();

    std::function<void()> m_onEnd;
    QSocketNotifier *m_notifier = nullptr;
    int m_fds[2] = {-1, -1};
    bool m_signalsHandled = false;
    bool m_ended = false;
};
