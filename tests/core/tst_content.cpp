/*
 * Checks the installed content in the built program folder: the template folders, each book type's
 * question catalogue, the RTF layout files, help and welcome text, the bitmaps, the publisher
 * configuration and the bundled book typeface. A small RTF parser builds a tree of groups, control
 * words and text runs, so the layout files can be checked without the program's own reader. Helper
 * functions walk that tree to find destinations, stylesheet entries, control-word values and
 * hyperlink fields. TestContent's slots are mostly data-driven pairs: a _data function lists rows
 * and the test of the same name fetches them. Several tests also load the same files through
 * RichTextDocument or cBook, and the book tests work on copies under the shared temporary
 * directory m_dir.
 */
#include "core/base/Dos.h"
#include "core/base/Globals.h"
#include "core/base/IniFile.h"
#include "core/book/cBook.h"
#include "core/render/BookFonts.h"
#include "core/richtext/RichTextDocument.h"
#include "core/upload/PublisherConfig.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>

#include <cmath>
#include <memory>
#include <variant>

// The installed content: the five book templates, the layout files, the
// pictures, help and welcome, and the publisher's configuration, checked as
// they stand in the built program folder (build/bin), which is what the
// program and its installation use.

namespace {

// Each name is a folder under Template, and its position plus one is the book style the catalogue
// test expects: Oma gives 1 and Du gives 5.
const QStringList bookTypes = {QStringLiteral("Oma"), QStringLiteral("Opa"), QStringLiteral("Mama"),
                               QStringLiteral("Papa"), QStringLiteral("Du")};

// The exact file set of a template folder; templateFoldersHoldEveryFile compares the folder
// listing with it as a set, so an extra file fails as surely as a missing one.
const QStringList templateFiles = {QStringLiteral("content.xml"), QStringLiteral("background.bmp"),
                                   QStringLiteral("template.rtf"), QStringLiteral("titelei.rtf"),
                                   QStringLiteral("intro.rtf"), QStringLiteral("cover-template.bmp")};

// Every style the book renderer asks for by name.
const QStringList rendererStyles = {
    QStringLiteral("ChapterTitleSingleLine"), QStringLiteral("ChapterTitleFirstLine"),
    QStringLiteral("ChapterTitleLastLine"),   QStringLiteral("ChapterInfo"),
    QStringLiteral("Question"),               QStringLiteral("HistoryYear"),
    QStringLiteral("HistoryContext"),         QStringLiteral("HistoryContextLast"),
    QStringLiteral("Paragraph"),              QStringLiteral("Image"),
    QStringLiteral("SpaceParagraph"),         QStringLiteral("Footer")};

// Keys of the Publisher section that must each hold a non-empty value.
const QStringList publisherKeys = {QStringLiteral("Name"),        QStringLiteral("UploadServer"),
                                   QStringLiteral("ProductPage"), QStringLiteral("WebSite"),
                                   QStringLiteral("SupportMail"), QStringLiteral("SupportPhone"),
                                   QStringLiteral("SupportPhoneNote")};

// Turns a path relative to the built program folder into a full path through the shared test
// helper.
QString programPath(const QString &relative)
{
    return TestSupport::binPath(relative);
}

// Returns an empty array when the file cannot be opened, so a missing file shows up as failed
// content checks further on.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads one key from the Publisher section of publisher.ini in the program folder; every call
// reads the file again.
QString publisherValue(const QString &key)
{
    return ReadIniValue(programPath(QStringLiteral("publisher.ini")), QStringLiteral("Publisher"), key);
}

// --- A small RTF syntax tree: enough to prove the files are well-formed and to
// read their stylesheet, page set-up, fields and text, independently of the
// program's own reader.

struct RtfGroup;
// A control word: the letters after the backslash and an optional signed number; param stays 0
// when hasParam is false. Control symbols such as \* are stored as one-character names.
struct RtfWord {
    QByteArray name;
    bool hasParam = false;
    int param = 0;
};
using RtfNode = std::variant<RtfWord, QString, std::unique_ptr<RtfGroup>>;
// A brace group, holding its words, text runs and child groups in document order; the unique_ptr
// children are freed together with their parent.
struct RtfGroup {
    std::vector<RtfNode> nodes;
    // The first control word other than \*, but only if no text or child group comes before it:
    // "{\*\fldinst ...}" gives "fldinst", "{\b bold}" gives "b", and a group that opens with text
    // gives an empty name.
    QByteArray destination() const
    {
        for (const RtfNode &n : nodes) {
            if (const auto *w = std::get_if<RtfWord>(&n)) {
                if (w->name != "*")
                    return w->name;
            } else {
                return {};
            }
        }
        return {};
    }
    // Looks only at the group's own nodes, not inside child groups; the tests use it on stylesheet
    // entries, whose paragraph properties stand directly in the entry.
    bool has(const QByteArray &word) const
    {
        for (const RtfNode &n : nodes)
            if (const auto *w = std::get_if<RtfWord>(&n); w && w->name == word)
                return true;
        return false;
    }
};

// Maps the byte of a \'hh escape to a character: bytes 0x80 to 0x9F go through the table, every
// other byte is taken as Latin-1, so 0xE4 gives U+00E4.
QChar fromCp1252(uchar c)
{
    // The code points 0x80 to 0x9F where Windows-1252 differs from Latin-1.
    static const char16_t high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    return (c >= 0x80 && c < 0xA0) ? QChar(high[c - 0x80]) : QChar(char16_t(c));
}

// Recursive-descent parser that holds a reference to the bytes it reads, so the data must outlive
// the parser. One pass left to right with m_pos as the cursor; the first problem found is kept for
// error().
class RtfParser
{
public:
    explicit RtfParser(const QByteArray &data) : m_data(data) {}

