/*
 * Saves a RichTextDocument to a binary file and loads it back. The file is a raw magic line
 * followed by one QDataStream holding the version, eight page-setup numbers, the named styles,
 * every picture resource keyed by its name, the main text and an optional footer, in that order.
 * read() must consume the fields in exactly the order write() produced them. Every QTextFormat
 * goes through encodeFormat and decodeFormat on its way out and back in, so tab stops and object
 * indexes survive the trip.
 */
#include "OwnFormat.h"

#include "RichTextDocument.h"

#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

namespace RichText {

namespace {

// Written with QIODevice::write rather than through the stream, so it has no length prefix. read()
// compares exactly this many leading bytes before it touches the stream.
const QByteArray Magic("KVENDO-RICHTEXT\n");
// 2 added the footer's distance from the paper's foot and the hyphenation
// zone; files of version 1 still load, with the values word processors assume.
constexpr quint32 Version = 2;
// Both sides pin the same stream version, so QString, QByteArray and QTextFormat are encoded
// identically on write and on read.
constexpr auto StreamVersion = QDataStream::Qt_6_4;

// Qt cannot stream tab stops inside a format; they travel as plain lists.
QTextFormat encodeFormat(QTextFormat f)
{
    // An object index only means something inside the document that owns the object. Lists travel
    // instead as positions in the list table that writeDocument writes.
    f.clearProperty(QTextFormat::ObjectIndex);
    if (f.hasProperty(QTextFormat::TabPositions)) {
        QVariantList tabs;
        // Each tab becomes a three-item list: position, tab type as an int, and the delimiter as a
        // string.
        for (const QTextOption::Tab &t : f.toBlockFormat().tabPositions())
            tabs.append(QVariant(QVariantList{t.position, int(t.type), QString(t.delimiter)}));
        f.setProperty(QTextFormat::TabPositions, tabs);
    }
    return f;
}

QTextFormat decodeFormat(QTextFormat f)
{
    f.clearProperty(QTextFormat::ObjectIndex);
    if (f.hasProperty(QTextFormat::TabPositions)) {
        QList<QTextOption::Tab> tabs;
        for (const QVariant &v : f.property(QTextFormat::TabPositions).toList()) {
            const QVariantList t = v.toList();
            // Entries without exactly three items are dropped rather than failing the whole read.
            if (t.size() == 3)
                tabs.append(QTextOption::Tab(t[0].toReal(), QTextOption::TabType(t[1].toInt()),
                                             t[2].toString().isEmpty() ? QChar() : t[2].toString().at(0)));
        }
        // Going through a block format lets setTabPositions store the list in Qt's own tab type
        // again, replacing the variant lists.
        QTextBlockFormat bf = f.toBlockFormat();
        bf.setTabPositions(tabs);
        f = bf;
    }
    return f;
}

void writeDocument(QDataStream &out, const QTextDocument &doc)
{
    // Lists are numbered in the order of their first block; each block record refers to its list
    // by that number.
    QList<QTextList *> lists;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.textList() && !lists.contains(b.textList()))
            lists.append(b.textList());
    out << quint32(lists.size());
    for (QTextList *l : lists)
        out << encodeFormat(l->format());
    out << quint32(doc.blockCount());
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        out << encodeFormat(b.blockFormat()) << encodeFormat(b.charFormat());
        // -1 marks a block that belongs to no list.
        out << qint32(b.textList() ? lists.indexOf(b.textList()) : -1);
        QList<QTextFragment> fragments;
        // Fragments are written with their own character formats, so differently formatted runs
        // and image fragments keep their formats within a block.
        for (auto it = b.begin(); !it.atEnd(); ++it)
            fragments.append(it.fragment());
        out << quint32(fragments.size());
        for (const QTextFragment &f : fragments)
            out << f.text() << encodeFormat(f.charFormat());
    }
}

bool readDocument(QDataStream &in, QTextDocument &doc)
{
    quint32 listCount = 0;
    in >> listCount;
    QList<QTextListFormat> listFormats;
    for (quint32 i = 0; i < listCount && in.status() == QDataStream::Ok; ++i) {
        QTextFormat f;
        in >> f;
        listFormats.append(decodeFormat(f).toListFormat());
    }
    // The lists themselves are created lazily, once the first block that names them has been
    // inserted.
    QList<QTextList *> lists(listFormats.size(), nullptr);
    quint32 blockCount = 0;
    in >> blockCount;
    QTextCursor c(&doc);
    for (quint32 i = 0; i < blockCount && in.status() == QDataStream::Ok; ++i) {
        QTextFormat bf, cf;
        qint32 list = -1;
        quint32 fragments = 0;
        in >> bf >> cf >> list >> fragments;
        if (in.status() != QDataStream::Ok)
            return false;
        // The first record is applied to the block the cursor starts in; each later record opens a
        // new block through insertBlock.
        if (i == 0) {
            c.setBlockFormat(decodeFormat(bf).toBlockFormat());
            c.setBlockCharFormat(decodeFormat(cf).toCharFormat());
        } else {
            c.insertBlock(decodeFormat(bf).toBlockFormat(), decodeFormat(cf).toCharFormat());
        }
        // List indexes outside the table that was read leave the block out of every list.
        if (list >= 0 && list < lists.size()) {
            // createList turns the current block into the list's first item; every later block of
            // that list is added to the existing list.
            if (!lists[list])
                lists[list] = c.createList(listFormats[list]);
            else
                lists[list]->add(c.block());
        }
        // A stream error stops the loops quietly; the status check at the end reports it.
        for (quint32 k = 0; k < fragments && in.status() == QDataStream::Ok; ++k) {
            QString text;
            QTextFormat f;
            in >> text >> f;
            // A fragment never holds a paragraph end; a damaged one must not
            // add paragraphs that shift every later position.
            text.remove(QChar::ParagraphSeparator);
            text.remove(QLatin1Char('\n'));
            text.remove(QLatin1Char('\r'));
            c.insertText(text, decodeFormat(f).toCharFormat());
        }
    }
    return in.status() == QDataStream::Ok;
}

