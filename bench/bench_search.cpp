// The search over a book of 10,000 questions with answers of several
// hundred characters: how long reading the book into the search takes, and
// each search after that (goal: under 50 ms). Also the progress figures of
// the question list on the same book.
//
//   bench_search            the timings
//   bench_search --pages [--keep FOLDER]
//                           the quick page estimate beside real renderings
//                           of books of different make-up (Oma layout); with
//                           --keep the books stay in FOLDER
#include "core/base/Dos.h"
#include "core/base/FontSubstitutes.h"
#include "core/book/BookProgress.h"
#include "core/book/BookSearch.h"
#include "core/book/TextCoder.h"
#include "core/book/cBook.h"
#include "core/render/RenderedBook.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "BenchSupport.h"

namespace {

// Sentences that answerText cycles through, with umlauts and ß so the searches below meet folded
// letters.
const QString Sentences[] = {
    QStringLiteral("Im Sommer fuhren wir mit der Großmutter an die Ostsee, und die Tage schienen kein Ende zu nehmen. "),
    QStringLiteral("Mein Vater arbeitete in der Fabrik am Fluss; abends roch seine Jacke nach Öl und Eisen. "),
    QStringLiteral("Wir Kinder spielten auf der Straße, bis die Laternen angingen und jemand aus dem Fenster rief. "),
    QStringLiteral("In der Schule saß ich neben Gisela, die immer Äpfel aus dem Garten ihrer Tante mitbrachte. "),
    QStringLiteral("Sonntags gab es Braten, und danach gingen alle zusammen über die Felder bis zum Wald. "),
    QStringLiteral("Als der erste Fernseher kam, versammelte sich die halbe Nachbarschaft in unserer Stube. "),
    QStringLiteral("Ich erinnere mich genau an den Geruch von frisch gebackenem Brot in der Küche. "),
};

// Starts at sentence (question*3) % 7 and moves on one at a time, adding a line break after every
// fourth. Question 2 with 5 sentences takes sentences 6, 0, 1, 2, a break, then 3. trimmed drops
// the final space or break, and 0 sentences gives an empty answer.
QString answerText(int question, int sentences)
{
    QString text;
    for (int s = 0; s < sentences; ++s) {
        text += Sentences[(question * 3 + s) % 7];
        if (s % 4 == 3)
            text += QLatin1Char('\n');
    }
    return text.trimmed();
}

// folder must end in a separator because file names are appended to it directly. With a layout,
// its three RTF files are copied only when they are absent, and photos are written only for
// missing files, so a kept folder is reused. Without a layout, content.xml names images whose
// files are never written.
bool writeBook(const QString &folder, int questions, int perChapter, int sentences, int answeredEvery, int photoEvery,
               const QString &layout = QString())
{
    QDir().mkpath(folder);
    if (!layout.isEmpty()) {
        for (const QString &name : {QStringLiteral("template.rtf"), QStringLiteral("titelei.rtf"), QStringLiteral("intro.rtf")})
            if (!QFile::exists(folder + name) && !QFile::copy(layout + name, folder + name))
                return false;
    }
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<book><style>1</style><name>Anna</name>"
                                 "<coverimage></coverimage><covername></covername><content>\n");
    for (int i = 0; i < questions; ++i) {
        QString image;
        // With photoEvery 7, questions 6, 13, 20, … (counting from 0) get images named with four
        // digits from i + 1, such as image-0007.jpg.
        if (photoEvery > 0 && i % photoEvery == photoEvery - 1) {
            image = QStringLiteral("image-%1.jpg").arg(i + 1, 4, 10, QLatin1Char('0'));
            if (!layout.isEmpty() && !QFile::exists(folder + image))
                BenchSupport::writePhoto(folder + image, i);
        }
        xml += QStringLiteral("<question>");
        // Opens a new chapter with a two-line title at every perChapter-th question, starting with
        // the first.
        if (i % perChapter == 0)
            xml += QStringLiteral("<chaptertitle>Kapitel %1\nErinnerungen</chaptertitle>").arg(i / perChapter + 1);
        // answeredEvery 0 leaves every answer empty; 1 answers all; 2 answers every other
        // question.
        const bool answered = answeredEvery > 0 && i % answeredEvery == 0;
        xml += QStringLiteral("<style>1</style><title>%1</title><answer>%2</answer><image>%3</image></question>\n")
                   .arg(TextCoder::Encode(QStringLiteral("Frage %1: Wie sah dein Alltag damals aus, und was hat dich geprägt?").arg(i + 1)))
                   .arg(answered ? TextCoder::Encode(answerText(i, sentences)) : QString())
                   .arg(image);
    }
    xml += QStringLiteral("</content></book>\n");
    QFile f(folder + QStringLiteral("content.xml"));
    // Fails if the file cannot be opened or if nothing was written.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(xml.toUtf8()) > 0;
}

