#include "PictureChecks.h"

#include "JpegMarkers.h"

#include <QFile>


namespace {

// libjpeg decodes a truncated JPEG without an error and paints the missing
// part grey, so Qt hands back a damaged picture as if it were whole. Walking
// the markers up to the end-of-image marker tells the two apart; a file of
// thousands of scans counts as broken too.
bool jpegComplete(const uchar *d, qint64 n)
{
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8)
        return false;
    return JpegMarkers::reachesEnd(d, n, 2, false);
}

quint32 le32(const uchar *p) { return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24; }
quint16 le16(const uchar *p) { return quint16(p[0] | p[1] << 8); }

// Qt's BMP reader fills the rows a short file lacks with black. An
// uncompressed BMP's size follows from its header, so a short one shows.
bool bmpComplete(const uchar *d, qint64 n)
{
    if (n < 54 || le32(d + 14) < 40)
        return true; // old or unusual headers: left to the reader
    const quint32 offset = le32(d + 10);
    const qint64 width = qint32(le32(d + 18));
    const qint64 height = qAbs(qint64(qint32(le32(d + 22))));
    const int bits = le16(d + 28);
    const quint32 compression = le32(d + 30);
    if (compression != 0 && compression != 3)
        return true; // run-length coded: its size does not follow from the header
    const qint64 rowBytes = ((qAbs(width) * bits + 31) / 32) * 4;
    // Divided rather than multiplied: a hostile header's rows times height
    // does not fit in 64 bits.
    const qint64 room = n - qint64(offset);
    return room >= 0 && (rowBytes == 0 || height <= room / rowBytes);
}

// The blocks of a GIF up to the end of its first picture, which is the one
// used: Qt's reader shows a short first picture half empty.
bool gifFirstFrameComplete(const uchar *d, qint64 n)
{
    if (n < 13)
        return false;
    qint64 i = 13;
    if (d[10] & 0x80)
        i += 3 * (qint64(1) << ((d[10] & 7) + 1)); // global colour table
    auto skipSubBlocks = [&]() {
        while (i < n && d[i] != 0)
            i += d[i] + 1;
        ++i; // the terminator
        return i <= n;
    };
    while (i < n) {
        const uchar block = d[i++];
        if (block == 0x21) { // extension: label, then sub-blocks
            ++i;
            if (!skipSubBlocks())
                return false;
        } else if (block == 0x2C) { // image descriptor
            if (i + 9 > n)
                return false;
            const uchar flags = d[i + 8];
            i += 9;
            if (flags & 0x80)
                i += 3 * (qint64(1) << ((flags & 7) + 1)); // local colour table
            ++i; // LZW minimum code size
            return skipSubBlocks();
        } else {
            return false; // trailer or garbage before any picture
        }
    }
    return false;
}

}

namespace PictureChecks {

bool Complete(QFile &file)
{
    uchar head[2] = {};
    if (file.peek(reinterpret_cast<char *>(head), 2) != 2)
        return true; // too short to be anything: the reader says so
    const qint64 n = file.size();
    QByteArray copy;
    const uchar *data = file.map(0, n);
    if (!data) {
        copy = file.readAll();
        file.seek(0);
        data = reinterpret_cast<const uchar *>(copy.constData());
    }
    bool whole = true;
    if (head[0] == 0xFF && head[1] == 0xD8)
        whole = jpegComplete(data, n);
    else if (head[0] == 'B' && head[1] == 'M')
        whole = bmpComplete(data, n);
    else if (head[0] == 'G' && head[1] == 'I')
        whole = gifFirstFrameComplete(data, n);
    if (copy.isNull())
        file.unmap(const_cast<uchar *>(data));
    return whole;
}

}
