/*
 * cBook loads a book file into its type, name, cover fields and a list of question entries, and
 * writes them back in the same layout. BookOpen and BookRead both clear the book and hand the path
 * to ContentRead, which reads the bytes up to MaxFileSize, decodes them strictly as UTF-8 and
 * parses them. Every read failure is thrown as ReadFailure or left as a parser error, stored in
 * m_lastError, and reported as 0. BookSave writes contentText into a temporary file, keeps a daily
 * copy, then replaces content.xml. Entries are addressed from 1, and their objects stay put while
 * others are inserted or removed.
 */
#include "cBook.h"

#include "BookVersions.h"
#include "TextCoder.h"
#include "core/base/Dos.h"
#include "core/base/StrRes.h"
#include "core/base/Utilities.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

namespace {

// Used only to join the parts of m_lastError messages; the file's own line ends are written
// literally in contentText.
const QString lineBreak = QStringLiteral("\r\n");

// A book file is four levels deep; anything far deeper is not ours.
constexpr int maxDepth = 64;

// Thrown from helpers and nested loops alike and caught once in ContentRead, which puts the path
// before the description.
struct ReadFailure {
    QString description;
};

// White space around the number, line feeds included, is not part of it,
// as for any XML reader; the program's number rule skips only blanks.
int readNumber(const QString &text)
{
    // Only leading white space is skipped here, e.g. " \n 3" becomes "3"; the error shows at most
    // 40 characters of the text.
    qsizetype start = 0;
    while (start < text.size()
           && (text.at(start) == QLatin1Char(' ') || text.at(start) == QLatin1Char('\t')
               || text.at(start) == QLatin1Char('\n') || text.at(start) == QLatin1Char('\r')))
        ++start;
    bool ok = false;
    // A value WholeNumber rejects stops the whole read instead of turning into 0.
    const int value = WholeNumber(NumericValue(text.mid(start)), &ok);
    if (!ok)
        throw ReadFailure{QStringLiteral("Zahl außerhalb des gültigen Bereichs: ") + text.left(40)};
    return value;
}

// Reads the text of the current element; child elements are not expected in
// text elements and are skipped with their content.
QString elementText(QXmlStreamReader &xml)
{
    QString text;
    // depth is 1 for the element whose start tag was just read and reaches 0 at its matching end
    // tag. Only text at depth 1 is kept, so "<title>a<b>x</b>c</title>" gives "ac".
    int depth = 1;
    while (depth > 0) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (depth == 1)
                text += xml.text();
            break;
        // The partial text is returned; the parser's error then reaches ContentRead's hasError
        // check.
        case QXmlStreamReader::Invalid:
        case QXmlStreamReader::EndDocument:
            return text;
        default:
            break;
        }
        // Deeper nesting stops the read before the walk goes further.
        if (depth > maxDepth)
            throw ReadFailure{QStringLiteral("Zu tief verschachtelt")};
    }
    return text;
}

// Field and section names match in any case, "Title" as "title"; the root name is compared
// exactly.
QString lowerName(const QXmlStreamReader &xml)
{
    return xml.name().toString().toLower();
}

// Reads up to the element's end tag so the reader stands after it.
void skipElement(QXmlStreamReader &xml)
{
    elementText(xml);
}

// encode is false only for numbers, whose digits and sign need neither escaping nor UTF-8.
void appendElement(QByteArray &out, int indent, const char *tag, QStringView text, bool encode = true)
{
    out.append(indent, ' ');
    out.append('<').append(tag).append('>');
    if (encode)
        TextCoder::AppendEncodedUtf8(out, text);
    else
        out.append(text.toLatin1());
    out.append("</").append(tag).append(">\r\n");
}

// Character counts only, for the buffer estimate in contentText.
qsizetype textSize(const cContent &e)
{
    return e.ChapterTitle.size() + e.ChapterInfo.size() + e.Title.size() + e.Answer.size() + e.Image.size();
}

}

QString BookTypeName(int type)
{
    switch (type) {
    case 1: return QStringLiteral("Oma");
    case 2: return QStringLiteral("Opa");
    case 3: return QStringLiteral("Mama");
    case 4: return QStringLiteral("Papa");
    case 5: return QStringLiteral("Du");
    default: return QString();
    }
}

void cBook::ClearBook()
{
    // The folder and the last error are left to the callers.
    m_style = 0;
    m_firstName.clear();
    m_coverImage.clear();
    m_coverName.clear();
    m_entries.clear();
    m_renderedPages = 0;
    m_estimateAtRendering = 0;
}

int cBook::BookOpen(const QString &folder)
{
    ClearBook();
    // An empty folder stays empty, so the path becomes the bare name "content.xml".
    m_folder = folder.isEmpty() ? QString() : Dos::AddBackslash(folder);
    const QString path = m_folder + QStringLiteral("content.xml");
    if (!Dos::FileExists(path)) {
        m_lastError = QStringLiteral("BookOpen") + lineBreak + FillPlaceholders(GetErrorText(4), path);
        return 0;
    }
    return ContentRead(path);
}

