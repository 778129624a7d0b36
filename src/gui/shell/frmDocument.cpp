/*
 * Shows a rich-text document from the program folder, read-only on a white frame, with one button
 * that accepts the dialog. A click on a field goes to linkTargetOf, which decides between a mail
 * address and a web address; linkClicked then opens it. resizeEvent gives the frame everything
 * above a fixed button strip and places the button at the right of that strip. Subclasses supply
 * the caption, the button text and the size in twips, then call loadDocument.
 */
#include "frmDocument.h"

#include "core/base/Dos.h"
#include "core/base/Globals.h"
#include "core/base/Twips.h"
#include "core/base/Utilities.h"
#include "core/richtext/LayoutUnits.h"
#include "core/rtf/RtfReader.h"
#include "gui/base/GuiUtilities.h"
#include "gui/controls/RichTextEdit.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The height of the strip below the frame, and the button's gaps from the right edge and from the
// frame.
constexpr double ButtonAreaHeight = 600; // twips below the document
constexpr double ButtonRightGap = 90;
constexpr double ButtonTopGap = 130;

// The web address inside a link's data: from its "http://" or "https://"
// up to the first blank or quote (field data may carry more than the address).
QString webAddressIn(const QString &data)
{
    qsizetype at = data.indexOf(QLatin1String("https://"), 0, Qt::CaseInsensitive);
    const qsizetype plain = data.indexOf(QLatin1String("http://"), 0, Qt::CaseInsensitive);
    if (at < 0 || (plain >= 0 && plain < at))
        at = plain;
    if (at < 0)
        return QString();
    qsizetype end = at;
    // Stops at a blank or a double quote, or at the end of the data, so an address in quotes comes
    // out without them.
    while (end < data.size() && !data.at(end).isSpace() && data.at(end) != QLatin1Char('"'))
        ++end;
    return data.mid(at, end - at);
}

}

frmDocument::frmDocument(const QString &caption, const QString &buttonText, double widthTwips, double heightTwips, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(caption);
    // Pixels, unlike the twips of the starting size.
    setMinimumSize(650, 520);

    m_border = new QFrame(this);
    m_border->setObjectName(QStringLiteral("Border"));
    // The frame fills itself with the palette's Window colour, here white.
    m_border->setAutoFillBackground(true);
    QPalette pal = m_border->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_border->setPalette(pal);
    m_txt = new RichTextEdit(m_border);
    m_txt->setObjectName(QStringLiteral("txt"));
    m_txt->setReadOnly(true);
    m_txt->setFrameShape(QFrame::NoFrame);
    connect(m_txt, &RichTextEdit::fieldClicked, this, &frmDocument::linkClicked);

    m_close = new QPushButton(buttonText, this);
    m_close->setObjectName(QStringLiteral("btClose"));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    m_close->ensurePolished();
    // ensurePolished comes first so the size hint reflects the style. The button is at least 1215
    // by 360 twips and larger if its text needs more room.
    m_close->resize(m_close->sizeHint().expandedTo(QSize(Twips::toPixelsX(1215), Twips::toPixelsY(360))));

    resize(Twips::toPixelsX(widthTwips), Twips::toPixelsY(heightTwips));
}

void frmDocument::loadDocument(const QString &fileName)
{
    // fileName is appended to Global::AppPath as it stands, with no separator added.
    const QString path = Global::AppPath + fileName;
    if (!Dos::FileExists(path))
        return;
    QTextCursor cursor(m_txt->document());
    RtfReader reader;
    // Updates stay suspended while the file is read and are resumed on both paths.
    m_txt->suspendUpdates();
    if (reader.readFile(path, cursor, RtfReader::ReplaceDocument)) {
        // Converts the document's units for the edit's vertical screen resolution.
        RichText::Units::convertForScreen(m_txt->document(), m_txt->logicalDpiY());
    } else {
        // A damaged file shows nothing rather than the part read before the damage.
        m_txt->resetContents();
    }
    // Text on a white ground needs some room from the window's edges.
    m_txt->document()->setDocumentMargin(12);
    // The document opens at its top.
    m_txt->moveCursor(QTextCursor::Start);
    m_txt->resumeUpdates();
}

frmDocument::LinkTarget frmDocument::linkTargetOf(const QString &fieldText, const QString &fieldData)
{
    const QString text = fieldText.trimmed();
    // A text containing '@' anywhere opens mail, even when the data also holds a web address.
    if (text.contains(QLatin1Char('@')))
        return {LinkTarget::Mail, text};
    const QString web = webAddressIn(fieldData);
    if (!web.isEmpty())
        return {LinkTarget::Web, web};
    // Kind None with an empty address.
    return {};
}

void frmDocument::linkClicked(const QString &text, const QString &data)
{
    const LinkTarget target = linkTargetOf(text, data);
    // A field that is no link does nothing, not even show the hourglass.
    if (target.kind == LinkTarget::None)
        return;
    SetHourglass(true);
    if (target.kind == LinkTarget::Mail)
        OpenMailTo(target.address);
    else
        OpenUrl(target.address);
    SetHourglass(false);
}

void frmDocument::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The height is clamped at 0 when the window is shorter than the button strip.
    const int borderHeight = qMax(0, height() - Twips::toPixelsY(ButtonAreaHeight));
    m_border->setGeometry(0, 0, width(), borderHeight);
    m_txt->setGeometry(m_border->contentsRect());
    // The button stands 90 twips from the right edge and 130 twips below the frame.
    m_close->move(width() - Twips::toPixelsX(ButtonRightGap) - m_close->width(), borderHeight + Twips::toPixelsY(ButtonTopGap));
}
