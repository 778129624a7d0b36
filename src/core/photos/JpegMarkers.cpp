#include "JpegMarkers.h"

#include <cstring>

namespace JpegMarkers {

bool isFrameMarker(uchar m)
{
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

bool reachesEnd(const uchar *d, qint64 n, qint64 pos, bool inScans)
{
    int scans = 0;
    // In entropy-coded data 0xFF is followed by a stuffed zero or a restart
    // marker, so searching for the next 0xFF finds the next marker whether
    // or not a scan's data lies in between.
    while (pos < n) {
        const void *ff = std::memchr(d + pos, 0xFF, size_t(n - pos));
        if (!ff)
            return false;
        pos = static_cast<const uchar *>(ff) - d;
        while (pos < n && d[pos] == 0xFF)
            ++pos; // fill bytes
        if (pos >= n)
            return false;
        const uchar m = d[pos++];
        if (m == 0x00 || (m >= 0xD0 && m <= 0xD7))
            continue; // stuffed byte, restart marker: no segment
        if (m == 0xD9)
            return true;
        if (inScans && (m == 0x01 || m == 0xD8 || m == 0xDC || isFrameMarker(m)))
            return false;
        if (m == 0x01)
            continue; // TEM: no segment
        if (m == 0xDA && ++scans > MaxScans)
            return false;
        if (pos + 2 > n)
            return false;
        const int length = (d[pos] << 8) | d[pos + 1];
        if (length < 2 || pos + length > n)
            return false;
        pos += length;
    }
    return false;
}

}
