#pragma once

#include <QString>

#include <functional>

// What the upload needs of a rendered book: its page count and the
// print-ready PDF. The book renderer provides it; tests use a fake.
class BookPdfExport
{
public:
    virtual ~BookPdfExport() = default;

    // Progress in percent, 0 to 100; may be called any number of times.
    using Progress = std::function<void(int percent)>;

    virtual int pageCount() const = 0;
    // Writes the whole book as PDF to path (replacing a file there). Returns
    // true on success; on failure false with a readable reason in error.
    virtual bool exportPdf(const QString &path, const Progress &progress, QString &error) = 0;
};
