#include "JpegInspection.h"

#include "JpegMarkers.h"

#include <QBuffer>
#include <QImageIOHandler>
#include <QImageReader>

#include <cstring>

namespace {

int be16(const uchar *p)
{
    return (p[0] << 8) | p[1];
}

}

std::optional<JpegFrame> InspectJpegForPdf(const QByteArray &bytes)
{
    const auto *d = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8)
        return {};
    JpegFrame jpeg;
    bool frame = false, jfif = false, adobe = false;
    int transform = -1;
    uchar ids[3] = {0, 0, 0};
    qsizetype pos = 2;
    // Marker segments up to the first scan.
    for (;;) {
        if (pos >= n || d[pos] != 0xFF)
            return {};
        while (pos < n && d[pos] == 0xFF)
            ++pos;
        if (pos >= n)
            return {};
        const uchar m = d[pos++];
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7))
            continue;
        if (m == 0x00 || m == 0xD8 || m == 0xD9 || m == 0xDC) // no image yet, or its height comes later (DNL)
            return {};
        if (pos + 2 > n)
            return {};
        const int len = be16(d + pos);
        if (len < 2 || pos + len > n)
            return {};
        const uchar *seg = d + pos + 2;
        const int segLen = len - 2;
        pos += len;
        if (m == 0xDA) {
            if (!frame)
                return {};
            break;
        }
        if (JpegMarkers::isFrameMarker(m)) {
            // Baseline and progressive only; lossless, arithmetic-coded and
            // hierarchical JPEGs are beyond what PDF readers must decode.
            if ((m != 0xC0 && m != 0xC2) || frame || segLen < 6)
                return {};
            if (seg[0] != 8)
                return {};
            jpeg.height = be16(seg + 1);
            jpeg.width = be16(seg + 3);
            jpeg.components = seg[5];
            if (jpeg.width == 0 || jpeg.height == 0 || (jpeg.components != 1 && jpeg.components != 3)
                || segLen < 6 + 3 * jpeg.components)
                return {};
            for (int c = 0; c < jpeg.components; ++c)
                ids[c] = seg[6 + 3 * c];
            frame = true;
        } else if (m == 0xE0 && segLen >= 5 && std::memcmp(seg, "JFIF\0", 5) == 0) {
            jfif = true;
        } else if (m == 0xEE && segLen >= 12 && std::memcmp(seg, "Adobe", 5) == 0) {
            adobe = true;
            transform = seg[11];
        }
    }
    // Three components are YCbCr or RGB. A PDF reader decides by the Adobe
    // marker alone (YCbCr without one); libjpeg, which decodes for us, puts a
    // JFIF marker first and also knows RGB by the component ids. Where the
    // two could disagree the photo is drawn as before.
    if (jpeg.components == 3) {
        const bool rgbIds = ids[0] == 'R' && ids[1] == 'G' && ids[2] == 'B';
        const bool agree = adobe ? (transform == 1 || (transform == 0 && !jfif)) : (jfif || !rgbIds);
        if (!agree)
            return {};
    }
    // The scans. A file that ends before its end marker was cut off; our
    // decoding shows the part that is there, a PDF reader might refuse the
    // whole picture.
    if (!JpegMarkers::reachesEnd(d, n, pos, true))
        return {};
    // Our decoding turns a photo by its EXIF orientation; the PDF would show
    // it unturned. Qt reads the header the way the decoding will.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(true);
    if (reader.transformation() != QImageIOHandler::TransformationNone)
        return {};
    if (reader.size() != QSize(jpeg.width, jpeg.height))
        return {};
    return jpeg;
}
