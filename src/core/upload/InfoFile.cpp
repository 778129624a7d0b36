/*
 * Builds the UTF-8 XML info text that goes with an upload. fieldsOf collects a book's type and
 * cover name, the caller's e-mail and file names, the program version and the current time. Text
 * writes those fields in a fixed layout, with space indentation and CRLF line ends, and derives
 * the three title lines through coverLines. Free-text values pass through TextCoder::Encode.
 * Version, date and type are written as they are.
 */
#include "InfoFile.h"

#include "core/base/StrRes.h"
#include "core/book/TextCoder.h"
#include "core/book/cBook.h"

namespace {

// Every line of the info text goes through here, so indentation is always spaces and the line end
// is always CRLF.
void appendLine(QString &out, int indent, const QString &text)
{
    out.append(QString(indent, QLatin1Char(' '))).append(text).append(QLatin1String("\r\n"));
}

// The content is inserted unchanged, so any value that can hold markup characters must be encoded
// by the caller first.
void appendElement(QString &out, int indent, const QString &tag, const QString &content)
{
    appendLine(out, indent, QLatin1Char('<') + tag + QLatin1Char('>') + content + QLatin1String("</") + tag
                                + QLatin1Char('>'));
}

}

InfoFile::Fields InfoFile::fieldsOf(const cBook &book, const QString &email, const QString &bookFile,
                                    const QString &coverFile, const QString &coverStyle)
{
    Fields f;
    f.Version = QLatin1String(KVENDO_VERSION);
    f.Written = QDateTime::currentDateTime();
    f.Style = book.Style();
    f.CoverName = book.CoverName();
    f.Email = email;
    f.BookFileName = bookFile;
    f.CoverFileName = coverFile;
    f.CoverStyle = coverStyle;
    return f;
}

void InfoFile::coverLines(int style, const QString &coverName, QString &line1, QString &line2, QString &line3)
{
    // A style 5 book without a cover name gets its own pair of messages, and the middle line stays
    // empty.
    if (style == 5 && coverName.isEmpty()) {
        line1 = GetMessageText(116); // "Ich"
        line2.clear();
        line3 = GetMessageText(115); // "erzähle!"
        return;
    }
    // Otherwise line2 is the cover name and line1 is the type name, except for style 5, whose
    // line1 stays empty. For example, style 5 with the name "Anna" gives "", "Anna" and message
    // 114.
    line1 = style == 5 ? QString() : BookTypeName(style);
    line2 = coverName;
    line3 = GetMessageText(114); // "erzählt!"
}

QByteArray InfoFile::Text(const Fields &f)
{
    QString line1, line2, line3;
    coverLines(f.Style, f.CoverName, line1, line2, line3);
    QString out;
    appendLine(out, 0, QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" ?>"));
    appendLine(out, 0, QStringLiteral("<info>"));
    appendElement(out, 2, QStringLiteral("version"), f.Version);
    // Fixed digits in every locale: the server parses this.
    appendElement(out, 2, QStringLiteral("date"), f.Written.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    // The type is the lower-cased type name and is not encoded, unlike the free-text fields below.
    appendElement(out, 2, QStringLiteral("type"), BookTypeName(f.Style).toLower());
    appendElement(out, 2, QStringLiteral("email"), TextCoder::Encode(f.Email));
    // The cover's extension comes from the book file: "<" or "&" there
    // must not break the XML.
    appendElement(out, 2, QStringLiteral("bookcontent"), TextCoder::Encode(f.BookFileName));
    appendElement(out, 2, QStringLiteral("coverimage"), TextCoder::Encode(f.CoverFileName));
    appendElement(out, 2, QStringLiteral("coverstyle"), TextCoder::Encode(f.CoverStyle));
    appendLine(out, 2, QStringLiteral("<title>"));
    appendElement(out, 4, QStringLiteral("line1"), TextCoder::Encode(line1));
    appendElement(out, 4, QStringLiteral("line2"), TextCoder::Encode(line2));
    appendElement(out, 4, QStringLiteral("line3"), TextCoder::Encode(line3));
    appendLine(out, 2, QStringLiteral("</title>"));
    appendLine(out, 0, QStringLiteral("</info>"));
    // The bytes are UTF-8, matching the encoding declared in the first line.
    return out.toUtf8();
}