    // The document's outer group, or null with error() set.
    std::unique_ptr<RtfGroup> parse()
    {
        // The prefix check includes the opening brace, so the cursor starts right after it and
        // group(0) reads the outer group as already opened.
        if (!m_data.startsWith("{\\rtf1")) {
            m_error = QStringLiteral("does not start with {\\rtf1");
            return nullptr;
        }
        m_pos = 1;
        auto root = group(0);
        if (root) {
            // Only whitespace may follow the final brace; anything else means the outer group
            // closed early, for example through a stray '}' in the middle of the file.
            while (m_pos < m_data.size() && QChar::isSpace(uchar(m_data[m_pos])))
                ++m_pos;
            if (m_pos != m_data.size()) {
                m_error = QStringLiteral("text after the closing brace at %1").arg(m_pos);
                return nullptr;
            }
        }
        return root;
    }
    QString error() const { return m_error; }

private:
    // Reads up to and including the matching '}' and returns the group, or null with m_error set.
    // Nesting deeper than 64 is rejected, so a malformed file cannot drive the recursion without
    // bound.
    std::unique_ptr<RtfGroup> group(int depth)
    {
        if (depth > 64) {
            m_error = QStringLiteral("groups nested too deep");
            return nullptr;
        }
        auto g = std::make_unique<RtfGroup>();
        QString text;
        int skip = 0; // \uN fallback characters still to skip
        // Closes the text gathered so far into one text node, so text broken up by control words
        // or child groups keeps its place among the other nodes.
        auto flush = [&] {
            if (!text.isEmpty())
                g->nodes.emplace_back(text);
            text.clear();
        };
        // Running out of data inside this loop means a '{' has no matching '}', which is reported
        // after the loop.
        while (m_pos < m_data.size()) {
            const char c = m_data[m_pos++];
            if (c == '}') {
                flush();
                return g;
            }
            if (c == '{') {
                flush();
                auto child = group(depth + 1);
                if (!child)
                    return nullptr;
                g->nodes.emplace_back(std::move(child));
                continue;
            }
            // Raw line breaks in RTF source carry no text; paragraph breaks come only from \par
            // and \line.
            if (c == '\r' || c == '\n')
                continue;
            if (c != '\\') {
                if (skip > 0)
                    --skip;
                else
                    text += QChar(char16_t(uchar(c)));
                continue;
            }
            if (m_pos >= m_data.size())
                break;
            const char d = m_data[m_pos];
            if (d == '\'') {
                bool ok = false;
                // The two hex digits after \'; for \'e4 the byte is 0xE4. The cursor still stands
                // on the quote, so it moves on by three.
                const uchar byte = uchar(m_data.mid(m_pos + 1, 2).toInt(&ok, 16));
                if (!ok) {
                    m_error = QStringLiteral("bad \\' escape at %1").arg(m_pos);
                    return nullptr;
                }
                m_pos += 3;
                if (skip > 0)
                    --skip;
                else
                    text += fromCp1252(byte);
                continue;
            }
            // A control symbol, a backslash before a non-letter. Escaped braces and backslashes
            // become literal text and \~ a no-break space; any other symbol, such as \* or \-, is
            // kept as a one-character word.
            if (!QChar::isLetter(uchar(d))) {
                ++m_pos;
                if (d == '\\' || d == '{' || d == '}')
                    text += QLatin1Char(d);
                else if (d == '~')
                    text += QChar(0xA0);
                else {
                    flush();
                    g->nodes.emplace_back(RtfWord{QByteArray(1, d)});
                }
                continue;
            }
            RtfWord w;
            // The name is the run of letters, and an optional '-' or digit starts the parameter:
            // "\fs24" gives fs with 24, and "\li-360" gives li with -360.
            while (m_pos < m_data.size() && QChar::isLetter(uchar(m_data[m_pos])))
                w.name += m_data[m_pos++];
            const qsizetype start = m_pos;
            if (m_pos < m_data.size() && (m_data[m_pos] == '-' || QChar::isDigit(uchar(m_data[m_pos])))) {
                ++m_pos;
                while (m_pos < m_data.size() && QChar::isDigit(uchar(m_data[m_pos])))
                    ++m_pos;
                w.hasParam = true;
                w.param = m_data.mid(start, m_pos - start).toInt();
            }
            // A single space after a control word only ends the word and is not part of the text.
            if (m_pos < m_data.size() && m_data[m_pos] == ' ')
                ++m_pos;
            // Flushing first keeps any text before the word ahead of it in the node list.
            flush();
            if (w.name == "u" && w.hasParam) {
                text += QChar(char16_t(w.param < 0 ? w.param + 65536 : w.param));
                skip = 1;
                continue;
            }
            // \binN is followed by N raw bytes, which are passed over unread.
            if (w.name == "bin") {
                m_pos += w.param;
                continue;
            }
            // Both words add a newline to the text and are also kept as word nodes, so textOf
            // shows line structure.
            if (w.name == "par" || w.name == "line")
                text += QLatin1Char('\n');
            g->nodes.emplace_back(w);
        }
        m_error = QStringLiteral("unbalanced braces: the document ends inside a group");
        return nullptr;
    }

