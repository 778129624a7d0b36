/*
 * Saves, restores and centres windows by their outer frame rectangle on the primary screen,
 * through the WinRect text form and the helpers of WindowRect; it also raises windows, sets the
 * program icon and captures window contents.
 */
#include "WindowPlacement.h"

#include "BitmapRes.h"
#include "WindowRect.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QWidget>


namespace {

WinRect outerRect(const QWidget *w)
{
    // Right and bottom are left plus width and top plus height, not QRect's inclusive edges:
    // QRect(10, 20, 300, 200) gives {10, 20, 310, 220}.
    const QRect r = w->frameGeometry();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Places the window so that its outer rectangle is r. Before the first show
// the frame is not known yet and counts as nothing.
void placeOuter(QWidget *w, const WinRect &r)
{
    const QSize frameExtra = w->frameGeometry().size() - w->geometry().size();
    w->resize(qMax(0, r.width() - frameExtra.width()), qMax(0, r.height() - frameExtra.height()));
    w->move(r.left, r.top);
}

}

QSize PrimaryScreenSize()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    // Without a primary screen 1024 by 768 is assumed.
    return s ? s->geometry().size() : QSize(1024, 768);
}

QString GetWindowPos(const QWidget *window)
{
    return FormatWindowRect(outerRect(window));
}

void RestoreWindowPos(QWidget *window, const QString &text)
{
    // With no stored position the window is centred on the screen.
    if (text.isEmpty()) {
        CenterWindow(window, nullptr);
        return;
    }
    WinRect r = ParseWindowRect(text);
    ClampToScreen(r, PrimaryScreenSize());
    placeOuter(window, r);
}

void CenterWindow(QWidget *window, const QWidget *owner)
{
    const QSize screen = PrimaryScreenSize();
    const WinRect ownerRect = owner ? outerRect(owner) : WinRect{0, 0, screen.width(), screen.height()};
    const WinRect r = CenteredRect(window->frameGeometry().size(), ownerRect, screen);
    window->move(r.left, r.top);
}

bool ForceForeground(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
    return window->isActiveWindow();
}

void SetWindowIcon(QWidget *window, bool alsoApplication)
{
    const QIcon icon = BitmapRes::LoadResIcon(QStringLiteral("AAA"));
    if (alsoApplication)
        QApplication::setWindowIcon(icon);
    window->setWindowIcon(icon);
}

QPixmap CaptureWindow(QWidget *window)
{
    // Leaves out a two-pixel border: a 400 by 300 window yields the 396 by 296 area starting at
    // (2, 2).
    return window->grab(window->rect().adjusted(2, 2, -2, -2));
}
