/*
 * Checks a book before it is ordered: walks its entries in book order, noting each titled chapter
 * whose ChapterHasContent is false and each photo whose printed resolution falls below WarnPpi,
 * then the cover's photo and name and the page count. A photo's resolution is worked out from its
 * pixel size and its unscaled size in twips, scaled by the renderer's own fitPicture, so it
 * matches the size the photo prints at. Each finding reads either as a short tool line or as a
 * German message.
 */
#include "Preflight.h"

#include "BookRenderer.h"
#include "core/base/Dos.h"
#include "core/book/BookFiles.h"
#include "core/book/cBook.h"
#include "core/photos/PictureResolution.h"
#include "core/richtext/RichTextDocument.h"

#include <QFile>

#include <cmath>
#include <optional>

namespace Preflight {

namespace {

// The cut length for textStart; a space becomes the cut point only past half of it (20).
constexpr int TextStartLength = 40;
constexpr qint64 MaxPhotoBytes = 64 * 1024 * 1024; // as the renderer reads

// Wraps the text in German low and high quotation marks, as the messages show titles.
QString quoted(const QString &text)
{
    return QStringLiteral("„") + text + QStringLiteral("“");
}

// Drops empty lines, joins the rest with spaces and collapses whitespace: "A\n\nB  c" becomes "A B
// c".
QString oneLine(const QString &text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QLatin1Char(' ')).simplified();
}

// Pixels per inch of the photo as the renderer places it on the page:
// unscaled at its own resolution, then fitted into the text width and half
// the text height. Nothing for a picture that cannot be read.
std::optional<int> printedPpi(const QString &path, const RichText::PageSetup &page)
{
    QFile file(path);
    // A missing file has size 0 and then fails to open; a file over the limit is never read.
    if (file.size() > MaxPhotoBytes || !file.open(QIODevice::ReadOnly))
        return {};
    const PictureResolution::Unscaled size = PictureResolution::unscaled(file.readAll());
    if (!size.isValid() || size.twips.isEmpty())
        return {};
    const BookRenderer::PictureFit fit
        = BookRenderer::fitPicture(page.textWidth(), page.textHeight(), size.twips.width(), size.twips.height());
    // Inches = twips × scale percent / 1440; e.g. 14400 twips at scale 50 gives 5 inches, and 3000
    // pixels over 5 inches give 600 ppi.
    const double inchesWide = size.twips.width() * fit.scale / 100.0 / 1440.0;
    const double inchesHigh = size.twips.height() * fit.scale / 100.0 / 1440.0;
    if (inchesWide <= 0 || inchesHigh <= 0)
        return {};
    // The less sharp direction counts; cut, so that 199.6 stays below 200.
    return int(std::floor(qMin(size.pixels.width() / inchesWide, size.pixels.height() / inchesHigh) + 1e-9));
}

}

// A line of 40 characters or fewer comes back whole, without an ellipsis; a longer one is cut to
// 40, then at its last space if that lies past index 20, and gets "…".
QString textStart(const QString &title)
{
    const QString line = oneLine(title);
    if (line.size() <= TextStartLength)
        return line;
    // Cut at the last word that fits.
    QString start = line.left(TextStartLength);
    const qsizetype space = start.lastIndexOf(QLatin1Char(' '));
    if (space > TextStartLength / 2)
        start.truncate(space);
    return start + QStringLiteral("…");
}

// Fixed English lines; Pages shows the count and the limit reached, e.g. 260 pages give "pages:
// 260 over 252".
QString Finding::toolLine() const
{
    switch (kind) {
    case Kind::Photo:
        return QStringLiteral("photo: %1: %2 ppi").arg(question).arg(value);
    case Kind::EmptyChapter:
        return QStringLiteral("empty chapter: ") + text;
    case Kind::CoverPhoto:
        return QStringLiteral("cover: no photo");
    case Kind::CoverName:
        return QStringLiteral("cover: no name");
    case Kind::Pages:
        return QStringLiteral("pages: %1 over %2").arg(value).arg(limit);
    }
    return QString();
}

