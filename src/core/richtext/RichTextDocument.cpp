/*
 * Implements RichTextDocument around one owned QTextDocument, one caret cursor through which all
 * edits go, and a cached PageLayout built from the text, page set-up and footer. Loading either
 * builds a complete new document and swaps it in, or (RTF only) inserts at the caret as one undo
 * step. After every swap attachDocument rebinds the caret and hooks contentsChanged so that any
 * edit drops the cached layout. Typing uses m_insertFormat and the current paragraph style, and
 * pictures are stored as byte resources named by their content. Calls that change the setup or the
 * footer, which contentsChanged of the main text does not report, drop the layout themselves.
 */
#include "RichTextDocument.h"

#include "LayoutUnits.h"
#include "OwnFormat.h"
#include "PageLayout.h"
#include "PdfWriter.h"

#include "core/photos/PictureResolution.h"
#include "core/rtf/RtfReader.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

namespace RichText {

namespace {

// Stored on every inserted picture as its space above; the header above puts it outside the
// picture's own size but inside the box it takes in the line.
constexpr int PictureSpaceAboveTwips = 200;
// 64 MiB, that is 67,108,864 bytes; insertPicture checks the file size against it before reading,
// so readAll never loads a larger file.
constexpr qint64 MaxPictureBytes = 64 * 1024 * 1024;

// Taken by value so the replacements work on the caller's copy; a picture's object character is
// left as it is, so positions still match the returned text.
QString toReadable(QString text)
{
    // Qt keeps paragraph ends and line breaks as separator characters; callers
    // read both as one line feed.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

}

RichTextDocument::RichTextDocument(QObject *parent)
    : QObject(parent)
{
    // Builds the first empty document, so m_doc and m_cursor are set from construction on.
    resetDocument();
}

RichTextDocument::~RichTextDocument() = default;

void RichTextDocument::resetDocument()
{
    m_doc = std::make_unique<QTextDocument>();
    // Zero margin makes the layout measure the text from the frame edge instead of Qt's default
    // margin.
    m_doc->setDocumentMargin(0);
    m_doc->setUndoRedoEnabled(true);
    m_doc->clearUndoRedoStacks();
    attachDocument();
}

void RichTextDocument::attachDocument()
{
    // Must run after every replacement of m_doc: the old cursor, insert format and last-picture
    // position refer to the document that was dropped.
    m_cursor = QTextCursor(m_doc.get());
    m_insertFormat = m_cursor.charFormat();
    m_layout.reset();
    m_lastPicture = -1;
    // Every text edit invalidates the cached pages, so the next pages() call lays the book out
    // again.
    connect(m_doc.get(), &QTextDocument::contentsChanged, this, [this] {
        m_layout.reset();
        emit layoutInvalidated();
        emit changed();
    });
    // Only layoutInvalidated is raised here; loaders and clear() raise changed() themselves once
    // all state is in place.
    emit layoutInvalidated();
}

bool RichTextDocument::fail(const QString &message)
{
    m_lastError = message;
    emit error(message);
    // Returns false so callers can write "return fail(...)".
    return false;
}

// ---- files ----------------------------------------------------------------

bool RichTextDocument::load(const QString &path, Format format, bool insertAtCaret)
{
    switch (format) {
    case Format::Own:
        return loadOwn(path);
    case Format::Rtf:
        return loadRtf(path, insertAtCaret);
    case Format::Pdf:
        break;
    }
    // Reached only for PDF, which can be written but not read.
    return fail(QStringLiteral("PDF-Dateien können nicht geladen werden."));
}

bool RichTextDocument::loadOwn(const QString &path)
{
    QString err;
    // Reading into a separate object leaves this document untouched when the file is bad.
    RichTextDocument loaded;
    if (!OwnFormat::read(path, loaded, &err))
        return fail(err);
    // Takes the loaded text and footer; the temporary keeps only emptied pointers and is destroyed
    // on return.
    m_doc = std::move(loaded.m_doc);
    m_footer = std::move(loaded.m_footer);
    m_setup = loaded.m_setup;
    m_styles = loaded.m_styles;
    // The chosen style name may not exist in the loaded style sheet.
    m_styleName.clear();
    attachDocument();
    emit changed();
    return true;
}

bool RichTextDocument::loadRtf(const QString &path, bool insertAtCaret)
{
    RtfReader reader;
    if (insertAtCaret) {
        // One undo step, so a file that fails half-way is taken out again;
        // one that failed before inserting anything left no step to undo.
        const int steps = m_doc->availableUndoSteps();
        // The edit block groups the whole inserted file into one undo step, so a single undo takes
        // it out again.
        m_cursor.beginEditBlock();
        const bool ok = reader.readFile(path, m_cursor, RtfReader::InsertAtCursor);
        m_cursor.endEditBlock();
        if (!ok) {
            // Undoes only if the failed read added a step, so an older edit of the user is never
            // undone.
            if (m_doc->availableUndoSteps() > steps)
                m_doc->undo(&m_cursor);
            return fail(reader.LastError());
        }
        // The page set-up stays the document's; styles it lacks are added.
        for (const NamedStyle &s : reader.styleSheet().styles)
            if (!m_styles.find(s.name))
                m_styles.styles.append(s);
        // Following text continues in the format found at the end of the inserted file.
        m_insertFormat = m_cursor.charFormat();
        return true;
    }
    // Read into a new document first: a file that fails leaves this one as it was.
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentMargin(0);
    // No undo history is kept while the file is read, so the loaded document opens with nothing to
    // undo; undo is switched on again for the user's edits.
    doc->setUndoRedoEnabled(false);
    QTextCursor c(doc.get());
    if (!reader.readFile(path, c, RtfReader::ReplaceDocument))
        return fail(reader.LastError());
    doc->setUndoRedoEnabled(true);
    m_doc = std::move(doc);
    m_setup = reader.pageSetup();
    m_styles = reader.styleSheet();
    m_footer = reader.takeFooter();
    m_styleName.clear();
    attachDocument();
    emit changed();
    return true;
}

bool RichTextDocument::save(const QString &path, Format format)
{
    QString err;
    bool ok = false;
    switch (format) {
    case Format::Own:
        ok = OwnFormat::write(path, *this, &err);
        break;
    case Format::Pdf:
        ok = PdfWriter::write(pages(), path, m_pdfInfo, &err);
        break;
    case Format::Rtf:
        err = QStringLiteral("Das Speichern als RTF wird nicht unterstützt.");
        break;
    }
    // On success fail is not called; on failure err holds the writer's message, or the fixed RTF
    // message.
    return ok || fail(err);
}

void RichTextDocument::setPageSetup(const PageSetup &setup)
{
    m_setup = setup;
    // The page set-up is not part of the text, so contentsChanged does not fire and the layout
    // must be dropped here.
    m_layout.reset();
    emit layoutInvalidated();
}

void RichTextDocument::setStyleSheet(const StyleSheet &styles)
{
    // Paragraphs already formatted keep their formats, and the layout is not built from the style
    // sheet, so the cached pages stay valid.
    m_styles = styles;
}

// ---- text and selection ----------------------------------------------------

QString RichTextDocument::plainText() const
{
    // Raw text keeps non-breaking spaces as their own character; they are turned into plain spaces
    // here.
    return toReadable(m_doc->toRawText()).replace(QChar::Nbsp, QLatin1Char(' '));
}

void RichTextDocument::setPlainText(const QString &text)
{
    // Emptying the whole document first, then inserting through setSelectedText, turns line ends
    // into real paragraphs.
    m_cursor.select(QTextCursor::Document);
    m_cursor.removeSelectedText();
    setSelectedText(text);
    m_cursor.setPosition(0);
}

int RichTextDocument::selStart() const
{
    return m_cursor.selectionStart();
}

void RichTextDocument::setSelStart(int position)
{
    // characterCount includes the final paragraph end, so the last caret position is count − 1;
    // "abc" gives 4, positions 0 to 3. Setting the position also drops any selection.
    m_cursor.setPosition(qBound(0, position, m_doc->characterCount() - 1));
    m_insertFormat = m_cursor.charFormat();
    // After a picture the format before the caret is an image format; clearing its object type
    // keeps typed text from becoming a picture.
    m_insertFormat.clearProperty(QTextFormat::ObjectType);
}

int RichTextDocument::selLength() const
{
    return m_cursor.selectionEnd() - m_cursor.selectionStart();
}

void RichTextDocument::setSelLength(int length)
{
    const int start = m_cursor.selectionStart();
    m_cursor.setPosition(start);
    // The selection is always anchored at its start; a negative length selects backwards, so start
    // 5 with length −2 selects 3 to 5.
    m_cursor.setPosition(qBound(0, start + length, m_doc->characterCount() - 1), QTextCursor::KeepAnchor);
}

QString RichTextDocument::selectedText() const
{
    return toReadable(m_cursor.selectedText());
}

QTextBlockFormat RichTextDocument::styleBlockFormat() const
{
    if (const NamedStyle *s = m_styles.find(m_styleName)) {
        QTextBlockFormat f = s->blockFormat;
        // The name tag lets setParagraphStyle later tell which page break came with this style.
        f.setProperty(StyleNameProperty, s->name);
        return f;
    }
    QTextBlockFormat f = m_cursor.blockFormat();
    // Without a style the current paragraph is copied, minus its page breaks and footer mark, so
    // neither is repeated in the new paragraph.
    f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    f.clearProperty(FooterStartsProperty); // the page numbers begin once
    return f;
}

QTextCharFormat RichTextDocument::styleCharFormat() const
{
    if (const NamedStyle *s = m_styles.find(m_styleName))
        return s->charFormat;
    return m_insertFormat;
}

void RichTextDocument::insertParagraphEnd()
{
    // The new paragraph takes the current style; an explicit page break of
    // the paragraph just ended stays with it.
    QTextBlockFormat f = styleBlockFormat();
    // With no named style the new paragraph keeps the current alignment.
    if (!m_styles.find(m_styleName))
        f.setAlignment(m_cursor.blockFormat().alignment());
    // A break after the paragraph being split belongs after its second half.
    const auto policy = m_cursor.blockFormat().pageBreakPolicy();
    // Example: splitting "AB|CD" when the paragraph breaks the page after it: "AB" loses the break
    // and the new "CD" paragraph takes it, so the page still ends after "CD".
    if (policy & QTextFormat::PageBreak_AlwaysAfter) {
        QTextBlockFormat first;
        first.setPageBreakPolicy(policy & ~QTextFormat::PageBreak_AlwaysAfter);
        m_cursor.mergeBlockFormat(first);
        f.setPageBreakPolicy(f.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysAfter);
    }
    m_cursor.insertBlock(f, m_insertFormat);
}

void RichTextDocument::setSelectedText(const QString &text)
{
    // The whole insertion, including the removal of the selection, is one undo step.
    m_cursor.beginEditBlock();
    m_cursor.removeSelectedText();
    QString run;
    auto flush = [&] {
        if (!run.isEmpty())
            m_cursor.insertText(run, m_insertFormat);
        run.clear();
    };
    // Characters are collected into runs so that each stretch between paragraph ends is inserted
    // in one call; "a\r\nb\vc" gives "a", a paragraph end, then "b", a line break and "c".
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QChar::ParagraphSeparator) {
            // CR LF is one paragraph end, not two.
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            flush();
            insertParagraphEnd();
        } else if (ch == QLatin1Char('\v') || ch == QChar::LineSeparator) {
            run += QChar::LineSeparator;
        } else {
            run += ch;
        }
    }
    flush();
    m_cursor.endEditBlock();
}

