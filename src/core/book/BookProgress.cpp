#include "BookProgress.h"

#include "BookFiles.h"
#include "cBook.h"

#include <cmath>

namespace BookProgress {

namespace {

// The book's design in line equivalents, fitted to renderings of books of
// different make-up with the catalogues' layout (page 17 x 24 cm, answers in
// 11.5 pt with 1.3 line spacing, each chapter on a new page with its title
// set low, titles kept with their answers, photos at most half the text
// height and never split). bench/bench_search --pages compares them with
// real renderings (within about a tenth).
constexpr double FrontPages = 5;            // title pages and introduction
constexpr double LinesPerPage = 21;
constexpr double AnswerCharsPerLine = 62;
constexpr double QuestionCharsPerLine = 48; // bold and larger
constexpr double InfoCharsPerLine = 48;
constexpr double ChapterTitleLines = 12;    // the title with the space above it
constexpr double PhotoLines = 16;           // with the room a photo leaves at a page's foot
constexpr double SpaceLines = 2;            // the empty line between questions

// Lines a text fills: every paragraph at least one.
double textLines(const QString &text, double charsPerLine)
{
    double lines = 0;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        lines += std::max(1.0, std::ceil(double(end - start) / charsPerLine));
        start = end + 1;
    }
    return lines;
}

bool printsPhoto(const cContent &e)
{
    return IsBareFileName(e.Image);
}

}

Figures Count(const cBook &book)
{
    Figures f;
    f.questions = book.ContentCount();
    for (int i = 1; i <= book.ContentCount(); ++i) {
        cContent *e = nullptr;
        if (!book.GetContent(i, e) || !e)
            continue;
        if (!e->ChapterTitle.isEmpty())
            f.chapters.append({i, 0, 0});
        const bool answered = !e->Answer.isEmpty();
        if (answered)
            ++f.answered;
        if (printsPhoto(*e))
            ++f.photos;
        if (!f.chapters.isEmpty()) {
            ++f.chapters.back().questions;
            if (answered)
                ++f.chapters.back().answered;
        }
    }
    return f;
}

double QuickEstimate(const cBook &book)
{
    double pages = FrontPages;
    double lines = 0;         // of the chapter being counted
    bool printed = false;     // whether that chapter has anything to print
    const auto closeChapter = [&] {
        if (printed)
            pages += std::ceil(lines / LinesPerPage);
        lines = 0;
        printed = false;
    };
    for (int i = 1; i <= book.ContentCount(); ++i) {
        cContent *e = nullptr;
        if (!book.GetContent(i, e) || !e)
            continue;
        if (!e->ChapterTitle.isEmpty()) {
            closeChapter();
            lines = ChapterTitleLines;
            if (!e->ChapterInfo.isEmpty())
                lines += textLines(e->ChapterInfo, InfoCharsPerLine) + SpaceLines;
        }
        const bool photo = printsPhoto(*e);
        if (e->Answer.isEmpty() && !photo)
            continue;
        printed = true;
        lines += textLines(e->Title, QuestionCharsPerLine) + SpaceLines;
        if (!e->Answer.isEmpty())
            lines += textLines(e->Answer, AnswerCharsPerLine);
        if (photo)
            lines += PhotoLines;
    }
    closeChapter();
    return pages;
}

Pages PrintedPages(const cBook &book)
{
    const double estimate = QuickEstimate(book);
    if (book.RenderedPages() <= 0)
        return {int(std::lround(estimate)), false, false};
    const double moved = estimate - book.EstimateAtRendering();
    const int pages = std::max(1, int(std::lround(book.RenderedPages() + moved)));
    return {pages, true, std::abs(moved) < 1e-9};
}

}
