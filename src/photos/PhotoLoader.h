#pragma once

#include "Photo.h"

#include <QString>

// Reads a picture file for the book. Photos from phones and cameras are
// turned upright by their EXIF orientation; files that are not pictures,
// truncated or corrupt files and pictures beyond a sane size are refused with
// a German reason, before anything large is allocated.
class PhotoLoader
{
public:
    // Pictures up to this many pixels are read; today's cameras stay well below.
    static constexpr qint64 MaxPixels = 120'000'000;
    static constexpr int MaxSide = 65'535;
    static constexpr qint64 MaxFileBytes = qint64(1) << 30;
    // Larger pictures are held reduced to fit this square while they are
    // shown and cropped: twice the stored size, so a crop of half the width
    // still has every stored pixel. Storing a smaller crop reads the file again.
    static constexpr int WorkingSide = 3200;

    // 1 and photo set on success; 0 and LastError (the reason alone) otherwise.
    int Load(const QString &path, Photo &photo, int workingSide = WorkingSide);
    // The part sourceRect of the picture in path at full resolution, upright.
    int LoadRegion(const QString &path, const QRect &sourceRect, QImage &image);

    QString LastError() const { return m_lastError; }

private:
    int read(const QString &path, int workingSide, Photo &photo);
    int fail(const QString &reason);

    QString m_lastError;
};