    const QByteArray &m_data;
    qsizetype m_pos = 0;
    QString m_error;
};

// Depth-first search that appends each matching group and then also searches inside it, so nested
// matches are found too and a parent comes before its children.
void collectGroups(const RtfGroup &g, const QByteArray &destination, QList<const RtfGroup *> &out)
{
    for (const RtfNode &n : g.nodes) {
        if (const auto *child = std::get_if<std::unique_ptr<RtfGroup>>(&n)) {
            if ((*child)->destination() == destination)
                out.append(child->get());
            collectGroups(**child, destination, out);
        }
    }
}

// The first match in document order, or null when there is none.
const RtfGroup *firstGroup(const RtfGroup &g, const QByteArray &destination)
{
    QList<const RtfGroup *> found;
    collectGroups(g, destination, found);
    return found.isEmpty() ? nullptr : found.first();
}

// The visible text of a group, leaving out the document's tables and other
// destinations.
QString textOf(const RtfGroup &g)
{
    // Groups with these destinations add no text: the font, colour and style tables, document
    // info, field instructions, header and footer. Field results are not listed, so the shown text
    // of a link stays in.
    static const QSet<QByteArray> hidden = {"fonttbl", "colortbl", "stylesheet", "info", "*", "fldinst",
                                            "generator", "footer", "header"};
    QString out;
    for (const RtfNode &n : g.nodes) {
        if (const auto *s = std::get_if<QString>(&n))
            out += *s;
        else if (const auto *child = std::get_if<std::unique_ptr<RtfGroup>>(&n)) {
            if (!hidden.contains((*child)->destination()))
                out += textOf(**child);
        }
    }
    return out;
}

// Returns the parameter of the first matching word among the group's own nodes, or -1 when it is
// absent. A word without a number gives 0, and words inside child groups are not seen, so page
// set-up words must stand at the root level.
int wordValue(const RtfGroup &g, const QByteArray &name)
{
    for (const RtfNode &n : g.nodes)
        if (const auto *w = std::get_if<RtfWord>(&n); w && w->name == name)
            return w->param;
    return -1;
}

// Named paragraph styles of the stylesheet: name to the style's definition.
QHash<QString, const RtfGroup *> styles(const RtfGroup &root)
{
    // Only the direct child groups of the first stylesheet group count as entries. The visible
    // text of an entry, minus its closing ';', is its name, so "{\s2\keepn Question;}" gives
    // Question; a repeated name keeps the later entry.
    QHash<QString, const RtfGroup *> out;
    const RtfGroup *sheet = firstGroup(root, "stylesheet");
    if (!sheet)
        return out;
    for (const RtfNode &n : sheet->nodes) {
        if (const auto *entry = std::get_if<std::unique_ptr<RtfGroup>>(&n)) {
            QString name = textOf(**entry).trimmed();
            if (name.endsWith(QLatin1Char(';')))
                name.chop(1);
            out.insert(name.trimmed(), entry->get());
        }
    }
    return out;
}

// A hyperlink field: the quoted address from its instruction and the visible text of its result.
struct Link {
    QString address;
    QString shown;
};

// For every field group anywhere in the tree, takes its first instruction group and first result
// group; a field lacking either, or with an instruction other than HYPERLINK, is skipped.
QList<Link> hyperlinks(const RtfGroup &root)
{
    QList<Link> out;
    QList<const RtfGroup *> fields;
    collectGroups(root, "field", fields);
    for (const RtfGroup *field : fields) {
        const RtfGroup *inst = firstGroup(*field, "fldinst");
        const RtfGroup *result = firstGroup(*field, "fldrslt");
        if (!inst || !result)
            continue;
        QString instruction;
        // Child groups of the instruction are read whatever their destination, unlike textOf, so
        // an instruction split into nested groups still comes together.
        for (const RtfNode &n : inst->nodes) {
            if (const auto *s = std::get_if<QString>(&n))
                instruction += *s;
            else if (const auto *child = std::get_if<std::unique_ptr<RtfGroup>>(&n))
                instruction += textOf(**child);
        }
        // The instruction must start, after optional whitespace, with HYPERLINK and a quoted
        // address: ' HYPERLINK "mailto:a@b" ' gives mailto:a@b.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^\\s*HYPERLINK\\s+\"([^\"]+)\"")).match(instruction);
        if (m.hasMatch())
            out.append({m.captured(1), textOf(*result).trimmed()});
    }
    return out;
}

// The caller must pass a non-null error pointer. The parsed tree holds its own copies of the text,
// so it stays valid after the local buffer and the parser are gone.
std::unique_ptr<RtfGroup> parseFile(const QString &path, QString *error)
{
    const QByteArray data = readAll(path);
    RtfParser parser(data);
    auto root = parser.parse();
    if (!root)
        *error = path + QStringLiteral(": ") + parser.error();
    return root;
}

// The sRGB relative-luminance formula: each channel is linearised and then weighted, so white
// gives 1.0 and black 0.0.
double relativeLuminance(QRgb c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// Loads an RTF file into the program's rich-text engine.
bool loadRtf(RichText::RichTextDocument &doc, const QString &path, bool insert = false)
{
    return doc.load(path, RichText::RichTextDocument::Format::Rtf, insert);
}

// A paragraph as the renderer writes it: the style by name, then the text.
void writeParagraph(RichText::RichTextDocument &doc, const char *style, const QString &text)
{
    // When this check fails, QVERIFY2 leaves only this helper; the calling test goes on to its
    // next step.
    QVERIFY2(doc.setParagraphStyle(QLatin1String(style)), style);
    doc.setSelectedText(text + QStringLiteral("\r\n"));
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the slot of the
// same name; m_dir lives as long as the test object, so book folders made by earlier rows remain.
class TestContent : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The links as the help window sees them: the shown text of each link run
    // and the address it carries.
    static void checkEngineLinks(const RichText::RichTextDocument &doc)
    {
        // The map is keyed by the field data on each fragment, the link address, and holds the
        // texts of all fragments with that data joined, since one link can be split over several
        // fragments.
        QHash<QString, QString> links; // shown text -> address
        for (QTextBlock b = doc.document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const QString data = f.charFormat().stringProperty(RichText::FieldDataProperty);
                if (!data.isEmpty())
                    links[data] += f.text();
            }
        const QString mail = publisherValue(QStringLiteral("SupportMail"));
        // The mail link must show exactly the support address and carry it with mailto: in front.
        QCOMPARE(links.value(QStringLiteral("mailto:") + mail), mail);
        const QString web = publisherValue(QStringLiteral("WebSite"));
        // On failure the message lists every link address the engine found.
        QVERIFY2(links.contains(web), qPrintable(QStringList(links.keys()).join(QLatin1Char(' '))));
        // The web link must not show an '@', since the help window would then open it as a mail
        // link.
        QVERIFY(!links.value(web).contains(QLatin1Char('@')));
    }

private slots:
    void templateFoldersHoldEveryFile_data()
    {
        // One row per book type and template file, then the files shared by all books.
        QTest::addColumn<QString>("path");
        for (const QString &type : bookTypes)
            for (const QString &file : templateFiles)
                QTest::newRow(qPrintable(type + QLatin1Char('/') + file))
                    << QStringLiteral("Template/%1/%2").arg(type, file);
        for (const QString &file : {QStringLiteral("Template/background.bmp"), QStringLiteral("help.rtf"),
                                    QStringLiteral("welcome.rtf"), QStringLiteral("publisher.ini")})
            QTest::newRow(qPrintable(file)) << file;
    }
    void templateFoldersHoldEveryFile()
    {
        QFETCH(QString, path);
        const QFileInfo info(programPath(path));
        QVERIFY2(info.isFile(), qPrintable(info.filePath()));
        QVERIFY(info.size() > 0);
        // Nothing else in a template folder: every file there is copied into each new book.
        if (path.count(QLatin1Char('/')) == 2) {
            const QStringList present = QDir(info.path()).entryList(QDir::Files | QDir::Hidden);
            QCOMPARE(QSet<QString>(present.begin(), present.end()),
                     QSet<QString>(templateFiles.begin(), templateFiles.end()));
        }
    }

    void catalogueFollowsTheRules_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("style");
        // Row i pairs a book type with style i + 1, its place in bookTypes plus one.
        for (int i = 0; i < bookTypes.size(); ++i)
            QTest::newRow(qPrintable(bookTypes[i])) << bookTypes[i] << i + 1;
    }
    void catalogueFollowsTheRules()
    {
        QFETCH(QString, type);
        QFETCH(int, style);
        const QByteArray file = readAll(programPath(QStringLiteral("Template/%1/content.xml").arg(type)));
        // The new-book action fills in the first name only where this exact text stands.
        QCOMPARE(file.count("<name></name>"), 1);

        // Each type gets its own book folder under the temporary directory. An old content.xml is
        // removed first because QFile::copy does not overwrite an existing file.
        Global::BookPath = m_dir.path() + QLatin1Char('/') + type + QLatin1Char('/');
        QVERIFY(QDir().mkpath(Global::BookPath));
        QFile::remove(Global::BookPath + QStringLiteral("content.xml"));
        QVERIFY(QFile::copy(programPath(QStringLiteral("Template/%1/content.xml").arg(type)),
                            Global::BookPath + QStringLiteral("content.xml")));
        cBook book;
        // BookOpen must return 1; if not, the book's last error becomes the failure message.
        QVERIFY2(book.BookOpen(Global::BookPath) == 1, qPrintable(book.LastError()));
        QCOMPARE(book.Style(), style);
        QCOMPARE(book.Caption(), type + QStringLiteral(", kvendo"));
        QVERIFY(book.CoverImage().isEmpty());
        QVERIFY(book.CoverName().isEmpty());
        // Each catalogue must hold between 100 and 120 entries.
        QVERIFY2(book.ContentCount() >= 100 && book.ContentCount() <= 120,
                 qPrintable(QString::number(book.ContentCount())));

        // A book that has been loaded and saved is the template byte for byte.
        QCOMPARE(book.contentText(), file);

        // Running state across the catalogue, in order: the chapter count, the count of history
        // chapters, whether the current chapter is one, the last history year seen, and the titles
        // met so far.
        int chapters = 0;
        int historyChapters = 0;
        bool inHistory = false;
        int lastYear = 0;
        QSet<QString> titles;
        // Matches the polite pronouns as whole words, and "Sie" only where a non-space character
        // and whitespace come before it. "Haben Sie" fails the check, while a title that opens
        // with "Sie", or one with lower-case "sie", passes.
        const QRegularExpression politeForm(QStringLiteral("\\b(Ihnen|Ihr|Ihre|Ihren|Ihrem|Ihrer)\\b|\\S\\s+Sie\\b"));
        // Entries are numbered from 1, and GetContent hands back a pointer owned by the book.
        for (int i = 1; i <= book.ContentCount(); ++i) {
            cContent *c = nullptr;
            QVERIFY(book.GetContent(i, c));
            const QString where = QStringLiteral("%1 question %2").arg(type).arg(i);
            QVERIFY2(c->Answer.isEmpty() && c->Image.isEmpty(), qPrintable(where));
            // The first entry must open a chapter, so inHistory is set before any entry is checked
            // against it.
            QVERIFY2(i > 1 || !c->ChapterTitle.isEmpty(), "the first question opens a chapter");
            if (!c->ChapterTitle.isEmpty()) {
                ++chapters;
                // A chapter title is two lines: "Kapitel N", counted from 1 without gaps, and a
                // non-empty name with no outer spaces.
                const QStringList lines = c->ChapterTitle.split(QLatin1Char('\n'));
                QCOMPARE(lines.size(), 2);
                QCOMPARE(lines[0], QStringLiteral("Kapitel %1").arg(chapters));
                QVERIFY2(!lines[1].trimmed().isEmpty() && lines[1] == lines[1].trimmed(), qPrintable(where));
                // The style of the entry that opens a chapter decides the kind of the whole
                // chapter until the next chapter opens.
                inHistory = c->Style == 2;
                historyChapters += inHistory ? 1 : 0;
            } else {
                QVERIFY2(c->ChapterInfo.isEmpty(), qPrintable(where));
            }
            // A history chapter holds history entries only; every other chapter questions only.
            QCOMPARE(c->Style, inHistory ? 2 : 1);
            if (c->Style == 2) {
                // A history entry is a year line followed by one or two lines, each ending in '.'
                // or U+201C.
                const QStringList lines = c->Title.split(QLatin1Char('\n'));
                QVERIFY2(lines.size() == 2 || lines.size() == 3, qPrintable(where));
                // toInt gives 0 for text that is not a number, and comparing the line with the
                // number written back also rejects leading zeros and spaces.
                const int year = lines[0].toInt();
                QVERIFY2(year >= 1945 && year <= 2026 && lines[0] == QString::number(year), qPrintable(where));
                // Years must rise strictly across the book, so no two history entries share a
                // year.
                QVERIFY2(year > lastYear, "history entries run forward in time");
                lastYear = year;
                for (const QString &l : lines.mid(1))
                    QVERIFY2(l.endsWith(QLatin1Char('.')) || l.endsWith(QChar(0x201C)), qPrintable(where + l));
            } else {
                QVERIFY2(!c->Title.contains(QLatin1Char('\n')), qPrintable(where));
                QVERIFY2(c->Title.endsWith(QLatin1Char('?')) || c->Title.endsWith(QLatin1Char('.'))
                             || c->Title.endsWith(QLatin1Char('!')),
                         qPrintable(where));
                // One form of address per book: the teller is asked as "du", never as "Sie".
                QVERIFY2(!politeForm.match(c->Title).hasMatch(), qPrintable(where + QLatin1Char(' ') + c->Title));
            }
            // No title may appear twice anywhere in the catalogue.
            QVERIFY2(!titles.contains(c->Title), qPrintable(where + QStringLiteral(" repeats a question")));
            titles.insert(c->Title);
        }
        // Between 10 and 12 chapters, of which exactly one is a history chapter.
        QVERIFY2(chapters >= 10 && chapters <= 12, qPrintable(QString::number(chapters)));
        QCOMPARE(historyChapters, 1);
    }

    // What the new-book action does with a template: the first name goes into
    // the one empty name element, and the book opens with it.
    void firstNameFillsIntoTheTemplate()
    {
        Global::BookPath = m_dir.path() + QStringLiteral("/named/");
        QVERIFY(QDir().mkpath(Global::BookPath));
        // The name put into the copy holds an escaped ampersand and non-ASCII letters; the caption
        // must show the ampersand decoded.
        QByteArray text = readAll(programPath(QStringLiteral("Template/Opa/content.xml")));
        text.replace("<name></name>", "<name>Karl-Heinz &amp; Jürgen</name>");
        QVERIFY(Dos::FileWriteText(Global::BookPath + QStringLiteral("content.xml"), text, true));
        cBook book;
        QCOMPARE(book.BookOpen(Global::BookPath), 1);
        QCOMPARE(book.Caption(), QStringLiteral("Opa Karl-Heinz & Jürgen, kvendo"));
    }

    void layoutFilesAreWellFormedRtf_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("book");
        // One row for each layout file of each book type, marked as a book file, then help and
        // welcome, which get only the general checks.
        for (const QString &type : bookTypes)
            for (const QString &file : {QStringLiteral("template.rtf"), QStringLiteral("titelei.rtf"),
                                        QStringLiteral("intro.rtf")})
                QTest::newRow(qPrintable(type + QLatin1Char('/') + file))
                    << QStringLiteral("Template/%1/%2").arg(type, file) << true;
        QTest::newRow("help.rtf") << QStringLiteral("help.rtf") << false;
        QTest::newRow("welcome.rtf") << QStringLiteral("welcome.rtf") << false;
    }
    void layoutFilesAreWellFormedRtf()
    {
        QFETCH(QString, path);
        QFETCH(bool, book);
        const QByteArray data = readAll(programPath(path));
        // Plain 7-bit RTF in code page 1252: every umlaut is escaped, so no
        // editor's guess about the file's encoding can garble it.
        for (char c : data)
            QVERIFY2(uchar(c) < 0x80, qPrintable(path));
        QVERIFY(data.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
        QString error;
        const auto root = parseFile(programPath(path), &error);
        QVERIFY2(root, qPrintable(error));
        QVERIFY(firstGroup(*root, "fonttbl"));
        const QString text = textOf(*root);
        // fromCp1252 yields U+FFFD for the bytes 1252 leaves undefined, so this catches an escape
        // of such a byte.
        QVERIFY2(!text.contains(QChar(0xFFFD)), qPrintable(path));
        // template.rtf may hold no text; every other file must show some.
        QVERIFY2(!text.trimmed().isEmpty() || path.endsWith(QStringLiteral("template.rtf")), qPrintable(path));
        if (!book)
            return;

        // The book's page: 17 x 24 cm with margins fit for binding, the same in every file.
        QCOMPARE(wordValue(*root, "paperw"), 9638);
        QCOMPARE(wordValue(*root, "paperh"), 13606);
        QVERIFY(wordValue(*root, "margl") >= 1134 && wordValue(*root, "margr") >= 1134);
        QVERIFY(wordValue(*root, "margt") >= 850 && wordValue(*root, "margb") >= 850);

        // Every style the renderer asks for, with what it must do in its own definition.
        const auto sheet = styles(*root);
        for (const QString &name : rendererStyles)
            QVERIFY2(sheet.contains(name), qPrintable(path + QStringLiteral(" lacks ") + name));
        // The two styles that can open a chapter must break the page before themselves, and the
        // headings, questions and history lines must keep with the next paragraph.
        for (const char *name : {"ChapterTitleSingleLine", "ChapterTitleFirstLine"})
            QVERIFY2(sheet.value(QLatin1String(name))->has("pagebb"), name);
        for (const char *name : {"ChapterTitleSingleLine", "ChapterTitleFirstLine", "ChapterTitleLastLine",
                                 "ChapterInfo", "Question", "HistoryYear", "HistoryContext", "HistoryContextLast"})
            QVERIFY2(sheet.value(QLatin1String(name))->has("keepn"), name);
        // No other style may carry \pagebb, the last line of a chapter title included.
        for (const QString &name : rendererStyles)
            QVERIFY2(!sheet.value(name)->has("pagebb")
                         || (name.startsWith(QStringLiteral("ChapterTitle")) && name != QStringLiteral("ChapterTitleLastLine")),
                     qPrintable(name));
        // The chosen book typeface is the document's first font.
        QVERIFY(textOf(*firstGroup(*root, "fonttbl")).contains(QStringLiteral("Charis SIL;")));
    }

    // The program's own engine reads every layout file with its page and
    // every style, and each style does in the engine what the book needs.
    void engineReadsLayoutFiles_data() { layoutFilesAreWellFormedRtf_data(); }
    // The same rows, read through the program's engine: help and welcome need over 200 characters
    // of text, and help.rtf also has its links checked.
    void engineReadsLayoutFiles()
    {
        QFETCH(QString, path);
        QFETCH(bool, book);
        RichText::RichTextDocument doc;
        QVERIFY2(loadRtf(doc, programPath(path)), qPrintable(doc.lastError()));
        if (!book) {
            QVERIFY(doc.plainText().size() > 200);
            if (path == QStringLiteral("help.rtf"))
                checkEngineLinks(doc);
            return;
        }
        // The footer 1.4 cm above the paper's foot (\footery).
        const RichText::PageSetup expected{9638, 13606, 1304, 1304, 1247, 1587, 794};
        QCOMPARE(doc.pageSetup(), expected);
        for (const QString &name : rendererStyles) {
            const RichText::NamedStyle *style = doc.styleSheet().find(name);
            QVERIFY2(style, qPrintable(name));
            // Only the two chapter-opening styles may force a break before them, and every
            // renderer style must have the book typeface as its first font family.
            const bool breaks = style->blockFormat.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
            QCOMPARE(breaks, name == QStringLiteral("ChapterTitleSingleLine") || name == QStringLiteral("ChapterTitleFirstLine"));
            QCOMPARE(style->charFormat.fontFamilies().toStringList().value(0), QStringLiteral("Charis SIL"));
        }
        // The keep-with-next setting of Question must reach the engine's block format.
        QVERIFY(doc.styleSheet().find(QStringLiteral("Question"))->blockFormat.boolProperty(RichText::KeepWithNextProperty));
    }

    // The book put together as the renderer does it: every chapter begins on
    // a page of its own, from the style alone.
    void chapterStartsOnANewPage_data() { catalogueFollowsTheRules_data(); }
    void chapterStartsOnANewPage()
    {
        QFETCH(QString, type);
        const QString folder = programPath(QStringLiteral("Template/%1/").arg(type));
        RichText::RichTextDocument doc;
        // The steps follow the renderer's order: template.rtf starts the document, titelei.rtf is
        // added, a page break and a footer with a page number follow, and intro.rtf is added last.
        QVERIFY2(loadRtf(doc, folder + QStringLiteral("template.rtf")), qPrintable(doc.lastError()));
        QVERIFY2(loadRtf(doc, folder + QStringLiteral("titelei.rtf"), true), qPrintable(doc.lastError()));
        doc.insertPageBreak();
        doc.addFooter();
        QVERIFY(doc.insertFooterPageNumber());
        QVERIFY(doc.setFooterParagraphStyle(QStringLiteral("Footer")));
        QVERIFY2(loadRtf(doc, folder + QStringLiteral("intro.rtf"), true), qPrintable(doc.lastError()));
        // Position of the last character of the introduction, used to find the page it ends on.
        const int introEnd = doc.plainText().size() - 1;

        // An answer of six sentences makes each question take real room, so the two chapters also
        // test breaks over full pages.
        const QString answer = QStringLiteral("Wir wohnten in einem kleinen Haus am Rand des Dorfes. ").repeated(6);
        QList<int> chapterStarts;
        for (int chapter = 1; chapter <= 2; ++chapter) {
            // The text length before a chapter's first title line is the position where that
            // chapter begins.
            chapterStarts.append(doc.plainText().size());
            writeParagraph(doc, "ChapterTitleFirstLine", QStringLiteral("Kapitel %1").arg(chapter));
            writeParagraph(doc, "ChapterTitleLastLine", QStringLiteral("Kindheit"));
            for (int q = 0; q < 3; ++q) {
                writeParagraph(doc, "Question", QStringLiteral("Wo bist du aufgewachsen?"));
                writeParagraph(doc, "Paragraph", answer);
                writeParagraph(doc, "SpaceParagraph", QString());
            }
        }
        // The introduction must end on page 5, and chapter one must begin on the page right after
        // it.
        const int introPage = doc.pageOfPosition(introEnd);
        // Title pages: half-title, its back, title page, imprint; then the introduction.
        QCOMPARE(introPage, 5);
        QCOMPARE(doc.pageOfPosition(chapterStarts[0]), introPage + 1);
        // Chapter two must start on a later page than a position just before it, at the end of
        // chapter one, which itself lies after the introduction.
        QVERIFY(doc.pageOfPosition(chapterStarts[1]) > doc.pageOfPosition(chapterStarts[1] - 2));
        QVERIFY(doc.pageOfPosition(chapterStarts[1] - 2) >= introPage + 1);
    }

    void titlePagesNameTheBookType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        // Each book type's title as the title pages must show it; the Du book speaks in the first
        // person.
        QTest::newRow("Oma") << QStringLiteral("Oma") << QStringLiteral("Oma erzählt");
        QTest::newRow("Opa") << QStringLiteral("Opa") << QStringLiteral("Opa erzählt");
        QTest::newRow("Mama") << QStringLiteral("Mama") << QStringLiteral("Mama erzählt");
        QTest::newRow("Papa") << QStringLiteral("Papa") << QStringLiteral("Papa erzählt");
        QTest::newRow("Du") << QStringLiteral("Du") << QStringLiteral("Ich erzähle");
    }
    void titlePagesNameTheBookType()
    {
        QFETCH(QString, type);
        QFETCH(QString, title);
        QString error;
        const auto root = parseFile(programPath(QStringLiteral("Template/%1/titelei.rtf").arg(type)), &error);
        QVERIFY2(root, qPrintable(error));
        const QString text = textOf(*root);
        // Half-title and title page.
        QCOMPARE(text.count(title), 2);
        QVERIFY(text.contains(publisherValue(QStringLiteral("Name"))));
    }

