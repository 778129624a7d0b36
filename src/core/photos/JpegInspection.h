#pragma once

#include <QByteArray>

#include <optional>

struct JpegFrame {
    int width = 0;
    int height = 0;
    int components = 0; // 1 grey, 3 colour
};

// The JPEG's frame when a PDF can show these bytes exactly as our own
// decoding does: baseline or progressive, 8 bits, grey or colour, no
// rotation to apply, complete up to its end marker. Otherwise nothing.
std::optional<JpegFrame> InspectJpegForPdf(const QByteArray &bytes);
