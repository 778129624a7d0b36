#include "PdfWriter.h"

#include "JpegPassThrough.h"
#include "LayoutUnits.h"
#include "PageLayout.h"
#include "PagePainter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryFile>

// No code here uses qpdf's old PointerHolder; said so, its headers stay quiet.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <optional>
#include <stdexcept>

namespace RichText::PdfWriter {

namespace {

const QString Creator = QStringLiteral("Kvendo " KVENDO_VERSION);

QString failure(const QString &path, const QString &reason)
{
    return QStringLiteral("Die PDF-Datei \"%1\" kann nicht geschrieben werden: %2").arg(path, reason);
}

// Draws every page through Qt's PDF engine into out. With jpegs, photos
// that can go into the file as they are are drawn as placeholders.
bool paint(const PageLayout &layout, const DocumentInfo &info, QIODevice *out, JpegPassThrough *jpegs, QString *reason)
{
    const PageSetup &s = layout.pageSetup();
    const QSizeF exact(Units::twipsToPoints(s.paperWidth), Units::twipsToPoints(s.paperHeight));
    QPdfWriter writer(out);
    // Qt also puts these into the file's XMP metadata, which the finishing
    // leaves as it is; the document information is set there as well.
    writer.setTitle(info.title);
    writer.setCreator(Creator);
    writer.setResolution(Units::LayoutDpi);
    // ExactMatch: the default fuzzy match would snap a size close to a
    // standard paper to that paper. Qt stores whole points; the finishing
    // puts the exact size into the page boxes.
    const QPageSize size(exact, QPageSize::Point, QString(), QPageSize::ExactMatch);
    if (!writer.setPageSize(size) || !writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point)) {
        *reason = QStringLiteral("Ungültige Seitengröße.");
        return false;
    }
    std::optional<JpegPassThrough::Scope> scope;
    if (jpegs)
        scope.emplace(jpegs, &writer);
    QPainter painter;
    if (!painter.begin(&writer)) {
        *reason = QStringLiteral("Das PDF kann nicht angelegt werden.");
        return false;
    }
    for (int i = 0; i < layout.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        PagePainter::paintPage(&painter, layout, i);
    }
    painter.end();
    return true;
}

// qpdf writes through a pipeline; this one ends in the target file. qpdf
// hands over a file token by token, so the pieces are gathered into large
// writes: one device write per token cost more than all of qpdf's own work.
class DevicePipeline : public Pipeline {
public:
    explicit DevicePipeline(QIODevice *device)
        : Pipeline("target file", nullptr)
        , m_device(device)
    {
        m_pending.reserve(Chunk);
    }
    void write(unsigned char const *data, size_t len) override
    {
        m_written = true;
        if (qsizetype(len) >= Direct || m_pending.size() + qsizetype(len) > Chunk)
            flush();
        if (qsizetype(len) >= Direct)
            put(reinterpret_cast<const char *>(data), qint64(len));
        else
            m_pending.append(reinterpret_cast<const char *>(data), qsizetype(len));
    }
    void finish() override { flush(); }
    bool written() const { return m_written; }

private:
    static constexpr qsizetype Chunk = 1 << 20;
    static constexpr qsizetype Direct = 64 << 10; // a photo goes straight through
    void flush()
    {
        if (!m_pending.isEmpty())
            put(m_pending.constData(), m_pending.size());
        m_pending.clear();
    }
    void put(const char *data, qint64 len)
    {
        if (m_device->write(data, len) != len)
            throw std::runtime_error(m_device->errorString().toStdString());
    }

    QIODevice *m_device;
    QByteArray m_pending;
    bool m_written = false;
};

QPDFObjectHandle pageBox(double width, double height)
{
    // Two decimals hold any length in twips exactly (a twip is 1/20 point).
    return QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
        QPDFObjectHandle::newInteger(0), QPDFObjectHandle::newInteger(0), QPDFObjectHandle::newReal(width, 2),
        QPDFObjectHandle::newReal(height, 2)});
}

void setText(QPDFObjectHandle dict, const char *key, const QString &text)
{
    if (text.isEmpty())
        dict.removeKey(key);
    else
        dict.replaceKey(key, QPDFObjectHandle::newUnicodeString(text.toStdString()));
}

enum class Finished { Done, PlaceholderMissing, Failed };

