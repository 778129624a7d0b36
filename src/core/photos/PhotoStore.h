#pragma once

#include "Photo.h"

#include <QString>

// Stores a photo into a book folder as image-NNN.jpg or image-NNN.png with
// its preview image-NNN-preview.jpg (named by GetPreviewName, the rule the
// photo frame reads it by). Files are written under a temporary
// name, forced to disk and then renamed, so a crash or a full disk never
// leaves a half-written photo under a name a book could point to.
class PhotoStore
{
public:
    static constexpr int MaxSide = 1600;
    static constexpr int QuestionPreviewSide = 100;
    static constexpr int CoverPreviewSide = 300;
    static constexpr int JpegQuality = 90;

    // Fits size into side × side keeping the proportions; never enlarges.
    // The automatic side is rounded to the nearest pixel (halves up) from
    // the picture's own size: 6000 × 4000 gives 1600 × 1067.
    static QSize fitSize(const QSize &size, int side);
    // "image-" and the number with at least three digits, a dot, the extension.
    static QString photoName(int number, const QString &extension);
    // First number for which no photo (of either extension) and no preview
    // exists, in the book folder or among its earlier versions: a kept photo
    // comes back under its own name.
    static int firstFreeNumber(const QString &bookPath, const QString &extension);
    // Deletes a stored photo and its preview; names that are not bare file
    // names inside the folder are ignored.
    static void deletePhoto(const QString &bookPath, const QString &name);
    // A photo the book no longer names: it goes with its preview into the
    // book's earlier versions ("Versionen") instead of being deleted. False
    // with error when a file stayed in the book folder; names that are not
    // bare file names are ignored.
    static bool retirePhoto(const QString &bookPath, const QString &name, QString &error);
    // Whether the photo oldName goes once the book names newName in its
    // place: only a bare file name (anything else is no photo of the book),
    // and not when the new photo is the same file or shares its preview.
    static bool replacedPhotoGoes(const QString &oldName, const QString &newName);

    // imageType 1: a question's photo, 2: the cover photo. 1 on success with
    // ImageFile set; 0 with failedFile and LastError set. A preview that
    // could not be written does not fail the photo: previewError tells.
    int Store(const Photo &photo, const QString &bookPath, int imageType);

    QString ImageFile() const { return m_imageFile; }
    QString failedFile() const { return m_failedFile; }
    QString LastError() const { return m_lastError; }
    QString previewFile() const { return m_previewFile; }
    QString previewError() const { return m_previewError; }

private:
    int writeFile(const QString &path, const QImage &image, const char *format, QString &error);

    QString m_imageFile;
    QString m_failedFile;
    QString m_lastError;
    QString m_previewFile;
    QString m_previewError;
};
