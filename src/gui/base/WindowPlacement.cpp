/*
 * Stores window rectangles as settings text, restores them, centres windows and brings them
 * forward. Rectangles are always outer ones, frame included, kept as WinRect; the inner size is
 * found by taking off the frame Qt reports. When that frame is not known yet, an OuterSizeKeeper
 * takes it off after the window is shown. PlaceWindow and KeepWindowPlace share one settings key:
 * KeepWindowPlace stores the rectangle, and PlaceWindow uses it before the window is shown.
 */
#include "WindowPlacement.h"

#include "BitmapRes.h"
#include "core/base/IniFile.h"
#include "core/base/WindowRect.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QScreen>
#include <QWidget>


namespace {

WinRect outerRect(const QWidget *w)
{
    const QRect r = w->frameGeometry();
    // Right and bottom lie one past the last pixel: a frame at 10,20 sized 300 x 200 gives 10, 20,
    // 310, 220.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Before a window is first shown its frame is unknown on most window
// systems (it comes once the window manager has framed the window), so the
// stored outer size went to the inner area whole and the window would grow
// by its frame at every start. This takes the frame off again as soon as
// it is known, once.
class OuterSizeKeeper : public QObject
{
public:
    OuterSizeKeeper(QWidget *window, QSize outer)
        : QObject(window)
        , m_outer(outer)
    {
        setObjectName(QStringLiteral("OuterSizeKeeper"));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        auto *w = qobject_cast<QWidget *>(watched);
        // Only show, move and resize of a visible window count; returning false never swallows an
        // event.
        if (!w || !(t == QEvent::Show || t == QEvent::Move || t == QEvent::Resize) || !w->isVisible())
            return false;
        const QSize frame = w->frameGeometry().size() - w->size();
        // A zero frame means the window has not been framed yet; the next event is waited for.
        if (frame.width() <= 0 && frame.height() <= 0)
            return false;
        // The filter is removed before the resize, so that resize does not come back here;
        // deleteLater because the object is still inside its own handler.
        w->removeEventFilter(this);
        deleteLater();
        // Maximised and full-screen windows keep their size; otherwise stored 800 x 600 with a 16
        // x 39 frame gives 784 x 561, not below the minimum size.
        if (!(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            w->resize((m_outer - frame).expandedTo(w->minimumSize()));
        return false;
    }

private:
    QSize m_outer;
};

// Places the window so that its outer rectangle is r.
void placeOuter(QWidget *w, const WinRect &r)
{
    // A keeper left from an earlier placement is deleted, so two never correct the same window.
    delete w->findChild<OuterSizeKeeper *>(QStringLiteral("OuterSizeKeeper"), Qt::FindDirectChildrenOnly);
    const QSize frameExtra = w->frameGeometry().size() - w->geometry().size();
    w->resize(qMax(0, r.width() - frameExtra.width()), qMax(0, r.height() - frameExtra.height()));
    w->move(r.left, r.top);
    // Only while the window is hidden and its frame still reads as zero; otherwise the frame was
    // already taken off above.
    if (!w->isVisible() && frameExtra.isNull())
        new OuterSizeKeeper(w, QSize(r.width(), r.height()));
}

}

QSize PrimaryScreenSize()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    // Without a primary screen the rectangle rules work on 1024 x 768.
    return s ? s->geometry().size() : QSize(1024, 768);
}

QString GetWindowPos(const QWidget *window)
{
    return FormatWindowRect(outerRect(window));
}

void RestoreWindowPos(QWidget *window, const QString &text)
{
    if (text.isEmpty()) {
        CenterWindow(window, nullptr);
        return;
    }
    WinRect r = ParseWindowRect(text);
    // The stored rectangle is clamped to the primary screen before the window is placed.
    ClampToScreen(r, PrimaryScreenSize());
    placeOuter(window, r);
}

void CenterWindow(QWidget *window, const QWidget *owner)
{
    const QSize screen = PrimaryScreenSize();
    const WinRect ownerRect = owner ? outerRect(owner) : WinRect{0, 0, screen.width(), screen.height()};
    // Centres by the outer size; the window is only moved, never resized.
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
    // The window system can refuse activation, so this may be false even after raising.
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
    // Trims two pixels on every side: a 400 x 300 widget gives a 396 x 296 picture.
    return window->grab(window->rect().adjusted(2, 2, -2, -2));
}

void PlaceWindow(QWidget *window, const QString &settingsKey, const QWidget *owner)
{
    const QString stored = ReadSetting(settingsKey);
    // No stored rectangle yet: centred over owner instead.
    if (stored.isEmpty())
        CenterWindow(window, owner);
    else
        RestoreWindowPos(window, stored);
}

void KeepWindowPlace(const QWidget *window, const QString &settingsKey)
{
    WriteSetting(settingsKey, GetWindowPos(window));
}