// ---- formats for what comes next ----------------------------------------------

bool RichTextDocument::setParagraphStyle(const QString &name)
{
    const NamedStyle *style = m_styles.find(name);
    // Unknown names and character styles are refused without calling fail, so lastError stays as
    // it was.
    if (!style || style->kind != NamedStyle::Paragraph)
        return false;
    m_styleName = name;
    // What the paragraph carries beside its style stays: an explicit break
    // after it, an explicit break before it (the \page at the end of an
    // inserted file) and the mark where the page numbers begin. A break
    // before that came with the paragraph's old style goes with that style.
    const QTextBlockFormat current = m_cursor.blockFormat();
    QTextBlockFormat f = styleBlockFormat();
    auto policy = f.pageBreakPolicy();
    if (current.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
        policy |= QTextFormat::PageBreak_AlwaysAfter;
    if (current.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
        // Example: the paragraph breaks before and its old style breaks before too; the break goes
        // with that style. With no old style, or one without the break, the break was set by hand
        // and is kept.
        const NamedStyle *old = m_styles.find(current.stringProperty(StyleNameProperty));
        if (!old || !(old->blockFormat.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
            policy |= QTextFormat::PageBreak_AlwaysBefore;
    }
    f.setPageBreakPolicy(policy);
    if (current.boolProperty(FooterStartsProperty))
        f.setProperty(FooterStartsProperty, true);
    m_cursor.setBlockFormat(f);
    // Sets only the paragraph's own character format; characters already in it keep theirs, and
    // new text takes the style's format through m_insertFormat.
    m_cursor.setBlockCharFormat(style->charFormat);
    m_insertFormat = style->charFormat;
    return true;
}

void RichTextDocument::setFontName(const QString &family)
{
    // Like the next two setters this changes only what is inserted next, not the selected text.
    m_insertFormat.setFontFamilies({family});
}

void RichTextDocument::setFontSize(double points)
{
    // Sizes of zero or below are ignored.
    if (points > 0)
        m_insertFormat.setFontPointSize(points);
}

void RichTextDocument::setFontBold(bool bold)
{
    m_insertFormat.setFontWeight(bold ? QFont::Bold : QFont::Normal);
}

void RichTextDocument::setAlignment(Alignment alignment)
{
    Qt::Alignment a = Qt::AlignLeft;
    switch (alignment) {
    case Alignment::Right:
        a = Qt::AlignRight;
        break;
    case Alignment::Center:
        a = Qt::AlignHCenter;
        break;
    case Alignment::Justify:
        a = Qt::AlignJustify;
        break;
    case Alignment::Left:
        break;
    }
    QTextBlockFormat f;
    f.setAlignment(a);
    // Unlike the font setters, alignment is merged straight into the caret's paragraph, or into
    // every paragraph the selection touches.
    m_cursor.mergeBlockFormat(f);
}

void RichTextDocument::clear()
{
    m_footer.reset();
    m_styleName.clear();
    m_insertFormat = QTextCharFormat();
    // Page set-up and style sheet survive; only the text, footer, style name and formats start
    // over.
    resetDocument();
    emit changed();
}

void RichTextDocument::insertPageBreak()
{
    // The break belongs to the paragraph before the caret ("page break
    // after"), so text inserted at the caret later cannot overwrite it.
    if (m_cursor.positionInBlock() > 0 || m_cursor.block().length() > 1 || m_cursor.atStart())
        insertParagraphEnd();
    // Example: on an empty third paragraph no paragraph is inserted and the break goes on the
    // second; at the document start a paragraph end is inserted first, so there is one before the
    // caret.
    const QTextBlock before = m_cursor.block().previous();
    if (!before.isValid())
        return;
    QTextCursor c(before);
    QTextBlockFormat f;
    // The flag is OR-ed in, so a break before that paragraph is kept.
    f.setPageBreakPolicy(before.blockFormat().pageBreakPolicy() | QTextFormat::PageBreak_AlwaysAfter);
    c.mergeBlockFormat(f);
}

// ---- editing -----------------------------------------------------------------

bool RichTextDocument::canUndo() const { return m_doc->isUndoAvailable(); }

void RichTextDocument::undo()
{
    // Passing the caret moves it to where the undone change was.
    m_doc->undo(&m_cursor);
}

bool RichTextDocument::canCopy() const { return m_cursor.hasSelection(); }

bool RichTextDocument::canPaste() const
{
    // The clipboard may hold no data at all.
    const QMimeData *md = QGuiApplication::clipboard()->mimeData();
    return md && (md->hasText() || md->hasHtml() || md->hasImage());
}

void RichTextDocument::copy()
{
    if (!m_cursor.hasSelection())
        return;
    const QTextDocumentFragment fragment = m_cursor.selection();
    // The clipboard takes ownership of the data and deletes it.
    auto *md = new QMimeData;
    md->setText(toReadable(fragment.toPlainText()));
    // The HTML keeps the formats for a later paste; the text serves other programs.
    md->setHtml(fragment.toHtml());
    QGuiApplication::clipboard()->setMimeData(md);
}

void RichTextDocument::cut()
{
    if (!m_cursor.hasSelection())
        return;
    // Copied before removal, so the clipboard holds exactly what disappears.
    copy();
    m_cursor.removeSelectedText();
}

void RichTextDocument::paste()
{
    const QMimeData *md = QGuiApplication::clipboard()->mimeData();
    if (!md)
        return;
    // HTML is preferred so pasted formats survive; plain text is split into paragraphs and takes
    // the insert format.
    if (md->hasHtml()) {
        m_cursor.insertFragment(QTextDocumentFragment::fromHtml(md->html(), m_doc.get()));
    } else if (md->hasText()) {
        setSelectedText(md->text());
    }
}

// ---- pictures ------------------------------------------------------------------

QString RichTextDocument::addPictureResource(const QByteArray &bytes)
{
    // Named by content, so the same photo twice is stored once. A fast hash
    // of the bytes and their length make the name (a cryptographic digest of
    // every photo cost more than laying out the whole book); the bytes
    // already stored under a name are compared, so that two different
    // pictures never share one.
    const QString base = QStringLiteral("kvendo-picture:%1-%2")
                             .arg(quint64(qHash(QByteArrayView(bytes), size_t(0))), 16, 16, QLatin1Char('0'))
                             .arg(bytes.size());
    QString name = base;
    // Probes base, base-2, base-3 and so on until a name is free or already holds these same
    // bytes; a stored value that is not a byte array counts as taken.
    for (int n = 2;; ++n) {
        const QVariant stored = m_doc->resource(QTextDocument::ImageResource, QUrl(name));
        if (!stored.isValid() || (stored.userType() == QMetaType::QByteArray && stored.toByteArray() == bytes))
            break;
        name = base + QLatin1Char('-') + QString::number(n);
    }
    // For a reused name this stores the same bytes again, leaving the picture as it was.
    m_doc->addResource(QTextDocument::ImageResource, QUrl(name), bytes);
    return name;
}

bool RichTextDocument::insertPicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Das Bild \"%1\" kann nicht geöffnet werden: %2").arg(path, file.errorString()));
    // Checked before reading, so an oversized file is never loaded into memory.
    if (file.size() > MaxPictureBytes)
        return fail(QStringLiteral("Das Bild \"%1\" ist zu groß.").arg(path));
    QByteArray bytes = file.readAll();
    // Placed at the resolution the file states (read before any conversion).
    const PictureResolution::Unscaled size = PictureResolution::unscaled(bytes);
    // The twip size comes from the file's own resolution and is taken from the original bytes.
    if (!size.isValid())
        return fail(QStringLiteral("Das Bild \"%1\" kann nicht gelesen werden.").arg(path));
    if (size.format != "png" && size.format != "jpeg") {
        // Only PNG and JPEG go into the document as they are; other kinds
        // are stored once as PNG.
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        // Applies the orientation stored in the file when decoding.
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (image.isNull())
            return fail(QStringLiteral("Das Bild \"%1\" kann nicht gelesen werden.").arg(path));
        // The input buffer is reused for the PNG output.
        bytes.clear();
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        image.save(&out, "PNG");
    }
    QTextImageFormat f;
    f.setName(addPictureResource(bytes));
    f.setProperty(PictureWidthTwipsProperty, size.twips.width());
    f.setProperty(PictureHeightTwipsProperty, size.twips.height());
    f.setProperty(ImageSpaceAboveProperty, PictureSpaceAboveTwips);
    // The picture replaces any selection; its position is recorded before insertion, which is
    // where its one character lands.
    m_cursor.removeSelectedText();
    m_lastPicture = m_cursor.position();
    m_cursor.insertImage(f);
    return true;
}

