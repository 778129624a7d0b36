#include "JpegPassThrough.h"

#include "core/photos/JpegInspection.h"

#include <QBuffer>
#include <QImageIOHandler>
#include <QImageReader>
#include <QMap>
#include <QPainter>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstring>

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

struct XrefEntry {
    int number = 0;
    qint64 offset = 0; // in use: where the object starts
    QByteArray raw;    // the entry as written (20 bytes)
    bool inUse = false;
};

struct XrefSection {
    int first = 0;
    int count = 0;
};

// One object of Qt's file, and what to write in its place.
struct Span {
    qint64 start = 0;
    qint64 end = 0;          // start of the next object, or of the table
    int number = 0;
    int photo = -1;          // placeholder of this photo
    qint64 replacedEnd = 0;  // end of "endobj" of the placeholder
};

bool readAt(QIODevice *in, qint64 pos, qint64 len, QByteArray *out)
{
    if (pos < 0 || len < 0 || !in->seek(pos))
        return false;
    *out = in->read(len);
    return out->size() == len;
}

qsizetype skipSpace(const QByteArray &s, qsizetype pos)
{
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\n' || s[pos] == '\r' || s[pos] == '\t'))
        ++pos;
    return pos;
}

// Reads a non-negative decimal number at pos.
bool number(const QByteArray &s, qsizetype *pos, qint64 *value)
{
    qsizetype p = *pos;
    qint64 v = 0;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9' && p - *pos < 18)
        v = v * 10 + (s[p++] - '0');
    if (p == *pos)
        return false;
    *pos = p;
    *value = v;
    return true;
}

// The entries of a dictionary as Qt writes image dictionaries: one "/Key
// value" a line.
QHash<QByteArray, QByteArray> dictionary(const QByteArray &text)
{
    QHash<QByteArray, QByteArray> entries;
    for (const QByteArray &line : text.split('\n')) {
        const QByteArray l = line.trimmed();
        if (!l.startsWith('/'))
            continue;
        const qsizetype space = l.indexOf(' ');
        if (space > 0)
            entries.insert(l.left(space), l.mid(space + 1).trimmed());
    }
    return entries;
}

bool copy(QIODevice *in, qint64 from, qint64 to, QIODevice *out)
{
    if (!in->seek(from))
        return false;
    QByteArray chunk;
    while (from < to) {
        chunk = in->read(qMin<qint64>(to - from, 1 << 20));
        if (chunk.isEmpty() || out->write(chunk) != chunk.size())
            return false;
        from += chunk.size();
    }
    return true;
}

}

