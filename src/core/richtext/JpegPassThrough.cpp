#include "JpegPassThrough.h"

#include "core/photos/JpegInspection.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtEndian>

// No code here uses qpdf's old PointerHolder; said so, its headers stay quiet.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace RichText {

namespace {

thread_local JpegPassThrough *t_current = nullptr;
thread_local const QPaintDevice *t_device = nullptr;

// A placeholder is 8 x 2 RGB pixels: a marker, the write's random number and
// the photo's index, so no picture of the book can be taken for one.
constexpr int PlaceholderWidth = 8;
constexpr int PlaceholderHeight = 2;
constexpr int PlaceholderBytes = PlaceholderWidth * PlaceholderHeight * 3;
constexpr char PlaceholderMarker[] = "Kvendo-JPEG-ph:1"; // 16 bytes, never grey

}

JpegPassThrough::JpegPassThrough()
    : m_nonce(QRandomGenerator::global()->generate64())
{
}

JpegPassThrough::~JpegPassThrough() = default;

JpegPassThrough::Scope::Scope(JpegPassThrough *jpegs, const QPaintDevice *device)
    : m_previous(t_current)
    , m_previousDevice(t_device)
{
    t_current = jpegs;
    t_device = device;
}

JpegPassThrough::Scope::~Scope()
{
    t_current = m_previous;
    t_device = m_previousDevice;
}

JpegPassThrough *JpegPassThrough::forPainter(const QPainter *painter)
{
    if (!t_current || !painter || painter->device() != t_device)
        return nullptr;
    return t_current;
}

QByteArray JpegPassThrough::placeholderPixels(int index) const
{
    QByteArray pixels(PlaceholderMarker, 16);
    char number[12];
    qToBigEndian<quint64>(m_nonce, number);
    qToBigEndian<quint32>(quint32(index), number + 8);
    pixels.append(number, 12);
    while (pixels.size() < PlaceholderBytes)
        pixels.append(char((pixels.size() * 37 + index) & 0xFF));
    return pixels;
}

QImage JpegPassThrough::placeholder(const QString &name, const QByteArray &bytes)
{
    int index = m_byName.value(name, -2);
    // Names are hashes of the bytes, but a name alone is no proof.
    if (index >= 0 && m_photos[index].bytes != bytes)
        index = -2;
    if (index == -2) {
        index = -1;
        if (const std::optional<JpegFrame> jpeg = InspectJpegForPdf(bytes)) {
            index = int(m_photos.size());
            // Each placeholder is its own QImage: Qt's PDF engine stores an
            // image once per cache key, so a photo drawn twice is stored once.
            QImage image(PlaceholderWidth, PlaceholderHeight, QImage::Format_RGB888);
            const QByteArray pixels = placeholderPixels(index);
            for (int y = 0; y < PlaceholderHeight; ++y)
                std::memcpy(image.scanLine(y), pixels.constData() + y * PlaceholderWidth * 3, PlaceholderWidth * 3);
            m_photos.append({bytes, *jpeg, image, false});
        }
        m_byName.insert(name, index);
    }
    if (index < 0)
        return {};
    m_photos[index].drawn = true;
    return m_photos[index].placeholder;
}

bool JpegPassThrough::isEmpty() const
{
    return std::none_of(m_photos.cbegin(), m_photos.cend(), [](const Photo &p) { return p.drawn; });
}

namespace {

// Hands qpdf the photos' bytes while it writes the file, straight from the
// document's resources: nothing is copied or decoded beforehand.
class PhotoBytes : public QPDFObjectHandle::StreamDataProvider {
public:
    void add(QPDFObjGen object, const QByteArray &bytes) { m_bytes[object] = bytes; }
    void provideStreamData(QPDFObjGen const &object, Pipeline *pipeline) override
    {
        const QByteArray &bytes = m_bytes.at(object);
        pipeline->write(reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()));
        pipeline->finish();
    }

private:
    std::map<QPDFObjGen, QByteArray> m_bytes;
};

bool isInteger(QPDFObjectHandle dict, const char *key, int value)
{
    QPDFObjectHandle o = dict.getKey(key);
    return o.isInteger() && o.getIntValue() == value;
}

}

bool JpegPassThrough::replacePlaceholders(QPDF &pdf) const
{
    if (isEmpty())
        return true;
    auto provider = std::make_shared<PhotoBytes>();
    QList<bool> found(m_photos.size(), false);
    const QByteArray marker(PlaceholderMarker, 16);
    // Qt puts each image into the resources of the pages that draw it. Only
    // those are looked at: taking every object of the file would make qpdf
    // walk the whole file once more.
    std::set<QPDFObjGen> seen;
    std::vector<QPDFObjectHandle> images;
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages())
        for (const auto &[name, image] : page.getImages())
            if (seen.insert(image.getObjGen()).second)
                images.push_back(image);
    for (QPDFObjectHandle object : images) {
        if (!object.isStream())
            continue;
        QPDFObjectHandle dict = object.getDict();
        if (!dict.getKey("/Subtype").isNameAndEquals("/Image") || !isInteger(dict, "/Width", PlaceholderWidth)
            || !isInteger(dict, "/Height", PlaceholderHeight) || !isInteger(dict, "/BitsPerComponent", 8)
            || !dict.getKey("/ColorSpace").isNameAndEquals("/DeviceRGB") || dict.hasKey("/SMask") || dict.hasKey("/Mask"))
            continue;
        QByteArray pixels;
        try {
            const std::shared_ptr<Buffer> data = object.getStreamData(qpdf_dl_generalized);
            pixels = QByteArray(reinterpret_cast<const char *>(data->getBuffer()), qsizetype(data->getSize()));
        } catch (const std::exception &) {
            continue; // an image of this size that is none of ours
        }
        if (pixels.size() != PlaceholderBytes || !pixels.startsWith(marker))
            continue;
        const int index = int(qFromBigEndian<quint32>(pixels.constData() + 24));
        if (index < 0 || index >= m_photos.size() || pixels != placeholderPixels(index))
            continue;
        const Photo &photo = m_photos[index];
        provider->add(object.getObjGen(), photo.bytes);
        // The content streams stay as Qt wrote them: an image fills the unit
        // square whatever its pixel count, so the photo lands exactly where
        // its placeholder was drawn.
        object.replaceStreamData(provider, QPDFObjectHandle::newName("/DCTDecode"), QPDFObjectHandle::newNull());
        dict.replaceKey("/Width", QPDFObjectHandle::newInteger(photo.jpeg.width));
        dict.replaceKey("/Height", QPDFObjectHandle::newInteger(photo.jpeg.height));
        dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(photo.jpeg.components == 1 ? "/DeviceGray" : "/DeviceRGB"));
        dict.removeKey("/Decode");
        found[index] = true;
    }
    for (int i = 0; i < m_photos.size(); ++i)
        if (m_photos[i].drawn && !found[i])
            return false;
    return true;
}

}
