#pragma once

// One entry per reader of outside input: the libFuzzer targets in this folder
// and the corpus replay of the normal test suite (tst_fuzzcorpus) run the
// same code. Each entry hands the bytes to the program's real reader and
// checks the reader's own promises where that is cheap; it returns an empty
// text when they were kept, otherwise what went wrong. A crash, a hang or
// runaway memory shows without any check.

#include "core/base/Globals.h"
#include "core/base/IniFile.h"
#include "core/base/Utilities.h"
#include "core/base/WindowRect.h"
#include "core/book/TextCoder.h"
#include "core/book/cBook.h"
#include "core/photos/JpegInspection.h"
#include "core/photos/PhotoLoader.h"
#include "core/photos/PhotoStore.h"
#include "core/photos/PictureChecks.h"
#include "core/rtf/RtfReader.h"
#include "core/upload/EmailAddressCheck.h"
#include "core/upload/PublisherConfig.h"
#include "core/upload/UploadTransfer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <array>
#include <cstring>

namespace FuzzEntries {

namespace detail {

// The readers of files get their bytes through a real file, in a folder made
// once per process (in memory where the system offers one).
inline const QString &scratchDir()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/kvendo-fuzz-XXXXXX")
                                                                         : QDir::tempPath() + QStringLiteral("/kvendo-fuzz-XXXXXX"));
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// XML gives every line end back as "\n"; the book file keeps line breaks
// in that form only.
inline QByteArray sameLineEnds(QByteArray text)
{
    return text.replace("\r\n", "\n").replace('\r', '\n');
}

}

// The RTF reader (pasted and imported text): a result or a reason, and a
// document in proportion to the input.
inline QString rtfReader(const QByteArray &rtf, RtfReader::Target target)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    RtfReader reader;
    const int result = reader.read(rtf, cursor, target);
    if (result == 0 && reader.LastError().isEmpty())
        return QStringLiteral("failed without a reason");
    if (document.characterCount() > 2 * rtf.size() + 2)
        return QStringLiteral("document of %1 characters from %2 bytes").arg(document.characterCount()).arg(rtf.size());
    // touch what the reader built, as the layout would
    (void)document.toRawText();
    if (QTextDocument *footer = reader.footer())
        (void)footer->toRawText();
    return QString();
}

// The book file content.xml through cBook::BookOpen, which reads the folder
// Global::BookPath. A book that loads must survive BookSave and BookOpen
// unchanged: the writer's answers are in it.
inline QString bookFile(const QByteArray &bytes)
{
    struct BookPathGuard {
        QString saved = Global::BookPath;
        ~BookPathGuard() { Global::BookPath = saved; }
    } guard;
    Global::BookPath = detail::scratchDir() + QStringLiteral("book/");
    QDir().mkpath(Global::BookPath);
    if (!detail::writeFile(Global::BookPath + QStringLiteral("content.xml"), bytes))
        return QStringLiteral("cannot write the book file");

    cBook book;
    if (!book.BookOpen(Global::BookPath))
        return book.LastError().isEmpty() ? QStringLiteral("failed without a reason") : QString();
    if (book.ContentCount() == 0)
        return QStringLiteral("loaded a book without questions");
    const QByteArray saved = book.contentText();
    if (!book.BookSave())
        return QStringLiteral("cannot save the book: ") + book.LastError();
    if (detail::readFile(Global::BookPath + QStringLiteral("content.xml")) != saved)
        return QStringLiteral("BookSave wrote other bytes than contentText");
    cBook again;
    if (!again.BookOpen(Global::BookPath))
        return QStringLiteral("the saved book does not open: ") + again.LastError();
    if (detail::sameLineEnds(again.contentText()) != detail::sameLineEnds(saved))
        return QStringLiteral("the saved book opens with other content");
    return QString();
}

