#include "RtfPicture.h"

#include "RichTextTypes.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QTextDocument>
#include <QUrl>

#include <array>

namespace Rtf {

namespace {

// Sizes are kept as unsigned 16-bit twips, as the picture interface reads
// them; 65535 twips are 45 inches, far beyond any page.
int clampTwips(qint64 twips) { return int(std::clamp<qint64>(twips, 1, 65535)); }

int clampScale(int percent) { return percent > 0 ? std::min(percent, 10000) : 100; }

}

void Picture::appendHex(QByteArrayView text)
{
    // pictures are the bulk of a book's file: one table look-up per digit
    static const auto values = [] {
        std::array<signed char, 256> t;
        t.fill(-1);
        for (int i = 0; i < 10; ++i)
            t['0' + i] = static_cast<signed char>(i);
        for (int i = 0; i < 6; ++i) {
            t['a' + i] = static_cast<signed char>(10 + i);
            t['A' + i] = static_cast<signed char>(10 + i);
        }
        return t;
    }();
    const qsizetype start = m_data.size();
    const qsizetype needed = start + text.size() / 2 + 1;
    if (m_data.capacity() < needed)
        m_data.reserve(std::max(needed, 2 * m_data.capacity()));
    m_data.resize(needed);
    char *out = m_data.data() + start;
    for (char c : text) {
        const int value = values[static_cast<unsigned char>(c)];
        if (value < 0)
            continue; // line ends and blanks between the digits
        if (m_pendingNibble < 0) {
            m_pendingNibble = value;
        } else {
            *out++ = char(m_pendingNibble * 16 + value);
            m_pendingNibble = -1;
        }
    }
    m_data.resize(out - m_data.constData());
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

    // Goal sizes are what the writer meant; without them the shape around the
    // picture tells, else a pixel is taken as 1/96 inch, as word processors do.
    const bool framed = m_frameW > 0 && m_frameH > 0;
    const int width = clampTwips(m_goalW > 0 ? m_goalW : framed ? m_frameW : qint64(pixels.width()) * 15);
    const int height = clampTwips(m_goalH > 0 ? m_goalH : framed ? m_frameH : qint64(pixels.height()) * 15);

    const QString key = QStringLiteral("rtfpicture:")
        + QString::fromLatin1(QCryptographicHash::hash(m_data, QCryptographicHash::Sha1).toHex());
    // Equal bytes give the same key, so storing again changes nothing; asking
    // first would let a parent widget try to load the key as a file.
    document->addResource(QTextDocument::ImageResource, QUrl(key), m_data);

    format.setName(key);
    format.setProperty(RichText::PictureWidthTwipsProperty, width);
    format.setProperty(RichText::PictureHeightTwipsProperty, height);
    format.setProperty(RichText::ImageScaleXProperty, clampScale(m_scaleX));
    format.setProperty(RichText::ImageScaleYProperty, clampScale(m_scaleY));
    return true;
}

}
