#pragma once

// Documents for the rich-text tests, built the way the RTF reader fills them:
// formats in points, page set-up and pictures in twips, named styles.

#include "core/richtext/RichTextDocument.h"
#include "core/rtf/RichTextTypes.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCharFormat>

namespace Samples {

inline QTextCharFormat font(double points, bool bold = false)
{
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Liberation Serif")});
    f.setFontPointSize(points);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

// Every line of these styles is exactly 20 points high, so a page of the
// default set-up (648 points of text height) holds 32 lines.
inline RichText::NamedStyle style(const QString &name, bool bold = false)
{
    RichText::NamedStyle s;
    s.name = name;
    s.blockFormat.setLineHeight(20, QTextBlockFormat::FixedHeight);
    s.charFormat = font(12, bold);
    return s;
}

inline RichText::StyleSheet styles()
{
    RichText::StyleSheet sheet;
    sheet.styles.append(style(QStringLiteral("Paragraph")));
    RichText::NamedStyle heading = style(QStringLiteral("Question"), true);
    heading.blockFormat.setProperty(RichText::KeepWithNextProperty, true);
    sheet.styles.append(heading);
    RichText::NamedStyle chapter = style(QStringLiteral("ChapterTitleSingleLine"), true);
    chapter.blockFormat.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    chapter.blockFormat.setProperty(RichText::KeepWithNextProperty, true);
    chapter.blockFormat.setAlignment(Qt::AlignHCenter);
    sheet.styles.append(chapter);
    RichText::NamedStyle footer = style(QStringLiteral("Footer"));
    footer.blockFormat.setAlignment(Qt::AlignHCenter);
    footer.charFormat = font(9);
    sheet.styles.append(footer);
    RichText::NamedStyle image = style(QStringLiteral("Image"));
    image.blockFormat.clearProperty(QTextFormat::LineHeight);
    image.blockFormat.clearProperty(QTextFormat::LineHeightType);
    sheet.styles.append(image);
    RichText::NamedStyle link;
    link.kind = RichText::NamedStyle::Character;
    link.name = QStringLiteral("Link");
    link.charFormat.setFontUnderline(true);
    sheet.styles.append(link);
    return sheet;
}

inline void prepare(RichText::RichTextDocument &doc)
{
    doc.setStyleSheet(styles());
    doc.setParagraphStyle(QStringLiteral("Paragraph"));
}

// n paragraphs of one line each in the current style.
inline void lines(RichText::RichTextDocument &doc, int n, const QString &word = QStringLiteral("Zeile"))
{
    for (int i = 0; i < n; ++i)
        doc.setSelectedText(word + QLatin1Char(' ') + QString::number(i + 1) + QStringLiteral("\r\n"));
}

inline void para(RichText::RichTextDocument &doc, const QString &style, const QString &text)
{
    doc.setParagraphStyle(style);
    doc.setSelectedText(text + QStringLiteral("\r\n"));
}

// A photo-like picture file: a gradient with some detail, so JPEG has work.
inline QString writePhoto(const QString &path, int w, int h, const char *format = "JPG")
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(30, 90, 160));
    g.setColorAt(1, QColor(230, 180, 60));
    p.fillRect(img.rect(), g);
    p.setPen(Qt::white);
    for (int x = 0; x < w; x += 40)
        p.drawLine(x, 0, w - x, h);
    p.end();
    img.save(path, format, 90);
    return path;
}

}
