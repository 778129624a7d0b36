#pragma once

#include "core/render/BookPdfExport.h"

#include <QString>

class cBook;

// The three files an upload sends: the book as PDF, a copy of the cover
// picture and the info file, all named after one new base name in the
// output folder. They exist only for the time of the transfer; removeFiles
// takes away every file whose name was formed, written or not.
class UploadPackage
{
public:
    // Writes the files into outputFolder (ending in "/"). The cover picture
    // is read from the book's folder; a cover name that is not a bare file
    // name counts as no cover picture. Returns 1, or 0 with failedMessage()
    // (123 PDF, 124 cover, 126 info file) and the detail in LastError().
    int prepare(const cBook &book, BookPdfExport &pdf, const QString &outputFolder, const QString &email,
                const QString &coverStyle, const BookPdfExport::Progress &progress = {});
    void removeFiles();

    QString baseName() const { return m_baseName; }
    QString bookFile() const { return m_bookFile; }   // full paths; "" when not formed
    QString coverFile() const { return m_coverFile; } // "" when the book has no cover picture
    QString InfoFile() const { return m_infoFile; }

    int failedMessage() const { return m_failedMessage; }
    QString LastError() const { return m_lastError; }

    // base + "-cover." + the extension of the picture name ("" when it has none).
    static QString CoverFileName(const QString &baseName, const QString &coverImage);

private:
    int fail(int message, const QString &detail);

    QString m_baseName;
    QString m_bookFile;
    QString m_coverFile;
    QString m_infoFile;
    int m_failedMessage = 0;
    QString m_lastError;
};
