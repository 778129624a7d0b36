/*
 * Builds and runs the cover editor. Init reads the book's folder, the optional template
 * background, the cover photo and the name; each change of name or photo recomposes the preview
 * through CoverComposer into m_picture. m_currentPhoto tracks the photo chosen here, and
 * deleteIfUncommitted removes one the book does not already name when it is replaced, removed or
 * the dialog is cancelled. Ok writes the snapshot, then stores name and photo in the book; Result
 * is 1 after OK and 2 otherwise.
 */
#include "frmCover.h"

#include "SelectImage.h"
#include "core/base/Dos.h"
#include "core/base/Globals.h"
#include "core/base/StrRes.h"
#include "core/base/Twips.h"
#include "core/book/BookFiles.h"
#include "core/book/cBook.h"
#include "core/photos/CoverComposer.h"
#include "core/photos/PhotoLoader.h"
#include "core/photos/PhotoStore.h"
#include "gui/base/MessageBox.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Converts a rectangle given in twips to pixels, each value separately.
QRect twipRect(double x, double y, double w, double h)
{
    return QRect(Twips::toPixelsX(x), Twips::toPixelsY(y), Twips::toPixelsX(w), Twips::toPixelsY(h));
}

}

frmCover::frmCover(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmCover"));
    setWindowTitle(QStringLiteral("Cover bearbeiten"));
    // Fixed size, because every control below is placed at absolute twip positions.
    setFixedSize(Twips::toPixelsX(9600), Twips::toPixelsY(7380));

    m_border = new QLabel(QStringLiteral("Für das Cover des Buches können Sie ein Foto auswählen und Ihren Vornamen eingeben. Auf der rechten Seite sehen Sie eine Vorschau."), this);
    m_border->setObjectName(QStringLiteral("Border"));
    m_border->setFont(QFont(QStringLiteral("Arial"), 12));
    m_border->setWordWrap(true);
    m_border->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_border->setMargin(Twips::toPixelsX(90));
    m_border->setFrameShape(QFrame::Box);
    m_border->setAutoFillBackground(true);
    QPalette framePalette = m_border->palette();
    framePalette.setColor(QPalette::Window, QColor(255, 248, 225));
    m_border->setPalette(framePalette);
    m_border->setGeometry(twipRect(90, 90, 4605, 1515));

    auto *nameLabel = new QLabel(QStringLiteral("Vorname"), this);
    nameLabel->setObjectName(QStringLiteral("lbl0"));
    nameLabel->setGeometry(twipRect(90, 2130, 4605, 255));

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtName"));
    m_name->setFont(QFont(QStringLiteral("Arial"), 12));
    m_name->setGeometry(twipRect(90, 2400, 4605, 420));
    nameLabel->setBuddy(m_name);

    m_warning = new QLabel(GetMessageText(113), this);
    m_warning->setObjectName(QStringLiteral("lblWarning"));
    m_warning->setWordWrap(true);
    m_warning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette warningPalette = m_warning->palette();
    warningPalette.setColor(QPalette::WindowText, QColor(192, 0, 0));
    m_warning->setPalette(warningPalette);
    m_warning->setGeometry(twipRect(90, 2910, 4605, 600));
    // Hidden until updateTitles finds the name too wide.
    m_warning->hide();

    const char16_t *captions[4] = {u"&OK", u"&Abbrechen", u"&Foto auswählen", u"Foto &entfernen"};
    const QRect places[4] = {twipRect(7020, 6900, 1215, 375), twipRect(8310, 6900, 1215, 375),
                             twipRect(90, 3660, 2235, 375), twipRect(2430, 3660, 2265, 375)};
    for (int i = 0; i < 4; ++i) {
        m_bt[i] = new QPushButton(QString::fromUtf16(captions[i]), this);
        m_bt[i]->setObjectName(QStringLiteral("bt%1").arg(i));
        // With no auto-default, OK stays the single default button that Enter triggers.
        m_bt[i]->setAutoDefault(false);
        m_bt[i]->setGeometry(places[i]);
    }
    m_bt[0]->setDefault(true);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Linie"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // Spans the whole dialog just above the OK and Abbrechen row at 6900 twips.
    line->setGeometry(0, Twips::toPixelsY(6720) - 1, width(), 2);

    // The preview takes no input; it shows the composed cover inside its
    // 2-pixel sunken border, the same picture the snapshot keeps.
    m_cover = new QLabel(this);
    m_cover->setObjectName(QStringLiteral("Cover"));
    m_cover->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_cover->setLineWidth(2);
    m_cover->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_cover->setGeometry(twipRect(4890, 90, CoverComposer::BoxWidth, CoverComposer::BoxHeight));
    m_cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cover->setFocusPolicy(Qt::NoFocus);

    connect(m_name, &QLineEdit::textChanged, this, &frmCover::updateTitles);
    connect(m_bt[0], &QPushButton::clicked, this, &frmCover::Ok);
    connect(m_bt[1], &QPushButton::clicked, this, &frmCover::reject);
    connect(m_bt[2], &QPushButton::clicked, this, &frmCover::selectPhoto);
    connect(m_bt[3], &QPushButton::clicked, this, &frmCover::removePhoto);
}

