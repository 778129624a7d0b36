/*
 * Writes the files of one upload into an output folder under a fresh GUID base name. First comes
 * the PDF from the exporter, then a copy of the cover picture when the book names a bare file in
 * its own folder, then the info XML that lists the bare file names. Each path member is set before
 * its file is written, so removeFiles also finds partly written results. Every failure goes
 * through fail, which records a message number and a detail and returns 0.
 */
#include "UploadPackage.h"

#include "InfoFile.h"
#include "core/base/Dos.h"
#include "core/base/Globals.h"
#include "core/base/Utilities.h"
#include "core/book/BookFiles.h"
#include "core/book/cBook.h"

#include <QFileInfo>

// Only the extension of the picture name is kept. For example, base "X" and "photo.jpg" give
// "X-cover.jpg".
QString UploadPackage::CoverFileName(const QString &baseName, const QString &coverImage)
{
    QString folder, fileName, base, extension;
    Dos::SplitPath(coverImage, folder, fileName, base, extension);
    return baseName + QStringLiteral("-cover.") + extension;
}

// Returning 0 lets prepare write "return fail(...)" in a single step.
int UploadPackage::fail(int message, const QString &detail)
{
    m_failedMessage = message;
    m_lastError = detail;
    return 0;
}

int UploadPackage::prepare(const cBook &book, BookPdfExport &pdf, const QString &outputFolder, const QString &email,
                           const QString &coverStyle, const BookPdfExport::Progress &progress)
{
    // The state of an earlier prepare is reset, so a failure now never reports an older cover or
    // info path. m_bookFile is reassigned below.
    m_failedMessage = 0;
    m_lastError.clear();
    m_coverFile.clear();
    m_infoFile.clear();
    // Each call gets a new base name, so two packages in the same folder never share file names.
    m_baseName = NewGuidString();
    const QString folder = Dos::AddBackslash(outputFolder);

    m_bookFile = folder + m_baseName + QStringLiteral("-book.pdf");
    QString error;
    const bool saved = pdf.exportPdf(m_bookFile, progress, error);
    // The export counts as failed if it returns false, leaves an error text, or leaves no file.
    // The detail is the error text, or the path when there is none.
    if (!saved || !error.isEmpty() || !QFileInfo(m_bookFile).isFile())
        return fail(123, error.isEmpty() ? m_bookFile : error);

    // The picture is named by the book file, which may come from anywhere:
    // a name that is not a bare file name inside the book folder counts as
    // no cover photo, so nothing outside the book is ever read or sent.
    QString coverName, coverPath;
    const QString coverImage = book.CoverImage();
    // When BookFilePath rejects the name, coverName and m_coverFile stay empty and the info file
    // gets an empty coverimage element.
    if (BookFilePath(book.Folder(), coverImage, coverPath)) {
        coverName = CoverFileName(m_baseName, coverImage);
        m_coverFile = folder + coverName;
        if (!Dos::FileCopyTo(coverPath, m_coverFile))
            return fail(124, Dos::DosLastError);
    }

    m_infoFile = folder + m_baseName + QStringLiteral("-info.xml");
    // The info file carries names without a folder, matching the bare names the upload parts are
    // given.
    const QByteArray info = InfoFile::Text(InfoFile::fieldsOf(book, email, m_baseName + QStringLiteral("-book.pdf"),
                                                              coverName, coverStyle));
    if (!Dos::FileWriteText(m_infoFile, info))
        return fail(126, Dos::DosLastError);
    return 1;
}

void UploadPackage::removeFiles()
{
    // Names that were never formed are empty and are skipped, and files that are already gone are
    // not deleted again.
    for (const QString &path : {m_bookFile, m_coverFile, m_infoFile})
        if (!path.isEmpty() && Dos::FileExists(path))
            Dos::FileDelete(path);
}
