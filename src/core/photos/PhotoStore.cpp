#include "PhotoStore.h"

#include "PhotoLoader.h"
#include "core/base/Dos.h"
#include "core/book/BookFiles.h"
#include "core/book/BookVersions.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

namespace {

// 72 dots per inch in the dots per metre QImage keeps.
constexpr int dpm72 = 2835;


// Pictures are stored in full colour (palettes of GIFs and 8-bit PNGs do not
// survive smooth scaling); transparency is kept where the format holds it.
QImage forPng(const QImage &image)
{
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// Resizing keeps the picture's resolution as it is; QImage::scaled would
// scale the dots per metre with the pixels.
QImage scaledTo(const QImage &image, const QSize &size)
{
    if (image.size() == size)
        return image;
    QImage out = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    return out;
}

}

QSize PhotoStore::fitSize(const QSize &size, int side)
{
    const qint64 w = size.width();
    const qint64 h = size.height();
    if (w <= 0 || h <= 0 || (w <= side && h <= side))
        return size;
    // Rounded in integers, halves up, so every caller gets the same pixel.
    if (w >= h)
        return QSize(side, int(qMax<qint64>(1, (h * side * 2 + w) / (2 * w))));
    return QSize(int(qMax<qint64>(1, (w * side * 2 + h) / (2 * h))), side);
}

QString PhotoStore::photoName(int number, const QString &extension)
{
    return QStringLiteral("image-%1.%2").arg(number, 3, 10, QLatin1Char('0')).arg(extension);
}

int PhotoStore::firstFreeNumber(const QString &bookPath, const QString &extension)
{
    // A number is taken by a photo of either extension, not only of the new
    // one: a PNG whose preview went missing would otherwise share its
    // number, and so its preview, with the next JPEG.
    const QString other = extension == QLatin1String("jpg") ? QStringLiteral("png") : QStringLiteral("jpg");
    const QString versions = BookVersions::folder(bookPath);
    const auto taken = [&](const QString &folder, int n) {
        const QString photo = folder + photoName(n, extension);
        return Dos::FileExists(photo) || Dos::FileExists(GetPreviewName(photo)) || Dos::FileExists(folder + photoName(n, other));
    };
    for (int n = 1;; ++n) {
        if (!taken(bookPath, n) && !taken(versions, n))
            return n;
    }
}

bool PhotoStore::replacedPhotoGoes(const QString &oldName, const QString &newName)
{
    return IsBareFileName(oldName) && oldName != newName && GetPreviewName(oldName) != GetPreviewName(newName);
}

void PhotoStore::deletePhoto(const QString &bookPath, const QString &name)
{
    QString path;
    if (name.isEmpty() || !BookFilePath(bookPath, name, path))
        return;
    Dos::FileDelete(path);
    Dos::FileDelete(GetPreviewName(path));
}

bool PhotoStore::retirePhoto(const QString &bookPath, const QString &name, QString &error)
{
    if (!IsBareFileName(name))
        return true;
    const bool photo = BookVersions::retireFile(bookPath, name, error);
    QString previewError;
    const bool preview = BookVersions::retireFile(bookPath, GetPreviewName(name), previewError);
    if (photo && !preview)
        error = previewError;
    return photo && preview;
}

int PhotoStore::writeFile(const QString &path, const QImage &image, const char *format, QString &error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (qstrcmp(format, "jpeg") == 0) {
        writer.setQuality(JpegQuality);
        writer.setOptimizedWrite(true);
    }
    if (!writer.write(image)) {
        error = writer.errorString();
        return 0;
    }
    const QString temporary = path + QStringLiteral(".tmp");
    if (!Dos::FileWriteText(temporary, bytes, true) || !Dos::FileReplace(path, temporary, false)) {
        error = Dos::DosLastError;
        Dos::FileDelete(temporary);
        Dos::FileDelete(path);
        return 0;
    }
    return 1;
}

int PhotoStore::Store(const Photo &photo, const QString &bookPath, int imageType)
{
    m_imageFile.clear();
    m_failedFile.clear();
    m_lastError.clear();
    m_previewFile.clear();
    m_previewError.clear();
    if (photo.isNull()) {
        m_lastError = QStringLiteral("Kein Bild geladen.");
        return 0;
    }

    const QSize target = fitSize(photo.size, MaxSide);
    QImage image = photo.image;
    // A crop of a picture held reduced may have fewer pixels than it will be
    // stored with: read that part again at full resolution.
    if (photo.isReduced() && (image.width() < target.width() || image.height() < target.height())) {
        PhotoLoader loader;
        QImage region;
        if (loader.loadRegion(photo.sourcePath, photo.sourceRect, target, region)) {
            Photo part;
            part.image = region;
            if (photo.opaque)
                part.makeOpaque();
            image = part.image;
        }
    }
    image = scaledTo(image, target);

    const bool jpeg = photo.format == "JPEG";
    // A JPEG has no transparency: transparent parts become white rather than
    // the black Qt's writer would leave.
    image = jpeg ? Photo::onWhite(image) : forPng(image);
    const int dpiX = qRound(image.dotsPerMeterX() * 0.0254);
    const int dpiY = qRound(image.dotsPerMeterY() * 0.0254);
    if (dpiX < 72 || dpiY < 72) {
        image.setDotsPerMeterX(dpm72);
        image.setDotsPerMeterY(dpm72);
    }

    const QString extension = jpeg ? QStringLiteral("jpg") : QStringLiteral("png");
    const QString name = photoName(firstFreeNumber(bookPath, extension), extension);
    const QString photoPath = bookPath + name;
    QString error;
    if (!writeFile(photoPath, image, jpeg ? "jpeg" : "png", error)) {
        m_failedFile = photoPath;
        m_lastError = error;
        return 0;
    }

    const int side = imageType == 2 ? CoverPreviewSide : QuestionPreviewSide;
    const QString previewPath = GetPreviewName(photoPath);
    const QImage preview = Photo::onWhite(scaledTo(image, fitSize(image.size(), side)));
    if (!writeFile(previewPath, preview, "jpeg", error)) {
        m_previewFile = previewPath;
        m_previewError = error;
    }
    m_imageFile = name;
    return 1;
}