// Both page messages name MaxPages, whichever limit the finding holds.
QString Finding::message() const
{
    switch (kind) {
    case Kind::Photo:
        if (severe)
            return QStringLiteral("Frage %1 %2: Das Foto wird mit nur %3 Bildpunkten pro Zoll gedruckt und sieht im Buch "
                                  "unscharf aus. Ersetzen Sie es am besten durch eine größere Aufnahme.")
                .arg(QString::number(question), quoted(text), QString::number(value));
        return QStringLiteral("Frage %1 %2: Das Foto wird mit %3 Bildpunkten pro Zoll gedruckt und kann im Buch etwas "
                              "unscharf wirken.")
            .arg(QString::number(question), quoted(text), QString::number(value));
    case Kind::EmptyChapter:
        return QStringLiteral("Im Kapitel %1 ist noch keine Frage beantwortet. Das Kapitel fehlt deshalb im Buch.")
            .arg(quoted(text));
    case Kind::CoverPhoto:
        return QStringLiteral("Das Cover hat noch kein Foto.");
    case Kind::CoverName:
        return QStringLiteral("Auf dem Cover steht noch kein Name.");
    case Kind::Pages:
        if (severe)
            return QStringLiteral("Das Buch hat %1 Seiten. Gedruckt werden können höchstens %2 Seiten.")
                .arg(value)
                .arg(MaxPages);
        return QStringLiteral("Das Buch hat %1 Seiten. Achten Sie darauf, dass es nicht mehr als %2 Seiten werden.")
            .arg(value)
            .arg(MaxPages);
    }
    return QString();
}

// Entries are numbered from 1 to ContentCount; an entry GetContent cannot supply is skipped
// without a finding. A page with no text width turns the photo check off for every entry, which
// the overload without a set-up relies on.
QList<Finding> check(cBook &book, const RichText::PageSetup &page, int pageCount)
{
    QList<Finding> findings;
    // Runs before the loop, which reads ChapterHasContent.
    book.CheckChapterContent();
    const QString folder = book.Folder();
    for (int i = 1; i <= book.ContentCount(); ++i) {
        cContent *entry = nullptr;
        if (!book.GetContent(i, entry) || !entry)
            continue;
        if (!entry->ChapterTitle.isEmpty() && !entry->ChapterHasContent) {
            Finding f;
            f.kind = Finding::Kind::EmptyChapter;
            f.question = i;
            f.text = oneLine(entry->ChapterTitle);
            findings << f;
        }
        // The renderer places only a bare name inside the book folder.
        QString picture;
        // An entry without a resolvable, existing photo gets no photo finding.
        if (page.textWidth() <= 0 || !BookFilePath(folder, entry->Image, picture) || !Dos::FileExists(picture))
            continue;
        const std::optional<int> ppi = printedPpi(picture, page);
        // An unreadable photo or one at 200 ppi or more gives no finding; 150 ppi warns, 110 is
        // severe as it lies below ReplacePpi.
        if (!ppi || *ppi >= WarnPpi)
            continue;
        Finding f;
        f.kind = Finding::Kind::Photo;
        f.severe = *ppi < ReplacePpi;
        f.question = i;
        f.value = *ppi;
        f.text = textStart(entry->Title);
        findings << f;
    }
    QString cover;
    if (!BookFilePath(folder, book.CoverImage(), cover) || !Dos::FileExists(cover)) {
        Finding f;
        f.kind = Finding::Kind::CoverPhoto;
        findings << f;
    }
    if (book.CoverName().trimmed().isEmpty()) {
        Finding f;
        f.kind = Finding::Kind::CoverName;
        findings << f;
    }
    // A negative pageCount never reaches WarnPages and drops out; 252 to 300 pages warn with limit
    // 252, 301 is severe with limit 300.
    if (pageCount >= WarnPages) {
        Finding f;
        f.kind = Finding::Kind::Pages;
        f.severe = pageCount > MaxPages;
        f.value = pageCount;
        f.limit = f.severe ? MaxPages : WarnPages;
        findings << f;
    }
    return findings;
}

QList<Finding> check(cBook &book, int pageCount)
{
    // Starts from a zero text width, so a missing or unloadable template leaves every photo
    // unmeasured; a loaded file's set-up replaces it.
    RichText::RichTextDocument layout;
    RichText::PageSetup page;
    page.paperWidth = page.marginLeft = page.marginRight = 0; // no text width: no photo is measured
    if (layout.load(book.Folder() + QStringLiteral("template.rtf"), RichText::RichTextDocument::Format::Rtf))
        page = layout.pageSetup();
    return check(book, page, pageCount);
}

}