    void publisherConfigurationHasEveryKey()
    {
        // Every key must hold a value, and the three addresses must be valid https URLs with a
        // host.
        for (const QString &key : publisherKeys)
            QVERIFY2(!publisherValue(key).isEmpty(), qPrintable(key));
        // The book and the e-mail address travel to the server: never in the clear.
        for (const char *key : {"UploadServer", "ProductPage", "WebSite"}) {
            const QUrl url(publisherValue(QLatin1String(key)));
            QVERIFY2(url.isValid() && url.scheme() == QStringLiteral("https") && !url.host().isEmpty(), key);
        }
        // The upload address must not end in '/', and the support mail value must contain an '@'.
        QVERIFY(!publisherValue(QStringLiteral("UploadServer")).endsWith(QLatin1Char('/')));
        QVERIFY(publisherValue(QStringLiteral("SupportMail")).contains(QLatin1Char('@')));
        QCOMPARE(publisherValue(QStringLiteral("Name")), QStringLiteral("Verlano"));

        // The order code reads the same keys (its built-in fallbacks would
        // hide a key it cannot find here).
        const PublisherConfig c = PublisherConfig::loadFrom(programPath(PublisherConfig::fileName()));
        QCOMPARE(c.UploadServer, publisherValue(QStringLiteral("UploadServer")));
        QCOMPARE(c.ProductPage, publisherValue(QStringLiteral("ProductPage")));
        QCOMPARE(c.SupportEmail, publisherValue(QStringLiteral("SupportMail")));
        QCOMPARE(c.SupportPhone, publisherValue(QStringLiteral("SupportPhone")));
        QCOMPARE(c.SupportPhoneNote, publisherValue(QStringLiteral("SupportPhoneNote")));
    }

