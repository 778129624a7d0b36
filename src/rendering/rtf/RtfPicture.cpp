#include "rendering/rtf/RtfPicture.h"

#include "rendering/richtext/RichTextTypes.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QTextDocument>
#include <QUrl>

namespace Rtf {

namespace {

// Sizes are kept as unsigned 16-bit twips, as the picture interface reads
// them; 65535 twips are 45 inches, far beyond any page.
int clampTwips(qint64 twips) { return int(std::clamp<qint64>(twips, 1, 65535)); }

int clampScale(int percent) { return percent > 0 ? std::min(percent, 10000) : 100; }

}

void Picture::appendHex(QByteArrayView text)
{
    for (char c : text) {
        int value;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        else
            continue;
        if (m_pendingNibble < 0) {
            m_pendingNibble = value;
        } else {
            m_data.append(char(m_pendingNibble * 16 + value));
            m_pendingNibble = -1;
        }
    }
}

void Picture::appendBinary(QByteArrayView bytes)
{
    m_data.append(bytes);
}

bool Picture::store(QTextDocument *document, QTextImageFormat &format) const
{
    if ((m_kind != Png && m_kind != Jpeg) || m_data.isEmpty() || !document)
        return false;

    // The header tells the size without decoding the picture; data that is
    // not what it claims to be is rejected here rather than drawn as nothing.
    QByteArray copy = m_data; // QBuffer needs a non-const array; shares the data
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, m_kind == Png ? "png" : "jpeg");
    const QSize pixels = reader.size();
    if (!pixels.isValid() || pixels.isEmpty())
        return false;

    // Goal sizes are what the writer meant; without them a pixel is taken as
    // 1/96 inch, as word processors do.
    const int width = clampTwips(m_goalW > 0 ? m_goalW : qint64(pixels.width()) * 15);
    const int height = clampTwips(m_goalH > 0 ? m_goalH : qint64(pixels.height()) * 15);

    const QString key = QStringLiteral("rtfpicture:")
        + QString::fromLatin1(QCryptographicHash::hash(m_data, QCryptographicHash::Sha1).toHex());
    if (!document->resource(QTextDocument::ImageResource, QUrl(key)).isValid())
        document->addResource(QTextDocument::ImageResource, QUrl(key), m_data);

    format.setName(key);
    format.setProperty(RichText::PictureWidthTwipsProperty, width);
    format.setProperty(RichText::PictureHeightTwipsProperty, height);
    format.setProperty(RichText::ImageScaleXProperty, clampScale(m_scaleX));
    format.setProperty(RichText::ImageScaleYProperty, clampScale(m_scaleY));
    return true;
}

}
