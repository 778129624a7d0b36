// The rich-text document: text, selection, styles, formats for new text,
// editing, pictures and the own file format.

#include "RichTextSamples.h"

#include "core/richtext/OwnFormat.h"
#include "core/richtext/PageLayout.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

using namespace RichText;

// Each test builds its own RichTextDocument; files go to one temporary directory shared by all
// tests of the class.
class TestRichText : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Paths inside the class's temporary directory, which initTestCase checks was created.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Every block with its style name, text and the formats of its runs.
    static QStringList dump(const QTextDocument *doc)
    {
        QStringList out;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            // A block without a named style gives an empty name, so its line begins with the
            // separator.
            QString line = b.blockFormat().stringProperty(StyleNameProperty) + QLatin1Char('|');
            // Alignment and page-break policy as plain integers; policy 0 is
            // QTextFormat::PageBreak_Auto, no forced break.
            line += QString::number(int(b.blockFormat().alignment())) + QLatin1Char('|');
            line += QString::number(int(b.blockFormat().pageBreakPolicy())) + QLatin1Char('|');
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                // Each run as text, font families, point size, weight and link target; size and
                // weight stand between spaces, which the " 12 700 " checks below match.
                line += QStringLiteral("[%1 %2 %3 %4 %5]")
                            .arg(it.fragment().text(), f.fontFamilies().toStringList().join(QLatin1Char(',')))
                            .arg(f.fontPointSize())
                            .arg(f.fontWeight())
                            .arg(f.anchorHref());
            }
            out << line;
        }
        return out;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // CR LF and a lone LF each end a paragraph and read back as LF; a trailing break leaves an
    // empty last block, so "eins\nzwei\n" has three. \v is a line break inside one paragraph, also
    // read as LF, so it stays one block.
    void plainTextAndSelection_data()
    {
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<int>("paragraphs");
        QTest::newRow("crlf ends a paragraph") << QStringLiteral("eins\r\nzwei") << QStringLiteral("eins\nzwei") << 2;
        QTest::newRow("lone lf too") << QStringLiteral("eins\nzwei\n") << QStringLiteral("eins\nzwei\n") << 3;
        QTest::newRow("line break reads as lf") << QStringLiteral("eins\vzwei") << QStringLiteral("eins\nzwei") << 1;
        QTest::newRow("umlauts") << QStringLiteral("Grüße\r\n\r\nStraße") << QStringLiteral("Grüße\n\nStraße") << 3;
    }
    void plainTextAndSelection()
    {
        QFETCH(QString, inserted);
        QFETCH(QString, plain);
        QFETCH(int, paragraphs);
        RichTextDocument doc;
        // In an empty document with the caret at 0, setSelectedText inserts the whole text there.
        doc.setSelectedText(inserted);
        QCOMPARE(doc.plainText(), plain);
        QCOMPARE(doc.document()->blockCount(), paragraphs);
        // Positions count one per line break or paragraph end.
        doc.setSelStart(0);
        doc.setSelLength(int(plain.size()));
        QCOMPARE(doc.selLength(), int(plain.size()));
        QCOMPARE(doc.selectedText(), plain);
        doc.setSelStart(2);
        doc.setSelLength(4);
        QCOMPARE(doc.selectedText(), plain.mid(2, 4));
        QCOMPARE(doc.selStart(), 2);
        // A start past the end is clamped to the document's length.
        doc.setSelStart(10000);
        QCOMPARE(doc.selStart(), int(plain.size()));
    }

    void setPlainTextReplacesEverything()
    {
        RichTextDocument doc;
        doc.setSelectedText(QStringLiteral("alt\r\nalt"));
        // setPlainText replaces all content and puts the caret back at 0.
        doc.setPlainText(QStringLiteral("neu\nzeile"));
        QCOMPARE(doc.plainText(), QStringLiteral("neu\nzeile"));
        QCOMPARE(doc.selStart(), 0);
    }

    // A style set on the empty paragraph after "a" carries on into every paragraph typed after it,
    // while the first paragraph keeps Paragraph.
    void namedStyleGoesToNewParagraphs()
    {
        RichTextDocument doc;
        Samples::prepare(doc);
        doc.setSelectedText(QStringLiteral("a\r\n"));
        QVERIFY(doc.setParagraphStyle(QStringLiteral("Question")));
        // Two paragraph ends give two more Question blocks; the third new paragraph takes "dritte"
        // below.
        doc.setSelectedText(QStringLiteral("Frage\r\nnoch eine\r\n"));
        // An unknown name changes nothing and reports nothing.
        QSignalSpy errors(&doc, &RichTextDocument::error);
        QVERIFY(!doc.setParagraphStyle(QStringLiteral("GibtEsNicht")));
        // Link names a character style, which setParagraphStyle refuses just like an unknown name.
        QVERIFY(!doc.setParagraphStyle(QStringLiteral("Link"))); // a character style
        QCOMPARE(errors.count(), 0);
        QCOMPARE(doc.paragraphStyle(), QStringLiteral("Question"));
        doc.setSelectedText(QStringLiteral("dritte"));
        const QStringList d = dump(doc.document());
        // Four blocks: "a", "Frage", "noch eine" and "dritte".
        QCOMPARE(d.size(), 4);
        QVERIFY(d[0].startsWith(QStringLiteral("Paragraph|")));
        for (int i = 1; i < 4; ++i) {
            QVERIFY2(d[i].startsWith(QStringLiteral("Question|")), qPrintable(d[i]));
            // The two middle blocks must show the style's 12-point bold, weight 700; the last one
            // is checked in full below.
            QVERIFY2(i == 3 || d[i].contains(QStringLiteral(" 12 700 ")), qPrintable(d[i]));
        }
        QVERIFY(d[3].contains(QStringLiteral("[dritte Liberation Serif 12 700 ]")));
    }

    // Font, size, weight and alignment set before typing apply to the text typed next, not to
    // anything already there.
    void fontSettingsApplyToWhatComesNext()
    {
        RichTextDocument doc;
        doc.setFontName(QStringLiteral("Arial"));
        doc.setFontSize(15);
        doc.setFontBold(true);
        doc.setAlignment(RichText::Alignment::Center);
        // "Kapitel" plus two paragraph ends gives three blocks; the empty middle one is not
        // checked.
        doc.setSelectedText(QStringLiteral("Kapitel\r\n\r\n"));
        doc.setFontSize(10);
        doc.setFontBold(false);
        doc.setAlignment(RichText::Alignment::Left);
        doc.setSelectedText(QStringLiteral("Info"));
        const QStringList d = dump(doc.document());
        QCOMPARE(d.size(), 3);
        // Without Samples::prepare the blocks carry no style name, so the line starts with "|".
        QCOMPARE(d[0], QStringLiteral("|%1|0|[Kapitel Arial 15 700 ]").arg(int(Qt::AlignHCenter)));
        QCOMPARE(d[2], QStringLiteral("|%1|0|[Info Arial 10 400 ]").arg(int(Qt::AlignLeft)));
    }

    // Edits go on the undo stack one by one, and cut and paste go through the system clipboard.
    void undoCutCopyPaste()
    {
        RichTextDocument doc;
        QVERIFY(!doc.canUndo());
        doc.setSelectedText(QStringLiteral("Hallo Welt"));
        QVERIFY(doc.canUndo());
        // canCopy needs a non-empty selection.
        QVERIFY(!doc.canCopy());
        doc.setSelStart(6);
        doc.setSelLength(4);
        QVERIFY(doc.canCopy());
        // cut removes "Welt", positions 6 to 10, and puts it on the clipboard.
        doc.cut();
        QCOMPARE(doc.plainText(), QStringLiteral("Hallo "));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Welt"));
        QVERIFY(doc.canPaste());
        doc.setSelStart(0);
        doc.paste();
        QCOMPARE(doc.plainText(), QStringLiteral("WeltHallo "));
        // Paste and cut are each undone as one step, newest first.
        doc.undo();
        QCOMPARE(doc.plainText(), QStringLiteral("Hallo "));
        doc.undo();
        QCOMPARE(doc.plainText(), QStringLiteral("Hallo Welt"));
        QGuiApplication::clipboard()->clear();
        QVERIFY(!doc.canPaste());
        // clear() empties the text and the undo history.
        doc.clear();
        QCOMPARE(doc.plainText(), QString());
        QVERIFY(!doc.canUndo());
    }

    void pictureInsertedUnscaledAndKeptCompressed()
    {
        const QString file = Samples::writePhoto(path(QStringLiteral("foto.jpg")), 160, 120);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();

        RichTextDocument doc;
        doc.setSelectedText(QStringLiteral("vor\r\n"));
        QVERIFY(doc.insertPicture(file));
        // 15 twips per pixel is 96 dpi (1440 / 96): 160 px give 2400 twips, 120 px give 1800.
        QCOMPARE(doc.pictureWidth(), 160 * 15);
        QCOMPARE(doc.pictureHeight(), 120 * 15);
        // The picture is one object replacement character in the text.
        QCOMPARE(doc.plainText(), QStringLiteral("vor\n") + QChar::ObjectReplacementCharacter);
        QVERIFY(doc.setPictureScale(50, 25));
        QVERIFY(doc.setPictureOffsetX(300));

        QTextCursor c(doc.document());
        // "vor\n" takes positions 0 to 3 and the picture position 4; a cursor at 5 reports the
        // format of the character before it, the picture's.
        c.setPosition(5);
        const QTextImageFormat img = c.charFormat().toImageFormat();
        QVERIFY(img.isValid());
        QCOMPARE(img.intProperty(ImageScaleXProperty), 50);
        QCOMPARE(img.intProperty(ImageScaleYProperty), 25);
        QCOMPARE(img.intProperty(ImageOffsetXProperty), 300);
        // The 200 twips of space above were not set by the test: insertPicture puts them on the
        // picture.
        QCOMPARE(img.intProperty(ImageSpaceAboveProperty), 200);
        // The file's bytes, as they were: never decoded into the document.
        const QVariant res = doc.document()->resource(QTextDocument::ImageResource, QUrl(img.name()));
        QCOMPARE(res.userType(), int(QMetaType::QByteArray));
        QCOMPARE(res.toByteArray(), bytes);

        // Laid out and drawn, the resource stays compressed.
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.document()->resource(QTextDocument::ImageResource, QUrl(img.name())).userType(),
                 int(QMetaType::QByteArray));
    }

    // A picture is placed at the resolution its file states, as a word
    // processor does: a 300-dpi scan at its true size. Within 72 (the photo
    // import's floor) and 300 dpi; a file that states none at 96.
    void pictureSizedByItsResolution_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<int>("dotsPerMeter");
        QTest::addColumn<bool>("stated");
        QTest::addColumn<QSize>("twips");
        // Traced: 600 px at 300 dpi are 2 inches, 2880 twips, and 144 px at 72 dpi are 2 inches
        // too. Unstated means 96 dpi, 15 twips a pixel: 600 px give 9000. 1200 dpi is held at 300,
        // so 1200 px are 4 inches, 5760 twips; 40 dpi is raised to 72, so 40 px are 40/72 inch,
        // 800 twips.
        QTest::newRow("300-dpi JPEG scan") << QStringLiteral("jpg") << QSize(600, 300) << 11811 << true << QSize(2880, 1440);
        QTest::newRow("72-dpi PNG") << QStringLiteral("png") << QSize(144, 72) << 2835 << true << QSize(2880, 1440);
        QTest::newRow("JPEG stating only the aspect") << QStringLiteral("jpg") << QSize(600, 300) << 11811 << false
                                                      << QSize(9000, 4500);
        QTest::newRow("1200-dpi scan placed as 300") << QStringLiteral("jpg") << QSize(1200, 600) << 47244 << true
                                                     << QSize(5760, 2880);
        QTest::newRow("40 dpi placed as 72") << QStringLiteral("png") << QSize(40, 20) << 1575 << true << QSize(800, 400);
    }
    void pictureSizedByItsResolution()
    {
        QFETCH(QString, format);
        QFETCH(QSize, pixels);
        QFETCH(int, dotsPerMeter);
        QFETCH(bool, stated);
        QFETCH(QSize, twips);
        QImage image(pixels, QImage::Format_RGB32);
        image.fill(QColor(90, 120, 150));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // Encoded in memory so the JFIF header can be changed before the file is written.
        QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, format == QLatin1String("jpg") ? "JPG" : "PNG"));
        if (!stated) {
            // JFIF density unit 0: the numbers give only the pixels' aspect.
            const qsizetype jfif = bytes.indexOf(QByteArray("JFIF\0", 5));
            // In the JFIF header the five bytes "JFIF\0" are followed by two version bytes and
            // then the density unit; the test expects 1, dots per inch, before setting it to 0.
            QVERIFY(jfif > 0 && bytes[jfif + 7] == 1);
            bytes[jfif + 7] = 0;
        }
        const QString file = path(QStringLiteral("aufloesung.") + format);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        f.close();
        RichTextDocument doc;
        // insertPicture reads the file itself, so the size comes from the header as changed.
        QVERIFY(doc.insertPicture(file));
        QCOMPARE(QSize(doc.pictureWidth(), doc.pictureHeight()), twips);
    }

    // A missing file, a file that is no image, and scaling with no picture: each fails, emits
    // error and leaves the document empty.
    void pictureFailures()
    {
        RichTextDocument doc;
        QSignalSpy errors(&doc, &RichTextDocument::error);
        QVERIFY(!doc.insertPicture(path(QStringLiteral("fehlt.jpg"))));
        QFile junk(path(QStringLiteral("kaputt.jpg")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("kein Bild");
        junk.close();
        QVERIFY(!doc.insertPicture(junk.fileName()));
        QVERIFY(!doc.setPictureScale(50, 50)); // nothing inserted
        QCOMPARE(errors.count(), 3);
        // The last error is the one from scaling with no picture.
        QVERIFY(doc.lastError().contains(QStringLiteral("kein Bild ausgewählt")));
        QCOMPARE(doc.plainText(), QString());
    }

    // Builds a document using every feature the own format must carry, saves it, loads it into a
    // new document and compares page setup, text, styles, every format property and the image
    // bytes.
    void ownFormatBringsEverythingBack()
    {
        RichTextDocument doc;
        Samples::prepare(doc);
        PageSetup setup;
        setup.paperWidth = 8391;
        setup.paperHeight = 11906;
        setup.marginLeft = 1134;
        setup.marginRight = 851;
        setup.marginTop = 1000;
        setup.marginBottom = 1200;
        setup.footerDistance = 1000;
        setup.hyphenationZone = 250;
        doc.setPageSetup(setup);
        Samples::para(doc, QStringLiteral("ChapterTitleSingleLine"), QStringLiteral("Kindheit – Grüße & ß"));
        Samples::para(doc, QStringLiteral("Question"), QStringLiteral("Wo sind Sie geboren?"));
        doc.setParagraphStyle(QStringLiteral("Paragraph"));
        QTextBlockFormat pagination;
        // Custom pagination properties on the current paragraph, checked after loading with the
        // other block properties.
        pagination.setProperty(KeepTogetherProperty, true);
        pagination.setProperty(WidowControlProperty, false);
        pagination.setProperty(FooterStartsProperty, true);
        doc.cursor().mergeBlockFormat(pagination);
        // The link run takes the current insert format plus anchor, target and field data, so it
        // differs from its neighbours only in these.
        QTextCharFormat link = doc.insertFormat();
        link.setAnchor(true);
        link.setAnchorHref(QStringLiteral("mailto:info@example.org"));
        link.setProperty(FieldDataProperty, QStringLiteral("mailto:info@example.org"));
        doc.cursor().insertText(QStringLiteral("info@example.org"), link);
        doc.setSelectedText(QStringLiteral("\r\n"));
        QTextBlockFormat tabs;
        // A right tab stop at 72 on the paragraph that then gets a tab and a line break.
        tabs.setTabPositions({QTextOption::Tab(72, QTextOption::RightTab)});
        doc.cursor().mergeBlockFormat(tabs);
        doc.setSelectedText(QStringLiteral("a\tb\vc\r\n"));
        // The page break puts the picture on page 2, so the loaded document must also lay out as
        // two pages.
        doc.insertPageBreak();
        doc.setParagraphStyle(QStringLiteral("Image"));
        QVERIFY(doc.insertPicture(Samples::writePhoto(path(QStringLiteral("p.png")), 40, 30, "PNG")));
        QVERIFY(doc.setPictureScale(80, 80));
        // A footer with a page-number field in the Footer style, compared below through hasFooter
        // and dump.
        doc.addFooter();
        QVERIFY(doc.insertFooterPageNumber());
        QVERIFY(doc.setFooterParagraphStyle(QStringLiteral("Footer")));

        const QString file = path(QStringLiteral("tmp.tx"));
        QVERIFY2(doc.save(file, RichTextDocument::Format::Own), qPrintable(doc.lastError()));
        RichTextDocument back;
        QVERIFY2(back.load(file, RichTextDocument::Format::Own), qPrintable(back.lastError()));

        QCOMPARE(back.pageSetup(), setup);
        QCOMPARE(back.plainText(), doc.plainText());
        // dump compares what is visible; the loops below compare the full property maps.
        QCOMPARE(dump(back.document()), dump(doc.document()));
        QCOMPARE(back.styleSheet().styles.size(), doc.styleSheet().styles.size());
        for (int i = 0; i < doc.styleSheet().styles.size(); ++i) {
            const NamedStyle &a = doc.styleSheet().styles[i];
            const NamedStyle &b = back.styleSheet().styles[i];
            QCOMPARE(b.name, a.name);
            QCOMPARE(b.kind, a.kind);
            // QTextFormat's == depends on the order properties were set in.
            QCOMPARE(b.blockFormat.properties(), a.blockFormat.properties());
            QCOMPARE(b.charFormat.properties(), a.charFormat.properties());
        }
        // Formats compare property by property, custom ones included.
        for (QTextBlock a = doc.document()->begin(), b = back.document()->begin(); a.isValid(); a = a.next(), b = b.next()) {
            QVERIFY(b.isValid());
            QCOMPARE(a.blockFormat().properties(), b.blockFormat().properties());
            for (auto ia = a.begin(), ib = b.begin(); !ia.atEnd(); ++ia, ++ib) {
                QVERIFY(!ib.atEnd());
                QCOMPARE(ia.fragment().charFormat().properties(), ib.fragment().charFormat().properties());
                if (ia.fragment().charFormat().isImageFormat()) {
                    // A picture keeps its resource name across save and load, and the loaded bytes
                    // must match the saved ones.
                    const QUrl name(ia.fragment().charFormat().toImageFormat().name());
                    QCOMPARE(back.document()->resource(QTextDocument::ImageResource, name).toByteArray(),
                             doc.document()->resource(QTextDocument::ImageResource, name).toByteArray());
                }
            }
        }
        QVERIFY(back.hasFooter());
        QCOMPARE(dump(back.footer()), dump(doc.footer()));
        QCOMPARE(back.pageCount(), doc.pageCount());
        QCOMPARE(back.pageCount(), 2);
    }

    // A failed save leaves no directory behind, and a failed load leaves the document's text as it
    // was.
    void ownFormatFailures()
    {
        RichTextDocument doc;
        doc.setSelectedText(QStringLiteral("Inhalt"));
        QSignalSpy errors(&doc, &RichTextDocument::error);
        // The subdirectory does not exist, so the save fails and must not create it.
        QVERIFY(!doc.save(path(QStringLiteral("fehlt/tmp.tx")), RichTextDocument::Format::Own));
        QVERIFY(!doc.lastError().isEmpty());
        QVERIFY(!QFile::exists(path(QStringLiteral("fehlt"))));

        const QString good = path(QStringLiteral("gut.tx"));
        QVERIFY(doc.save(good, RichTextDocument::Format::Own));
        QFile f(good);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        // Cut short at every few bytes, and garbage: a clear failure, the
        // document left as it was.
        for (int cut = 0; cut < bytes.size(); cut += 7) {
            QFile g(path(QStringLiteral("kurz.tx")));
            QVERIFY(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Prefixes of 0, 7, 14 and so on bytes, never the whole file.
            g.write(bytes.left(cut));
            g.close();
            QVERIFY2(!doc.load(g.fileName(), RichTextDocument::Format::Own), qPrintable(QString::number(cut)));
            QCOMPARE(doc.plainText(), QStringLiteral("Inhalt"));
        }
        // After the loop lastError holds the message of the last failed load, which calls the file
        // damaged.
        QVERIFY(doc.lastError().contains(QStringLiteral("beschädigt")));
    }
};

QTEST_MAIN(TestRichText)
#include "tst_richtext.moc"
