/*
 * Runs the crop-and-store window of the photo import. Init loads the file into m_loaded and shows
 * it; Crop replaces the shown m_current with a part of it, Undo returns to m_loaded, and Ok stores
 * m_current through PhotoStore and keeps the stored name for ImageFile. The PhotoViewer's
 * selection signals switch Zuschneiden on and off. layoutControls recomputes every position from
 * the window size in twips on each resize.
 */
#include "frmGetImage.h"

#include "PhotoViewer.h"
#include "core/base/StrRes.h"
#include "core/base/Twips.h"
#include "core/photos/PhotoLoader.h"
#include "core/photos/PhotoStore.h"
#include "gui/base/GuiUtilities.h"
#include "gui/base/MessageBox.h"
#include "gui/base/WindowPlacement.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// Places and sizes in twips, as the window was designed.
constexpr double margin = 60;
// Top to bottom: the note frame, the viewer, and belowViewer twips left under the viewer for the
// button row.
constexpr double borderTop = 90, borderHeight = 675;
constexpr double viewerTop = 870;
constexpr double belowViewer = 560, buttonGap = 105;
constexpr double buttonWidth = 1335, buttonHeight = 375;

// Messages 106 and 107: the text with the file, a line break, the reason.
QString failureText(int number, const QString &file, const QString &reason)
{
    return FillPlaceholders(GetMessageText(number), file) + QStringLiteral("\r\n") + reason;
}

int px(double twips) { return Twips::toPixelsX(twips); }
int py(double twips) { return Twips::toPixelsY(twips); }

}

frmGetImage::frmGetImage(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmGetImage"));
    setWindowTitle(QStringLiteral("Foto hinzufügen"));
    SetWindowIcon(this, false);
    setSizeGripEnabled(true);

    m_border = new QFrame(this);
    m_border->setObjectName(QStringLiteral("Border"));
    m_border->setAutoFillBackground(true);
    QPalette framePalette = m_border->palette();
    framePalette.setColor(QPalette::Window, QColor(255, 248, 225)); // a calm, warm note colour
    m_border->setPalette(framePalette);
    m_border->setFrameShape(QFrame::Box);
    m_border->setFrameShadow(QFrame::Plain);

    m_label = new QLabel(QStringLiteral("Sie können das Bild direkt übernehmen oder vorher mit gedrückter linker Maustaste zuschneiden."), m_border);
    m_label->setObjectName(QStringLiteral("lbl1"));
    m_label->setFont(QFont(QStringLiteral("Arial"), 12));
    m_label->setWordWrap(true);
    // Translucent, so the frame's note colour shows through the label.
    m_label->setAttribute(Qt::WA_TranslucentBackground);

    m_viewer = new PhotoViewer(this);
    m_viewer->setObjectName(QStringLiteral("Viewer"));

    const char16_t *captions[4] = {u"&OK", u"&Abbrechen", u"&Zuschneiden", u"&Rückgängig"};
    for (int i = 0; i < 4; ++i) {
        m_bt[i] = new QPushButton(QString::fromUtf16(captions[i]), this);
        m_bt[i]->setObjectName(QStringLiteral("bt%1").arg(i));
        m_bt[i]->setAutoDefault(false);
    }
    m_bt[0]->setDefault(true);
    // Zuschneiden waits for a selection; Rückgängig appears only after a crop.
    m_bt[2]->setEnabled(false);
    m_bt[3]->setVisible(false);

    connect(m_bt[0], &QPushButton::clicked, this, &frmGetImage::Ok);
    connect(m_bt[1], &QPushButton::clicked, this, &frmGetImage::reject);
    connect(m_bt[2], &QPushButton::clicked, this, &frmGetImage::Crop);
    connect(m_bt[3], &QPushButton::clicked, this, &frmGetImage::Undo);
    connect(m_viewer, &PhotoViewer::selectionChanged, this, &frmGetImage::selectionChanged);
    connect(m_viewer, &PhotoViewer::selectionFinished, this, &frmGetImage::selectionFinished);

    // The window never gets smaller than 710 × 530 pixels.
    setMinimumSize(710, 530);
    resize(760, 570);
    // m_current is still null here, so fitView does not run yet.
    layoutControls();
}

bool frmGetImage::Init(const QString &sBookPath, int ImageType, const QString &sFile)
{
    PhotoLoader loader;
    Photo photo;
    if (!loader.Load(sFile, photo)) {
        // No hourglass over the message; the caller switches it off anyway.
        SetHourglass(false);
        ShowMessage(failureText(106, sFile, loader.LastError()), {MessageIcon::Critical}, QString(), parentWidget());
        return false;
    }
    // Only a question's photo is made opaque; a cover photo stays as loaded.
    if (ImageType == 1)
        photo.makeOpaque();
    // m_loaded keeps the uncropped photo for Undo.
    m_loaded = photo;
    m_bookPath = sBookPath;
    m_imageType = ImageType;
    showPicture(m_loaded);
    return true;
}

