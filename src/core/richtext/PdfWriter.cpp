#include "PdfWriter.h"

#include "JpegPassThrough.h"
#include "LayoutUnits.h"
#include "PageLayout.h"
#include "PagePainter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>

#include <optional>

namespace RichText::PdfWriter {

namespace {

QString failure(const QString &path, const QString &reason)
{
    return QStringLiteral("Die PDF-Datei \"%1\" kann nicht geschrieben werden: %2").arg(path, reason);
}

// Qt keeps page sizes in whole points and writes each page's box as
// "/MediaBox [0 0 420.000000 595.000000]". Print services check the trim
// size, so the exact size is written in place of the rounded one as the
// bytes pass through. The replacement is padded to the same length, which
// keeps every offset in the file's cross-reference table right.
class PageBoxDevice : public QIODevice {
public:
    PageBoxDevice(QIODevice *target, QSizeF exactPoints, QSize roundedPoints)
        : m_target(target)
    {
        m_rounded = "/MediaBox [0 0 " + QByteArray::number(double(roundedPoints.width()), 'f', 6) + ' '
                    + QByteArray::number(double(roundedPoints.height()), 'f', 6) + ']';
        m_exact = "/MediaBox [0 0 " + QByteArray::number(exactPoints.width(), 'f', 6) + ' '
                  + QByteArray::number(exactPoints.height(), 'f', 6);
        if (m_exact.size() + 1 > m_rounded.size())
            m_exact = m_rounded; // cannot happen: rounding never shortens a number
        else
            m_exact = m_exact.leftJustified(m_rounded.size() - 1, ' ') + ']';
        open(QIODevice::WriteOnly);
    }
    int replaced() const { return m_replaced; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override
    {
        QByteArray chunk(data, len);
        if (m_exact != m_rounded && chunk.contains(m_rounded)) {
            m_replaced += int(chunk.count(m_rounded));
            chunk.replace(m_rounded, m_exact);
        }
        return m_target->write(chunk) == len ? len : -1;
    }

private:
    QIODevice *m_target;
    QByteArray m_rounded;
    QByteArray m_exact;
    int m_replaced = 0;
};

// Draws every page through Qt's PDF engine into out. With jpegs, photos
// that can go into the file as they are are drawn as placeholders.
bool paint(const PageLayout &layout, QIODevice *out, JpegPassThrough *jpegs, QString *reason)
{
    const PageSetup &s = layout.pageSetup();
    const QSizeF exact(Units::twipsToPoints(s.paperWidth), Units::twipsToPoints(s.paperHeight));
    PageBoxDevice device(out, exact, QSize(qRound(exact.width()), qRound(exact.height())));
    QPdfWriter writer(&device);
    writer.setCreator(QStringLiteral("Kvendo %1").arg(QCoreApplication::applicationVersion()));
    writer.setResolution(Units::LayoutDpi);
    // ExactMatch: the default fuzzy match would snap a size close to a
    // standard paper to that paper. The PDF stores whole points.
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

bool copyAll(QIODevice *in, QIODevice *out)
{
    if (!in->seek(0))
        return false;
    while (!in->atEnd()) {
        const QByteArray chunk = in->read(1 << 20);
        if (chunk.isEmpty() || out->write(chunk) != chunk.size())
            return false;
    }
    return true;
}

}

bool write(const PageLayout &layout, const QString &path, QString *error)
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
    QString reason;
    // Qt's file is written to a scratch file first, so that the photos can
    // be put in place of their placeholders afterwards. Without one, the
    // photos go through Qt's engine straight into the target.
    QTemporaryFile raw(QDir::tempPath() + QStringLiteral("/kvendo-pdf-XXXXXX"));
    if (!raw.open()) {
        if (!paint(layout, &file, nullptr, &reason)) {
            file.cancelWriting();
            err = failure(path, reason);
            return false;
        }
    } else {
        JpegPassThrough jpegs;
        if (!paint(layout, &raw, &jpegs, &reason)) {
            file.cancelWriting();
            err = failure(path, reason);
            return false;
        }
        if (raw.error() != QFileDevice::NoError) {
            file.cancelWriting();
            err = failure(path, raw.errorString());
            return false;
        }
        JpegPassThrough::Result result = JpegPassThrough::Result::NotUnderstood;
        if (!jpegs.isEmpty())
            result = jpegs.rewrite(&raw, &file);
        if (result == JpegPassThrough::Result::WriteFailed) {
            file.cancelWriting();
            err = failure(path, file.error() != QFileDevice::NoError ? file.errorString() : raw.errorString());
            return false;
        }
        if (result == JpegPassThrough::Result::NotUnderstood && !jpegs.isEmpty()) {
            // Qt wrote the file in a way the rewrite does not know: the
            // photos are drawn by Qt's engine, as it would without us.
            if (!raw.resize(0) || !raw.seek(0) || !paint(layout, &raw, nullptr, &reason)) {
                file.cancelWriting();
                err = failure(path, reason.isEmpty() ? raw.errorString() : reason);
                return false;
            }
        }
        if (raw.error() != QFileDevice::NoError) {
            file.cancelWriting();
            err = failure(path, raw.errorString());
            return false;
        }
        if (result != JpegPassThrough::Result::Done && !copyAll(&raw, &file)) {
            file.cancelWriting();
            err = failure(path, file.errorString());
            return false;
        }
    }
    if (file.error() != QFileDevice::NoError || !file.commit()) {
        err = failure(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

}
