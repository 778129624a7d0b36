/*
 * Writes a fixed byte block to the requested path in place of a rendered book, records each path
 * and reports progress 0 and 100 around the write. Tests steer the outcome through the public
 * fields: fail makes the export return false, reportError sets the error text on either outcome,
 * and afterWrite is handed the written file before the final progress.
 */
#pragma once

#include "core/render/BookPdfExport.h"

#include <QFile>

#include <functional>

// Stands in for the rendered book: writes fixed bytes as "the PDF".
class FakeBookPdf : public BookPdfExport
{
public:
    int pages = 12;
    QByteArray bytes = QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\nfake book\r\n%%EOF\n");
    bool fail = false;           // return false
    QString reportError;         // report this text (also with success)
    std::function<void(const QString &path)> afterWrite;
    QStringList writtenTo;

    int pageCount() const override { return pages; }
    bool exportPdf(const QString &path, const Progress &progress, QString &error) override
    {
        writtenTo << path;
        if (progress)
            progress(0);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            error = path + QStringLiteral(", ") + f.errorString();
            return false;
        }
        f.close();
        if (afterWrite)
            afterWrite(path);
        if (progress)
            progress(100);
        if (fail && reportError.isEmpty())
            error = QStringLiteral("Seite 3 konnte nicht gesetzt werden");
        else
            error = reportError;
        return !fail;
    }
};
