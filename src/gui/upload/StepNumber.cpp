/*
 * Paints a step number as a bold digit in a rounded frame, on a square sized from the font.
 */
#include "StepNumber.h"

#include <QPainter>

StepNumber::StepNumber(int number, QWidget *parent)
    : QWidget(parent)
    , m_number(number)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(21.75);
    f.setBold(true);
    setFont(f);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize StepNumber::sizeHint() const
{
    // The side is the font height plus 14 pixels, leaving room for the frame around the digit.
    const int side = fontMetrics().height() + 14;
    return {side, side};
}

void StepNumber::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::WindowText), 3);
    p.setPen(pen);
    // The inset of 1.5 is half the 3-pixel pen, so the whole stroke stays inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    p.drawRoundedRect(frame, 8, 8);
    p.drawText(rect(), Qt::AlignCenter, QString::number(m_number));
}