JpegPassThrough::Result JpegPassThrough::rewrite(QIODevice *in, QIODevice *out) const
{
    // The file's cross-reference table tells where each object starts; the
    // last "startxref" tells where the table is.
    const qint64 size = in->size();
    QByteArray tail;
    if (!readAt(in, qMax<qint64>(0, size - 1024), qMin<qint64>(size, 1024), &tail))
        return Result::NotUnderstood;
    qsizetype pos = tail.lastIndexOf("startxref");
    if (pos < 0)
        return Result::NotUnderstood;
    pos = skipSpace(tail, pos + 9);
    qint64 xrefAt = 0;
    if (!number(tail, &pos, &xrefAt) || xrefAt <= 0 || xrefAt >= size || size - xrefAt > (64 << 20))
        return Result::NotUnderstood;
    QByteArray table;
    if (!readAt(in, xrefAt, size - xrefAt, &table) || !table.startsWith("xref"))
        return Result::NotUnderstood;
    QList<XrefSection> sections;
    QList<XrefEntry> entries;
    pos = skipSpace(table, 4);
    while (!table.mid(pos, 7).startsWith("trailer")) {
        qint64 first = 0, count = 0;
        if (!number(table, &pos, &first))
            return Result::NotUnderstood;
        pos = skipSpace(table, pos);
        if (!number(table, &pos, &count))
            return Result::NotUnderstood;
        pos = skipSpace(table, pos);
        if (count > (table.size() - pos) / 20 || first > INT_MAX - count)
            return Result::NotUnderstood;
        sections.append({int(first), int(count)});
        for (int i = 0; i < count; ++i, pos += 20) {
            XrefEntry e;
            e.number = int(first + i);
            e.raw = table.mid(pos, 20);
            qsizetype p = 0;
            if (!number(e.raw, &p, &e.offset) || p != 10 || (e.raw[17] != 'n' && e.raw[17] != 'f'))
                return Result::NotUnderstood;
            e.inUse = e.raw[17] == 'n';
            entries.append(e);
        }
        pos = skipSpace(table, pos);
    }
    const qsizetype trailerEnd = table.indexOf("startxref", pos);
    if (trailerEnd < 0)
        return Result::NotUnderstood;
    const QByteArray trailer = table.mid(pos, trailerEnd - pos);

    QHash<int, qint64> offsetOf;
    QList<Span> spans;
    for (const XrefEntry &e : std::as_const(entries))
        if (e.inUse) {
            offsetOf.insert(e.number, e.offset);
            spans.append({e.offset, 0, e.number, -1, 0});
        }
    if (spans.isEmpty())
        return Result::NotUnderstood;
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.start < b.start; });
    QList<bool> found(m_photos.size(), false);
    for (int i = 0; i < spans.size(); ++i) {
        Span &s = spans[i];
        s.end = i + 1 < spans.size() ? spans[i + 1].start : xrefAt;
        if (s.start <= 0 || s.end <= s.start)
            return Result::NotUnderstood;
        QByteArray head;
        if (!readAt(in, s.start, qMin<qint64>(s.end - s.start, 4096), &head)
            || !head.startsWith(QByteArray::number(s.number) + " 0 obj"))
            return Result::NotUnderstood;
        const qsizetype dictEnd = head.indexOf(">>\nstream\n");
        if (dictEnd < 0 || !head.contains("/Subtype /Image"))
            continue;
        const QHash<QByteArray, QByteArray> dict = dictionary(head.left(dictEnd));
        if (dict.value("/Subtype") != "/Image" || dict.value("/Width") != QByteArray::number(PlaceholderWidth)
            || dict.value("/Height") != QByteArray::number(PlaceholderHeight) || dict.value("/BitsPerComponent") != "8"
            || dict.value("/ColorSpace") != "/DeviceRGB" || dict.value("/Filter") != "/FlateDecode"
            || dict.contains("/SMask") || dict.contains("/Mask"))
            continue;
        // The length is usually an object of its own written after the stream.
        QByteArray lengthText = dict.value("/Length");
        qint64 length = -1;
        if (lengthText.endsWith(" 0 R")) {
            const qint64 at = offsetOf.value(lengthText.left(lengthText.indexOf(' ')).toInt(), -1);
            QByteArray obj;
            if (at <= 0 || !readAt(in, at, qMin<qint64>(64, size - at), &obj))
                continue;
            const qsizetype keyword = obj.indexOf(" obj");
            qsizetype p = skipSpace(obj, keyword + 4);
            if (keyword < 0 || !number(obj, &p, &length))
                continue;
        } else {
            qsizetype p = 0;
            if (!number(lengthText, &p, &length))
                continue;
        }
        const qint64 dataAt = s.start + dictEnd + 10;
        QByteArray data, after;
        if (length <= 0 || length > 1024 || dataAt + length > s.end || !readAt(in, dataAt, length, &data)
            || !readAt(in, dataAt + length, qMin<qint64>(64, s.end - dataAt - length), &after))
            continue;
        const qsizetype endobj = after.indexOf("endobj");
        if (!after.startsWith("\nendstream") || endobj < 0)
            continue;
        char expected[4];
        qToBigEndian<quint32>(PlaceholderBytes, expected);
        const QByteArray pixels = qUncompress(QByteArray(expected, 4) + data);
        if (pixels.size() != PlaceholderBytes || !pixels.startsWith(QByteArray(PlaceholderMarker, 16)))
            continue;
        const int photo = int(qFromBigEndian<quint32>(pixels.constData() + 24));
        if (photo < 0 || photo >= m_photos.size() || pixels != placeholderPixels(photo))
            continue;
        s.photo = photo;
        s.replacedEnd = dataAt + length + endobj + 6;
        found[photo] = true;
    }
    for (int i = 0; i < m_photos.size(); ++i)
        if (m_photos[i].drawn && !found[i])
            return Result::NotUnderstood;

    // Everything is known: write the new file.
    qint64 written = 0;
    const auto put = [&](const QByteArray &bytes) {
        if (out->write(bytes) != bytes.size())
            return false;
        written += bytes.size();
        return true;
    };
    const auto copied = [&](qint64 from, qint64 to) {
        if (!copy(in, from, to, out))
            return false;
        written += to - from;
        return true;
    };
    if (!copied(0, spans.first().start))
        return Result::WriteFailed;
    QHash<int, qint64> newOffset;
    for (const Span &s : std::as_const(spans)) {
        newOffset.insert(s.number, written);
        if (s.photo < 0) {
            if (!copied(s.start, s.end))
                return Result::WriteFailed;
            continue;
        }
        const Photo &p = m_photos[s.photo];
        const QByteArray head = QByteArray::number(s.number) + " 0 obj\n<<\n/Type /XObject\n/Subtype /Image\n/Width "
                                + QByteArray::number(p.jpeg.width) + "\n/Height " + QByteArray::number(p.jpeg.height)
                                + "\n/BitsPerComponent 8\n/ColorSpace "
                                + (p.jpeg.components == 1 ? "/DeviceGray" : "/DeviceRGB") + "\n/Filter /DCTDecode\n/Length "
                                + QByteArray::number(p.bytes.size()) + "\n>>\nstream\n";
        if (!put(head) || !put(p.bytes) || !put("\nendstream\nendobj") || !copied(s.replacedEnd, s.end))
            return Result::WriteFailed;
    }
    QByteArray xref = "xref\n";
    int e = 0;
    for (const XrefSection &section : std::as_const(sections)) {
        xref += QByteArray::number(section.first) + ' ' + QByteArray::number(section.count) + '\n';
        for (int i = 0; i < section.count; ++i, ++e) {
            const XrefEntry &entry = entries[e];
            if (entry.inUse)
                xref += QByteArray::number(newOffset.value(entry.number)).rightJustified(10, '0') + entry.raw.mid(10);
            else
                xref += entry.raw;
        }
    }
    const qint64 xrefStart = written;
    if (!put(xref) || !put(trailer) || !put("startxref\n" + QByteArray::number(xrefStart) + "\n%%EOF\n"))
        return Result::WriteFailed;
    return Result::Done;
}

}