void frmCover::Init(cBook &Book)
{
    m_book = &Book;
    m_bookPath = Book.Folder();
    // Without the template file the composer gets a null image as background.
    const QString template_ = m_bookPath + QStringLiteral("cover-template.bmp");
    m_background = Dos::FileExists(template_) ? QImage(template_) : QImage();
    m_currentPhoto = Book.CoverImage();
    m_name->setText(Book.CoverName());
    // Both calls end in refreshCover; showPhoto still composes with the empty lines, updateTitles
    // then gives the final preview.
    showPhoto();
    updateTitles();
}

void frmCover::updateTitles()
{
    // Without a book, style 0 is used.
    m_lines = CoverComposer::TitleLines(m_book ? m_book->Style() : 0, m_name->text());
    // The warning follows the name live; Ok refuses the same condition.
    m_warning->setVisible(CoverComposer::NameTooWide(m_lines));
    refreshCover();
}

void frmCover::showPhoto()
{
    // Cleared first, so a missing or unreadable preview leaves the cover without a photo rather
    // than showing the previous one.
    m_photo = QImage();
    QString path;
    if (!m_currentPhoto.isEmpty() && BookFilePath(m_bookPath, m_currentPhoto, path)) {
        // The preview is at most 300 × 300; the loader still refuses a
        // broken or hostile file in its place.
        PhotoLoader loader;
        Photo preview;
        if (loader.Load(GetPreviewName(path), preview))
            m_photo = preview.image;
    }
    refreshCover();
}

void frmCover::refreshCover()
{
    // m_picture is kept, so Ok writes exactly the picture the preview shows.
    m_picture = CoverComposer::Compose(m_background, m_photo, m_lines, palette().color(QPalette::Window));
    m_cover->setPixmap(QPixmap::fromImage(m_picture));
}

bool frmCover::isCommitted(const QString &photo) const
{
    // A photo the book object still names is committed and left for the caller to delete.
    return m_book && !photo.isEmpty() && photo == m_book->CoverImage();
}

void frmCover::deleteIfUncommitted(const QString &photo)
{
    if (!photo.isEmpty() && !isCommitted(photo))
        PhotoStore::deletePhoto(m_bookPath, photo);
}

void frmCover::selectPhoto()
{
    // A name outside the book folder is no photo: nothing to ask about.
    if (IsBareFileName(m_currentPhoto) && ShowMessage(GetMessageText(133), {MessageIcon::Exclamation, MessageButtons::YesNo}, QString(), this) != MessageAnswer::Yes)
        return;
    // SelectImage shows its own messages; false means nothing was stored and nothing changes here.
    QString chosen;
    if (!SelectImage(2, chosen, this))
        return;
    // The previous choice is deleted only after the new photo is stored, so a failed import never
    // loses it.
    deleteIfUncommitted(m_currentPhoto);
    m_currentPhoto = chosen;
    showPhoto();
}

void frmCover::removePhoto()
{
    // With no photo there is nothing to delete or recompose.
    if (m_currentPhoto.isEmpty())
        return;
    deleteIfUncommitted(m_currentPhoto);
    m_currentPhoto.clear();
    showPhoto();
}

void frmCover::Ok()
{
    if (!m_book)
        return;
    if (CoverComposer::NameTooWide(m_lines)) {
        // The same text as the warning label, message 113.
        ShowMessage(GetMessageText(113), {MessageIcon::Exclamation}, QString(), this);
        return;
    }
    // A replaced or removed cover photo stays: the book on disk names it
    // until the main window has written the book again, and deletes it then.
    // A snapshot that cannot be written is skipped: the cover itself is
    // stored all the same and the snapshot is written again next time.
    QString error;
    CoverComposer::WriteSnapshot(m_bookPath, m_picture, error);
    // Leading and trailing spaces are dropped from the stored name.
    m_book->SetCoverName(m_name->text().trimmed());
    m_book->SetCoverImage(m_currentPhoto);
    // Set before accept, so the caller reads 1 once exec returns.
    m_result = 1;
    accept();
}

void frmCover::reject()
{
    // Esc, Abbrechen and a close request from the desktop all cancel.
    deleteIfUncommitted(m_currentPhoto);
    // Falls back to the book's photo, so currentPhoto reports what the book keeps.
    m_currentPhoto = m_book ? m_book->CoverImage() : QString();
    m_result = 2;
    QDialog::reject();
}

void frmCover::closeEvent(QCloseEvent *event)
{
    // While shown, a close request goes through reject so an uncommitted photo is deleted and
    // Result becomes 2; the event is ignored because reject hides the dialog itself.
    if (isVisible()) {
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}
