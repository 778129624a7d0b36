// Lays out and writes the PDF of a book of about 300 pages with 60 photos of
// 1600 x 1200 pixels, built the way the renderer builds it (named styles,
// keep-with-next headings, chapters on new pages, photos scaled to the text
// width or half the text height, a footer with page numbers), and reports
// time and peak memory of each step. Options: --keep-pdf FILE keeps the PDF,
// --write-rtf FILE writes the same book as RTF for a comparison with a word
// processor's conversion (kvendo-tool rtf-to-pdf against soffice).
#include "core/richtext/PageLayout.h"
#include "core/richtext/PictureHandler.h"
#include "core/richtext/RichTextDocument.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdio>
#include <ctime>

using namespace RichText;

#include "BenchSupport.h"

using namespace BenchSupport;

namespace {

// Builds one named style in Liberation Serif. The size is in points, and before and after become
// the block's top and bottom margins. writeRtf repeats these values in RTF units: \fs is twice the
// point size (20 points is \fs40), and spacing is 20 twips a point (12 before is \sb240, 4 after
// is \sa80).
NamedStyle style(const QString &name, double size, bool bold, double before, double after)
{
    NamedStyle s;
    s.name = name;
    s.charFormat.setFontFamilies({QStringLiteral("Liberation Serif")});
    s.charFormat.setFontPointSize(size);
    s.charFormat.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    s.blockFormat.setTopMargin(before);
    s.blockFormat.setBottomMargin(after);
    return s;
}

// main and the heading count look up these six styles by name. Only the chapter title forces a
// page break. The chapter title always keeps with the next paragraph, and the question does so
// unless BENCH_NO_KEEP is set.
StyleSheet bookStyles()
{
    StyleSheet sheet;
    NamedStyle chapter = style(QStringLiteral("ChapterTitleSingleLine"), 20, true, 0, 24);
    chapter.blockFormat.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    chapter.blockFormat.setProperty(KeepWithNextProperty, true);
    chapter.blockFormat.setAlignment(Qt::AlignHCenter);
    sheet.styles << chapter;
    NamedStyle question = style(QStringLiteral("Question"), 12, true, 12, 6);
    // Setting BENCH_NO_KEEP turns keep-with-next off for questions only, so the printed count of
    // headings left alone at a page foot can be compared with and without it.
    question.blockFormat.setProperty(KeepWithNextProperty, !qEnvironmentVariableIsSet("BENCH_NO_KEEP"));
    sheet.styles << question;
    NamedStyle paragraph = style(QStringLiteral("Paragraph"), 11, false, 0, 4);
    paragraph.blockFormat.setAlignment(Qt::AlignJustify);
    paragraph.blockFormat.setTextIndent(12);
    sheet.styles << paragraph;
    sheet.styles << style(QStringLiteral("Image"), 11, false, 0, 6);
    sheet.styles << style(QStringLiteral("SpaceParagraph"), 6, false, 0, 0);
    NamedStyle footer = style(QStringLiteral("Footer"), 9, false, 0, 0);
    footer.blockFormat.setAlignment(Qt::AlignHCenter);
    sheet.styles << footer;
    return sheet;
}

// The scale is one whole percent used for both axes, and if the picture cannot be inserted nothing
// is scaled. Example: a picture 1600 wide and 1200 high, in a text area 1200 wide and 1600 high,
// first gets 1200*100/1600 = 75. Its height at that scale is 900, which exceeds half the text
// height (800), so the scale becomes 800*100/1200 = 66. Integer division rounds down, so the
// result stays within both limits.
void placePhoto(RichTextDocument &doc, const QString &file)
{
    // The renderer's rule: fit the text width, at most half the text height.
    if (!doc.insertPicture(file))
        return;
    const PageSetup &s = doc.pageSetup();
    const int w = doc.pictureWidth(), h = doc.pictureHeight();
    const int textWidth = s.textWidth();
    const int halfHeight = s.textHeight() / 2;
    int scale = textWidth < w ? textWidth * 100 / w : 100;
    if (halfHeight < h * scale / 100)
        scale = halfHeight * 100 / h;
    doc.setPictureScale(scale, scale);
    const int scaled = w * scale / 100;
    // A picture narrower than the text width by more than 300 is centred by half the spare width;
    // a wider one starts at the margin. With a text width of 1200, a scaled width of 800 gives an
    // offset of 200, while 1000 gives 0 because it is not below 900.
    doc.setPictureOffsetX(scaled < textWidth - 300 ? (textWidth - scaled) / 2 : 0);
}

// The same book as an RTF file, for comparing rtf-to-pdf with a word
// processor's conversion of the very same input.
bool writeRtf(const QString &path, const QStringList &photos, int chapters, int questions, const QString &sentence)
{
    // Returns false only if the file cannot be opened for writing or if the file reports an error
    // at the end.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    auto text = [](const QString &s) {
        QByteArray out;
        for (QChar ch : s) {
            if (ch.unicode() < 128)
                out += char(ch.unicode());
            else
                out += "\\u" + QByteArray::number(ch.unicode()) + '?';
        }
        return out;
    };
    // The paper size and margins, in twips, are the same numbers main gives the PageSetup. The
    // text width is therefore 8391 - 2*1134 = 6123 twips. The stylesheet repeats the sizes of
    // bookStyles, and the footer holds a PAGE field.
    f.write("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\n"
            "{\\stylesheet{\\s0\\fs22 Normal;}"
            "{\\s1\\qc\\sa480\\keepn\\pagebb\\b\\fs40\\sbasedon0 ChapterTitleSingleLine;}"
            "{\\s2\\sb240\\sa120\\keepn\\b\\fs24\\sbasedon0 Question;}"
            "{\\s3\\qj\\fi240\\sa80\\fs22\\sbasedon0 Paragraph;}"
            "{\\s4\\sa120\\fs22\\sbasedon0 Image;}"
            "{\\s5\\fs12\\sbasedon0 SpaceParagraph;}}\n"
            "\\paperw8391\\paperh11906\\margl1134\\margr1134\\margt1134\\margb1418\n"
            "{\\footer\\pard\\qc\\fs18{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}\n");
    int photo = 0;
    // Mirrors main's loops, with the same chapter and question counts, answer lengths and photo
    // positions. Each paragraph repeats its style's properties after \plain, so it is formatted
    // alike even where the stylesheet is not applied.
    for (int c = 0; c < chapters; ++c) {
        f.write("\\pard\\plain\\s1\\qc\\sa480\\keepn\\pagebb\\b\\fs40 Kapitel " + QByteArray::number(c + 1) + "\\par\n");
        for (int q = 0; q < questions; ++q) {
            f.write("\\pard\\plain\\s2\\sb240\\sa120\\keepn\\b\\fs24 "
                    + text(QStringLiteral("Woran erinnern Sie sich besonders gern (%1.%2)?").arg(c + 1).arg(q + 1)) + "\\par\n");
            // These are main's two answer lengths: the first has 2 to 7 sentences and the second 1
            // to 7.
            for (const int n : {2 + (c * 7 + q * 3) % 6, 1 + (c * 5 + q) % 7})
                f.write("\\pard\\plain\\s3\\qj\\fi240\\sa80\\fs22 " + text(sentence.repeated(n)) + "\\par\n");
            // Of the 330 questions, the flat indices 2, 7, …, 327 qualify, which is 66 places. The
            // photos.size() check stops after the 60th photo.
            if ((c * questions + q) % 5 == 2 && photo < photos.size()) {
                QFile img(photos[photo++]);
                img.open(QIODevice::ReadOnly);
                // 1600 x 1200 pixels scaled to the text width of 6123 twips.
                f.write("\\pard\\plain\\s4\\sa120\\fs22 {\\pict\\jpegblip\\picw1600\\pich1200"
                        "\\picwgoal24000\\pichgoal18000\\picscalex25\\picscaley25\n");
                // Writes the JPEG bytes as hex in lines of 128 characters. RTF readers skip line
                // breaks inside picture data. With 24000 twips at 25 percent, the picture is 6000
                // twips wide, just inside the text width.
                const QByteArray hex = img.readAll().toHex();
                for (qsizetype i = 0; i < hex.size(); i += 128)
                    f.write(hex.mid(i, 128) + '\n');
                f.write("}\\par\n");
            }
            // An empty SpaceParagraph closes each question, as in main.
            f.write("\\pard\\plain\\s5\\fs12 \\par\n");
        }
    }
    f.write("}\n");
    // Reports success only if no write error was recorded on the file along the way.
    return f.error() == QFile::NoError;
}

}

