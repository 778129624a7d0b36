#pragma once

// Types shared by the RTF reader and the rich-text document: the page set-up,
// the named styles and the custom format properties that travel on
// QTextFormat objects.
//
// Units: PageSetup and the picture properties below are twips (1/1440 inch).
// Lengths in Qt's own format properties (indents, block margins, line
// heights, tab positions) are points (twips / 20), font sizes points. The
// rich-text document converts them to its layout device in one place.
//
// Pictures: a QTextImageFormat whose name() is the key of a document resource
// (QTextDocument::ImageResource) holding the encoded file bytes as a
// QByteArray (PNG or JPEG, never decoded in advance); its unscaled size in
// twips is PictureWidthTwipsProperty / PictureHeightTwipsProperty and its
// scale ImageScaleX/YProperty (percent, 100 when absent).

#include <QHash>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextFormat>

namespace RichText {

// A paragraph's alignment as the program's windows ask for it.
enum class Alignment { Left, Right, Center, Justify };

// Page size and margins of a document, in twips. The defaults are those of an
// RTF file that names none (US Letter with 1.25 inch side margins).
struct PageSetup {
    int paperWidth = 12240;
    int paperHeight = 15840;
    int marginLeft = 1800;
    int marginRight = 1800;
    int marginTop = 1440;
    int marginBottom = 1440;
    // Distance of the footer's foot from the paper's bottom edge (\footery).
    int footerDistance = 720;
    // Hyphenation zone (\hyphhotz): a word is split only when the line
    // would otherwise leave more than this empty at its end.
    int hyphenationZone = 360;

    int textWidth() const { return paperWidth - marginLeft - marginRight; }
    int textHeight() const { return paperHeight - marginTop - marginBottom; }
    bool operator==(const PageSetup &) const = default;
};

// One entry of a document's stylesheet. Paragraph styles carry both formats
// (the character format is the style's run format); character styles only
// use charFormat.
struct NamedStyle {
    enum Kind { Paragraph, Character };
    Kind kind = Paragraph;
    int number = 0;          // \sN or \csN in the file it came from
    QString name;
    QString basedOn;         // name of the parent style, resolved already
    QString next;            // name of the style a new paragraph takes after this one
    QTextBlockFormat blockFormat;
    QTextCharFormat charFormat;
};

// Style names compare as written; the table keeps the file's order too.
struct StyleSheet {
    QList<NamedStyle> styles;
    const NamedStyle *find(const QString &name) const
    {
        for (const NamedStyle &s : styles)
            if (s.name == name)
                return &s;
        return nullptr;
    }
};

// Custom properties on QTextFormat. Qt's own properties are used wherever Qt
// has one (alignment, indents, page break policy, anchors for links).
enum Property {
    StyleNameProperty = QTextFormat::UserProperty + 1, // block: name of its paragraph style
    KeepWithNextProperty,                              // block: bool, \keepn
    FieldDataProperty,                                 // char: a field's data (a link's address)
    FieldTextProperty,                                 // char: reserved for the field's shown text
    CapsProperty,                                      // char: bool, \caps
    PageNumberFieldProperty,                           // char: bool, the footer's page-number field
    ImageScaleXProperty,                               // image: horizontal scale in percent
    ImageScaleYProperty,                               // image: vertical scale in percent
    ImageOffsetXProperty,                              // image: offset from the text's left edge, twips
    PictureWidthTwipsProperty,                         // image: unscaled width, twips
    PictureHeightTwipsProperty,                        // image: unscaled height, twips
    ImageSpaceAboveProperty,                           // image: empty space above the picture, twips
    // Appended, so that files in the own format keep their meaning.
    KeepTogetherProperty,                              // block: bool, \keep: the paragraph's lines on one page
    WidowControlProperty,                              // block: bool, \widctlpar (true) / \nowidctlpar (false)
    FooterStartsProperty,                              // block: bool, the footer is shown from this block's page on
    HyphenateProperty,                                 // block: bool, \hyphpar, else the document's \hyphauto
};

}
