#include "PictureResolution.h"

#include <QBuffer>
#include <QImageIOHandler>
#include <QImageReader>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace PictureResolution {

namespace {

int be16(const uchar *p)
{
    return (p[0] << 8) | p[1];
}

// The first JFIF header before the image's frame. libjpeg (Qt's reader)
// takes density unit 1 as dots per inch and 2 as dots per centimetre; 0 only
// gives the pixels' aspect.
QSize jfifDpi(const uchar *d, qsizetype n)
{
    qsizetype pos = 2;
    while (pos + 4 <= n) {
        if (d[pos] != 0xFF)
            return {};
        const uchar m = d[pos + 1];
        if (m == 0xFF) {
            ++pos;
            continue;
        }
        if (m == 0xDA || (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) || m == 0xD9)
            return {}; // the frame came first: no JFIF density counts
        const int len = be16(d + pos + 2);
        if (len < 2 || pos + 2 + len > n)
            return {};
        const uchar *seg = d + pos + 4;
        if (m == 0xE0 && len - 2 >= 12 && std::memcmp(seg, "JFIF\0", 5) == 0) {
            const int unit = seg[7];
            const int x = be16(seg + 8), y = be16(seg + 10);
            if (x <= 0 || y <= 0)
                return {};
            if (unit == 1)
                return QSize(x, y);
            if (unit == 2)
                return QSize(qRound(x * 2.54), qRound(y * 2.54));
            return {};
        }
        pos += 2 + len;
    }
    return {};
}

// PNG's pHYs chunk in pixels per metre (unit 1); chunks after the image data
// do not count, as for Qt's reader.
QSize pngDpi(const uchar *d, qsizetype n)
{
    qsizetype pos = 8;
    while (pos + 12 <= n) {
        const quint32 len = qFromBigEndian<quint32>(d + pos);
        const uchar *type = d + pos + 4;
        if (len > quint32(n - pos - 12))
            return {};
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            return {};
        if (std::memcmp(type, "pHYs", 4) == 0 && len >= 9) {
            const uchar *data = d + pos + 8;
            const quint32 x = qFromBigEndian<quint32>(data), y = qFromBigEndian<quint32>(data + 4);
            if (data[8] != 1 || x == 0 || y == 0 || x > 10000000 || y > 10000000)
                return {};
            return QSize(qRound(x * 0.0254), qRound(y * 0.0254));
        }
        pos += 12 + qsizetype(len);
    }
    return {};
}

int bounded(int dpi)
{
    return dpi <= 0 ? DefaultDpi : qBound(MinDpi, dpi, MaxDpi);
}

}

QSize statedDpi(const QByteArray &bytes)
{
    const auto *d = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n >= 4 && d[0] == 0xFF && d[1] == 0xD8)
        return jfifDpi(d, n);
    if (n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0)
        return pngDpi(d, n);
    return {};
}

QSize placementDpi(const QByteArray &bytes)
{
    const QSize stated = statedDpi(bytes);
    return QSize(bounded(stated.width()), bounded(stated.height()));
}

Unscaled unscaled(const QByteArray &bytes)
{
    QByteArray data = bytes; // shared, not copied
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    Unscaled u;
    QSize pixels = reader.size();
    if (!pixels.isValid() || pixels.isEmpty())
        return u;
    QSize dpi = placementDpi(bytes);
    // A photo turned by its orientation is shown on its side: its width is
    // the file's height, at the file's vertical resolution.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90) {
        pixels.transpose();
        dpi.transpose();
    }
    u.pixels = pixels;
    u.format = reader.format();
    u.twips = QSize(qRound(pixels.width() * 1440.0 / dpi.width()), qRound(pixels.height() * 1440.0 / dpi.height()));
    return u;
}

}
