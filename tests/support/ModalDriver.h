#pragma once

// Answers the program's own modal windows and menus from a test.
//
// A zero timer armed before exec() fires in the first event loop that runs,
// and under load that can be some earlier loop than the dialog's own: the
// dialog would then never be answered and the test would hang. So the driver
// polls until a new modal window (or popup menu) is actually up, and gives up
// with a failure after a while, closing what is open so the test ends.

#include <QApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

namespace TestSupport {

namespace detail {
template<typename W>
void whenUp(std::function<W *()> current, std::function<void(W *)> action, const char *what)
{
    QPointer<W> before = current();
    auto *timer = new QTimer;
    const QDeadlineTimer deadline(20000);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        W *w = current();
        if (w && w != before) {
            timer->deleteLater();
            timer->stop();
            action(w);
            return;
        }
        if (!deadline.hasExpired())
            return;
        timer->deleteLater();
        timer->stop();
        if (w)
            w->close();
        QFAIL(what);
    });
    timer->start(5);
}
}

// Calls action with the next modal window once it is shown.
inline void whenModal(std::function<void(QWidget *)> action)
{
    detail::whenUp<QWidget>([] { return QApplication::activeModalWidget(); }, std::move(action),
                            "no modal window came up");
}

// Calls action with the next popup menu once it is shown.
inline void whenPopup(std::function<void(QMenu *)> action)
{
    detail::whenUp<QMenu>([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }, std::move(action),
                          "no popup menu came up");
}

}
