/*
 * Tests RichTextEdit's continuous editor. Text and selection are checked in plain-text positions,
 * where each kind of line break counts as one \n. Anchors and FieldDataProperty runs are reported
 * as fields on click and hover, with the pointer shape changing over them. keyDown and keyPress
 * handlers refuse a key by setting it to 0. Named paragraph styles are applied from a style sheet,
 * zoom scales the layout, and suspendUpdates is counted. fillLinks builds the field sample and
 * pointOf turns positions into click points.
 */
#include "core/base/FontSubstitutes.h"
#include "gui/controls/RichTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

using namespace Qt::StringLiterals;

// The continuous rich-text view: plain-text positions, fields, refusable
// keys, named styles, zoom and suspended updates.
class TestRichTextEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void plainTextPositions();
    void fieldClickAndPointer();
    void keysCanBeRefused();
    void namedParagraphStyle();
    void zoomScalesLayout();
    void suspendUpdatesCounts();
    void screenshot();

private:
    // Returns the centre of the caret rectangle at a position, 2 pixels to the right, so the point
    // falls on the character after the position instead of on its edge.
    static QPoint pointOf(RichTextEdit &edit, int position);
    static void fillLinks(RichTextEdit &edit);
};

void TestRichTextEdit::initTestCase()
{
    FontSubstitutes::install();
}

QPoint TestRichTextEdit::pointOf(RichTextEdit &edit, int position)
{
    QTextCursor c(edit.document());
    c.setPosition(position);
    return edit.cursorRect(c).center() + QPoint(2, 0);
}

// "Schreiben Sie an info@kvendo.de oder lesen Sie die Hilfe im Netz." with
// a mail link whose data is a web address, a web link split across a bold
// and a plain run, and a field that carries its data only as a property.
void TestRichTextEdit::fillLinks(RichTextEdit &edit)
{
    // Clears the edit first, so the helper fills the same text whatever the edit held before.
    edit.resetContents();
    QTextCursor c(edit.document());
    QTextCharFormat plain;
    QTextCharFormat mail;
    mail.setAnchor(true);
    mail.setAnchorHref(u"http://www.kvendo.de/kontakt"_s);
    QTextCharFormat web;
    web.setAnchor(true);
    // The upper-case scheme is kept as written: the click check compares it exactly.
    web.setAnchorHref(u"HTTP://www.kvendo.de/hilfe"_s);
    // Copied from web, so both runs carry the same href. A click on "Netz" reports "die Hilfe im
    // Netz" across both runs.
    QTextCharFormat webBold = web;
    webBold.setFontWeight(QFont::Bold);
    QTextCharFormat field;
    // This run has no anchor, only the field property, yet it is still reported as a field with
    // "feld-7" as its data.
    field.setProperty(RichText::FieldDataProperty, u"feld-7"_s);
    c.insertText(u"Schreiben Sie an "_s, plain);
    c.insertText(u"info@kvendo.de"_s, mail);
    c.insertText(u" oder lesen Sie "_s, plain);
    c.insertText(u"die "_s, webBold);
    c.insertText(u"Hilfe im Netz"_s, web);
    c.insertText(u". Noch ein "_s, plain);
    c.insertText(u"Feld"_s, field);
}

void TestRichTextEdit::plainTextPositions()
{
    RichTextEdit edit;
    // \r\n, a lone \r and \n each become one \n. So selStart 3 with length 6 covers "te\nZwe".
    edit.setText(u"Erste\r\nZweite\rDritte\nVierte\u00a0Ende"_s);
    QCOMPARE(edit.text(), u"Erste\nZweite\nDritte\nVierte\u00a0Ende"_s); // the no-break space stays
    edit.setSelStart(3);
    edit.setSelLength(6);
    QCOMPARE(edit.selText(), u"te\nZwe"_s);
    edit.setSelText(u"X\r\nY"_s);
    QCOMPARE(edit.text(), u"ErsX\nYite\nDritte\nVierte\u00a0Ende"_s);
    // The inserted "X\r\nY" counts as 3 characters, so the caret ends at 3 + 3 = 6.
    QCOMPARE(edit.selStart(), 6);
    edit.setSelStart(1000);
    // A start beyond the end is clamped to the text's length.
    QCOMPARE(edit.selStart(), int(edit.text().size()));
}

