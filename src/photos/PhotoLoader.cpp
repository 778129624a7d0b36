#include "PhotoLoader.h"

#include "PhotoStore.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>
#include <cstring>

namespace {

// libjpeg decodes a truncated JPEG without an error and paints the missing
// part grey, so Qt hands back a damaged picture as if it were whole. Walking
// the markers up to the end-of-image marker tells the two apart; data after
// that marker (phones append videos or maker data) does not matter.
bool jpegComplete(const uchar *d, qint64 n)
{
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8)
        return false;
    qint64 i = 2;
    while (i < n) {
        const void *ff = std::memchr(d + i, 0xFF, size_t(n - i));
        if (!ff)
            return false;
        i = static_cast<const uchar *>(ff) - d;
        while (i < n && d[i] == 0xFF)
            ++i; // fill bytes
        if (i >= n)
            return false;
        const uchar m = d[i++];
        if (m == 0x00 || (m >= 0xD0 && m <= 0xD7) || m == 0x01)
            continue; // stuffed byte, restart marker, TEM: no segment
        if (m == 0xD9)
            return true;
        if (i + 2 > n)
            return false;
        const int length = (d[i] << 8) | d[i + 1];
        if (length < 2)
            return false;
        i += length; // scan data after a start-of-scan is searched by the memchr above
    }
    return false;
}

bool looksLikeJpeg(QFile &file)
{
    char head[2] = {};
    const bool jpeg = file.peek(head, 2) == 2 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8;
    return jpeg;
}

bool jpegFileComplete(QFile &file)
{
    const qint64 n = file.size();
    if (uchar *data = file.map(0, n)) {
        const bool whole = jpegComplete(data, n);
        file.unmap(data);
        return whole;
    }
    const QByteArray all = file.readAll();
    file.seek(0);
    return jpegComplete(reinterpret_cast<const uchar *>(all.constData()), all.size());
}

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

int PhotoLoader::LoadRegion(const QString &path, const QRect &sourceRect, const QSize &needed, QImage &image)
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

int PhotoLoader::read(const QString &path, int workingSide, double scale, Photo &photo)
{
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("Die Datei wurde nicht gefunden."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Die Datei kann nicht gelesen werden (%1).").arg(file.errorString()));
    if (file.size() > MaxFileBytes)
        return fail(QStringLiteral("Die Datei ist zu groß für ein Foto (%1 MB).").arg(file.size() / (1024 * 1024)));

    if (looksLikeJpeg(file) && !jpegFileComplete(file))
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
        target = PhotoStore::FitSize(upright, workingSide);
    else if (scale > 0 && scale < 1)
        target = QSize(qMax(1, int(std::ceil(upright.width() * scale))), qMax(1, int(std::ceil(upright.height() * scale))));
    if (target != upright) {
        // The reader scales before it turns the picture, so the size it is
        // given is in the file's own orientation. JPEGs are then decoded
        // reduced by libjpeg, which is far faster than decoding in full.
        reader.setScaledSize(swap ? target.transposed() : target);
    }
    // Our own bound above already limits the pixels; Qt's default of 128 MB
    // would refuse a 48-megapixel phone photo.
    QImageReader::setAllocationLimit(int((MaxPixels * 4) / (1024 * 1024)) + 64);

    QImage image = reader.read();
    if (image.isNull())
        return fail(QStringLiteral("Die Datei ist beschädigt oder unvollständig (%1).").arg(reader.errorString()));
    photo.image = std::move(image);
    photo.size = upright;
    photo.format = format;
    return 1;
}