int cBook::BookRead(const QString &path)
{
    ClearBook();
    m_folder.clear();
    return ContentRead(path);
}

int cBook::ContentRead(const QString &path)
{
    QByteArray bytes;
    // The size limit is checked while reading, before any parsing.
    if (!Dos::FileReadText(path, bytes, MaxFileSize)) {
        m_lastError = Dos::DosLastError;
        return 0;
    }
    const QString failurePrefix = QStringLiteral("ContentRead ") + path + lineBreak;

    // The file is UTF-8 as its declaration says; a byte sequence that is not
    // would otherwise turn into replacement characters without a word.
    // Such a file is not well-formed, and support staff search for the
    // parser's prefix.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Stateless makes any invalid or cut-off byte sequence set hasError instead of being carried
    // into a later call.
    const QString text = decoder(bytes);
    if (decoder.hasError()) {
        m_lastError = QStringLiteral("ContentRead/loadXML") + path + lineBreak
            + QStringLiteral("Die Datei ist kein gültiges UTF-8.");
        return 0;
    }
    // The raw bytes are no longer needed once decoded; freeing them keeps only one copy in memory
    // during parsing.
    bytes.clear();

    QXmlStreamReader xml(text);
    // No document type: a book file never has one, and refusing it keeps
    // entity tricks (expansion, outside files) away from the parser.
    try {
        bool rootSeen = false;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::DTD)
                throw ReadFailure{QStringLiteral("Dokumenttyp-Deklarationen sind nicht erlaubt.")};
            // Tokens before the root (declaration, comments, white space) are passed over; after
            // the root's end tag the outer loop goes on, and a second element throws.
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (rootSeen || xml.name() != QLatin1String("book"))
                throw ReadFailure{QStringLiteral("Das Wurzelelement ist nicht \"book\".")};
            rootSeen = true;
            // Returns false at the root's end tag, which ends the field loop.
            while (xml.readNextStartElement()) {
                const QString name = lowerName(xml);
                if (name == QLatin1String("style")) {
                    m_style = readNumber(elementText(xml));
                } else if (name == QLatin1String("name")) {
                    m_firstName = TextCoder::Decode(elementText(xml));
                } else if (name == QLatin1String("coverimage")) {
                    m_coverImage = TextCoder::Decode(elementText(xml));
                } else if (name == QLatin1String("covername")) {
                    m_coverName = TextCoder::Decode(elementText(xml));
                } else if (name == QLatin1String("content")) {
                    while (xml.readNextStartElement()) {
                        if (lowerName(xml) != QLatin1String("question")) {
                            skipElement(xml);
                            continue;
                        }
                        // Appended before its fields are read, so an empty question element still
                        // yields an entry with empty strings and Style 0.
                        auto entry = std::make_shared<cContent>();
                        m_entries.append(entry);
                        // A field given twice keeps the later value.
                        while (xml.readNextStartElement()) {
                            const QString field = lowerName(xml);
                            if (field == QLatin1String("chaptertitle"))
                                entry->ChapterTitle = TextCoder::Decode(elementText(xml));
                            else if (field == QLatin1String("chapterinfo"))
                                entry->ChapterInfo = TextCoder::Decode(elementText(xml));
                            else if (field == QLatin1String("title"))
                                entry->Title = TextCoder::Decode(elementText(xml));
                            else if (field == QLatin1String("answer"))
                                entry->Answer = TextCoder::Decode(elementText(xml));
                            else if (field == QLatin1String("image"))
                                entry->Image = TextCoder::Decode(elementText(xml));
                            else if (field == QLatin1String("style"))
                                entry->Style = readNumber(elementText(xml));
                            else
                                skipElement(xml);
                        }
                    }
                } else {
                    skipElement(xml);
                }
            }
        }
        // Parsing ended with no element at all and no parser error of its own.
        if (!rootSeen && !xml.hasError())
            throw ReadFailure{QStringLiteral("Das Wurzelelement ist nicht \"book\".")};
    } catch (const ReadFailure &failure) {
        m_lastError = failurePrefix + failure.description;
        return 0;
    }
    // Parser errors carry the line the parser stopped at.
    if (xml.hasError()) {
        m_lastError = QStringLiteral("ContentRead/loadXML") + path + lineBreak + xml.errorString()
            + QStringLiteral(" (Zeile %1)").arg(xml.lineNumber());
        return 0;
    }
    // A well-formed file without a single question entry is refused too.
    if (m_entries.isEmpty()) {
        m_lastError = failurePrefix + GetMessageText(101);
        return 0;
    }
    return 1;
}