bool RichTextDocument::applyToLastPicture(const std::function<void(QTextImageFormat &)> &change)
{
    // The position must be a character before the final paragraph end.
    if (m_lastPicture < 0 || m_lastPicture >= m_doc->characterCount() - 1)
        return fail(QStringLiteral("Es ist kein Bild ausgewählt."));
    QTextCursor c(m_doc.get());
    c.setPosition(m_lastPicture);
    c.setPosition(m_lastPicture + 1, QTextCursor::KeepAnchor);
    QTextCharFormat cf = c.charFormat();
    // Later edits before the picture shift it away from m_lastPicture; checking the format refuses
    // whatever character now sits there.
    if (!cf.isImageFormat())
        return fail(QStringLiteral("Es ist kein Bild ausgewählt."));
    QTextImageFormat f = cf.toImageFormat();
    change(f);
    c.setCharFormat(f);
    return true;
}

namespace {
// Returns an empty format when out of range, so the twip getters below read 0.
QTextImageFormat pictureAt(const QTextDocument *doc, int position)
{
    if (position < 0 || position >= doc->characterCount() - 1)
        return {};
    QTextCursor c(const_cast<QTextDocument *>(doc));
    // A cursor's char format is that of the character before it, hence position + 1.
    c.setPosition(position + 1);
    return c.charFormat().toImageFormat();
}
}

