#include "PdfWriter.h"

#include "LayoutUnits.h"
#include "PageLayout.h"
#include "PagePainter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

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
    const PageSetup &s = layout.pageSetup();
    const QSizeF exact(Units::twipsToPoints(s.paperWidth), Units::twipsToPoints(s.paperHeight));
    PageBoxDevice device(&file, exact, QSize(qRound(exact.width()), qRound(exact.height())));
    QPdfWriter writer(&device);
    writer.setCreator(QStringLiteral("Kvendo %1").arg(QCoreApplication::applicationVersion()));
    writer.setResolution(Units::LayoutDpi);
    // ExactMatch: the default fuzzy match would snap a size close to a
    // standard paper to that paper. The PDF stores whole points.
    const QPageSize size(exact, QPageSize::Point, QString(), QPageSize::ExactMatch);
    if (!writer.setPageSize(size) || !writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point)) {
        file.cancelWriting();
        err = failure(path, QStringLiteral("Ungültige Seitengröße."));
        return false;
    }
    QPainter painter;
    if (!painter.begin(&writer)) {
        file.cancelWriting();
        err = failure(path, QStringLiteral("Das PDF kann nicht angelegt werden."));
        return false;
    }
    for (int i = 0; i < layout.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        PagePainter::paintPage(&painter, layout, i);
    }
    painter.end();
    if (file.error() != QFileDevice::NoError || !file.commit()) {
        err = failure(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

}
