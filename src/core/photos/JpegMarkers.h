#pragma once

#include <QtGlobal>

// The marker structure of a JPEG file, as far as telling a whole file from
// a cut-off or hostile one needs it. Shared by the photo import, which
// refuses such files, and the PDF writer, which passes only whole ones
// through as they are.
namespace JpegMarkers {

// A progressive JPEG has about ten scans; thousands of tiny ones are a known
// way to keep a decoder busy for minutes.
constexpr int MaxScans = 1000;

bool isFrameMarker(uchar m);

// Walks marker segments and entropy-coded data from pos (just past the
// start-of-image marker, or just past the first scan's header) to the
// end-of-image marker. False when the data ends first, a segment runs past
// the end, or more than MaxScans scans come. With inScans (pos past the
// first scan's header), a marker that cannot follow a scan (a new image or
// frame, DNL, TEM) also gives false. Data after the end marker (phones
// append videos or maker data) does not matter.
bool reachesEnd(const uchar *d, qint64 n, qint64 pos, bool inScans);

}
