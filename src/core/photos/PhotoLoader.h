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
    // Larger pictures are held reduced to the size they are stored with
    // while they are shown and cropped: a JPEG is then decoded reduced by
    // libjpeg, several times faster than in full. Storing a crop that needs
    // more pixels than are held reads that part of the file again.
    static constexpr int WorkingSide = 1600;

    // 1 and photo set on success; 0 and LastError (the reason alone) otherwise.
    int Load(const QString &path, Photo &photo, int workingSide = WorkingSide);
    // The part sourceRect (picture pixels, upright) of the picture in path,
    // read with at least the pixels of needed but never more than it has.
    int loadRegion(const QString &path, const QRect &sourceRect, const QSize &needed, QImage &image);

    // After a crop of a picture held reduced: reads the part again so that
    // it is held with as many pixels as it is shown and stored with. 1 also
    // when nothing needed reading; 0 keeps the photo as it was.
    int refine(Photo &photo, int workingSide = WorkingSide);

    QString LastError() const { return m_lastError; }

private:
    // workingSide > 0: fitted into that square; scale > 0: the whole
    // picture at that scale; neither: at full size.
    int read(const QString &path, int workingSide, double scale, Photo &photo);
    int fail(const QString &reason);

    QString m_lastError;
};