int RichTextDocument::pictureWidth() const
{
    // Gives the stored unscaled width; scaling sets other properties and does not change it.
    return pictureAt(m_doc.get(), m_lastPicture).intProperty(PictureWidthTwipsProperty);
}

int RichTextDocument::pictureHeight() const
{
    return pictureAt(m_doc.get(), m_lastPicture).intProperty(PictureHeightTwipsProperty);
}

bool RichTextDocument::setPictureScale(int percentX, int percentY)
{
    // Zero or negative percentages are refused before the picture is looked up.
    if (percentX <= 0 || percentY <= 0)
        return fail(QStringLiteral("Ungültiger Maßstab für das Bild."));
    return applyToLastPicture([&](QTextImageFormat &f) {
        f.setProperty(ImageScaleXProperty, percentX);
        f.setProperty(ImageScaleYProperty, percentY);
    });
}

bool RichTextDocument::setPictureOffsetX(int twips)
{
    // Negative offsets are stored as 0.
    return applyToLastPicture([&](QTextImageFormat &f) { f.setProperty(ImageOffsetXProperty, qMax(0, twips)); });
}

// ---- footer ----------------------------------------------------------------------

void RichTextDocument::addFooter()
{
    // The footer the program adds replaces one that came with a loaded file.
    m_footer = std::make_unique<QTextDocument>();
    // A new empty footer; changes to it do not go through m_doc's contentsChanged, so each footer
    // call drops the layout itself.
    m_footer->setDocumentMargin(0);
    m_layout.reset();
    emit layoutInvalidated();
}