// settings.ini through ReadIniValue and WriteIniValue, with the window
// rectangles and the publisher settings read from it as the program does.
inline QString settings(const QByteArray &bytes)
{
    static const std::array<QString, 11> mainKeys = {
        QStringLiteral("LastBookPath"), QStringLiteral("ContentIndex"), QStringLiteral("LastImagePath"),
        QStringLiteral("WindowPosMain"), QStringLiteral("WindowPosList"), QStringLiteral("WindowPosHelp"),
        QStringLiteral("WindowPosImage"), QStringLiteral("WindowPosPreview"), QStringLiteral("PreviewZoom"),
        QStringLiteral("WelcomeDone"), QStringLiteral("EMail")};
    static const std::array<QString, 5> publisherKeys = {
        QStringLiteral("UploadServer"), QStringLiteral("ProductPage"), QStringLiteral("SupportMail"),
        QStringLiteral("SupportPhone"), QStringLiteral("SupportPhoneNote")};
    const QString main = QStringLiteral("Main");
    const QString publisher = QStringLiteral("Publisher");
    const QString ini = detail::scratchDir() + QStringLiteral("settings.ini");
    if (!detail::writeFile(ini, bytes))
        return QStringLiteral("cannot write the settings file");

    const auto readAll = [&] {
        QStringList values;
        for (const QString &key : mainKeys)
            values << ReadIniValue(ini, main, key);
        for (const QString &key : publisherKeys)
            values << ReadIniValue(ini, publisher, key);
        return values;
    };
    const QStringList before = readAll();
    const QSize screen(1280, 1024);
    for (qsizetype i = 0; i < before.size(); ++i) {
        const QString &value = before.at(i);
        if (value.size() > 511 || value.contains(QLatin1Char('\n')))
            return QStringLiteral("value %1 read as \"%2\"").arg(i).arg(value.left(80));
        if (i >= 3 && i <= 7) { // the window rectangles, placed on a screen
            WinRect r = ParseWindowRect(value);
            ClampToScreen(r, screen);
            if (r.left < 0 || r.left > screen.width() - 100 || r.top < 0 || r.top > screen.height() - 100)
                return QStringLiteral("window \"%1\" placed at %2,%3").arg(value.left(80)).arg(r.left).arg(r.top);
        }
    }
    (void)ReadNumber(before.at(1));
    (void)PublisherConfig::loadFrom(ini);

    // A written value reads back; every other value stays as it was, and
    // writing the same value again changes nothing.
    const int which = int(bytes.size() % mainKeys.size());
    const QString value = QStringLiteral("Wert %1").arg(bytes.size());
    if (!WriteIniValue(ini, main, mainKeys.at(which), value))
        return QStringLiteral("cannot write a value");
    QStringList expected = before;
    expected[which] = value;
    const QStringList after = readAll();
    if (after != expected)
        return QStringLiteral("writing %1 changed the values to: %2").arg(mainKeys.at(which), after.join(QLatin1Char('|')).left(400));
    const QByteArray written = detail::readFile(ini);
    if (!WriteIniValue(ini, main, mainKeys.at(which), value) || detail::readFile(ini) != written)
        return QStringLiteral("writing the same value again changed the file");
    return QString();
}

// The feedback e-mail address. The bytes are the typed text as UTF-8 or,
// with an odd first byte, as UTF-16 (which reaches lone surrogates). An
// address taken as valid must travel in the upload's XML file unchanged.
inline QString emailCheck(const QByteArray &bytes)
{
    QString address;
    if (!bytes.isEmpty() && (bytes.at(0) & 1)) {
        address = QString((bytes.size() - 1) / 2, Qt::Uninitialized);
        std::memcpy(address.data(), bytes.constData() + 1, size_t(address.size()) * sizeof(QChar));
    } else {
        address = QString::fromUtf8(bytes.mid(1));
    }
    if (!EmailAddressCheck::isValid(address))
        return QString();
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (address.size() > EmailAddressCheck::MaxAddressLength || at < 1 || at > EmailAddressCheck::MaxLocalLength
        || address.count(QLatin1Char('@')) != 1)
        return QStringLiteral("taken: \"%1\"").arg(address);
    const QByteArray ace = QUrl::toAce(address.mid(at + 1));
    if (ace.isEmpty() || ace.size() > EmailAddressCheck::MaxDomainLength
        || at + 1 + ace.size() > EmailAddressCheck::MaxAddressLength)
        return QStringLiteral("taken although its ASCII form is \"%1\"").arg(QString::fromLatin1(ace));
    for (const QChar c : address)
        if (c.isSpace() || c.unicode() < 0x21 || c.unicode() == 0x7F)
            return QStringLiteral("taken with a blank or control character: \"%1\"").arg(address);
    QString coded = TextCoder::Encode(address);
    coded.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
    coded.replace(QLatin1String("&amp;"), QLatin1String("&"));
    if (coded != address)
        return QStringLiteral("taken but not kept by the XML file: \"%1\"").arg(address);
    return QString();
}

