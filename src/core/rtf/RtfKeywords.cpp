/*
 * Maps RTF control-word names to the Keyword values the parser switches on. buildTable lists each
 * name with its keyword. keywordFor builds the hash once, on its first call, through a
 * function-local static, and answers every later lookup from it, returning Keyword::Unknown for
 * names it lacks.
 */
#include "RtfKeywords.h"

#include <QHash>

namespace Rtf {

namespace {

using K = Keyword;

QHash<QByteArray, Keyword> buildTable()
{
    // Several spellings share one keyword, so the parser treats them alike: \footer and \footerr
    // become Footer, \lbr is read as \line, \qd as \qj, \lin and \rin as \li and \ri, \nestcell
    // and \nestrow as \cell and \row, and \cb and \chcbpat as \highlight. Every underline style is
    // plain Underline, \sbknone and \sbkcol mean no section break, and picture formats other than
    // PNG and JPEG all map to OtherBlip. Names mapped to SkippedDestination have their whole group
    // dropped by the parser, and Transparent names are read through as if absent.
    const std::initializer_list<std::pair<const char *, Keyword>> entries = {
        {"rtf", K::Rtf}, {"ansi", K::Ansi}, {"mac", K::Mac}, {"pc", K::Pc}, {"pca", K::Pca},
        {"ansicpg", K::AnsiCpg}, {"deff", K::Deff}, {"uc", K::Uc}, {"u", K::U},
        {"fonttbl", K::FontTable}, {"colortbl", K::ColorTable}, {"stylesheet", K::StyleSheet},
        {"defchp", K::DefaultChars},
        {"fcharset", K::FontCharset}, {"cpg", K::FontCodePage},
        {"red", K::Red}, {"green", K::Green}, {"blue", K::Blue},
        {"s", K::Style}, {"cs", K::CharStyle}, {"ds", K::SectionStyle}, {"ts", K::TableStyle},
        {"sbasedon", K::BasedOn}, {"snext", K::Next},
        {"footer", K::Footer}, {"footerr", K::Footer},
        {"footerl", K::FooterOther}, {"footerf", K::FooterOther},
        {"header", K::SkippedDestination}, {"headerl", K::SkippedDestination},
        {"headerr", K::SkippedDestination}, {"headerf", K::SkippedDestination},
        {"info", K::SkippedDestination}, {"footnote", K::SkippedDestination},
        {"annotation", K::SkippedDestination}, {"objdata", K::SkippedDestination},
        {"listtable", K::SkippedDestination}, {"listoverridetable", K::SkippedDestination},
        {"revtbl", K::SkippedDestination}, {"rsidtbl", K::SkippedDestination},
        {"filetbl", K::SkippedDestination}, {"pn", K::SkippedDestination},
        {"tc", K::SkippedDestination}, {"tcn", K::SkippedDestination}, {"xe", K::SkippedDestination},
        {"txe", K::SkippedDestination}, {"rxe", K::SkippedDestination},
        {"bkmkstart", K::SkippedDestination}, {"bkmkend", K::SkippedDestination},
        {"template", K::SkippedDestination}, {"docvar", K::SkippedDestination},
        {"pgdsctbl", K::SkippedDestination}, {"ftnsep", K::SkippedDestination},
        {"ftnsepc", K::SkippedDestination}, {"aftnsep", K::SkippedDestination},
        {"aftnsepc", K::SkippedDestination}, {"do", K::SkippedDestination},
        {"field", K::Field}, {"fldinst", K::FieldInstruction}, {"fldrslt", K::FieldResult},
        {"chpgn", K::PageNumber},
        {"listtext", K::Transparent}, {"pntext", K::Transparent}, {"shprslt", K::ShapeResult},
        {"result", K::Transparent}, {"object", K::Transparent}, {"shp", K::Shape}, {"shpinst", K::ShapeInstruction},
        {"sn", K::ShapePropertyName}, {"sv", K::ShapePropertyValue}, {"shptxt", K::SkippedDestination},
        {"shpleft", K::ShapeLeft}, {"shptop", K::ShapeTop}, {"shpright", K::ShapeRight}, {"shpbottom", K::ShapeBottom},
        {"intbl", K::InTable},
        {"pict", K::Picture}, {"pngblip", K::PngBlip}, {"jpegblip", K::JpegBlip},
        {"emfblip", K::OtherBlip}, {"wmetafile", K::OtherBlip}, {"macpict", K::OtherBlip},
        {"pmmetafile", K::OtherBlip}, {"dibitmap", K::OtherBlip}, {"wbitmap", K::OtherBlip},
        {"picw", K::PicW}, {"pich", K::PicH}, {"picwgoal", K::PicWGoal}, {"pichgoal", K::PicHGoal},
        {"picscalex", K::PicScaleX}, {"picscaley", K::PicScaleY},
        {"shppict", K::ShapePicture}, {"nonshppict", K::NonShapePicture},
        {"paperw", K::PaperW}, {"paperh", K::PaperH},
        {"margl", K::MargL}, {"margr", K::MargR}, {"margt", K::MargT}, {"margb", K::MargB},
        {"pgwsxn", K::SectPaperW}, {"pghsxn", K::SectPaperH},
        {"marglsxn", K::SectMargL}, {"margrsxn", K::SectMargR},
        {"margtsxn", K::SectMargT}, {"margbsxn", K::SectMargB},
        {"pard", K::Pard}, {"ql", K::AlignLeft}, {"qc", K::AlignCenter}, {"qr", K::AlignRight},
        {"qj", K::AlignJustify}, {"qd", K::AlignJustify},
        {"li", K::LeftIndent}, {"lin", K::LeftIndent}, {"ri", K::RightIndent}, {"rin", K::RightIndent},
        {"fi", K::FirstIndent}, {"sb", K::SpaceBefore}, {"sa", K::SpaceAfter},
        {"sl", K::LineSpacing}, {"slmult", K::LineMultiple},
        {"pagebb", K::PageBreakBefore}, {"keepn", K::KeepNext}, {"keep", K::KeepTogether},
        {"widctlpar", K::WidowControl}, {"nowidctlpar", K::NoWidowControl}, {"widowctrl", K::DocumentWidowControl},
        {"hyphpar", K::Hyphenate}, {"hyphauto", K::DocumentHyphenation}, {"hyphhotz", K::HyphenationZone}, {"footery", K::FooterY},
        {"tqr", K::TabRight}, {"tqc", K::TabCenter}, {"tqdec", K::TabDecimal}, {"tx", K::TabStop},
        {"par", K::Par}, {"line", K::Line}, {"lbr", K::Line}, {"tab", K::Tab}, {"page", K::Page},
        {"column", K::Column}, {"cols", K::Columns},
        {"sect", K::Sect}, {"sectd", K::Sectd},
        {"sbknone", K::SectionNoBreak}, {"sbkcol", K::SectionNoBreak},
        {"sbkpage", K::SectionPageBreak}, {"sbkeven", K::SectionPageBreak}, {"sbkodd", K::SectionPageBreak},
        {"cell", K::Cell}, {"nestcell", K::Cell}, {"row", K::Row}, {"nestrow", K::Row},
        {"plain", K::Plain}, {"b", K::Bold}, {"i", K::Italic},
        {"ul", K::Underline}, {"uld", K::Underline}, {"uldash", K::Underline}, {"uldashd", K::Underline},
        {"uldashdd", K::Underline}, {"uldb", K::Underline}, {"ulhwave", K::Underline},
        {"ulldash", K::Underline}, {"ulth", K::Underline}, {"ulthd", K::Underline},
        {"ulthdash", K::Underline}, {"ulthdashd", K::Underline}, {"ulthdashdd", K::Underline},
        {"ulthldash", K::Underline}, {"ululdbwave", K::Underline}, {"ulw", K::Underline},
        {"ulwave", K::Underline}, {"ulnone", K::UnderlineNone},
        {"strike", K::Strike}, {"striked", K::Strike},
        {"fs", K::FontSize}, {"f", K::Font}, {"cf", K::Color}, {"highlight", K::Highlight},
        {"cb", K::Highlight}, {"chcbpat", K::Highlight},
        {"super", K::Super}, {"sub", K::Sub}, {"nosupersub", K::NoSuperSub},
        {"caps", K::Caps}, {"expnd", K::Expand}, {"expndtw", K::ExpandTwips}, {"scaps", K::SmallCaps}, {"v", K::Hidden},
        {"emdash", K::EmDash}, {"endash", K::EnDash}, {"bullet", K::Bullet},
        {"lquote", K::LQuote}, {"rquote", K::RQuote}, {"ldblquote", K::LDblQuote},
        {"rdblquote", K::RDblQuote}, {"emspace", K::EmSpace}, {"enspace", K::EnSpace},
        {"qmspace", K::QmSpace}, {"zwj", K::Zwj}, {"zwnj", K::Zwnj},
        {"ltrmark", K::LtrMark}, {"rtlmark", K::RtlMark},
    };
    // The table is sized to the list up front. Because insert replaces, a name listed twice keeps
    // its last keyword.
    QHash<QByteArray, Keyword> table;
    table.reserve(qsizetype(entries.size()));
    for (const auto &[name, keyword] : entries)
        table.insert(QByteArray(name), keyword);
    return table;
}

}

// The lookup is case-sensitive, so \B is not \b and yields Unknown.
Keyword keywordFor(QByteArrayView word)
{
    static const QHash<QByteArray, Keyword> table = buildTable();
    // fromRawData wraps the caller's bytes without copying them. The view only has to stay valid
    // for the duration of the call.
    return table.value(QByteArray::fromRawData(word.data(), word.size()), Keyword::Unknown);
}

}