// Qt's PDF in raw, made print-ready by the PDF library into out: the photos
// in place of their placeholders, page and trim box of the exact paper size
// (Qt keeps page sizes in whole points and would write an A5 page of
// 419.55 x 595.3 points as 420 x 595), the document information, compressed
// object streams.
Finished finish(QIODevice *raw, const QString &rawPath, const PageSetup &setup, const DocumentInfo &info,
                const JpegPassThrough *jpegs, QIODevice *out, QString *reason, bool *written)
{
    DevicePipeline pipeline(out);
    // The scratch file is read through a mapping: qpdf reads it object by
    // object, which through the file would cost a system call each. The
    // mapping goes only after qpdf is done with it.
    auto *file = qobject_cast<QFileDevice *>(raw);
    uchar *mapped = file ? file->map(0, file->size()) : nullptr;
    const auto unmap = qScopeGuard([file, mapped] {
        if (mapped)
            file->unmap(mapped);
    });
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        QByteArray memory;
        if (mapped) {
            pdf.processMemoryFile("Qt PDF", reinterpret_cast<const char *>(mapped), size_t(file->size()));
        } else if (!rawPath.isEmpty()) {
            pdf.processFile(QFile::encodeName(rawPath).constData());
        } else {
            memory = static_cast<QBuffer *>(raw)->data();
            pdf.processMemoryFile("Qt PDF", memory.constData(), size_t(memory.size()));
        }
        if (jpegs && !jpegs->replacePlaceholders(pdf))
            return Finished::PlaceholderMissing;
        const double width = Units::twipsToPoints(setup.paperWidth);
        const double height = Units::twipsToPoints(setup.paperHeight);
        for (QPDFObjectHandle page : pdf.getAllPages()) {
            page.replaceKey("/MediaBox", pageBox(width, height));
            // Print services check the trim size against the order.
            page.replaceKey("/TrimBox", pageBox(width, height));
        }
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle infoDict = trailer.getKey("/Info");
        if (!infoDict.isDictionary()) {
            infoDict = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", infoDict);
        }
        setText(infoDict, "/Title", info.title);
        setText(infoDict, "/Author", info.author);
        setText(infoDict, "/Creator", Creator);

        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&pipeline);
        // Qt compressed its streams already and the photos are JPEG: no
        // stream needs decoding, only what is not compressed yet is.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(true);
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
        return Finished::Done;
    } catch (const std::exception &e) {
        *written = pipeline.written();
        *reason = QStringLiteral("Das PDF kann nicht fertiggestellt werden (%1).").arg(QString::fromLocal8Bit(e.what()));
        return Finished::Failed;
    }
}

}

bool write(const PageLayout &layout, const QString &path, const DocumentInfo &info, QString *error)
{
    QString dummy;
    QString &err = error ? *error : dummy;
    // QSaveFile writes a temporary file beside the target and renames it over
    // the target only on commit: a failed write leaves the old file (or none).
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        err = failure(path, file.errorString());
        return false;
    }
    const auto fail = [&](const QString &reason) {
        file.cancelWriting();
        err = failure(path, reason);
        return false;
    };
    // Qt's file goes to a scratch file (in memory when the temporary folder
    // cannot take it), which the PDF library then finishes into the target.
    QTemporaryFile scratch(QDir::tempPath() + QStringLiteral("/kvendo-pdf-XXXXXX"));
    QBuffer memory;
    QIODevice *raw = &scratch;
    QString rawPath;
    if (scratch.open())
        rawPath = scratch.fileName();
    else
        raw = &memory;
    if (!raw->isOpen() && !raw->open(QIODevice::ReadWrite))
        return fail(raw->errorString());

    QString reason;
    JpegPassThrough jpegs;
    bool written = false;
    Finished result = Finished::Failed;
    for (JpegPassThrough *passThrough : {&jpegs, static_cast<JpegPassThrough *>(nullptr)}) {
        if (!raw->seek(0) || (raw == &scratch && !scratch.resize(0)))
            return fail(raw->errorString());
        if (raw == &memory)
            memory.buffer().clear();
        if (!paint(layout, info, raw, passThrough, &reason))
            return fail(reason);
        if (raw == &scratch && (!scratch.flush() || scratch.error() != QFileDevice::NoError))
            return fail(scratch.errorString());
        result = finish(raw, rawPath, layout.pageSetup(), info, passThrough, &file, &reason, &written);
        // Should the file not be as expected, the photos are drawn by Qt's
        // engine after all, as it would without us, unless the target has
        // already been written to.
        if (result == Finished::Done || written || (!passThrough || jpegs.isEmpty()))
            break;
    }
    if (result != Finished::Done)
        return fail(result == Finished::PlaceholderMissing ? QStringLiteral("Ein Foto fehlt in der Datei.") : reason);
    if (file.error() != QFileDevice::NoError || !file.commit()) {
        err = failure(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

}
