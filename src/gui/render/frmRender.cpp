/*
 * Builds the preview dialog: a zoom list, Close, PDF and preflight buttons, and a page view over a
 * rendered document the window owns. Render fills that document through BookRenderer and enables
 * the PDF and preflight buttons only on success; it also remembers the book, the page count and
 * the scroll position that ShowPreflight and the first show use later. Lengths are given in twips
 * and converted to pixels per axis. resizeEvent keeps the view below the button row and ties Close
 * and the PDF button to the right edge.
 */
#include "frmRender.h"

#include "PreflightList.h"

#include "core/base/Twips.h"
#include "core/richtext/RichTextDocument.h"
#include "gui/base/DialogFonts.h"
#include "gui/base/GuiUtilities.h"
#include "gui/backup/BackupCommands.h"
#include "gui/base/WindowPlacement.h"
#include "gui/controls/PageView.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// zoomChosen reads the chosen entry's text as the percentage, so each entry must be a plain
// integer.
const char *const ZoomEntries[] = {"25", "50", "75", "100", "125", "150", "175", "200"};
constexpr int DefaultZoomIndex = 3; // "100"
// Lengths in twips. ViewTop is where the page view starts, below the row of buttons.
constexpr int ViewTop = 570;
constexpr int CloseTop = 60;
constexpr int CloseWidth = 1860;
constexpr int CloseHeight = 435;
constexpr int CloseRightGap = 60;
constexpr int PreflightLeft = 2115; // beside the zoom list

}

frmRender::frmRender(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_doc(std::make_unique<RichText::RichTextDocument>())
{
    setObjectName(QStringLiteral("frmRender"));
    setWindowTitle(QStringLiteral("Druckvorschau"));
    SetWindowIcon(this, false);
    setSizeGripEnabled(true);

    m_label = new QLabel(QStringLiteral("Zoom"), this);
    m_label->setObjectName(QStringLiteral("lbl"));
    m_label->move(Twips::toPixelsX(120), Twips::toPixelsY(150));
    m_label->adjustSize();

    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("lstZoom"));
    m_zoom->setEditable(false);
    m_zoom->setFont(DialogFonts::arial(12));
    for (const char *entry : ZoomEntries)
        m_zoom->addItem(QString::fromLatin1(entry));
    // The width is fixed at 1095 twips; the height comes from the combo box's own size hint.
    m_zoom->setGeometry(Twips::toPixelsX(780), Twips::toPixelsY(60), Twips::toPixelsX(1095), m_zoom->sizeHint().height());
    m_label->setBuddy(m_zoom);

    m_close = new QPushButton(QStringLiteral("&Schließen"), this);
    m_close->setObjectName(QStringLiteral("btClose"));
    // Without auto-default, Enter does not press a button that merely has focus.
    m_close->setAutoDefault(false);
    m_close->resize(Twips::toPixelsX(CloseWidth), Twips::toPixelsY(CloseHeight));
    // Esc reaches reject(), which hides the window just as the button does.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    // The very document on screen becomes the PDF.
    m_savePdf = new QPushButton(QStringLiteral("Als &PDF speichern…"), this);
    m_savePdf->setObjectName(QStringLiteral("btSavePdf"));
    m_savePdf->setAutoDefault(false);
    // At least as wide as Close, and wider if its text needs more room.
    m_savePdf->resize(qMax(Twips::toPixelsX(CloseWidth), m_savePdf->sizeHint().width()), Twips::toPixelsY(CloseHeight));
    // Disabled until a Render succeeds.
    m_savePdf->setEnabled(false);
    connect(m_savePdf, &QPushButton::clicked, this, [this] {
        // m_book is set only by a successful Render.
        if (m_book)
            BackupCommands::SaveRenderedPdf(this, *m_doc, *m_book, m_statusLine);
    });

    m_preflight = new QPushButton(QStringLiteral("&Vor dem Druck prüfen"), this);
    m_preflight->setObjectName(QStringLiteral("btPreflight"));
    m_preflight->setAutoDefault(false);
    m_preflight->setEnabled(false);
    m_preflight->resize(qMax(Twips::toPixelsX(CloseWidth), m_preflight->sizeHint().width()), Twips::toPixelsY(CloseHeight));
    // This button has a fixed position; Close and the PDF button are placed in resizeEvent because
    // they follow the right edge.
    m_preflight->move(Twips::toPixelsX(PreflightLeft), Twips::toPixelsY(CloseTop));
    connect(m_preflight, &QPushButton::clicked, this, &frmRender::ShowPreflight);

    m_view = new RichText::PageView(this);
    m_view->setDocument(m_doc.get());
    m_view->setObjectName(QStringLiteral("txt"));

    // Connected after the entries went in, so that only a real choice zooms.
    connect(m_zoom, &QComboBox::currentIndexChanged, this, &frmRender::zoomChosen);
    m_zoom->setCurrentIndex(DefaultZoomIndex);
    // The view starts at 100 per cent, the entry at DefaultZoomIndex.
    zoomChosen(DefaultZoomIndex);

    // The preflight button stands beside the zoom list, the PDF button beside "Schließen".
    setMinimumSize(m_preflight->geometry().right() + Twips::toPixelsX(240 + CloseWidth + 2 * CloseRightGap) + m_savePdf->width(),
                   Twips::toPixelsY(ViewTop + 1500));
    // Only the starting size; Run then places the window at its stored rectangle.
    resize(Twips::toPixelsX(11400), Twips::toPixelsY(9000));
}