QByteArray cBook::contentText() const
{
    // Reserve room for the worst case (three bytes a character) so the
    // buffer is never copied while it grows; untouched room costs nothing.
    qsizetype room = 1024 + (m_firstName.size() + m_coverImage.size() + m_coverName.size()) * 3;
    for (const auto &e : m_entries)
        room += 256 + textSize(*e) * 3;
    QByteArray out;
    out.reserve(room);
    out.append("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<book>\r\n");
    appendElement(out, 2, "style", QString::number(m_style), false);
    appendElement(out, 2, "name", m_firstName);
    appendElement(out, 2, "coverimage", m_coverImage);
    appendElement(out, 2, "covername", m_coverName);
    out.append("  <content>\r\n");
    for (const auto &e : m_entries) {
        out.append("    <question>\r\n");
        // Chapter title and info are written only when set; reading treats a missing element as
        // empty, so the entry comes back the same.
        if (!e->ChapterTitle.isEmpty())
            appendElement(out, 6, "chaptertitle", e->ChapterTitle);
        if (!e->ChapterInfo.isEmpty())
            appendElement(out, 6, "chapterinfo", e->ChapterInfo);
        // style, title, answer and image are always written, empty or not.
        appendElement(out, 6, "style", QString::number(e->Style), false);
        appendElement(out, 6, "title", e->Title);
        appendElement(out, 6, "answer", e->Answer);
        appendElement(out, 6, "image", e->Image);
        out.append("    </question>\r\n");
    }
    out.append("  </content>\r\n</book>\r\n");
    return out;
}

int cBook::ContentSave(const QString &path)
{
    if (!Dos::FileWriteText(path, contentText(), true)) {
        m_lastError = Dos::DosLastError;
        return 0;
    }
    return 1;
}

int cBook::BookSave()
{
    // A book that was never opened has no folder: writing would put its
    // file into whatever the current folder is.
    if (m_folder.isEmpty()) {
        m_lastError = QStringLiteral("BookSave") + lineBreak + QStringLiteral("Das Buch hat keinen Ordner.");
        return 0;
    }
    // content.xml stays untouched until the new text has been written completely; a failed write
    // leaves only the temporary file, which is deleted.
    const QString temp = m_folder + QStringLiteral("content.tmp");
    if (!ContentSave(temp)) {
        Dos::FileDelete(temp);
        return 0;
    }
    // The first save of a day keeps the file as it was. The answer matters
    // more than that copy: a copy that cannot be made does not stop the save.
    QString versionError;
    // Runs before the replace, so the copy is taken from the file as it was before this save.
    if (!BookVersions::keepDailyCopy(m_folder, versionError))
        qWarning("Kvendo: the earlier version could not be kept: %s", qPrintable(versionError));
    // A failure here leaves the new text in content.tmp and content.xml as it was.
    if (!Dos::FileReplace(m_folder + QStringLiteral("content.xml"), temp, false)) {
        m_lastError = Dos::DosLastError;
        return 0;
    }
    return 1;
}

bool cBook::GetContent(int Index, cContent *&Content) const
{
    // Content is left unchanged when false is returned.
    if (Index < 1 || Index > ContentCount())
        return false;
    // The pointer stays valid while other entries move, because the list holds shared pointers,
    // not the objects; removing this entry or reading a book again frees it.
    Content = m_entries.at(Index - 1).get();
    return true;
}

void cBook::SetAnswer(int Index, const QString &sAnswer)
{
    // An index out of range is ignored without a word; SetImage does the same.
    if (Index >= 1 && Index <= ContentCount())
        m_entries.at(Index - 1)->Answer = sAnswer;
}

void cBook::SetImage(int Index, const QString &sImage)
{
    if (Index >= 1 && Index <= ContentCount())
        m_entries.at(Index - 1)->Image = sImage;
}

bool cBook::InsertContent(int Index, const cContent &Content)
{
    // ContentCount + 1 appends at the end.
    if (Index < 1 || Index > ContentCount() + 1)
        return false;
    // The book keeps its own copy of Content.
    m_entries.insert(Index - 1, std::make_shared<cContent>(Content));
    return true;
}

bool cBook::RemoveContent(int Index)
{
    if (Index < 1 || Index > ContentCount())
        return false;
    m_entries.removeAt(Index - 1);
    return true;
}

void cBook::SetSingleBookmark(int Index)
{
    // An index outside 1 to ContentCount clears every bookmark.
    for (int i = 1; i <= ContentCount(); ++i)
        m_entries.at(i - 1)->Bookmarked = (i == Index);
}

void cBook::CheckChapterContent()
{
    bool flag = false;
    // Walking backwards, flag gathers whether any entry from here to the next chapter title has an
    // answer or photo, is stored on the title and reset there. Example: titles on 1 and 3, answer
    // only on 2: entry 3 gets false, entry 1 true. Entries before the first title affect nothing.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        cContent &e = *m_entries.at(i);
        if (!e.Answer.isEmpty() || !e.Image.isEmpty())
            flag = true;
        if (!e.ChapterTitle.isEmpty()) {
            e.ChapterHasContent = flag;
            flag = false;
        }
    }
}

int cBook::ActiveContentCount() const
{
    int n = 0;
    // An entry counts once, whether it has an answer, a photo or both.
    for (const auto &e : m_entries)
        if (!e->Answer.isEmpty() || !e->Image.isEmpty())
            ++n;
    return n;
}

QString cBook::Caption() const
{
    QString caption = BookTypeName(m_style);
    if (!m_firstName.isEmpty())
        caption += QLatin1Char(' ') + m_firstName;
    return caption + QStringLiteral(", ") + GetMessageText(104);
}