bool RichTextDocument::setFooterStart(int position)
{
    // Out-of-range positions give an invalid block.
    const QTextBlock at = m_doc->findBlock(position);
    if (position < 0 || !at.isValid())
        return fail(QStringLiteral("Die Position %1 liegt nicht im Dokument.").arg(position));
    // One mark: the footer starts once.
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        // Every other paragraph loses its mark; the target is skipped here and gets the mark
        // merged below.
        if (b != at && b.blockFormat().hasProperty(FooterStartsProperty)) {
            QTextBlockFormat f = b.blockFormat();
            f.clearProperty(FooterStartsProperty);
            QTextCursor(b).setBlockFormat(f);
        }
    }
    QTextBlockFormat mark;
    mark.setProperty(FooterStartsProperty, true);
    // Merged, so the paragraph's other block properties stay.
    QTextCursor(at).mergeBlockFormat(mark);
    m_layout.reset();
    emit layoutInvalidated();
    return true;
}

bool RichTextDocument::insertFooterPageNumber()
{
    if (!m_footer)
        return fail(QStringLiteral("Das Dokument hat keine Fußzeile."));
    QTextCursor c(m_footer.get());
    c.movePosition(QTextCursor::End);
    // The field takes the format of the footer's end, so it matches the text around it.
    QTextCharFormat f = c.charFormat();
    f.setProperty(PageNumberFieldProperty, true);
    // A single "#" carrying the field property marks where the page number belongs.
    c.insertText(QStringLiteral("#"), f);
    m_layout.reset();
    emit layoutInvalidated();
    return true;
}