void frmGetImage::showPicture(const Photo &photo)
{
    m_current = photo;
    m_viewer->setPhoto(m_current);
    // Each newly shown picture starts without a selection and with Zuschneiden disabled.
    clearSelection();
    fitView();
}

void frmGetImage::fitView()
{
    const QSize picture = m_current.size;
    // Fitted only when larger than the viewer in either direction: 600 × 400 in a 660 × 420 viewer
    // stays at zoom 1, 700 × 400 is fitted.
    const bool larger = picture.width() > m_viewer->width() || picture.height() > m_viewer->height();
    m_viewer->setFitToWindow(larger);
    if (!larger)
        m_viewer->setZoom(1.0);
}

void frmGetImage::selectionChanged(int width, int height)
{
    // A click without a drag reports 0 × 0 and keeps Zuschneiden off.
    m_bt[2]->setEnabled(width > 0 && height > 0);
}

void frmGetImage::selectionFinished()
{
    if (m_viewer->selection().isEmpty())
        m_bt[2]->setEnabled(false);
}

void frmGetImage::clearSelection()
{
    m_viewer->clearSelection();
    m_bt[2]->setEnabled(false);
}

void frmGetImage::Crop()
{
    const QRect selection = m_viewer->selection();
    // Crop is also called from Ok, so it checks the selection itself.
    if (selection.width() == 0 || selection.height() == 0)
        return;
    SetHourglass(true);
    // The selection is in picture pixels, so it applies to m_current directly.
    Photo cropped = m_current.cropped(selection);
    // A part of a large picture gets its own pixels from the file, so it
    // looks as sharp here as it will be stored; failing that, the held
    // pixels serve.
    PhotoLoader().refine(cropped);
    showPicture(cropped);
    // Cropping again cuts the shown part further; Undo still returns to the full loaded photo.
    m_bt[3]->setVisible(true);
    SetHourglass(false);
}

void frmGetImage::Undo()
{
    showPicture(m_loaded);
    m_bt[3]->setVisible(false);
}

void frmGetImage::Ok()
{
    // A drawn but uncropped selection: the user decides whether it is cropped first, and either
    // answer stores what is then shown.
    if (m_bt[2]->isEnabled()
        && ShowMessage(GetMessageText(108), {MessageIcon::Question, MessageButtons::YesNo}, QString(), this) == MessageAnswer::Yes)
        Crop();
    // A failed store keeps the dialog open for another try or Abbrechen.
    if (!storePicture())
        return;
    m_result = 1;
    accept();
}

bool frmGetImage::storePicture()
{
    SetHourglass(true);
    PhotoStore store;
    const int stored = store.Store(m_current, m_bookPath, m_imageType);
    SetHourglass(false);
    if (!stored) {
        ShowMessage(failureText(107, store.failedFile(), store.LastError()), {MessageIcon::Critical}, QString(), this);
        return false;
    }
    // A preview that could not be written is reported, yet the photo still counts as stored.
    if (!store.previewError().isEmpty())
        ShowMessage(failureText(107, store.previewFile(), store.previewError()), {MessageIcon::Critical}, QString(), this);
    m_imageFile = store.ImageFile();
    return true;
}

void frmGetImage::reject()
{
    m_result = 2;
    QDialog::reject();
}

void frmGetImage::closeEvent(QCloseEvent *event)
{
    // The close box is Abbrechen.
    m_result = 2;
    QDialog::closeEvent(event);
}

void frmGetImage::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutControls();
}

void frmGetImage::layoutControls()
{
    // Working in twips keeps the designed distances; each value is rounded again when converted to
    // pixels.
    const double w = Twips::fromPixelsX(width());
    const double h = Twips::fromPixelsY(height());
    m_border->setGeometry(px(margin), py(borderTop), qMax(0, px(w - 2 * margin)), py(borderHeight));
    const int pad = 6;
    // The label lies inside the frame, in the frame's coordinates, with 6 pixels on either side.
    m_label->setGeometry(pad, 0, qMax(0, m_border->width() - 2 * pad), m_border->height());

    // The viewer takes all the height left between the note frame and the button row.
    const double viewerHeight = qMax(0.0, h - viewerTop - belowViewer);
    m_viewer->setGeometry(px(margin), py(viewerTop), qMax(0, px(w - 2 * margin)), py(viewerHeight));

    const int top = py(viewerTop + viewerHeight + buttonGap);
    const int bw = px(buttonWidth), bh = py(buttonHeight);
    // OK and Abbrechen are anchored to the right edge, Zuschneiden and Rückgängig to the left.
    const int cancelLeft = width() - px(margin) - bw;
    m_bt[1]->setGeometry(cancelLeft, top, bw, bh);
    m_bt[0]->setGeometry(cancelLeft - px(margin) - bw, top, bw, bh);
    m_bt[2]->setGeometry(px(margin), top, bw, bh);
    m_bt[3]->setGeometry(px(margin) + bw + px(margin), top, bw, bh);
    // Each resize decides again between fit and actual size for the shown picture.
    if (!m_current.isNull())
        fitView();
}
