#pragma once

class QPainter;

namespace RichText {

class PageLayout;

// Draws one page of a laid-out document, in layout device units with the
// page's top left corner at the painter's origin. The page view and the PDF
// writer both draw through here, so they show the same pages. Only what lies
// on the page is drawn; the footer, with its page number, on every page from
// the layout's first footer page on.
namespace PagePainter {

void paintPage(QPainter *painter, const PageLayout &layout, int pageIndex);

// Size of a page in layout device units.
double pageWidth(const PageLayout &layout);
double pageHeight(const PageLayout &layout);

}

}