frmRender::~frmRender() = default;

int frmRender::Render(cBook &book, int &pageCount, bool scrollToBookmark)
{
    BookRenderer renderer(m_doc.get());
    renderer.setStatusLine(m_statusLine);
    const int result = renderer.Render(book, pageCount, scrollToBookmark);
    m_lastError = renderer.LastError();
    m_bookmarkPage = renderer.BookmarkPage();
    // After a failure the scroll position is -1 and is never applied, the book is null and the
    // page count is -1.
    m_scrollPosition = result ? renderer.scrollPosition() : -1;
    m_book = result ? &book : nullptr;
    m_savePdf->setEnabled(result != 0);
    m_pageCount = result ? pageCount : -1;
    m_preflight->setEnabled(result != 0);
    // The document was replaced wholesale; the view starts from it afresh.
    m_view->setDocument(m_doc.get());
    applyScroll();
    return result;
}

void frmRender::ShowPreflight()
{
    if (!m_book)
        return;
    SetHourglass(true);
    // The check uses the book, the page setup of the document on screen and the page count from
    // the last Render.
    const QList<Preflight::Finding> findings = Preflight::check(*m_book, m_doc->pageSetup(), m_pageCount);
    SetHourglass(false);
    frmPreflight window(findings, this);
    CenterWindow(&window, this);
    window.exec();
    // A finding chosen leads back to the book at its question.
    m_chosenQuestion = window.ChosenQuestion();
    // reject() ends the modal loop in Run, which then reads ChosenQuestion.
    if (m_chosenQuestion > 0)
        reject();
}

QString frmRender::Zoom() const
{
    // This text, such as "125", is what Run writes back as "PreviewZoom".
    return m_zoom->currentText();
}

void frmRender::setZoom(const QString &zoom)
{
    // DefaultZoomIndex is the fallback when no entry matches.
    SelectComboItem(m_zoom, QVariant(zoom), DefaultZoomIndex);
}

void frmRender::zoomChosen(int index)
{
    // An index of -1 means that no entry is current.
    if (index < 0)
        return;
    // For example, the entry "125" gives the view 125.
    m_view->setZoom(m_zoom->itemText(index).toInt());
}

int frmRender::viewScrollPosition() const
{
    return m_view->scrollPosition();
}

void frmRender::applyScroll()
{
    // The scroll range depends on the view's size, so the position is set
    // again when the window first shows.
    if (m_scrollPosition >= 0)
        m_view->setScrollPosition(m_scrollPosition);
}

void frmRender::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int top = Twips::toPixelsY(ViewTop);
    // The height is clamped at 0 for a window shorter than ViewTop.
    m_view->setGeometry(0, top, width(), qMax(0, height() - top));
    // Close stands 60 twips from the right edge, and the PDF button stands 60 twips to the left of
    // Close.
    m_close->move(width() - Twips::toPixelsX(CloseRightGap) - m_close->width(), Twips::toPixelsY(CloseTop));
    m_savePdf->move(m_close->x() - Twips::toPixelsX(CloseRightGap) - m_savePdf->width(), Twips::toPixelsY(CloseTop));
}

void frmRender::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_shown keeps a later show, such as after minimising, from scrolling back or moving the
    // focus.
    if (!m_shown) {
        applyScroll();
        // The keys scroll the pages rather than change the zoom.
        m_view->setFocus();
    }
    m_shown = true;
}