// The book has 12 questions a chapter, 8 sentences per answer, every question answered and a photo
// named at every seventh.
int timings(const QString &folder)
{
    constexpr int Questions = 10000;
    if (!writeBook(folder, Questions, 12, 8, 1, 7))
        return 1;
    cBook book;
    if (!book.BookOpen(folder)) {
        std::fprintf(stderr, "%s\n", qPrintable(book.LastError()));
        return 1;
    }
    qsizetype chars = 0;
    // Content is numbered from 1 to ContentCount.
    for (int i = 1; i <= book.ContentCount(); ++i) {
        cContent *e = nullptr;
        book.GetContent(i, e);
        chars += e->Title.size() + e->Answer.size();
    }
    std::printf("book: %d questions, %.1f million characters of questions and answers\n", Questions, chars / 1e6);

    BenchSupport::resetPeak();
    const long before = BenchSupport::currentKb();
    std::unique_ptr<BookSearch> search;
    // Builds the search five times and keeps the best time. Each build replaces the last, so the
    // memory figure reflects one search.
    const double build = BenchSupport::bestMs(5, [&] { search = std::make_unique<BookSearch>(book); });
    std::printf("reading the book into the search: %.1f ms (memory +%.1f MB)\n", build,
                (BenchSupport::currentKb() - before) / 1024.0);

    const QString phrases[] = {
        QStringLiteral("Großmutter"),                  // in every seventh sentence: stops at 500 hits
        QStringLiteral("grossmutter"),                 // the same, folded
        QStringLiteral("GERUCH VON FRISCH"),           // a phrase
        QStringLiteral("die Laternen angingen und"),   // a phrase over a sentence's end
        QStringLiteral("Frage 9999:"),                 // one question
        QStringLiteral("Schreibmaschine"),             // nowhere: the whole book is read
        QStringLiteral("e"),                           // one letter
    };
    for (const QString &phrase : phrases) {
        bool more = false;
        QList<SearchHit> hits;
        // The best of nine runs, with the hits capped at BookSearch::MaxHits. more reports whether
        // further hits were left out.
        const double ms = BenchSupport::bestMs(9, [&] { hits = search->find(phrase, BookSearch::MaxHits, &more); });
        std::printf("search %-30s %7.2f ms  %lld hits%s\n", qPrintable(QLatin1Char('"') + phrase + QLatin1Char('"')), ms,
                    static_cast<long long>(hits.size()), more ? " (more)" : "");
    }
    const double counting = BenchSupport::bestMs(9, [&] { BookProgress::Count(book); });
    const double estimate = BenchSupport::bestMs(9, [&] { BookProgress::QuickEstimate(book); });
    // QuickEstimate runs once more outside the timing to print the page figure itself.
    std::printf("progress figures: %.2f ms, page estimate: %.2f ms (%.0f pages)\n", counting, estimate,
                BookProgress::QuickEstimate(book));
    return 0;
}

// Writes each book make-up into its own folder, renders it with the Oma layout files and prints
// the rendered page count beside the quick estimate.
int pages(const QString &root)
{
    FontSubstitutes::install();
    // The layout files are looked up relative to the executable's folder.
    const QString layout = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Template/Oma/");
    if (!QFileInfo::exists(layout + QStringLiteral("template.rtf"))) {
        std::fprintf(stderr, "no layout files in %s (build kvendo_data first)\n", qPrintable(layout));
        return 1;
    }
    struct MakeUp {
        const char *name;
        int questions, perChapter, sentences, answeredEvery, photoEvery;
    };
    const MakeUp books[] = {
        {"nothing answered", 117, 10, 0, 0, 0},
        {"short answers, all", 117, 10, 2, 1, 0},
        {"middle answers, half", 117, 10, 8, 2, 0},
        {"long answers, all", 117, 10, 16, 1, 0},
        {"long answers, photos", 110, 10, 16, 1, 2},
        {"few, long, 3 chapters", 30, 10, 40, 1, 5},
        {"many chapters, short", 120, 4, 3, 1, 0},
        // Not among those the figures were fitted to:
        {"mixed", 117, 9, 5, 3, 4},
        {"very long, few", 20, 10, 80, 1, 0},
        {"photos only", 60, 10, 0, 0, 1},
        {"one answer a chapter", 117, 10, 12, 10, 0},
    };
    std::printf("%-24s %8s %8s %8s\n", "book", "rendered", "estimate", "error");
    int n = 0;
    for (const MakeUp &m : books) {
        // Uses folders pages1/, pages2/, … numbered in table order, each with a trailing separator
        // as writeBook needs.
        const QString folder = root + QStringLiteral("/pages%1/").arg(++n);
        if (!writeBook(folder, m.questions, m.perChapter, m.sentences, m.answeredEvery, m.photoEvery, layout))
            return 1;
        cBook book;
        if (!book.BookOpen(folder))
            return 1;
        const double estimate = BookProgress::QuickEstimate(book);
        RenderedBook rendered;
        if (!rendered.Render(book)) {
            std::fprintf(stderr, "%s\n", qPrintable(rendered.LastError()));
            return 1;
        }
        // The error is relative to the rendered count: an estimate of 110 against 100 rendered
        // pages prints +10%.
        std::printf("%-24s %8d %8.0f %+7.0f%%\n", m.name, rendered.pageCount(), estimate,
                    (estimate - rendered.pageCount()) * 100.0 / rendered.pageCount());
    }
    return 0;
}

}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const int keep = app.arguments().indexOf(QStringLiteral("--keep"));
    const QString root = keep > 0 && keep + 1 < app.arguments().size() ? app.arguments().at(keep + 1) : dir.path();
    // --keep only affects --pages. The timings always use a large/ folder in the temporary
    // directory.
    if (app.arguments().contains(QStringLiteral("--pages")))
        return pages(root);
    return timings(dir.path() + QStringLiteral("/large/"));
}