// A picture file as the photo import reads it: the structure checks before
// decoding, then the loader; and the JPEG check of the PDF writer.
inline QString pictureChecks(const QByteArray &bytes)
{
    const QString path = detail::scratchDir() + QStringLiteral("picture");
    if (!detail::writeFile(path, bytes))
        return QStringLiteral("cannot write the picture");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot open the picture");
    const bool complete = PictureChecks::Complete(file);
    if (file.pos() != 0)
        return QStringLiteral("the check moved the file position to %1").arg(file.pos());
    file.close();

    // The PDF passes a JPEG through only when it is whole.
    if (const auto jpeg = InspectJpegForPdf(bytes)) {
        if (!complete)
            return QStringLiteral("passed through to the PDF but refused at import");
        if (jpeg->width <= 0 || jpeg->height <= 0 || (jpeg->components != 1 && jpeg->components != 3))
            return QStringLiteral("passed through with frame %1 x %2, %3 components")
                .arg(jpeg->width).arg(jpeg->height).arg(jpeg->components);
    }

    PhotoLoader loader;
    Photo photo;
    if (!loader.Load(path, photo))
        return loader.LastError().isEmpty() ? QStringLiteral("photo refused without a reason") : QString();
    if (!complete)
        return QStringLiteral("photo loaded although the check found it incomplete");
    if (photo.isNull() || photo.size.width() > PhotoLoader::MaxSide || photo.size.height() > PhotoLoader::MaxSide
        || qint64(photo.size.width()) * photo.size.height() > PhotoLoader::MaxPixels)
        return QStringLiteral("photo loaded with size %1 x %2").arg(photo.size.width()).arg(photo.size.height());
    if (photo.image.size() != PhotoStore::fitSize(photo.size, PhotoLoader::WorkingSide))
        return QStringLiteral("photo of %1 x %2 held as %3 x %4")
            .arg(photo.size.width()).arg(photo.size.height()).arg(photo.image.width()).arg(photo.image.height());
    return QString();
}

// The order server's answer. An order page that is taken as openable must be
// the page the browser is then sent to.
inline QString serverAnswer(const QByteArray &bytes)
{
    bool ok = false;
    QString page;
    UploadTransfer::readAnswer(bytes, ok, page);
    if (page != page.trimmed())
        return QStringLiteral("order page not trimmed: \"%1\"").arg(page.left(200));
    if (page.isEmpty() || !UploadTransfer::isOpenableOrderPage(page))
        return QString();
    // What OpenUrl makes of the address.
    QString opened = page;
    if (!opened.contains(QLatin1String("://")))
        opened.prepend(QLatin1String("http://"));
    if (!IsOpenableAddress(opened))
        return QStringLiteral("order page \"%1\" taken, but the browser would not be opened").arg(page.left(200));
    const QUrl checked(opened, QUrl::StrictMode);
    const QUrl browser(opened, QUrl::TolerantMode);
    const QString scheme = browser.scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || browser.host().isEmpty()
        || !browser.userInfo().isEmpty() || browser.host() != checked.host())
        return QStringLiteral("order page \"%1\" checked as host \"%2\" but opened as \"%3\"")
            .arg(page.left(200), checked.host(), browser.toString().left(200));
    return QString();
}

}
