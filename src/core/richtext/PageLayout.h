#pragma once

#include "core/rtf/RichTextTypes.h"

#include <QList>
#include <memory>

class QTextDocument;

namespace RichText {

// A document laid out in pages against the layout device. It works on a
// copy of the document whose lengths are converted for Qt's layout, so the
// document itself keeps the units it is saved in. Positions are the same in
// both. Pages and lines are counted from 1, columns from 0.
//
// Qt lays the copy out as one column; the pages are slices of it, cut between
// lines by our own rules (forced breaks, keep with next, keep together, widow
// and orphan control), which Qt's pagination cannot follow.
class PageLayout {
public:
    // Gap between two pages of the page view, and above the first, in twips.
    static constexpr int PageGapTwips = 240;

    PageLayout(const QTextDocument *source, const PageSetup &setup, const QTextDocument *footer);
    ~PageLayout();

    const PageSetup &pageSetup() const { return m_setup; }
    int pageCount() const { return m_pageCount; }
    QTextDocument *layoutDocument() const { return m_doc.get(); }
    QTextDocument *footerTemplate() const { return m_footer.get(); }

    // How many pages end before the text would fill them, because a rule
    // keeps lines or paragraphs together (keep with next, keep together,
    // widows and orphans).
    int movedBreaks() const { return m_movedBreaks; }

    // The page (from 1) from which on the footer is shown: that of the first
    // paragraph marked FooterStartsProperty, else 1.
    int firstFooterPage() const { return m_firstFooterPage; }

    // The part of the one-column layout shown in a page's text area, in
    // layout device units: its top lies at the top margin, nothing below
    // bottom is shown on that page.
    struct Slice {
        double top = 0;
        double bottom = 0;
    };
    Slice pageSlice(int pageIndex) const;
    // The paragraph (block number, in the main text) that began on an
    // earlier page and goes on at the top of this one; -1 when the page
    // starts with a paragraph of its own.
    int continuedBlock(int pageIndex) const { return m_continued.value(pageIndex, -1); }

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
        double top; // where Qt put the line's box, in the one column
        int page;   // 0-based
    };
    // A line as the page breaking sees it: the room Qt's layout gave it.
    struct Slot {
        double top;      // where the line's room begins
        double bottom;   // where the next line's room begins
        double fits;     // how far down the page must reach for the line to fit
        int line;        // index into m_lines
        int block;       // block number
        int inBlock;     // line number within its block, from 0
        int blockLines;  // lines of its block
    };
    void normaliseBreaks();
    void collectLines(QList<Slot> &rooms);
    void breakPages(const QList<Slot> &rooms);
    bool breakAllowed(const QList<Slot> &rooms, int i) const;
    int lineIndexOf(int position) const;

    PageSetup m_setup;
    std::unique_ptr<QTextDocument> m_doc;
    std::unique_ptr<QTextDocument> m_footer;
    QList<Line> m_lines;
    QList<int> m_firstLineOfPage;
    QList<Slice> m_slices;
    QList<bool> m_forcedBefore;   // per block: a page break before it
    QList<quint8> m_blockRules;   // per block: which rules keep its lines
    QList<double> m_topMargins;   // per block: space before, device units
    int m_footerStart = -1;       // position of the block the footer starts at
    QList<bool> m_inMainText;     // per block: not inside a table or other frame
    QList<int> m_continued;       // per page: see continuedBlock()
    int m_pageCount = 1;
    int m_movedBreaks = 0;
    int m_firstFooterPage = 1;
};

}
