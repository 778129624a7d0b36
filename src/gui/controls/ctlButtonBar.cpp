/*
 * Builds the fixed command bar at the left: eleven HoverButtons made from the Buttons table and
 * stacked at twip positions from buttonTopTwips, the resource logo placed below the last one by
 * logoTopTwips, and a centred status label that resizeEvent keeps at the bottom. Every button's
 * click goes through one lambda, which passes its index on as ButtonClick only while both the
 * whole bar and that button are enabled. All geometry is worked out in twips and converted to
 * pixels through Twips.
 */
#include "ctlButtonBar.h"

#include "HoverButton.h"
#include "core/base/Twips.h"
#include "gui/base/BitmapRes.h"

#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

const QColor BarColour(242, 242, 242);
constexpr double LineX = 2340;        // the right-hand line, twips
constexpr double LogoLeft = 450;
constexpr double LogoGap = 300;       // below button 10
constexpr double StatusLeft = 30;
constexpr double StatusHeight = 255;
constexpr double StatusBottomGap = 30;

struct ButtonSpec {
    const char16_t *caption;
    int picture;
    int disabledPicture; // 0: none
};

constexpr ButtonSpec Buttons[ctlButtonBar::ButtonCount] = {
    {u"Nächste Frage", 101, 111},
    {u"Vorherige Frage", 102, 112},
    {u"Alle Fragen", 103, 113},
    {u"Foto hinzufügen", 104, 114},
    {u"Cover bearbeiten", 105, 115},
    {u"Druckvorschau", 106, 116},
    {u"Buch bestellen", 125, 126},
    {u"Neues Buch", 108, 0},
    {u"Buch wechseln", 109, 0},
    {u"Hilfe", 118, 0},
    {u"Schließen", 110, 0},
};

// Buttons 7, 9 and 10 each start a new group, so buttonTopTwips leaves a larger step before them.
bool widerStepBefore(int index)
{
    return index == 7 || index == 9 || index == 10;
}

}

ctlButtonBar::ctlButtonBar(QWidget *parent)
    : QWidget(parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, BarColour);
    setPalette(pal);
    setAutoFillBackground(true);

    createButtons();

    m_logo = BitmapRes::LoadResLogo();
    if (!m_logo.isNull())
        m_logoRect = QRect(QPoint(Twips::toPixelsX(LogoLeft), Twips::toPixelsY(logoTopTwips())),
                           m_logo.deviceIndependentSize().toSize());

    m_status = new QLabel(this);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setAttribute(Qt::WA_TranslucentBackground);
    QFont statusFont(u"Arial"_s);
    statusFont.setPointSizeF(9);
    m_status->setFont(statusFont);
    m_status->setGeometry(statusRect());
}

void ctlButtonBar::createButtons()
{
    QFont font(u"MS Sans Serif"_s);
    font.setPointSizeF(9.75);
    for (int i = 0; i < ButtonCount; ++i) {
        auto *b = new HoverButton(this);
        b->setText(QString::fromUtf16(Buttons[i].caption));
        b->setFont(font);
        // A picture that cannot be made is left out; the button shows its
        // caption alone.
        b->setPictures(LoadResBitmap(Buttons[i].picture),
                       Buttons[i].disabledPicture ? LoadResBitmap(Buttons[i].disabledPicture) : QPixmap());
        // Top and bottom are converted separately and the height is their difference, so each
        // button's pixel edges come straight from its twip edges and rounding does not add up down
        // the bar.
        const int top = Twips::toPixelsY(buttonTopTwips(i));
        const int bottom = Twips::toPixelsY(buttonTopTwips(i) + ButtonHeightTwips);
        b->setGeometry(0, top, Twips::toPixelsX(ButtonWidthTwips), bottom - top);
        connect(b, &QAbstractButton::clicked, this, [this, i] {
            // Both flags are tested at click time because Enabled(false) leaves each button's own
            // enabled state untouched.
            if (m_enabled && m_buttons[i]->isEnabled())
                emit ButtonClick(i);
        });
        m_buttons[i] = b;
    }
}

double ctlButtonBar::buttonTopTwips(int index)
{
    double top = 0;
    // Each step is 645 − 15 = 630 twips, or 1.3 × 645 − 15 = 823.5 before a wider step: button 7
    // starts at 6 × 630 + 823.5 = 4603.5 and button 10 at 6880.5. The loop stops at 10, so a
    // larger index gives button 10's top, and a negative one gives 0.
    for (int n = 1; n <= index && n < ButtonCount; ++n)
        top += (widerStepBefore(n) ? 1.3 : 1.0) * ButtonHeightTwips - 15;
    return top;
}

double ctlButtonBar::logoTopTwips()
{
    // With button 10 at 6880.5 twips, the logo starts at 6880.5 + 645 + 300 = 7825.5 twips.
    return buttonTopTwips(10) + ButtonHeightTwips + LogoGap;
}

HoverButton *ctlButtonBar::button(int index) const
{
    return index >= 0 && index < ButtonCount ? m_buttons[index] : nullptr;
}

bool ctlButtonBar::ButtonEnabled(int index) const
{
    const HoverButton *b = button(index);
    return b && b->isEnabled();
}

void ctlButtonBar::ButtonEnabled(int index, bool enabled)
{
    if (HoverButton *b = button(index))
        b->setEnabled(enabled);
}

void ctlButtonBar::ButtonVisible(int index, bool visible)
{
    if (HoverButton *b = button(index))
        b->setVisible(visible);
}

bool ctlButtonBar::ButtonVisible(int index) const
{
    const HoverButton *b = button(index);
    // isHidden reads the button's own hidden flag, so the answer holds even while the bar itself
    // is not shown, where isVisible would report false.
    return b && !b->isHidden();
}

void ctlButtonBar::Enabled(bool enabled)
{
    m_enabled = enabled;
    // Only the interaction changes; each button's enabled flag stays as set, so ButtonEnabled
    // still reports it and it is unchanged when the bar is enabled again.
    for (HoverButton *b : m_buttons)
        b->setInteractive(enabled);
}

void ctlButtonBar::StatusBar(const QString &text)
{
    m_status->setText(text);
    m_status->repaint();
}

QString ctlButtonBar::statusText() const
{
    return m_status->text();
}

QRect ctlButtonBar::statusRect() const
{
    const double w = Twips::fromPixelsX(width());
    const double h = Twips::fromPixelsY(height());
    // The size is taken in twips so that the 255-twip line sits 30 twips above the bottom;
    // starting at 30 with width w − 60 leaves 30 twips at either side.
    const int top = Twips::toPixelsY(h - StatusHeight - StatusBottomGap);
    return QRect(Twips::toPixelsX(StatusLeft), top, Twips::toPixelsX(w - 60),
                 Twips::toPixelsY(StatusHeight));
}

void ctlButtonBar::resizeEvent(QResizeEvent *)
{
    m_status->setGeometry(statusRect());
}

void ctlButtonBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    const int right = Twips::toPixelsX(LineX);
    p.drawLine(right, 0, right, height());
    p.drawLine(0, 0, 0, height());
    if (!m_logo.isNull())
        p.drawPixmap(m_logoRect.topLeft(), m_logo);
}
