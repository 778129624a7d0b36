// Reads a generated book-sized RTF file in Word's manner: 300 pages of styled
// text (optionally with 60 embedded photos of 1600 x 1200) into a document,
// and reports time and the growth of peak memory.
//   bench_rtfread [--photos] [--keep FILE]
#include "core/rtf/RtfReader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>

#include "BenchSupport.h"

using namespace BenchSupport;

namespace {

// Paints a 1600 x 1200 gradient whose hues advance 37 degrees per index, wrapping at 360, so
// neighbouring photos differ. It then adds 400 rectangles of 40 x 30 at positions and colours
// computed from i and index, and encodes the result in memory as JPEG at quality 85.
QByteArray photo(int index)
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 1600, 1200);
    g.setColorAt(0, QColor::fromHsv((index * 37) % 360, 160, 220));
    g.setColorAt(1, QColor::fromHsv((index * 37 + 120) % 360, 200, 90));
    p.fillRect(image.rect(), g);
    for (int i = 0; i < 400; ++i) // some detail, so the JPEG is photo-sized
        p.fillRect((i * 7919 + index * 31) % 1600, (i * 104729) % 1200, 40, 30, QColor::fromRgb(i * 2654435761u));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

// Returns the whole RTF book and sets pictureBytes to the summed JPEG size, which stays 0 without
// photos. The book has 30 chapters of 10 questions, each question a heading plus five paragraphs
// holding the answer twice: 1500 answer paragraphs in all.
QByteArray makeBook(bool photos, int &pictureBytes)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
                     "{\\f1\\fswiss\\fcharset0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;\\red153\\green51\\blue0;}"
                     "{\\*\\defchp \\fs22\\lang1031}{\\stylesheet{\\ql\\sa120 \\f0\\fs22 \\snext0 Normal;}"
                     "{\\s1\\qc\\sb600\\sa360\\keepn\\pagebb \\b\\f1\\fs40\\cf2 \\sbasedon0\\snext2 ChapterTitleSingleLine;}"
                     "{\\s2\\ql\\sb240\\sa120\\keepn \\b\\f1\\fs24 \\sbasedon0\\snext3 Question;}"
                     "{\\s3\\qj\\fi284\\sa120\\sl288\\slmult1 \\f0\\fs22 \\sbasedon0\\snext3 Paragraph;}"
                     "{\\s4\\qc\\sb200\\keepn \\f0\\fs22 \\sbasedon0\\snext3 Image;}"
                     "{\\s5\\qc \\f1\\fs18 \\sbasedon0\\snext5 Footer;}}"
                     "\\paperw8391\\paperh11906\\margl1134\\margr1134\\margt1134\\margb1418\\sectd"
                     "{\\footer\\pard\\plain\\s5\\qc Seite {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}\r\n";
    const QByteArray answer =
        "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid1201993 Als ich ein Kind war, wohnten wir in einem kleinen Haus am Rand "
        "der Stadt. Im Sommer spielten wir bis zur D\\'e4mmerung drau\\'dfen, und Gro\\'dfmutter rief uns mit einer "
        "Glocke. }{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\i\\insrsid1201993 Das war sch\\'f6n.}{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 "
        "\\insrsid1201993  Sp\\'e4ter zogen wir nach K\\'f6ln \\endash  \\u8222\\'84gro\\'dfe Stadt\\u8220\\'93.}";
    pictureBytes = 0;
    // about 300 A5 pages: 30 chapters of 10 questions, each with a long answer
    for (int chapter = 0; chapter < 30; ++chapter) {
        rtf += "\\pard\\plain \\s1\\qc\\sb600\\sa360\\keepn\\pagebb \\b\\f1\\fs40\\cf2 {Kapitel " + QByteArray::number(chapter + 1)
            + "}\\par\r\n";
        for (int q = 0; q < 10; ++q) {
            rtf += "\\pard\\plain \\s2\\ql\\sb240\\sa120\\keepn \\b\\f1\\fs24 {Wie sah Ihr Kinderzimmer aus?}\\par\r\n";
            for (int para = 0; para < 5; ++para)
                rtf += "\\pard\\plain \\s3\\qj\\fi284\\sa120\\sl288\\slmult1 \\f0\\fs22 " + answer + answer + "\\par\r\n";
            // Only q 0 and 5 pass, so each chapter gets two photos and the book 60. The index
            // chapter*2 + q/5 runs from 0 to 59, so no photo repeats.
            if (photos && q % 5 == 0) {
                const QByteArray jpeg = photo(chapter * 2 + q / 5);
                pictureBytes += int(jpeg.size());
                // 24000 twips at 30 percent draws each picture 7200 twips wide.
                rtf += "\\pard\\plain \\s4\\qc\\sb200\\keepn {\\*\\shppict{\\pict\\picscalex30\\picscaley30\\picw1600\\pich1200"
                       "\\picwgoal24000\\pichgoal18000\\jpegblip\r\n"
                    + jpeg.toHex() + "}}\\par\r\n";
            }
        }
    }
    rtf += "}";
    return rtf;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool photos = args.contains(QStringLiteral("--photos"));
    const qsizetype keep = args.indexOf(QStringLiteral("--keep"));

    QTemporaryDir dir;
    // Writes to the --keep file when one follows the option; otherwise the file goes into the
    // temporary folder.
    const QString path = keep > 0 && keep + 1 < args.size() ? args.at(keep + 1) : dir.filePath(QStringLiteral("book.rtf"));
    {
        // The block releases the RTF bytes and closes the file before the baseline memory is read,
        // so the book's own buffer does not count in the growth.
        int pictureBytes = 0;
        const QByteArray rtf = makeBook(photos, pictureBytes);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size())
            return 1;
        std::printf("file: %.1f MB%s (photos %.1f MB as JPEG)\n", rtf.size() / 1e6, photos ? ", 60 photos" : "",
                    pictureBytes / 1e6);
    }

    const long before = currentKb();
    double best = 1e300;
    int blocks = 0;
    long peak = 0;
    // Each run reads into a new document that is destroyed at the end of the iteration. The report
    // keeps the fastest time, the highest peak and the paragraph count of the last run.
    for (int run = 0; run < 3; ++run) {
        resetPeak();
        QTextDocument document;
        QTextCursor cursor(&document);
        RtfReader reader;
        QElapsedTimer timer;
        timer.start();
        if (!reader.readFile(path, cursor, RtfReader::ReplaceDocument)) {
            std::printf("error: %s\n", qPrintable(reader.LastError()));
            return 1;
        }
        best = std::min(best, timer.nsecsElapsed() / 1e6);
        blocks = document.blockCount();
        peak = std::max(peak, peakKb());
    }
    std::printf("read: %.0f ms (best of 3), %d paragraphs, peak memory %.0f MB (%.0f MB more than before the read)\n",
                best, blocks, peak / 1024.0, (peak - before) / 1024.0);
    return 0;
}
