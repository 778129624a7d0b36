#include "HoverButton.h"

#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace {

constexpr int PictureOffset = 6; // pixels from the left edge to the picture
constexpr int TextGap = 6;       // pixels between picture and caption

}

HoverButton::HoverButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void HoverButton::setPictures(const QPixmap &normal, const QPixmap &disabled)
{
    m_picture = normal;
    m_disabledPicture = disabled;
    update();
}

void HoverButton::setInteractive(bool on)
{
    m_interactive = on;
    setAttribute(Qt::WA_TransparentForMouseEvents, !on);
    if (!on)
        setDown(false);
    update();
}

QSize HoverButton::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    return QSize(PictureOffset + 32 + TextGap + textWidth + PictureOffset, 43);
}

bool HoverButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        update();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

QPixmap HoverButton::shownPicture() const
{
    if (isEnabled())
        return m_picture;
    if (!m_disabledPicture.isNull())
        return m_disabledPicture;
    if (m_picture.isNull())
        return {};
    // Buttons without a grey picture of their own are never disabled by the
    // host; should it happen, the style's greyed form is good enough.
    return QIcon(m_picture).pixmap(m_picture.deviceIndependentSize().toSize(), QIcon::Disabled);
}

void HoverButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    // The face keeps the window colour when disabled; only picture and
    // caption turn grey.
    p.fillRect(r, palette().color(QPalette::Active, QPalette::Base));
    const bool hot = m_interactive && isEnabled() && underMouse();
    if (hot || isDown())
        qDrawShadePanel(&p, r, palette(), isDown(), 1);

    const QPixmap pic = shownPicture();
    int textLeft = PictureOffset + 32 + TextGap;
    if (!pic.isNull()) {
        const QSize ps = pic.deviceIndependentSize().toSize();
        const int shift = isDown() ? 1 : 0;
        p.drawPixmap(PictureOffset + shift, (r.height() - ps.height()) / 2 + shift, pic);
        textLeft = PictureOffset + ps.width() + TextGap;
    }
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    const QRect textRect(textLeft + (isDown() ? 1 : 0), isDown() ? 1 : 0, r.width() - textLeft - 2, r.height());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}