    // The help window opens a link with "@" in its shown text in the mail
    // program, any other by its address in the browser.
    void helpLinksToThePublishersContact()
    {
        QString error;
        const auto root = parseFile(programPath(QStringLiteral("help.rtf")), &error);
        QVERIFY2(root, qPrintable(error));
        // Every hyperlink field of help.rtf, parsed from the file with the test's own parser
        // rather than the engine.
        const QList<Link> links = hyperlinks(*root);
        const QString mail = publisherValue(QStringLiteral("SupportMail"));
        bool mailLink = false;
        bool webLink = false;
        for (const Link &l : links) {
            // A shown '@' marks the mail link, which must show and carry exactly the support
            // address; each other link must be https, and at least one of them must be the
            // publisher's web site.
            if (l.shown.contains(QLatin1Char('@'))) {
                QCOMPARE(l.shown, mail);
                QCOMPARE(l.address, QStringLiteral("mailto:") + mail);
                mailLink = true;
            } else {
                QVERIFY2(l.address.startsWith(QStringLiteral("https://")), qPrintable(l.address));
                webLink = webLink || l.address == publisherValue(QStringLiteral("WebSite"));
            }
        }
        QVERIFY(mailLink);
        QVERIFY(webLink);
        const QString text = textOf(*root);
        // The support phone number must appear in the visible text.
        QVERIFY(text.contains(publisherValue(QStringLiteral("SupportPhone"))));
        // Every command of the button bar and the three keys are explained.
        for (const char *command : {"Nächste Frage", "Vorherige Frage", "Alle Fragen", "Foto hinzufügen",
                                    "Cover bearbeiten", "Druckvorschau", "Buch bestellen", "Neues Buch",
                                    "Buch wechseln", "Hilfe", "Schließen", "F1", "F2", "F3"})
            QVERIFY2(text.contains(QString::fromUtf8(command)), command);
    }