bool RichTextDocument::setFooterParagraphStyle(const QString &name)
{
    const NamedStyle *style = m_styles.find(name);
    if (!m_footer || !style || style->kind != NamedStyle::Paragraph)
        return false;
    QTextCursor c(m_footer.get());
    c.select(QTextCursor::Document);
    QTextBlockFormat bf = style->blockFormat;
    bf.setProperty(StyleNameProperty, name);
    // Page breaks of the style are dropped, since the footer is not split into pages.
    bf.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    c.setBlockFormat(bf);
    c.setBlockCharFormat(style->charFormat);
    // The field keeps its marker; the run takes the style's character format.
    for (QTextBlock b = m_footer->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            // Each fragment is reset to the style's character format; only the page-number
            // property of a field is carried over.
            QTextCharFormat f = style->charFormat;
            if (it.fragment().charFormat().boolProperty(PageNumberFieldProperty))
                f.setProperty(PageNumberFieldProperty, true);
            QTextCursor fc(m_footer.get());
            fc.setPosition(it.fragment().position());
            fc.setPosition(it.fragment().position() + it.fragment().length(), QTextCursor::KeepAnchor);
            fc.setCharFormat(f);
        }
    m_layout.reset();
    emit layoutInvalidated();
    return true;
}

void RichTextDocument::setFooter(std::unique_ptr<QTextDocument> footer)
{
    // Takes ownership; a null pointer removes the footer.
    m_footer = std::move(footer);
    m_layout.reset();
    emit layoutInvalidated();
}

