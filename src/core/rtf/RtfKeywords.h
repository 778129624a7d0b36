/*
 * Declares the Keyword values for the control words the parser acts on, and keywordFor, which maps
 * a word's letters to one of them. The values are grouped by the part of the document they affect,
 * and several RTF spellings may share one value.
 */
#pragma once

#include <QByteArrayView>

namespace Rtf {

// The control words the reader acts on. Every other word is ignored, as RTF
// asks of a reader.
enum class Keyword {
    // keywordFor returns this for any word missing from its table, and no handler in the parser
    // claims it.
    Unknown,
    // header and destinations
    Rtf, Ansi, Mac, Pc, Pca, AnsiCpg, Deff, Uc, U,
    FontTable, ColorTable, StyleSheet, DefaultChars,
    FontCharset, FontCodePage, Red, Green, Blue,
    Style, CharStyle, SectionStyle, TableStyle, BasedOn, Next,
    Footer, FooterOther, SkippedDestination, Transparent,
    Field, FieldInstruction, FieldResult, PageNumber,
    Picture, PngBlip, JpegBlip, OtherBlip, PicW, PicH, PicWGoal, PicHGoal, PicScaleX, PicScaleY,
    ShapePicture, NonShapePicture, Shape, ShapeInstruction, ShapeResult, ShapePropertyName, ShapePropertyValue,
    ShapeLeft, ShapeTop, ShapeRight, ShapeBottom, InTable,
    // page set-up
    PaperW, PaperH, MargL, MargR, MargT, MargB, DocumentWidowControl, DocumentHyphenation, HyphenationZone, FooterY,
    SectPaperW, SectPaperH, SectMargL, SectMargR, SectMargT, SectMargB,
    // paragraphs and breaks
    Pard, AlignLeft, AlignCenter, AlignRight, AlignJustify,
    LeftIndent, RightIndent, FirstIndent, SpaceBefore, SpaceAfter, LineSpacing, LineMultiple,
    PageBreakBefore, KeepNext, KeepTogether, WidowControl, NoWidowControl, Hyphenate, TabRight, TabCenter, TabDecimal, TabStop,
    Par, Line, Tab, Page, Column, Columns, Sect, Sectd, SectionNoBreak, SectionPageBreak,
    Cell, Row,
    // characters
    Plain, Bold, Italic, Underline, UnderlineNone, Strike, FontSize, Font, Color, Highlight,
    Super, Sub, NoSuperSub, Caps, SmallCaps, Hidden, Expand, ExpandTwips,
    // special characters
    EmDash, EnDash, Bullet, LQuote, RQuote, LDblQuote, RDblQuote, EmSpace, EnSpace, QmSpace,
    Zwj, Zwnj, LtrMark, RtlMark,
};

// word holds only the control word's letters, without the backslash or the parameter.
Keyword keywordFor(QByteArrayView word);

}