void TestRichTextEdit::fieldClickAndPointer()
{
    RichTextEdit edit;
    edit.setReadOnly(true);
    edit.resize(500, 200);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    fillLinks(edit);
    const QString all = edit.text();
    QSignalSpy clicks(&edit, &RichTextEdit::fieldClicked);
    QSignalSpy over(&edit, &RichTextEdit::fieldPointerOver);

    // Clicking partway into a link reports the whole link text. The fourth click, on plain "oder",
    // adds no signal, so there are three.
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, pointOf(edit, int(all.indexOf(u"kvendo.de"_s))));
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, pointOf(edit, int(all.indexOf(u"Netz"_s))));
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, pointOf(edit, int(all.indexOf(u"Feld"_s))));
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, pointOf(edit, int(all.indexOf(u"oder"_s))));
    QCOMPARE(clicks.count(), 3);
    QCOMPARE(clicks.at(0), (QVariantList{u"info@kvendo.de"_s, u"http://www.kvendo.de/kontakt"_s}));
    QCOMPARE(clicks.at(1), (QVariantList{u"die Hilfe im Netz"_s, u"HTTP://www.kvendo.de/hilfe"_s}));
    QCOMPARE(clicks.at(2), (QVariantList{u"Feld"_s, u"feld-7"_s}));

    // The pointer: the link pointer over a field, the text pointer elsewhere.
    QTest::mouseMove(edit.viewport(), pointOf(edit, int(all.indexOf(u"Sie an"_s))));
    QCOMPARE(edit.viewport()->cursor().shape(), Qt::IBeamCursor);
    QTest::mouseMove(edit.viewport(), pointOf(edit, int(all.indexOf(u"Hilfe"_s))));
    QTRY_COMPARE(over.count(), 1);
    QCOMPARE(over.at(0).at(1).toString(), u"HTTP://www.kvendo.de/hilfe"_s);
    QVERIFY(edit.viewport()->cursor().shape() != Qt::ArrowCursor);
    QVERIFY(edit.viewport()->cursor().shape() != Qt::IBeamCursor);
    QTest::mouseMove(edit.viewport(), pointOf(edit, int(all.indexOf(u"Noch"_s))));
    QCOMPARE(edit.viewport()->cursor().shape(), Qt::IBeamCursor);
    // A drag that selects across a field is not a click on it.
    QTest::mousePress(edit.viewport(), Qt::LeftButton, {}, pointOf(edit, int(all.indexOf(u"Hilfe"_s))));
    QTest::mouseMove(edit.viewport(), pointOf(edit, int(all.indexOf(u"Netz"_s))));
    QTest::mouseRelease(edit.viewport(), Qt::LeftButton, {}, pointOf(edit, int(all.indexOf(u"Netz"_s))));
    QVERIFY(edit.textCursor().hasSelection());
    QCOMPARE(clicks.count(), 3);
}

void TestRichTextEdit::keysCanBeRefused()
{
    RichTextEdit edit;
    QList<int> downs;
    // The key is passed by reference; setting it to 0 refuses it. keyDown still records every key,
    // including those refused later in keyPress.
    connect(&edit, &RichTextEdit::keyDown, &edit, [&](int &key, Qt::KeyboardModifiers) {
        downs << key;
        if (key == Qt::Key_A)
            key = 0;
    });
    connect(&edit, &RichTextEdit::keyPress, &edit, [&](int &ch) {
        // 'b' and 13, the Return character, are refused at keyPress, so of "abc" and Return only
        // "c" reaches the text, with one change.
        if (ch == 'b' || ch == 13)
            ch = 0;
    });
    QSignalSpy changes(&edit, &RichTextEdit::change);
    QTest::keyClicks(&edit, u"abc"_s);
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(edit.text(), u"c"_s);
    QCOMPARE(downs, (QList<int>{Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_Return}));
    QCOMPARE(changes.count(), 1);
}

