#pragma once

#include <QList>
#include <QString>

class cBook;

namespace RichText {
struct PageSetup;
}

// What a print service would complain about in a book, found before it is
// ordered: photos too small for the size they print at, chapters that
// would be missing, an incomplete cover, too many pages. Only advice: the
// order itself is refused by the page limit alone, as before.
namespace Preflight {

// Printed resolution of a photo below which it may look soft, and below
// which it had better be replaced; in pixels per inch.
constexpr int WarnPpi = 200;
constexpr int ReplacePpi = 120;
// From this many pages on the book nears the limit; above MaxPages it
// cannot be printed.
constexpr int WarnPages = 252;
constexpr int MaxPages = 300;

struct Finding {
    enum class Kind { Photo, EmptyChapter, CoverPhoto, CoverName, Pages };
    Kind kind = Kind::Photo;
    bool severe = false; // a photo to replace, a book too long to print
    int question = 0;    // the question it leads to (1-based), 0 for none
    int value = 0;       // photo: printed pixels per inch; pages: the page count
    int limit = 0;       // pages: the limit reached (WarnPages or MaxPages)
    QString text;        // photo: the start of its question; chapter: its title

    // One line as kvendo-tool prints it ("photo: 12: 143 ppi").
    QString toolLine() const;
    // The finding in plain German for the lists of the order dialog and
    // the print preview.
    QString message() const;
};

// The findings in book order (photos and chapters), then the cover and the
// page count. The photos are measured as the renderer places them on a page
// of that set-up; a pageCount below 0 leaves the page count out.
QList<Finding> check(cBook &book, const RichText::PageSetup &page, int pageCount);
// As above, with the page set-up of the book's layout file "template.rtf"
// (the one the renderer uses). Without it no photo is measured.
QList<Finding> check(cBook &book, int pageCount);

// The start of a question's text for a finding: its lines joined, cut after
// about forty characters.
QString textStart(const QString &title);

}
