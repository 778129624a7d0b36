#include "BookProgress.h"

#include "BookFiles.h"
#include "cBook.h"

#include <cmath>

namespace BookProgress {

namespace {

// The book's design in round figures, measured on rendered books of every
// type (page 17 x 24 cm, text 12.4 x 19 cm, answers in 11.5 pt with 1.3 line
// spacing, each chapter on a new page). See bench/bench_search.cpp for the
// comparison with real renderings.
constexpr double FrontPages = 5;            // title pages and introduction
constexpr double LinesPerPage = 29;
constexpr double AnswerCharsPerLine = 68;
constexpr double QuestionCharsPerLine = 60;
constexpr double InfoCharsPerLine = 55;
constexpr double ChapterTitleLines = 7;     // the title with its space above and below
constexpr double PhotoLines = 14;           // a photo takes up to half the text height
constexpr double SpaceLines = 1;            // the empty line between questions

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
