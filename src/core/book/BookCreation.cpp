/*
 * Creates a new book's folder through the Dos helpers: picks a free name from the type word and
 * first name, creates the folder, copies the type's template files in and fills a given name into
 * content.xml through a temporary file. OtherBookNames lists the sibling book folders.
 */
#include "BookCreation.h"

#include "TextCoder.h"
#include "cBook.h"
#include "core/base/Dos.h"

namespace BookCreation {

QString BookFolderName(const QString &typeWord, const QString &firstName)
{
    // An empty name gives just the type word; trimmed() drops the blank left when the cleaned name
    // comes out empty.
    if (firstName.isEmpty())
        return typeWord;
    return (typeWord + QLatin1Char(' ') + Dos::MakeFolderName(firstName)).trimmed();
}

QString FreeBookFolder(const QString &booksPath, const QString &name)
{
    const QString base = Dos::AddBackslash(booksPath) + name;
    QString path = base;
    for (int counter = 2; Dos::FolderExists(path); ++counter)
        path = base + QStringLiteral(" - ") + QString::number(counter);
    return path;
}

QByteArray FillFirstName(const QByteArray &bookFile, const QString &firstName)
{
    QByteArray text = bookFile;
    // The name is encoded with TextCoder before it enters the XML; replace fills every empty
    // element, not only the first.
    const QByteArray filled = "<name>" + TextCoder::Encode(firstName).toUtf8() + "</name>";
    return text.replace("<name></name>", filled);
}

namespace {

// The book file is replaced in one rename so that a failed write leaves the
// template's complete file, never a half-written one.
void writeFirstName(const QString &folder, const QString &firstName)
{
    const QString file = folder + QStringLiteral("content.xml");
    QByteArray text;
    if (!Dos::FileReadText(file, text, cBook::MaxFileSize))
        return;
    const QString temp = folder + QStringLiteral("content.tmp");
    if (Dos::FileWriteText(temp, FillFirstName(text, firstName), true))
        Dos::FileReplace(file, temp, false);
    // Runs whether or not the write and replace succeeded, so any leftover content.tmp is removed.
    Dos::FileDelete(temp);
}

}

bool CreateBookFolder(const QString &booksPath, const QString &templatePath, int style, const QString &firstName,
                     QString &folder, QString &lastError)
{
    const QString typeWord = BookTypeName(style);
    if (typeWord.isEmpty()) {
        lastError = QStringLiteral("CreateBook: type %1").arg(style);
        return false;
    }
    const QString name = firstName.trimmed();
    folder = FreeBookFolder(booksPath, BookFolderName(typeWord, name));
    Dos::FolderCreate(folder);
    if (!Dos::FolderExists(folder)) {
        lastError = folder;
        return false;
    }
    // From here on folder ends in "/", the form the caller gets on success.
    folder = Dos::AddBackslash(folder);
    Dos::FolderCopyFiles(Dos::AddBackslash(templatePath) + typeWord + QLatin1Char('/'), folder, QStringLiteral("*.*"));
    if (!name.isEmpty())
        writeFirstName(folder, name);
    return true;
}

QStringList OtherBookNames(const QString &booksPath, const QString &openBookPath)
{
    QStringList names;
    Dos::FolderList(booksPath, names);
    QStringList others;
    for (const QString &n : std::as_const(names)) {
        // The open book is recognised by its full path with a trailing "/", so openBookPath must
        // have that form to be left out.
        if (Dos::AddBackslash(booksPath) + n + QLatin1Char('/') != openBookPath)
            others << n;
    }
    return others;
}

}
