#include "PictureHandler.h"

#include "JpegPassThrough.h"
#include "LayoutUnits.h"
#include "core/rtf/RichTextTypes.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QGuiApplication>
#include <QScreen>
#include <QCache>
#include <QImage>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>

namespace RichText {

std::atomic<int> PictureHandler::s_decodes{0};

PictureHandler::PictureHandler(QObject *parent)
    : QObject(parent)
{
}

void PictureHandler::install(QTextDocument *doc)
{
    auto *handler = new PictureHandler(doc);
    doc->documentLayout()->registerHandler(QTextFormat::ImageObject, handler);
}

QSizeF PictureHandler::pictureSizeTwips(const QTextFormat &format)
{
    const double w = format.intProperty(PictureWidthTwipsProperty);
    const double h = format.intProperty(PictureHeightTwipsProperty);
    const double sx = format.hasProperty(ImageScaleXProperty) ? format.intProperty(ImageScaleXProperty) : 100;
    const double sy = format.hasProperty(ImageScaleYProperty) ? format.intProperty(ImageScaleYProperty) : 100;
    return QSizeF(qMax(0.0, w * sx / 100.0), qMax(0.0, h * sy / 100.0));
}

QSizeF PictureHandler::boxSizeTwips(const QTextFormat &format)
{
    const QSizeF pic = pictureSizeTwips(format);
    const double offset = qMax(0, format.intProperty(ImageOffsetXProperty));
    const double above = qMax(0, format.intProperty(ImageSpaceAboveProperty));
    return QSizeF(pic.width() + offset, pic.height() + above);
}

namespace {

// Pixels per twip of the device the document is laid out for: the layout
// device for pages, the screen in a continuous editor.
double deviceDpi(QTextDocument *doc)
{
    const QPaintDevice *device = doc ? doc->documentLayout()->paintDevice() : nullptr;
    if (device)
        return device->logicalDpiY();
    return qGuiApp && QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchY() : 96.0;
}

}

QSizeF PictureHandler::intrinsicSize(QTextDocument *doc, int, const QTextFormat &format)
{
    const QSizeF box = boxSizeTwips(format);
    const double dpi = deviceDpi(doc);
    return QSizeF(Units::twipsToPixels(box.width(), dpi), Units::twipsToPixels(box.height(), dpi));
}

int PictureHandler::decodeCount()
{
    return s_decodes.load();
}

namespace {

QCache<QString, QImage> &screenCache()
{
    static QCache<QString, QImage> cache(32 * 1024); // kilobytes
    return cache;
}

QImage decode(const QVariant &resource, const QSize &wanted, bool *lossless)
{
    *lossless = true;
    if (resource.userType() == QMetaType::QImage)
        return resource.value<QImage>();
    QByteArray bytes = resource.toByteArray();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    *lossless = reader.format() != "jpeg";
    reader.setAutoTransform(true);
    // For the screen a JPEG can be decoded straight at the size it is shown,
    // which costs a fraction of the full decode.
    if (wanted.isValid() && reader.size().isValid() && wanted.width() < reader.size().width())
        reader.setScaledSize(wanted);
    return reader.read();
}

}

void PictureHandler::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int,
                                const QTextFormat &format)
{
    const QSizeF pic = pictureSizeTwips(format);
    const double dpi = deviceDpi(doc);
    const double offset = Units::twipsToPixels(qMax(0, format.intProperty(ImageOffsetXProperty)), dpi);
    const double above = Units::twipsToPixels(qMax(0, format.intProperty(ImageSpaceAboveProperty)), dpi);
    const QRectF target(rect.x() + offset, rect.y() + above, Units::twipsToPixels(pic.width(), dpi),
                        Units::twipsToPixels(pic.height(), dpi));
    if (target.isEmpty())
        return;
    // Pages are slices of one laid-out column: a picture on another page lies
    // outside the clip, and drawing it anyway would waste a decode (and could
    // leave a hairline at the page's foot). Only what lies on the page is drawn.
    if (painter->hasClipping() && !painter->clipBoundingRect().intersects(target))
        return;

    const QVariant resource = doc->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
    const bool forPrint = painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Pdf;
    if (forPrint && resource.userType() == QMetaType::QByteArray) {
        if (JpegPassThrough *jpegs = JpegPassThrough::forPainter(painter)) {
            const QImage placeholder = jpegs->placeholder(format.toImageFormat().name(), resource.toByteArray());
            if (!placeholder.isNull()) {
                painter->save();
                // The placeholder's pixels must reach the file as they are,
                // or the writer could not find it again.
                painter->setRenderHint(QPainter::LosslessImageRendering, true);
                painter->drawImage(target, placeholder);
                painter->restore();
                return;
            }
        }
    }
    QSize wanted;
    if (!forPrint) {
        const QRectF onDevice = painter->transform().mapRect(target);
        wanted = QSize(qMax(1, qCeil(onDevice.width())), qMax(1, qCeil(onDevice.height())));
    }
    bool lossless = true;
    QImage image;
    // Scrolling the page view redraws the same pictures at the same size; a
    // small cache of screen-sized pictures spares the decoding. Print output
    // is never cached: it needs full resolution once.
    const QString key = format.toImageFormat().name() + QLatin1Char('@') + QString::number(wanted.width())
                        + QLatin1Char('x') + QString::number(wanted.height());
    if (!forPrint) {
        if (const QImage *cached = screenCache().object(key))
            image = *cached;
    }
    if (image.isNull()) {
        image = decode(resource, wanted, &lossless);
        ++s_decodes;
        if (image.isNull())
            return;
        if (!forPrint)
            screenCache().insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes() / 1024));
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The PDF engine stores a picture as JPEG when that is smaller; a PNG
    // (drawings, scans of text) must stay lossless. JPEG photos that the PDF
    // cannot carry as they are are re-encoded as JPEG at their own pixel size.
    painter->setRenderHint(QPainter::LosslessImageRendering, lossless);
    painter->drawImage(target, image);
    painter->restore();
}

}
