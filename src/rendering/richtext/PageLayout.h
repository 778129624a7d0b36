#pragma once

#include "RichTextTypes.h"

#include <QList>
#include <memory>

class QTextDocument;

namespace RichText {

// A document laid out in pages against the layout device. It works on a
// copy of the document whose lengths are converted for Qt's layout, so the
// document itself keeps the units it is saved in. Positions are the same in
// both. Pages and lines are counted from 1, columns from 0.
class PageLayout {
public:
    // Gap between two pages of the page view, and above the first, in twips.
    static constexpr int PageGapTwips = 240;
    // Distance of the footer's foot from the paper's bottom edge, in twips.
    static constexpr int FooterDistanceTwips = 720;

    PageLayout(const QTextDocument *source, const PageSetup &setup, const QTextDocument *footer);
    ~PageLayout();

    const PageSetup &pageSetup() const { return m_setup; }
    int pageCount() const { return m_pageCount; }
    QTextDocument *layoutDocument() const { return m_doc.get(); }
    QTextDocument *footerTemplate() const { return m_footer.get(); }

    // How many keep-with-next paragraphs had to be moved to the next page.
    int keepWithNextMoves() const { return m_keepMoves; }

    int pageOfPosition(int position) const;
    struct Place {
        int page = 0;
        int line = 0;
        int column = 0;
    };
    Place placeOf(int position) const;
    // -1 when the page has no such line; a column past the line's end is
    // taken as its end.
    int positionOf(int page, int line, int column) const;

    // Top of the line holding position, in twips from the top of the page
    // view's stack of pages (gaps included); the scroll position uses the same
    // measure.
    double lineTopInStackTwips(int position) const;
    static double pageTopInStackTwips(const PageSetup &setup, int pageIndex);

    // Height of the whole text laid out in one column of the given width (no
    // pages), in twips.
    static double textHeightTwips(const QTextDocument *source, double widthTwips);

private:
    struct Line {
        int start;
        int length;
        double top;
        int page;  // 0-based
        int block; // block number in the layout copy
    };
    void normaliseBreaks();
    void layOut();
    int moveOneKeepWithNext(int fromLine); // line to go on from, -1 when done
    void collectLines();
    int lineIndexOf(int position) const;

    PageSetup m_setup;
    std::unique_ptr<QTextDocument> m_doc;
    std::unique_ptr<QTextDocument> m_footer;
    QList<Line> m_lines;
    QList<int> m_firstLineOfPage;
    int m_pageCount = 1;
    int m_keepMoves = 0;
};

}
