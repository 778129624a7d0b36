#include "PictureHandler.h"

#include "LayoutUnits.h"
#include "RichTextTypes.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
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

QSizeF PictureHandler::intrinsicSize(QTextDocument *, int, const QTextFormat &format)
{
    const QSizeF box = boxSizeTwips(format);
    return QSizeF(Units::twipsToDevice(box.width()), Units::twipsToDevice(box.height()));
}

int PictureHandler::decodeCount()
{
    return s_decodes.load();
}

namespace {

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
    const double offset = Units::twipsToDevice(qMax(0, format.intProperty(ImageOffsetXProperty)));
    const double above = Units::twipsToDevice(qMax(0, format.intProperty(ImageSpaceAboveProperty)));
    const QRectF target(rect.x() + offset, rect.y() + above, Units::twipsToDevice(pic.width()),
                        Units::twipsToDevice(pic.height()));
    if (target.isEmpty())
        return;
    // A picture that Qt pushed to the next page still belongs to a block that
    // starts on this one; drawing it clipped wastes a decode and leaves a
    // hairline at the page's foot. Only what lies on the page is drawn.
    if (painter->hasClipping() && !painter->clipBoundingRect().intersects(target))
        return;

    const QVariant resource = doc->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
    const bool forPrint = painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Pdf;
    QSize wanted;
    if (!forPrint) {
        const QRectF onDevice = painter->transform().mapRect(target);
        wanted = QSize(qMax(1, qCeil(onDevice.width())), qMax(1, qCeil(onDevice.height())));
    }
    bool lossless = true;
    const QImage image = decode(resource, wanted, &lossless);
    ++s_decodes;
    if (image.isNull())
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The PDF engine stores a picture as JPEG when that is smaller; a PNG
    // (drawings, scans of text) must stay lossless. Photos that came as JPEG
    // are re-encoded as JPEG at their own pixel size.
    painter->setRenderHint(QPainter::LosslessImageRendering, lossless);
    painter->drawImage(target, image);
    painter->restore();
}

}