    void picturesHaveTheirSizes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        // The shared background and each type's background are 128 by 128 pixels, and each cover
        // template is 308 by 432.
        QTest::newRow("shared background") << QStringLiteral("Template/background.bmp") << QSize(128, 128);
        for (const QString &type : bookTypes) {
            QTest::newRow(qPrintable(type + QStringLiteral(" background")))
                << QStringLiteral("Template/%1/background.bmp").arg(type) << QSize(128, 128);
            QTest::newRow(qPrintable(type + QStringLiteral(" cover")))
                << QStringLiteral("Template/%1/cover-template.bmp").arg(type) << QSize(308, 432);
        }
    }
    void picturesHaveTheirSizes()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QByteArray data = readAll(programPath(path));
        QVERIFY(data.startsWith("BM"));
        QImage image;
        QVERIFY(image.loadFromData(data, "BMP"));
        QCOMPARE(image.size(), size);
        // Only cover templates, told apart by their size, go through the contrast check.
        if (size != QSize(308, 432))
            return;
        // The three white title lines (y 32 to 138 px, large bold type) and the
        // area round the photo must read well: even the brightest pixel there
        // keeps a contrast of 4.5:1 to white, the enhanced level for large text.
        for (const QRect &area : {QRect(38, 32, 259, 106), QRect(44, 190, 252, 210)}) {
            double brightest = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    brightest = qMax(brightest, relativeLuminance(image.pixel(x, y)));
            // White has luminance 1, so the ratio is (1 + 0.05) / (L + 0.05); it stays at or above
            // 4.5 only while L is at most about 0.183.
            QVERIFY2(1.05 / (brightest + 0.05) >= 4.5, qPrintable(path));
        }
    }

    // The book typeface travels with the program and is registered from its
    // folder, so every machine lays the book out alike and the PDF embeds it,
    // also where the system has no such font installed.
    void bookTypefaceIsInTheProgramFolder()
    {
        // The test is skipped when the regular face is missing from the build; when it is present,
        // the three other faces must be there as well.
        const QString file = programPath(QStringLiteral("fonts/CharisSIL-Regular.ttf"));
        if (!QFileInfo::exists(file))
            QSKIP("fonts-sil-charis is not installed on this machine");
        for (const char *face : {"Bold", "Italic", "BoldItalic"})
            QVERIFY(QFileInfo::exists(programPath(QStringLiteral("fonts/CharisSIL-%1.ttf").arg(QLatin1String(face)))));
        // Register looks for the fonts under Global::AppPath, so it is pointed at the program
        // folder first.
        Global::AppPath = programPath(QString());
        QCOMPARE(BookFonts::Register(), 4);
        QCOMPARE(BookFonts::Register(), 4); // once per process
        QStringList families;
        // Assumes the four faces got application font ids 0 to 3, which holds when no other
        // application font was added earlier in this process.
        for (int id = 0; id < 4; ++id)
            families += QFontDatabase::applicationFontFamilies(id);
        QVERIFY2(families.count(QStringLiteral("Charis SIL")) == 4, qPrintable(families.join(u',')));
    }
};

int main(int argc, char *argv[])
{
    // A QGuiApplication must exist before the tests touch fonts, images and text layout.
    QGuiApplication app(argc, argv);
    TestContent test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_content.moc"