void TestRichTextEdit::namedParagraphStyle()
{
    RichText::StyleSheet sheet;
    RichText::NamedStyle heading;
    heading.name = u"Kapitel"_s;
    heading.blockFormat.setAlignment(Qt::AlignHCenter);
    heading.blockFormat.setTopMargin(12);
    heading.charFormat.setFontPointSize(18);
    heading.charFormat.setFontWeight(QFont::Bold);
    sheet.styles << heading;

    RichTextEdit edit;
    edit.setParagraphStyles(sheet);
    edit.setText(u"Erste Zeile\nZweite Zeile"_s);
    // "Erste Zeile\n" is 12 characters, so position 14 lies in the second paragraph.
    edit.setSelStart(14);
    // The style name is matched exactly; the lower-case name fails and leaves the paragraph
    // unaligned.
    QVERIFY(!edit.setParagraphStyle(u"kapitel"_s)); // names compare as written
    QCOMPARE(edit.document()->lastBlock().blockFormat().alignment() & Qt::AlignHCenter, 0);
    QVERIFY(edit.setParagraphStyle(u"Kapitel"_s));
    const QTextBlock second = edit.document()->lastBlock();
    QCOMPARE(second.blockFormat().stringProperty(RichText::StyleNameProperty), u"Kapitel"_s);
    QVERIFY(second.blockFormat().alignment() & Qt::AlignHCenter);
    QCOMPARE(second.begin().fragment().charFormat().fontPointSize(), 18.0);
    QCOMPARE(edit.document()->firstBlock().blockFormat().topMargin(), 0.0); // the first stays
    // Text typed after the style is applied takes the style's bold character format.
    QTest::keyClick(&edit, Qt::Key_X);
    QCOMPARE(edit.currentCharFormat().fontWeight(), int(QFont::Bold));
}

void TestRichTextEdit::zoomScalesLayout()
{
    RichTextEdit edit;
    edit.resize(400, 300);
    edit.setText(u"Eine Zeile.\nNoch eine."_s);
    const int height = edit.textHeight();
    const double pixels = edit.document()->documentLayout()->documentSize().height();
    edit.setZoom(200);
    QCOMPARE(edit.zoom(), 200);
    // textHeight stays in the text's own units, while the layout's pixel height roughly doubles at
    // 200 percent. Going back to 100 percent restores it exactly.
    QCOMPARE(edit.textHeight(), height); // the text's own height does not zoom
    QVERIFY(qAbs(edit.document()->documentLayout()->documentSize().height() / pixels - 2.0) < 0.15);
    edit.setZoom(100);
    QCOMPARE(edit.document()->documentLayout()->documentSize().height(), pixels);
}

void TestRichTextEdit::suspendUpdatesCounts()
{
    RichTextEdit edit;
    // Suspensions are counted: two suspends need two resumes before the viewport updates again.
    edit.suspendUpdates();
    edit.suspendUpdates();
    edit.resumeUpdates();
    QVERIFY(!edit.viewport()->updatesEnabled());
    edit.resumeUpdates();
    QVERIFY(edit.viewport()->updatesEnabled());
    edit.resumeUpdates(); // one too many does no harm
    QVERIFY(edit.viewport()->updatesEnabled());
}

void TestRichTextEdit::screenshot()
{
    const QString dir = qEnvironmentVariable("KVENDO_SCREENSHOT_DIR");
    // Runs only when the environment variable names a directory; otherwise the test is skipped.
    if (dir.isEmpty())
        QSKIP("KVENDO_SCREENSHOT_DIR not set");
    RichTextEdit edit;
    edit.resize(420, 160);
    edit.setReadOnly(true);
    fillLinks(edit);
    // Saves the read-only field sample at 150 percent zoom; the test fails if the image cannot be
    // written.
    edit.setZoom(150);
    QVERIFY(edit.grab().save(dir + u"/richtext-zoom150.png"_s));
}

QTEST_MAIN(TestRichTextEdit)
#include "tst_richtextedit.moc"
