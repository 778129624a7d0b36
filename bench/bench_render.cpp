// Renders a reference book of about 300 pages (110 questions with long
// answers, 60 photos of 1600 x 1200 pixels, the real layout of a book type)
// as the print preview and the order command do, writes its PDF, and
// reports time and peak memory of each step.
//
//   bench_render [BOOKTYPE] [--keep FOLDER]
//
// With --keep the generated book folder is written to FOLDER and kept, so
// that the same content can be fed to other tools.
#include "core/base/Dos.h"
#include "core/base/FontSubstitutes.h"
#include "core/base/Globals.h"
#include "core/book/TextCoder.h"
#include "core/book/cBook.h"
#include "core/render/RenderedBook.h"
#include "core/richtext/PageLayout.h"
#include "core/richtext/RichTextDocument.h"
#include "core/rtf/RichTextTypes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>

#include <cstdio>
#include <ctime>

#include "BenchSupport.h"

using namespace BenchSupport;

namespace {

// How the pages are cut: paragraphs split over two pages, and single lines of
// a widow-controlled paragraph left alone at a page's foot or top (the rules
// allow none unless the paragraph is taller than a page).
QString breakReport(const RichText::RichTextDocument &doc)
{
    const RichText::PageLayout &pages = doc.pages();
    const QTextDocument *laid = pages.layoutDocument();
    int split = 0;
    int alone = 0;
    for (QTextBlock b = laid->begin(); b.isValid(); b = b.next()) {
        const QTextLayout *tl = b.layout();
        if (!tl || tl->lineCount() < 2)
            continue;
        const int count = tl->lineCount();
        const int firstPage = pages.pageOfPosition(b.position());
        const int lastPage = pages.pageOfPosition(b.position() + tl->lineAt(count - 1).textStart());
        if (firstPage == lastPage)
            continue;
        int onFirst = 0;
        int onLast = 0;
        for (int i = 0; i < count; ++i) {
            const int page = pages.pageOfPosition(b.position() + tl->lineAt(i).textStart());
            onFirst += page == firstPage;
            onLast += page == lastPage;
        }
        ++split;
        if (b.blockFormat().boolProperty(RichText::WidowControlProperty) && (onFirst < 2 || onLast < 2))
            ++alone;
    }
    return QStringLiteral("paragraphs split over two pages: %1, single lines left alone: %2").arg(split).arg(alone);
}

constexpr int Questions = 110;
constexpr int Photos = 60;
constexpr int QuestionsPerChapter = 10;

QString answerText(int question)
{
    // About two pages of the layout per question, in paragraphs
    // of different length as people write them.
    QStringList paragraphs;
    for (int p = 0; p < 5; ++p) {
        QString para;
        const int length = 4 + (question * 7 + p * 3) % 6;
        for (int s = 0; s < length; ++s)
            para += memoirSentence(question + p + s);
        paragraphs << para.trimmed();
    }
    return paragraphs.join(QLatin1Char('\n'));
}

bool makeBook(const QString &folder, const QString &layout)
{
    for (const QString &name : {QStringLiteral("template.rtf"), QStringLiteral("titelei.rtf"), QStringLiteral("intro.rtf")})
        if (!QFile::copy(layout + name, folder + name))
            return false;
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<book><style>1</style><name>Anna</name>"
                                 "<coverimage></coverimage><covername></covername><content>\n");
    for (int i = 0; i < Questions; ++i) {
        QString image;
        // 60 photos spread over the book.
        if (i * Photos / Questions != (i + 1) * Photos / Questions) {
            image = QStringLiteral("image-%1.jpg").arg(i + 1, 3, 10, QLatin1Char('0'));
            writePhoto(folder + image, i);
        }
        xml += QStringLiteral("<question>");
        if (i % QuestionsPerChapter == 0)
            xml += QStringLiteral("<chaptertitle>Kapitel %1\nErinnerungen</chaptertitle><chapterinfo>%2</chapterinfo>")
                       .arg(i / QuestionsPerChapter + 1)
                       .arg(TextCoder::Encode(QStringLiteral("Von den Jahren, die uns geprägt haben.")));
        const bool history = i % 5 == 4;
        xml += QStringLiteral("<style>%1</style><title>%2</title><answer>%3</answer><image>%4</image></question>\n")
                   .arg(history ? 2 : 1)
                   .arg(TextCoder::Encode(history ? QStringLiteral("19%1\nDas Jahr, in dem vieles anders wurde\nund wir umzogen").arg(50 + i % 40)
                                                  : QStringLiteral("Frage %1: Wie sah dein Alltag damals aus, und was hat dich geprägt?").arg(i + 1)))
                   .arg(TextCoder::Encode(answerText(i)))
                   .arg(image);
    }
    xml += QStringLiteral("</content></book>\n");
    QFile f(folder + QStringLiteral("content.xml"));
    return f.open(QIODevice::WriteOnly) && f.write(xml.toUtf8()) > 0;
}

}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    FontSubstitutes::install();
    QStringList args = app.arguments().mid(1);
    QString keep;
    const int keepAt = args.indexOf(QStringLiteral("--keep"));
    if (keepAt >= 0 && keepAt + 1 < args.size()) {
        keep = args.at(keepAt + 1);
        args.remove(keepAt, 2);
    }
    const QString type = args.value(0, QStringLiteral("Oma"));
    const QString layout = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Template/") + type + QLatin1Char('/');
    if (!QFileInfo::exists(layout + QStringLiteral("template.rtf"))) {
        std::fprintf(stderr, "no layout files in %s (build kvendo_data first)\n", qPrintable(layout));
        return 1;
    }

    QTemporaryDir tmp;
    const QString folder = Dos::AddBackslash(keep.isEmpty() ? tmp.path() : QDir(keep).absolutePath());
    QDir().mkpath(folder);
    if (!makeBook(folder, layout)) {
        std::fprintf(stderr, "cannot write the book to %s\n", qPrintable(folder));
        return 1;
    }
    Global::BookPath = folder;
    cBook book;
    if (!book.BookOpen(Global::BookPath)) {
        std::fprintf(stderr, "%s\n", qPrintable(book.LastError()));
        return 1;
    }
    std::printf("book: %d questions, %d photos of 1600 x 1200, layout %s\n", Questions, Photos, qPrintable(type));
    std::printf("peak before rendering: %.1f MB\n", peakKb() / 1024.0);

    resetPeak();
    QElapsedTimer t;
    t.start();
    // Processor time beside the wall clock: on a shared machine the wall
    // clock also counts the time other processes had the processor.
    std::clock_t cpu = std::clock();
    const auto cpuMs = [&cpu] {
        const std::clock_t now = std::clock();
        const double ms = double(now - cpu) * 1000.0 / CLOCKS_PER_SEC;
        cpu = now;
        return ms;
    };
    RenderedBook rendered;
    if (!rendered.Render(book)) {
        std::fprintf(stderr, "%s\n", qPrintable(rendered.LastError()));
        return 1;
    }
    const double renderMs = t.nsecsElapsed() / 1e6;
    const double renderCpu = cpuMs();
    const long renderPeak = peakKb();
    std::printf("render: %d pages in %.0f ms (processor %.0f ms), peak %.1f MB\n", rendered.pageCount(), renderMs, renderCpu,
                renderPeak / 1024.0);
    std::printf("%s\n", qPrintable(breakReport(*rendered.document())));

    t.restart();
    QString error;
    const QString pdf = folder + QStringLiteral("book.pdf");
    if (!rendered.exportPdf(pdf, {}, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double pdfMs = t.nsecsElapsed() / 1e6;
    const double pdfCpu = cpuMs();
    std::printf("pdf: %.1f MB in %.0f ms (processor %.0f ms), peak %.1f MB\n", QFileInfo(pdf).size() / 1048576.0, pdfMs, pdfCpu,
                peakKb() / 1024.0);
    std::printf("total: %.0f ms (processor %.0f ms)\n", renderMs + pdfMs, renderCpu + pdfCpu);
    return 0;
}
