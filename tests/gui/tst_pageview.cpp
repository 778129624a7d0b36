// The page view: pages drawn white on the desk with gaps, zoom, the scroll
// position in twips, scroll bars, and the events its callers handle.

#include "../core/RichTextSamples.h"

#include "core/base/Twips.h"
#include "core/richtext/PageLayout.h"
#include "gui/controls/PageView.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace RichText;

// Fixture for the page view: m_doc is built once in initTestCase and shared by most tests, so each
// test sees the same three pages. Tests that need a different layout, or an empty document, build
// their own RichTextDocument.
class TestPageView : public QObject {
    Q_OBJECT
    RichTextDocument m_doc;
    // Holds the photo file written in initTestCase; as a member it lives as long as the test
    // object, not just that one slot.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Builds a heading paragraph, a paragraph holding a 24-point underlined link, 80 lines of
        // text, a picture paragraph and a footer with a page number. Later tests depend on that
        // order: the link sits in the second line of page 1 and the picture on page 3.
        Samples::prepare(m_doc);
        Samples::para(m_doc, QStringLiteral("Question"), QStringLiteral("Ein Link:"));
        m_doc.setParagraphStyle(QStringLiteral("Paragraph"));
        QTextCharFormat link = m_doc.insertFormat();
        link.setAnchor(true);
        link.setAnchorHref(QStringLiteral("http://www.example.org/"));
        link.setFontUnderline(true);
        link.setFontPointSize(24);
        m_doc.cursor().insertText(QStringLiteral("Beispiel Seite"), link);
        // Ends the link's paragraph with a line break. The paragraph style is then set again for
        // the paragraph that follows.
        m_doc.setSelectedText(QStringLiteral("\r\n"));
        m_doc.setParagraphStyle(QStringLiteral("Paragraph"));
        Samples::lines(m_doc, 80);
        m_doc.setParagraphStyle(QStringLiteral("Image"));
        // A 1600 x 1200 pixel photo at 25 percent on each axis is 400 x 300 pixels. This is the
        // 6000 x 4500 twips that picturesDrawnAtTheirPlace expects, at 15 twips per pixel.
        QVERIFY(m_doc.insertPicture(Samples::writePhoto(m_dir.filePath(QStringLiteral("foto.jpg")), 1600, 1200)));
        QVERIFY(m_doc.setPictureScale(25, 25));
        QVERIFY(m_doc.setPictureOffsetX(1000));
        m_doc.addFooter();
        m_doc.insertFooterPageNumber();
        m_doc.setFooterParagraphStyle(QStringLiteral("Footer"));
        // Three pages are required: picturesDrawnAtTheirPlace looks for the picture on page 3, and
        // zoomKeepsTheScrollPosition takes the scroll range from the top of page index 3.
        QCOMPARE(m_doc.pageCount(), 3);
    }

    void drawsWhitePagesWithGaps()
    {
        PageView view;
        view.resize(700, 700);
        view.setDocument(&m_doc);
        view.setZoom(50);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Grabs only the viewport, so pixel coordinates are relative to the page area and leave
        // out the frame and scroll bars.
        const QImage shot = view.viewport()->grab().toImage();
        // Saves the shot only when the environment variable is set; it does not affect the result.
        if (qEnvironmentVariableIsSet("KVENDO_SHOT"))
            shot.save(qEnvironmentVariable("KVENDO_SHOT"));
        const double ppt = view.pixelsPerTwip();
        const PageSetup s = m_doc.pageSetup();
        // Pages are centred: half of what is left of the viewport width after the paper width in
        // pixels. With a 680-pixel viewport and 300-pixel paper, pageLeft is 190.
        const int pageLeft = (view.viewport()->width() - qRound(s.paperWidth * ppt)) / 2;
        // The first page starts one gap below the top, so half a gap down lies on the desk, which
        // must be darker than paper.
        const int gapY = qRound(PageLayout::PageGapTwips * ppt / 2);
        // Desk above the first page, paper inside its margin, ink in the text.
        QVERIFY(qGray(shot.pixel(pageLeft + 20, gapY)) < 200);
        // 300 twips below the top of the first page and 5 pixels in from its edge lies inside the
        // top margin. That pixel must be pure white paper.
        QCOMPARE(shot.pixelColor(pageLeft + 5, qRound((PageLayout::PageGapTwips + 300) * ppt)), QColor(Qt::white));
        int ink = 0;
        // Walks down a column 100 twips inside the left margin, from the top of the text area to
        // the bottom of the shot. More than 10 dark pixels means text was drawn.
        for (int y = qRound((PageLayout::PageGapTwips + s.marginTop) * ppt); y < shot.height(); ++y)
            if (qGray(shot.pixel(pageLeft + qRound((s.marginLeft + 100) * ppt), y)) < 128)
                ++ink;
        QVERIFY(ink > 10);
        // The gap between page 1 and 2.
        const int between = qRound((PageLayout::pageTopInStackTwips(s, 1) - PageLayout::PageGapTwips / 2) * ppt);
        QVERIFY(between < shot.height());
        QVERIFY(qGray(shot.pixel(shot.width() / 2, between)) < 200);
    }

    void picturesDrawnAtTheirPlace()
    {
        PageView view;
        view.resize(700, 700);
        view.setDocument(&m_doc);
        view.setZoom(75);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The picture is found in the plain text by its object replacement character.
        const int picture = int(m_doc.plainText().indexOf(QChar::ObjectReplacementCharacter));
        QCOMPARE(m_doc.pageOfPosition(picture), 3);
        m_doc.setSelStart(picture);
        view.setScrollPosition(m_doc.caretLineTop() - 600);
        const QImage shot = view.viewport()->grab().toImage();
        if (qEnvironmentVariableIsSet("KVENDO_SHOT"))
            shot.save(qEnvironmentVariable("KVENDO_SHOT") + QStringLiteral("-picture.png"));
        // The photo: 6000 x 4500 twips, 1000 twips in from the text's left
        // edge, 200 below the top of its line (the last page may not scroll
        // as far as asked).
        const double ppt = view.pixelsPerTwip();
        const PageSetup s = m_doc.pageSetup();
        const int left = (view.viewport()->width() - qRound(s.paperWidth * ppt)) / 2;
        // Kept in twips, relative to the view's top: the caret line's top minus the real scroll
        // position, plus the 200 twips the photo sits below its line top.
        const int top = m_doc.caretLineTop() - view.scrollPosition() + 200;
        // 700 twips right of the photo's left edge and 1100 twips down, well inside its 6000 x
        // 4500 twips.
        const QPoint inside(left + qRound((s.marginLeft + 1000 + 700) * ppt), qRound((top + 1100) * ppt));
        QVERIFY2(shot.pixelColor(inside) != QColor(Qt::white), qPrintable(shot.pixelColor(inside).name()));
        // 500 twips right of the margin is still left of the photo's 1000-twip offset, so the same
        // row must be white there.
        const QPoint leftOfIt(left + qRound((s.marginLeft + 500) * ppt), inside.y());
        QCOMPARE(shot.pixelColor(leftOfIt), QColor(Qt::white));
    }

    void zoomKeepsTheScrollPosition()
    {
        PageView view;
        view.resize(600, 400);
        view.setDocument(&m_doc);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy scrolled(&view, &PageView::scrollPositionChanged);
        // 20003 twips is kept exactly even though the bar holds whole pixels. The change is
        // signalled once with that value; setting the same value again emits nothing.
        view.setScrollPosition(20003);
        QCOMPARE(view.scrollPosition(), 20003); // as set, though the bar holds whole pixels
        QCOMPARE(scrolled.count(), 1);
        QCOMPARE(scrolled.at(0).at(0).toInt(), 20003);
        view.setScrollPosition(20003);
        QCOMPARE(scrolled.count(), 1);
        view.setScrollPosition(20000);
        view.setZoom(200);
        QCOMPARE(view.zoom(), 200);
        // The tolerance is two pixels expressed in twips: at 0.1 pixels per twip, 2 / 0.1 allows
        // 20 twips.
        QVERIFY(qAbs(view.scrollPosition() - 20000) <= 2 / view.pixelsPerTwip());
        view.setZoom(25);
        QVERIFY(qAbs(view.scrollPosition() - 20000) <= 2 / view.pixelsPerTwip());
        // The range covers the whole stack of pages at this zoom.
        const double stack = PageLayout::pageTopInStackTwips(m_doc.pageSetup(), 3);
        QCOMPARE(view.verticalScrollBar()->maximum(),
                 qMax(0, qCeil(stack * view.pixelsPerTwip()) - view.viewport()->height()));
        // The caret's line, 600 twips below the top of the view, as the
        // preview scrolls to a bookmarked question.
        QVERIFY(m_doc.setCaretPlace(2, 1, 0));
        // Back at 100 percent, scrolling to the caret's line must land within two pixels of the
        // requested position.
        view.setZoom(100);
        view.setScrollPosition(m_doc.caretLineTop() - 600);
        QVERIFY(qAbs(view.scrollPosition() - (m_doc.caretLineTop() - 600)) <= 2 / view.pixelsPerTwip());
    }

    void scrollBarsNoneOrVertical()
    {
        PageView view;
        view.resize(600, 400);
        view.setDocument(&m_doc);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Three pages at 600 x 400 are taller than the viewport, so the default shows a vertical
        // bar.
        QVERIFY(view.verticalScrollBar()->isVisible());
        view.setScrollBars(PageView::ScrollBars::None);
        // Lets pending events run so the bars are hidden before their visibility is checked.
        QTest::qWait(0);
        QVERIFY(!view.verticalScrollBar()->isVisible());
        QVERIFY(!view.horizontalScrollBar()->isVisible());
    }

    void linkClickAndHover()
    {
        PageView view;
        view.resize(800, 600);
        view.setDocument(&m_doc);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const double ppt = view.pixelsPerTwip();
        const PageSetup s = m_doc.pageSetup();
        const int left = (view.viewport()->width() - qRound(s.paperWidth * ppt)) / 2;
        // The link is the second line (24 points) below the 20-point heading.
        const QPoint onLink(left + qRound((s.marginLeft + 600) * ppt),
                            qRound((PageLayout::PageGapTwips + s.marginTop + 400 + 300) * ppt));
        QString text, data;
        QVERIFY(view.fieldAt(onLink, &text, &data));
        QCOMPARE(text, QStringLiteral("Beispiel Seite"));
        QCOMPARE(data, QStringLiteral("http://www.example.org/"));
        QSignalSpy clicked(&view, &PageView::fieldClicked);
        QSignalSpy hovered(&view, &PageView::fieldHovered);
        QSignalSpy down(&view, &PageView::mouseDown);
        // Hovering is reported once and the pointer becomes a hand. QTRY_COMPARE waits because the
        // hover may be handled after the move event returns.
        QTest::mouseMove(view.viewport(), onLink);
        QTRY_COMPARE(hovered.count(), 1);
        QCOMPARE(view.viewport()->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onLink);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("Beispiel Seite"));
        QCOMPARE(clicked.at(0).at(1).toString(), QStringLiteral("http://www.example.org/"));
        // Plain text is no field; the right button only reports mouse down.
        const QPoint onText(onLink.x(), qRound((PageLayout::PageGapTwips + s.marginTop + 200) * ppt));
        QVERIFY(!view.fieldAt(onText, &text, &data));
        QTest::mouseClick(view.viewport(), Qt::RightButton, {}, onLink);
        QCOMPARE(clicked.count(), 1);
        // mouseDown came from the earlier left click and from this right click; only the left
        // click produced fieldClicked.
        QCOMPARE(down.count(), 2);
        QCOMPARE(down.at(1).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    }

    void linkOnAPageWhoseTopLineMoved()
    {
        // Widow control takes lines 4 and 5 of the paragraph to page 2; the
        // link in line 4 is found at the top of page 2, not in the room it
        // left empty at the foot of page 1.
        RichTextDocument doc;
        Samples::prepare(doc);
        Samples::lines(doc, 28);
        QTextBlockFormat widow;
        widow.setProperty(WidowControlProperty, true);
        doc.cursor().mergeBlockFormat(widow);
        doc.setSelectedText(QStringLiteral("Antwort 1\vAntwort 2\vAntwort 3\v"));
        QTextCharFormat link = doc.insertFormat();
        link.setAnchor(true);
        link.setAnchorHref(QStringLiteral("http://www.example.org/"));
        doc.cursor().insertText(QStringLiteral("Verweis"), link);
        doc.setSelectedText(QStringLiteral("\vAntwort 5"));
        QCOMPARE(doc.pageOfPosition(int(doc.plainText().indexOf(QStringLiteral("Verweis")))), 2);
        PageView view;
        view.resize(800, 600);
        view.setDocument(&doc);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const double ppt = view.pixelsPerTwip();
        const PageSetup s = doc.pageSetup();
        // The page is wider than the view: it starts one gap from the left.
        const int left = qMax((view.viewport()->width() - qRound(s.paperWidth * ppt)) / 2,
                              qRound(PageLayout::PageGapTwips * ppt));
        const int x = left + qRound((s.marginLeft + 300) * ppt);
        QString text, data;
        // Scrolling to the top of page 2 puts that page's top at viewport y 0, so the link is at
        // the top margin plus 200 twips.
        view.setScrollPosition(int(PageLayout::pageTopInStackTwips(s, 1)));
        QVERIFY(view.fieldAt(QPoint(x, qRound((s.marginTop + 200) * ppt)), &text, &data));
        QCOMPARE(text, QStringLiteral("Verweis"));
        view.setScrollPosition(int(PageLayout::pageTopInStackTwips(s, 0)));
        // With 400 twips a line, 31 lines (28 plus "Antwort" 1 to 3) fill page 1 above the moved
        // line. The point where the link would have stood now holds no field.
        QVERIFY(!view.fieldAt(QPoint(x, qRound((s.marginTop + 31 * 400 + 200) * ppt)), &text, &data));
    }

    void keysCanBeCancelled()
    {
        PageView view;
        view.resize(600, 400);
        view.setDocument(&m_doc);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        bool cancel = true;
        // The handler cancels PageDown only while cancel is true, so the first PageDown leaves the
        // bar at 0 and the second scrolls.
        connect(&view, &PageView::keyDown, &view, [&](PageView::KeyDown *e) {
            if (e->key == Qt::Key_PageDown)
                e->cancel = cancel;
        });
        QSignalSpy presses(&view, &PageView::keyPress);
        QTest::keyClick(&view, Qt::Key_PageDown);
        QCOMPARE(view.verticalScrollBar()->value(), 0);
        cancel = false;
        QTest::keyClick(&view, Qt::Key_PageDown);
        QVERIFY(view.verticalScrollBar()->value() > 0);
        QTest::keyClick(&view, Qt::Key_End);
        QCOMPARE(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
        QTest::keyClick(&view, Qt::Key_A);
        // PageDown, End and A were all pressed, but only A is reported as a key press; the
        // navigation keys are not.
        QCOMPARE(presses.count(), 1);
        QCOMPARE(presses.at(0).at(0).value<PageView::KeyPress *>() != nullptr, true);
    }

    void suspendedDocumentIsNotRedrawn()
    {
        RichTextDocument doc;
        PageView view;
        view.resize(400, 300);
        view.setDocument(&doc);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // From this point on there is exactly one changed emission, counted before the large edit
        // below.
        QSignalSpy changed(&view, &PageView::changed);
        doc.suspendUpdates();
        doc.setSelectedText(QStringLiteral("still"));
        const int rangeWhileSuspended = view.verticalScrollBar()->maximum();
        QCOMPARE(changed.count(), 1);
        Samples::prepare(doc);
        Samples::lines(doc, 100);
        // While updates are suspended, 100 lines added to the document leave the scroll range
        // untouched; resuming recomputes it.
        QCOMPARE(view.verticalScrollBar()->maximum(), rangeWhileSuspended);
        doc.resumeUpdates();
        QVERIFY(view.verticalScrollBar()->maximum() > rangeWhileSuspended);
    }
};

// Registers the KeyPress pointer type, so QSignalSpy can store the keyPress argument and return it
// with value<>().
Q_DECLARE_METATYPE(RichText::PageView::KeyPress *)

QTEST_MAIN(TestPageView)
#include "tst_pageview.moc"