// ---- pages -------------------------------------------------------------------------

const PageLayout &RichTextDocument::pages() const
{
    // m_layout is mutable, so const queries can build it; it is built from m_doc, the set-up and
    // m_footer, so every call that replaces or changes them resets it.
    if (!m_layout)
        m_layout = std::make_unique<PageLayout>(m_doc.get(), m_setup, m_footer.get());
    return *m_layout;
}

int RichTextDocument::pageCount() const { return pages().pageCount(); }

int RichTextDocument::pageOfPosition(int position) const { return pages().pageOfPosition(position); }

int RichTextDocument::caretPage() const { return pages().placeOf(m_cursor.position()).page; }

int RichTextDocument::caretLine() const { return pages().placeOf(m_cursor.position()).line; }

int RichTextDocument::caretColumn() const { return pages().placeOf(m_cursor.position()).column; }

bool RichTextDocument::setCaretPlace(int page, int line, int column)
{
    // A negative result means the page has no such line.
    const int pos = pages().positionOf(page, line, column);
    if (pos < 0)
        return fail(QStringLiteral("Die Seite %1 hat keine Zeile %2.").arg(page).arg(line));
    // Goes through setSelStart, so the position is clamped and the insert format follows the new
    // caret.
    setSelStart(pos);
    return true;
}

int RichTextDocument::caretLineTop() const
{
    // The layout works in fractional twips; the result is rounded to whole ones.
    return qRound(pages().lineTopInStackTwips(m_cursor.position()));
}

int RichTextDocument::textHeight(int widthTwips) const
{
    // Measures the text at the given width alone, without building or using the page layout.
    return qRound(PageLayout::textHeightTwips(m_doc.get(), widthTwips));
}

void RichTextDocument::suspendUpdates()
{
    // Calls nest: each suspend needs its own resume.
    ++m_suspended;
}

void RichTextDocument::resumeUpdates()
{
    // A resume at zero is ignored; updatesResumed is raised only when the count returns to zero.
    if (m_suspended > 0 && --m_suspended == 0)
        emit updatesResumed();
}

}