int main(int argc, char *argv[])
{
    // Uses the offscreen platform, so the benchmark runs without a display, unless the caller has
    // already chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // --write-rtf FILE: also write the book as RTF (with copies of the photos).
    const QStringList args = app.arguments();
    // indexOf returns -1 when the option is absent. Requiring a value above 0 skips the program
    // name, and the +1 check needs a file name to follow.
    const int rtfArg = int(args.indexOf(QStringLiteral("--write-rtf")));
    const QString rtfPath = rtfArg > 0 && rtfArg + 1 < args.size() ? args.at(rtfArg + 1) : QString();
    QTemporaryDir dir;
    const int photos = 60;
    QStringList files;
    // Writes the photos as image-001.jpg to image-060.jpg in the temporary folder, which removes
    // them when dir is destroyed at exit.
    for (int i = 0; i < photos; ++i) {
        files << dir.filePath(QStringLiteral("image-%1.jpg").arg(i + 1, 3, 10, QLatin1Char('0')));
        writePhoto(files.last(), i);
    }
    qint64 photoBytes = 0;
    for (const QString &f : files)
        photoBytes += QFileInfo(f).size();
    // The baseline is taken after the photos are written. The next reading, after the own-format
    // round trip, covers building and that round trip together.
    resetPeak();
    const long startKb = peakKb();

    QElapsedTimer t;
    t.start();
    RichTextDocument doc;
    PageSetup a5;
    a5.paperWidth = 8391;
    a5.paperHeight = 11906;
    a5.marginLeft = a5.marginRight = 1134;
    a5.marginTop = 1134;
    a5.marginBottom = 1418;
    doc.setPageSetup(a5);
    doc.setStyleSheet(bookStyles());
    doc.suspendUpdates();
    const QString sentence = QStringLiteral("Als ich ein Kind war, wohnten wir in einem kleinen Haus am Rand der Stadt; "
                                            "im Sommer spielten wir bis zur Dämmerung draußen, und Großmutter rief uns mit einer Glocke. ");
    // 33 chapters of 10 questions make 330 questions.
    const int chapters = 33, questions = 10;
    // The RTF copy is written before the document is built, from the same photo list and counts. A
    // failure is only reported and does not stop the run.
    if (!rtfPath.isEmpty() && !writeRtf(rtfPath, files, chapters, questions, sentence))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(rtfPath));
    int photo = 0;
    for (int c = 0; c < chapters; ++c) {
        doc.setParagraphStyle(QStringLiteral("ChapterTitleSingleLine"));
        doc.setSelectedText(QStringLiteral("Kapitel %1\r\n").arg(c + 1));
        for (int q = 0; q < questions; ++q) {
            doc.setParagraphStyle(QStringLiteral("Question"));
            doc.setSelectedText(QStringLiteral("Woran erinnern Sie sich besonders gern (%1.%2)?\r\n").arg(c + 1).arg(q + 1));
            doc.setParagraphStyle(QStringLiteral("Paragraph"));
            // Answers of different lengths, so questions fall anywhere on a page.
            doc.setSelectedText(sentence.repeated(2 + (c * 7 + q * 3) % 6) + QStringLiteral("\r\n")
                                + sentence.repeated(1 + (c * 5 + q) % 7) + QStringLiteral("\r\n"));
            // Same condition as in writeRtf, so both books carry their photos at the same
            // questions.
            if ((c * questions + q) % 5 == 2 && photo < photos) {
                doc.setParagraphStyle(QStringLiteral("Image"));
                placePhoto(doc, files[photo++]);
                doc.setSelectedText(QStringLiteral("\r\n"));
            }
            doc.setParagraphStyle(QStringLiteral("SpaceParagraph"));
            doc.setSelectedText(QStringLiteral("\r\n"));
        }
    }
    // The footer is added once the body is complete: first the footer, then its page number, then
    // its style.
    doc.addFooter();
    doc.insertFooterPageNumber();
    doc.setFooterParagraphStyle(QStringLiteral("Footer"));
    doc.resumeUpdates();
    const double buildMs = t.nsecsElapsed() / 1e6;

    t.restart();
    const QString own = dir.filePath(QStringLiteral("tmp.tx"));
    // The document saves to its own format and loads back into the same object, so layout and PDF
    // writing run on the loaded document. A failure in either step exits with 1 and the last
    // error.
    if (!doc.save(own, RichTextDocument::Format::Own) || !doc.load(own, RichTextDocument::Format::Own)) {
        std::fprintf(stderr, "own format: %s\n", qPrintable(doc.lastError()));
        return 1;
    }
    const double ownMs = t.nsecsElapsed() / 1e6;

    const long ownKb = peakKb();
    resetPeak();
    t.restart();
    std::clock_t cpu = std::clock();
    // The pageCount call is timed as the layout step, in wall time and in process time from
    // std::clock.
    const int pages = doc.pageCount();
    const double layoutCpuMs = double(std::clock() - cpu) * 1000 / CLOCKS_PER_SEC;
    const double layoutMs = t.nsecsElapsed() / 1e6;
    const long afterLayoutKb = peakKb();
    resetPeak();
    int alone = 0;
    // Walks every block that has a successor. It counts Question headings whose last position
    // (position + length - 1, the length including the block separator) lies on an earlier page
    // than the start of the next block.
    for (QTextBlock b = doc.document()->begin(); b.isValid() && b.next().isValid(); b = b.next())
        if (b.blockFormat().stringProperty(StyleNameProperty) == QLatin1String("Question")
            && doc.pageOfPosition(b.position() + b.length() - 1) < doc.pageOfPosition(b.next().position()))
            ++alone;

    t.restart();
    cpu = std::clock();
    const QString pdf = dir.filePath(QStringLiteral("book.pdf"));
    // The difference in the decode counter around the PDF save gives the number of pictures
    // decoded while writing the PDF.
    const int decodesBefore = PictureHandler::decodeCount();
    if (!doc.save(pdf, RichTextDocument::Format::Pdf)) {
        std::fprintf(stderr, "pdf: %s\n", qPrintable(doc.lastError()));
        return 1;
    }
    const double pdfMs = t.nsecsElapsed() / 1e6;
    const double pdfCpuMs = double(std::clock() - cpu) * 1000 / CLOCKS_PER_SEC;
    const long endKb = peakKb();

    std::printf("pages: %d (photos %d, %.1f MB as files; moved breaks %d)\n", pages, photo,
                photoBytes / 1048576.0, doc.pages().movedBreaks());
    std::printf("build document:        %8.0f ms\n", buildMs);
    std::printf("own format save+load:  %8.0f ms\n", ownMs);
    std::printf("layout:                %8.0f ms\n", layoutMs);
    std::printf("write PDF:             %8.0f ms (%d pictures decoded, PDF %.1f MB)\n", pdfMs,
                PictureHandler::decodeCount() - decodesBefore, QFileInfo(pdf).size() / 1048576.0);
    std::printf("layout + PDF:          %8.0f ms (processor time %.0f ms)\n", layoutMs + pdfMs, layoutCpuMs + pdfCpuMs);
    std::printf("headings left alone at a page foot: %d\n", alone);
    std::printf("peak memory: before %ld MB; building and own format %ld MB; layout %ld MB; PDF %ld MB\n",
                startKb / 1024, ownKb / 1024, afterLayoutKb / 1024, endKb / 1024);
    // Copies the PDF after the report, while the temporary folder still holds it. QFile::copy does
    // not overwrite a file that already exists at the target.
    const int pdfArg = int(args.indexOf(QStringLiteral("--keep-pdf")));
    if (pdfArg > 0 && pdfArg + 1 < args.size())
        QFile::copy(pdf, args.at(pdfArg + 1));
    return 0;
}
