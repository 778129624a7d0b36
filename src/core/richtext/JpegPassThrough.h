#pragma once

#include "core/photos/JpegInspection.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

class QPaintDevice;
class QPainter;
class QPDF;

namespace RichText {

// Puts JPEG photos into a PDF as the bytes they came as. Qt's PDF engine
// cannot: it decodes every photo and encodes it again, which costs most of
// the time of writing a book and some of the photo's quality. While a PDF is
// written, the picture handler draws each photo that the PDF can carry as it
// is as a tiny placeholder image of its own; when Qt has finished the file,
// the PDF library puts the photo's bytes in place of each placeholder
// (replacePlaceholders). Everything else (PNG pictures, JPEGs a PDF reader
// would show differently from our own decoding) is drawn as before.
class JpegPassThrough {
public:
    JpegPassThrough();
    ~JpegPassThrough();
    JpegPassThrough(const JpegPassThrough &) = delete;
    JpegPassThrough &operator=(const JpegPassThrough &) = delete;

    // While a Scope lives, drawing on `device` in this thread goes through
    // the pass-through.
    class Scope {
    public:
        Scope(JpegPassThrough *jpegs, const QPaintDevice *device);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        JpegPassThrough *m_previous;
        const QPaintDevice *m_previousDevice;
    };
    // The pass-through of the PDF that painter draws on, if any.
    static JpegPassThrough *forPainter(const QPainter *painter);

    // The image to draw in place of a picture (name and bytes of its
    // resource), or a null image when the picture has to be drawn itself.
    QImage placeholder(const QString &name, const QByteArray &bytes);
    bool isEmpty() const;

    // Gives each placeholder image of the PDF that Qt drew with them the
    // photo's own bytes, size, colour space and the JPEG filter. False when
    // a placeholder that was drawn is not in the file: the file is then only
    // partly changed and must not be written.
    bool replacePlaceholders(QPDF &pdf) const;

private:
    struct Photo {
        QByteArray bytes; // shares the document's resource
        JpegFrame jpeg;
        QImage placeholder;
        bool drawn = false;
    };
    QByteArray placeholderPixels(int index) const;

    quint64 m_nonce;
    QList<Photo> m_photos;
    QHash<QString, int> m_byName; // -1: drawn as before
};

}
