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
    QPdfWriter writer(&file);
    writer.setCreator(QStringLiteral("Kvendo %1").arg(QCoreApplication::applicationVersion()));
    writer.setResolution(Units::LayoutDpi);
    // ExactMatch: the default fuzzy match would snap a size close to a
    // standard paper to that paper. The PDF stores whole points.
    const QPageSize size(QSizeF(Units::twipsToPoints(s.paperWidth), Units::twipsToPoints(s.paperHeight)),
                         QPageSize::Point, QString(), QPageSize::ExactMatch);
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
