#include "PhotoLoader.h"

#include "PhotoStore.h"
#include "PictureChecks.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>

namespace {

QByteArray formatName(const QByteArray &readerFormat)
{
    const QByteArray f = readerFormat.toLower();
    if (f == "jpeg" || f == "jpg")
        return "JPEG";
    if (f == "png" || f == "gif" || f == "bmp")
        return f.toUpper();
    return QByteArray();
}

bool rotatesSides(QImageIOHandler::Transformations t)
{
    return t.testFlag(QImageIOHandler::TransformationRotate90);
}

}

int PhotoLoader::fail(const QString &reason)
{
    m_lastError = reason;
    return 0;
}

int PhotoLoader::Load(const QString &path, Photo &photo, int workingSide)
{
    Photo loaded;
    if (!read(path, workingSide, 0, loaded))
        return 0;
    loaded.sourcePath = path;
    loaded.sourceRect = QRect(QPoint(0, 0), loaded.size);
    photo = loaded;
    return 1;
}

int PhotoLoader::loadRegion(const QString &path, const QRect &sourceRect, const QSize &needed, QImage &image)
{
    if (sourceRect.isEmpty())
        return fail(QStringLiteral("Der gewählte Ausschnitt ist leer."));
    // Only as many pixels as the part needs: a small crop of a big photo
    // is read at a fraction of its size.
    const double scale = qMin(1.0, qMax(double(needed.width()) / sourceRect.width(), double(needed.height()) / sourceRect.height()));
    Photo whole;
    if (!read(path, 0, scale, whole))
        return 0;
    const QRect part = sourceRect.intersected(QRect(QPoint(0, 0), whole.size));
    if (part.isEmpty())
        return fail(QStringLiteral("Der gewählte Ausschnitt liegt außerhalb des Bildes."));
    image = whole.cropped(part).image;
    return 1;
}

int PhotoLoader::refine(Photo &photo, int workingSide)
{
    const QSize wanted = PhotoStore::fitSize(photo.size, workingSide);
    if (!photo.isReduced() || (photo.image.width() >= wanted.width() && photo.image.height() >= wanted.height()))
        return 1;
    QImage region;
    if (!loadRegion(photo.sourcePath, photo.sourceRect, wanted, region))
        return 0;
    Photo part;
    part.image = region;
    if (photo.opaque)
        part.makeOpaque();
    if (part.image.size() != wanted) {
        const int dpmX = part.image.dotsPerMeterX(), dpmY = part.image.dotsPerMeterY();
        part.image = part.image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        part.image.setDotsPerMeterX(dpmX);
        part.image.setDotsPerMeterY(dpmY);
    }
    photo.image = part.image;
    return 1;
}

int PhotoLoader::read(const QString &path, int workingSide, double scale, Photo &photo)
{
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("Die Datei wurde nicht gefunden."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Die Datei kann nicht gelesen werden (%1).").arg(file.errorString()));
    if (file.size() > MaxFileBytes)
        return fail(QStringLiteral("Die Datei ist zu groß für ein Foto (%1 MB).").arg(file.size() / (1024 * 1024)));

    if (!PictureChecks::Complete(file))
        return fail(QStringLiteral("Die Datei ist unvollständig oder beschädigt."));

    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QByteArray format = formatName(reader.format());
    if (format.isEmpty())
        return fail(QStringLiteral("Die Datei ist kein Bild im Format JPG, GIF, BMP oder PNG."));

    const QSize raw = reader.size();
    if (!raw.isValid() || raw.isEmpty())
        return fail(QStringLiteral("Die Datei ist beschädigt: die Bildgröße fehlt."));
    if (raw.width() > MaxSide || raw.height() > MaxSide || qint64(raw.width()) * raw.height() > MaxPixels)
        return fail(QStringLiteral("Das Bild ist zu groß (%1 × %2 Pixel). Fotos bis %3 Megapixel können übernommen werden.")
                        .arg(raw.width()).arg(raw.height()).arg(MaxPixels / 1'000'000));

    const bool swap = rotatesSides(reader.transformation());
    const QSize upright = swap ? raw.transposed() : raw;
    QSize target = upright;
    if (workingSide > 0)
        target = PhotoStore::fitSize(upright, workingSide);
    else if (scale > 0 && scale < 1)
        target = QSize(qMax(1, int(std::ceil(upright.width() * scale))), qMax(1, int(std::ceil(upright.height() * scale))));
    // JPEGs are decoded reduced by libjpeg, far faster than in full. The
    // reader scales before it turns the picture, so the size it is given is
    // in the file's own orientation. Other formats are decoded in full
    // anyway; they are scaled below, where their resolution is kept.
    const bool reduceInReader = target != upright && format == "JPEG";
    if (reduceInReader)
        reader.setScaledSize(swap ? target.transposed() : target);
    // Our own bound above already limits the pixels; Qt's default of 128 MB
    // would refuse a 48-megapixel phone photo. The limit is process-wide, so
    // it is put back for every other reader of pictures.
    const int previousLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(int((MaxPixels * 4) / (1024 * 1024)) + 64);
    QImage image = reader.read();
    QImageReader::setAllocationLimit(previousLimit);
    if (image.isNull())
        return fail(QStringLiteral("Die Datei ist beschädigt oder unvollständig (%1).").arg(reader.errorString()));
    if (image.size() != target) {
        const int dpmX = image.dotsPerMeterX(), dpmY = image.dotsPerMeterY();
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        image.setDotsPerMeterX(dpmX);
        image.setDotsPerMeterY(dpmY);
    }
    photo.image = std::move(image);
    photo.size = upright;
    photo.format = format;
    return 1;
}