// Keyed by resource name, so a picture used several times is stored once. Resources that are not
// held as QByteArray are left out.
QHash<QString, QByteArray> pictures(const QTextDocument &doc)
{
    QHash<QString, QByteArray> result;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QString name = f.toImageFormat().name();
            const QVariant v = doc.resource(QTextDocument::ImageResource, QUrl(name));
            if (v.userType() == QMetaType::QByteArray)
                result.insert(name, v.toByteArray());
        }
    return result;
}

}

bool OwnFormat::write(const QString &path, const RichTextDocument &doc, QString *error)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file; the file at path is replaced only by commit().
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("%1, %2").arg(path, file.errorString());
        return false;
    }
    file.write(Magic);
    QDataStream out(&file);
    out.setVersion(StreamVersion);
    out << Version;
    const PageSetup &s = doc.m_setup;
    // Read back in this order; version 1 files carry only the first six values.
    out << qint32(s.paperWidth) << qint32(s.paperHeight) << qint32(s.marginLeft) << qint32(s.marginRight)
        << qint32(s.marginTop) << qint32(s.marginBottom) << qint32(s.footerDistance)
        << qint32(s.hyphenationZone);
    out << quint32(doc.m_styles.styles.size());
    for (const NamedStyle &st : doc.m_styles.styles)
        out << qint32(st.kind) << qint32(st.number) << st.name << st.basedOn << st.next
            << encodeFormat(st.blockFormat) << encodeFormat(st.charFormat);
    QHash<QString, QByteArray> pics = pictures(*doc.m_doc);
    // Footer pictures join the same table; if a name is in both tables, the footer's bytes win.
    if (doc.m_footer)
        pics.insert(pictures(*doc.m_footer));
    out << quint32(pics.size());
    for (auto it = pics.cbegin(); it != pics.cend(); ++it)
        out << it.key() << it.value();
    writeDocument(out, *doc.m_doc);
    // This flag tells read() whether a second document follows.
    out << bool(doc.m_footer);
    if (doc.m_footer)
        writeDocument(out, *doc.m_footer);
    // If commit() is never reached, QSaveFile discards the temporary file and the old file stays
    // as it was.
    if (out.status() != QDataStream::Ok || !file.commit()) {
        *error = QStringLiteral("%1, %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool OwnFormat::read(const QString &path, RichTextDocument &doc, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1, %2").arg(path, file.errorString());
        return false;
    }
    const QString damaged = QStringLiteral("%1, die Datei ist beschädigt oder hat ein unbekanntes Format.").arg(path);
    if (file.read(Magic.size()) != Magic) {
        *error = damaged;
        return false;
    }
    // Streamed from the file: a book's photos are not held twice while loading.
    QDataStream in(&file);
    in.setVersion(StreamVersion);
    quint32 version = 0;
    in >> version;
    // Only the two known versions load; any other number is reported as damage.
    if (version != 1 && version != Version) {
        *error = damaged;
        return false;
    }
    // Version 1 files lack the last two values, so v[6] and v[7] keep PageSetup's defaults: a
    // version-1 file reads v[0] to v[5] and nothing more.
    qint32 v[8] = {0, 0, 0, 0, 0, 0, PageSetup().footerDistance, PageSetup().hyphenationZone};
    for (int i = 0; i < (version == 1 ? 6 : 8); ++i)
        in >> v[i];
    doc.m_setup = PageSetup{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
    quint32 styleCount = 0;
    in >> styleCount;
    doc.m_styles.styles.clear();
    for (quint32 i = 0; i < styleCount && in.status() == QDataStream::Ok; ++i) {
        NamedStyle st;
        qint32 kind = 0, number = 0;
        QTextFormat bf, cf;
        in >> kind >> number >> st.name >> st.basedOn >> st.next >> bf >> cf;
        // Any stored kind other than Character is loaded as Paragraph.
        st.kind = kind == NamedStyle::Character ? NamedStyle::Character : NamedStyle::Paragraph;
        st.number = number;
        st.blockFormat = decodeFormat(bf).toBlockFormat();
        st.charFormat = decodeFormat(cf).toCharFormat();
        doc.m_styles.styles.append(st);
    }
    quint32 picCount = 0;
    in >> picCount;
    // Keeps the resources and the rebuilt text out of the undo history.
    doc.m_doc->setUndoRedoEnabled(false);
    for (quint32 i = 0; i < picCount && in.status() == QDataStream::Ok; ++i) {
        QString name;
        QByteArray bytes;
        in >> name >> bytes;
        // The bytes are stored as they are, as the QByteArray resources that pictures() collects
        // when saving.
        doc.m_doc->addResource(QTextDocument::ImageResource, QUrl(name), bytes);
    }
    bool hasFooter = false;
    if (in.status() != QDataStream::Ok || !readDocument(in, *doc.m_doc)) {
        *error = damaged;
        return false;
    }
    in >> hasFooter;
    if (hasFooter) {
        // The footer document must exist before readDocument can fill it.
        doc.addFooter();
        if (!readDocument(in, *doc.m_footer)) {
            *error = damaged;
            return false;
        }
    }
    if (in.status() != QDataStream::Ok) {
        *error = damaged;
        return false;
    }
    doc.m_doc->setUndoRedoEnabled(true);
    return true;
}

}
