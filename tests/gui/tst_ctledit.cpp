/*
 * Drives the answer editor ctlEdit through Qt Test. Each slot builds a cContent with the helper,
 * passes it to Init, and then checks one area of the widget: the question area's text and formats,
 * the layout, the change flag, key handling, pasting, the context menu or the scroll bar. init
 * runs before every slot and every data row. It gives each one an empty clipboard and a fresh 433
 * by 418 pixel editor that is already exposed, and all pixel expectations are derived from that
 * size. initTestCase runs once and requires 15 twips per pixel, which the point sizes and pixel
 * figures assume.
 */
#include "core/base/FontSubstitutes.h"
#include "core/base/Twips.h"
#include "core/book/cContent.h"
#include "gui/controls/RichTextEdit.h"
#include "gui/controls/ctlEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

using namespace Qt::StringLiterals;

// The answer editor on the real widget: what the question area shows, the
// answer's way in and out, the keys, the paste and the context menu.
class TestCtlEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void questionArea();
    void historyEntry_data();
    void historyEntry();
    void layoutFollowsQuestion();
    void changedAfterInit_data();
    void changedAfterInit();
    void clearAndEnabled();
    void keys_data();
    void keys();
    void pasteCleanPlainText_data();
    void pasteCleanPlainText();
    void menuPasteKeepsPlainText();
    void contextMenuItems();
    void contextMenuByRightClick();
    void scrollBarRule();
    void screenshot();

private:
    // Builds a cContent with only Style, Title and Answer set. Style 1 is the default for most
    // slots; historyEntry and screenshot pass 2 to get the history-entry layout of the title.
    static cContent content(const QString &answer, const QString &title = u"Wie hieß Ihre erste Lehrerin?"_s,
                            int style = 1);
    // Replaced in init before every slot, so no key counts, selection or text carry over from the
    // previous slot; the old editor is deleted by the unique_ptr.
    std::unique_ptr<ctlEdit> m_edit;
};

void TestCtlEdit::initTestCase()
{
    FontSubstitutes::install();
    // The run stops here unless the vertical scale is 15 twips per pixel, the scale the point
    // sizes and pixel numbers below are written for.
    QCOMPARE(Twips::perPixelY(), 15.0);
}

void TestCtlEdit::init()
{
    // The clipboard outlives each slot, so it is cleared first; otherwise a paste or menu check
    // could see text put there by an earlier slot.
    QGuiApplication::clipboard()->clear();
    m_edit = std::make_unique<ctlEdit>();
    // Every geometry figure below is derived from this size. For example, the question width 381
    // is 433 minus a 26 pixel margin on each side.
    m_edit->resize(433, 418);
    m_edit->show();
    // Waits until the widget is really on screen, so that layout, geometry and focus checks see a
    // laid-out window.
    QVERIFY(QTest::qWaitForWindowExposed(m_edit.get()));
}

cContent TestCtlEdit::content(const QString &answer, const QString &title, int style)
{
    cContent c;
    c.Style = style;
    c.Title = title;
    c.Answer = answer;
    return c;
}

void TestCtlEdit::questionArea()
{
    cContent c = content(u"Frau Berger."_s);
    c.ChapterTitle = u"Kindheit\nund Schulzeit"_s;
    c.ChapterInfo = u"Erinnerungen an die ersten Jahre."_s;
    m_edit->Init(c);
    RichTextEdit *q = m_edit->questionArea();
    QCOMPARE(q->objectName(), u"lblFrage"_s);
    QVERIFY(q->isReadOnly());
    // The expected text shows the assembly: the line feed inside ChapterTitle becomes a blank
    // line, one blank line follows the title, and two blank lines separate the info from the
    // question.
    QCOMPARE(q->text(), u"Kindheit\n\nund Schulzeit\n\nErinnerungen an die ersten Jahre.\n\n\nWie hieß Ihre erste Lehrerin?"_s);

    // QTextCursor::charFormat gives the format of the character before the cursor. Placing the
    // cursor one past the word's start therefore reads the word's own first letter.
    auto formatAt = [q](const QString &word) {
        const int pos = int(q->text().indexOf(word));
        QTextCursor cur(q->document());
        cur.setPosition(pos + 1);
        return std::pair(cur.charFormat(), cur.blockFormat().alignment());
    };
    const auto [title, titleAlign] = formatAt(u"Schulzeit"_s);
    // Arial, or the installed face that stands in for it.
    const auto face = [](const QString &family) { return QFontInfo(QFont(family)).family(); };
    // Both families are resolved through QFontInfo, so the check compares the faces actually used
    // rather than the requested names.
    QCOMPARE(face(title.fontFamilies().toStringList().value(0)), face(u"Arial"_s));
    // Expected formats: the title is bold, 15 pt and centred; the info is normal, 10 pt and
    // left-aligned; the question is bold, 12 pt and left-aligned.
    QCOMPARE(title.fontWeight(), int(QFont::Bold));
    QCOMPARE(title.fontPointSize(), 15.0);
    QVERIFY(titleAlign & Qt::AlignHCenter);
    const auto [info, infoAlign] = formatAt(u"Erinnerungen"_s);
    QCOMPARE(info.fontWeight(), int(QFont::Normal));
    QCOMPARE(info.fontPointSize(), 10.0);
    QVERIFY(infoAlign & Qt::AlignLeft);
    const auto [question, questionAlign] = formatAt(u"Lehrerin"_s);
    QCOMPARE(question.fontWeight(), int(QFont::Bold));
    QCOMPARE(question.fontPointSize(), 12.0);
    QVERIFY(questionAlign & Qt::AlignLeft);

    // The answer area writes in Times New Roman 12 (or its stand-in).
    QCOMPARE(face(m_edit->answerArea()->document()->defaultFont().family()), face(u"Times New Roman"_s));
    QCOMPARE(m_edit->answerArea()->document()->defaultFont().pointSizeF(), 12.0);
}

void TestCtlEdit::historyEntry_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    // Titles shown with style 2: carriage returns are dropped and line feeds kept, and a title
    // without a line break comes through unchanged.
    QTest::newRow("first line ends in CR LF") << u"1950 bis 1960\r\nWie haben Sie gewohnt?\r\nUnd mit wem?"_s
                                              << u"1950 bis 1960\nWie haben Sie gewohnt?\nUnd mit wem?"_s;
    QTest::newRow("line feeds") << u"1961\nUmzug"_s << u"1961\nUmzug"_s;
    QTest::newRow("one line only is shown whole") << u"Der erste Schultag"_s << u"Der erste Schultag"_s;
}

void TestCtlEdit::historyEntry()
{
    QFETCH(QString, title);
    QFETCH(QString, shown);
    m_edit->Init(content(QString(), title, 2));
    RichTextEdit *q = m_edit->questionArea();
    QCOMPARE(q->text(), shown);
    // Also catches a lone carriage return that the comparison with shown might not make visible.
    QVERIFY(!q->text().contains(u'\r'));
    const QTextBlock first = q->document()->firstBlock();
    // The first block has no indent. Any later block must have a positive left margin; the
    // single-line row has no second block, so the check is skipped for it.
    QCOMPARE(first.blockFormat().leftMargin(), 0.0);
    if (first.next().isValid())
        QVERIFY(first.next().blockFormat().leftMargin() > 0); // the rest has its own format
}

void TestCtlEdit::layoutFollowsQuestion()
{
    m_edit->Init(content(u"Antwort"_s));
    const QRect q = m_edit->questionArea()->geometry();
    const QRect a = m_edit->answerArea()->geometry();
    // The question area sits 26 pixels in from the left and top, and is 433 - 52 = 381 pixels
    // wide.
    QCOMPARE(q.topLeft(), QPoint(26, 26));
    QCOMPARE(q.width(), 433 - 52);
    // Fitted to one line of Arial 12 bold, nothing cut off.
    QVERIFY(q.height() > 15 && q.height() < 40);
    // The document must fit inside the area, so no line of the question is clipped.
    QVERIFY(m_edit->questionArea()->document()->size().height() <= q.height());
    // QRect::bottom is inclusive, so bottom()+1 is the first free row; the answer starts 20 pixels
    // below that.
    QCOMPARE(a.top(), q.bottom() + 1 + 20);
    QCOMPARE(a.left(), 26);
    QCOMPARE(a.width(), q.width());
    // The answer area runs down to 418 - 26 = 392, which leaves the same 26 pixel margin at the
    // bottom.
    QCOMPARE(a.bottom() + 1, 418 - 26);

    // A longer question pushes the answer down; a resize refits.
    cContent c = content(u"Antwort"_s);
    c.ChapterTitle = u"Kindheit\nund Schulzeit"_s;
    m_edit->Init(c);
    const QRect q2 = m_edit->questionArea()->geometry();
    // Two title lines with their blank lines, plus the question, make the area more than three
    // times the height of one line.
    QVERIFY(q2.height() > q.height() * 3);
    // 21 is the same 1 + 20 gap as in the first layout.
    QCOMPARE(m_edit->answerArea()->geometry().top(), q2.bottom() + 21);
    // The host loads the first question before its window is shown.
    ctlEdit hidden;
    hidden.resize(433, 418);
    hidden.Init(c);
    QCOMPARE(hidden.questionArea()->geometry(), q2);
    hidden.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hidden));
    QCOMPARE(hidden.questionArea()->geometry(), q2);

    m_edit->resize(600, 500);
    // 600 - 52 = 548 wide. The answer's bottom follows the new height: 500 - 26 = 474.
    QCOMPARE(m_edit->questionArea()->width(), 548);
    QCOMPARE(m_edit->answerArea()->geometry().bottom() + 1, 500 - 26);
}

void TestCtlEdit::changedAfterInit_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("text");
    // Init cleans the stored answer, and Changed reports whether the cleaned text differs from it.
    // CR LF becomes LF, a run of four line breaks is cut to three, trailing blanks go, a tab
    // becomes one space, and blanks alone become empty.
    QTest::newRow("clean") << u"Zwei Wörter\nund mehr"_s << false << u"Zwei Wörter\nund mehr"_s;
    QTest::newRow("empty") << QString() << false << QString();
    QTest::newRow("CR LF and trailing blanks")
        << u"Wort\r\n\r\n\r\n\r\nZwei  "_s << true << u"Wort\n\n\nZwei"_s;
    QTest::newRow("tab") << u"a\tb"_s << true << u"a b"_s;
    QTest::newRow("only blanks") << u"   "_s << true << QString();
}

void TestCtlEdit::changedAfterInit()
{
    QFETCH(QString, stored);
    QFETCH(bool, changed);
    QFETCH(QString, text);
    m_edit->Init(content(stored));
    QCOMPARE(m_edit->Changed(), changed);
    QCOMPARE(m_edit->GetText(), text);
    // SetUnchanged makes the current text the new baseline without altering it, so GetText returns
    // the same text afterwards.
    m_edit->SetUnchanged();
    QVERIFY(!m_edit->Changed());
    QCOMPARE(m_edit->GetText(), text);

    // Typing changes it; a blank at the end alone does not.
    RichTextEdit *a = m_edit->answerArea();
    // Puts the caret at the end of the answer, so the space and the letter are appended.
    a->setSelStart(int(a->text().size()));
    QTest::keyClick(a, Qt::Key_Space);
    if (!text.isEmpty())
        QVERIFY(!m_edit->Changed());
    QTest::keyClick(a, Qt::Key_X);
    QVERIFY(m_edit->Changed());
}

void TestCtlEdit::clearAndEnabled()
{
    m_edit->Init(content(u"Antwort"_s));
    // Clear empties both areas and also resets the change flag, so GetText returns an empty
    // string.
    m_edit->Clear();
    QVERIFY(m_edit->questionArea()->text().isEmpty());
    QVERIFY(m_edit->answerArea()->text().isEmpty());
    QVERIFY(!m_edit->Changed());
    QCOMPARE(m_edit->GetText(), QString());

    // Enabled is passed through to the answer area's enabled state.
    m_edit->Enabled(false);
    QVERIFY(!m_edit->answerArea()->isEnabled());
    m_edit->Enabled(true);
    m_edit->SetFocusEx();
    // QTRY_VERIFY polls, because focus can arrive only after the window system has processed the
    // request.
    QTRY_VERIFY(m_edit->answerArea()->hasFocus());
}

void TestCtlEdit::keys_data()
{
    // Each row gives an answer, a caret position, one key with modifiers, the expected text, and
    // whether the editor should count one refused key. The rows show these rules: Tab is dropped
    // without being counted, a run of blanks may hold at most five, and a run of line feeds at
    // most three. Plain or keypad Enter inserts a line feed. Enter with Ctrl or Shift, and Ctrl+J,
    // are refused, also when Alt is held as well.
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("beep");
    const Qt::KeyboardModifiers none;
    const QString sp5(5, u' ');

    QTest::newRow("tab swallowed") << u"ab"_s << 1 << int(Qt::Key_Tab) << none << u"ab"_s << false;
    QTest::newRow("letter") << u"ab"_s << 1 << int(Qt::Key_X) << none << u"axb"_s << false;
    // "a" and five spaces with the caret at 6, the end: a sixth space would make a run of six, so
    // the text stays and one refusal is counted.
    QTest::newRow("space, five before") << (u"a"_s + sp5) << 6 << int(Qt::Key_Space) << none << (u"a"_s + sp5) << true;
    QTest::newRow("space, three before and two after")
        << (u"a"_s + sp5 + u"b"_s) << 4 << int(Qt::Key_Space) << none << (u"a"_s + sp5 + u"b"_s) << true;
    // Caret 3 in "a    b" lies inside a run of four spaces; one more gives five, which is allowed.
    QTest::newRow("space, four around") << u"a    b"_s << 3 << int(Qt::Key_Space) << none << (u"a"_s + sp5 + u"b"_s) << false;
    // The caret after two of the three line feeds would make a fourth, so the key is refused.
    QTest::newRow("enter, two before and one after")
        << u"a\n\n\nb"_s << 3 << int(Qt::Key_Return) << none << u"a\n\n\nb"_s << true;
    // Two line feeds around the caret plus one more gives three, which is allowed.
    QTest::newRow("enter, two around") << u"a\n\nb"_s << 2 << int(Qt::Key_Return) << none << u"a\n\n\nb"_s << false;
    QTest::newRow("keypad enter") << u"ab"_s << 1 << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << u"a\nb"_s << false;
    QTest::newRow("ctrl+enter") << u"ab"_s << 1 << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << u"ab"_s << true;
    QTest::newRow("shift+enter") << u"ab"_s << 1 << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                 << u"ab"_s << true;
    QTest::newRow("ctrl+j") << u"ab"_s << 1 << int(Qt::Key_J) << Qt::KeyboardModifiers(Qt::ControlModifier) << u"ab"_s
                            << true;
    QTest::newRow("ctrl+alt+enter still ctrl+enter")
        << u"ab"_s << 1 << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)
        << u"ab"_s << true;
}

void TestCtlEdit::keys()
{
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, after);
    QFETCH(bool, beep);
    m_edit->Init(content(before));
    RichTextEdit *a = m_edit->answerArea();
    m_edit->SetFocusEx();
    a->setSelStart(caret);
    // Only the difference is compared, so refusals counted before this key press do not affect the
    // result.
    const int refused = m_edit->refusedKeys();
    QTest::keyClick(a, Qt::Key(key), modifiers);
    QCOMPARE(a->text(), after);
    QCOMPARE(m_edit->refusedKeys() - refused, beep ? 1 : 0);
}

void TestCtlEdit::pasteCleanPlainText_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("shiftInsert");
    // The rows show how pasted text is cleaned. Outer blanks are trimmed and CR LF becomes LF. Two
    // tabs become two spaces. Control characters are removed. Text of only blanks and line feeds,
    // like an empty clipboard, pastes nothing and leaves the selection in place.
    QTest::addColumn<QString>("after"); // "Anfang [sel]Ende" with "sel" selected
    QTest::newRow("text, ctrl+v") << u"  Hallo\r\nWelt  "_s << false << u"Anfang Hallo\nWeltEnde"_s;
    QTest::newRow("text, shift+insert") << u"Hallo"_s << true << u"Anfang HalloEnde"_s;
    QTest::newRow("empty clipboard") << QString() << false << u"Anfang selEnde"_s;
    QTest::newRow("only blanks and line feeds") << u"  \n \r\n "_s << true << u"Anfang selEnde"_s;
    QTest::newRow("only tabs become spaces") << u"\t\t"_s << false << u"Anfang   Ende"_s;
    // The literal is split because a C++ hex escape consumes every following hex digit: written
    // together, \x07b would be one character instead of bell followed by "b".
    QTest::newRow("control characters dropped") << u"a\x01\x07" "b"_s << false << u"Anfang abEnde"_s;
}

void TestCtlEdit::pasteCleanPlainText()
{
    QFETCH(QString, clipboard);
    QFETCH(bool, shiftInsert);
    QFETCH(QString, after);
    if (clipboard.isEmpty())
        QGuiApplication::clipboard()->clear();
    else
        QGuiApplication::clipboard()->setText(clipboard);
    m_edit->Init(content(u"Anfang selEnde"_s));
    RichTextEdit *a = m_edit->answerArea();
    // Positions 7 to 9 select "sel", the word that follows "Anfang ".
    a->setSelStart(7);
    a->setSelLength(3);
    if (shiftInsert)
        QTest::keyClick(a, Qt::Key_Insert, Qt::ShiftModifier);
    else
        QTest::keyClick(a, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(a->text(), after);
    // Neither paste key counts as a refused key, not even when nothing is pasted.
    QCOMPARE(m_edit->refusedKeys(), 0);
}

void TestCtlEdit::menuPasteKeepsPlainText()
{
    auto *mime = new QMimeData;
    mime->setHtml(u"<p><b style='font-size:30pt'>Fett</b> <img src='x.png'> und <a href='http://x'>Link</a></p>"_s);
    mime->setText(u"Fett und Link"_s);
    // The clipboard takes ownership of the QMimeData, so the test does not delete it.
    QGuiApplication::clipboard()->setMimeData(mime);
    m_edit->Init(content(QString()));
    std::unique_ptr<QMenu> menu(m_edit->createContextMenu());
    // Index 4 is the paste entry. It follows undo, a separator, cut and copy, as the full list in
    // contextMenuItems shows.
    QAction *paste = menu->actions().at(4);
    QCOMPARE(paste->text(), u"&Einfügen"_s);
    QVERIFY(paste->isEnabled());
    paste->trigger();
    RichTextEdit *a = m_edit->answerArea();
    // Only the plain-text alternative of the clipboard arrives, in the widget and in GetText
    // alike.
    QCOMPARE(a->text(), u"Fett und Link"_s);
    QCOMPARE(m_edit->GetText(), u"Fett und Link"_s);
    // Nothing of the formatting came in.
    QVERIFY(!a->document()->toHtml().contains(u"<img"_s));
    QTextCursor c(a->document());
    // Position 2 lies inside "Fett", which is bold, large and next to a link in the HTML; here it
    // must be normal weight and not an anchor.
    c.setPosition(2);
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Normal));
    QVERIFY(!c.charFormat().isAnchor());
}

void TestCtlEdit::contextMenuItems()
{
    // Turns a fresh menu into one string per entry: a separator becomes "-", an enabled item gets
    // " +", a disabled one " .". The whole menu can then be compared as one list.
    auto states = [this] {
        std::unique_ptr<QMenu> menu(m_edit->createContextMenu());
        QStringList out;
        for (QAction *act : menu->actions())
            out << (act->isSeparator() ? u"-"_s : act->text() + (act->isEnabled() ? u" +"_s : u" ."_s));
        return out;
    };
    m_edit->Init(content(QString()));
    // With an empty answer, a cleared clipboard and no edits, only select all is enabled.
    QCOMPARE(states(), (QStringList{u"&Rückgängig ."_s, u"-"_s, u"&Ausschneiden ."_s, u"&Kopieren ."_s,
                                    u"&Einfügen ."_s, u"-"_s, u"Alles &markieren +"_s}));

    RichTextEdit *a = m_edit->answerArea();
    QTest::keyClicks(a, u"Hallo"_s);
    a->setSelStart(1);
    a->setSelLength(2);
    QGuiApplication::clipboard()->setText(u"x"_s);
    // Typing makes undo available, the two-character selection enables cut and copy, and text on
    // the clipboard enables paste.
    QCOMPARE(states(), (QStringList{u"&Rückgängig +"_s, u"-"_s, u"&Ausschneiden +"_s, u"&Kopieren +"_s,
                                    u"&Einfügen +"_s, u"-"_s, u"Alles &markieren +"_s}));

    // A clipboard holding only a picture gives the answer nothing to paste.
    auto *picture = new QMimeData;
    // A picture with no text alternative leaves paste disabled.
    picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(picture);
    QCOMPARE(states().at(4), u"&Einfügen ."_s);
}

void TestCtlEdit::contextMenuByRightClick()
{
    m_edit->Init(content(u"Eine Antwort"_s));
    RichTextEdit *a = m_edit->answerArea();
    QStringList seen;
    // The right click opens the menu and blocks until it closes. This zero-delay timer, queued
    // beforehand, runs inside the menu's event loop, where it records the entries and triggers the
    // last one, select all. If no popup is active, seen stays empty and the size check fails.
    QTimer::singleShot(0, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *act : menu->actions())
            seen << act->text();
        menu->actions().last()->trigger();
        menu->close();
    });
    QTest::mouseClick(a->viewport(), Qt::RightButton, {}, QPoint(20, 10));
    QCOMPARE(seen.size(), 7);
    QCOMPARE(seen.last(), u"Alles &markieren"_s);
    QCOMPARE(a->selStart(), 0);
    // 12 is the length of "Eine Antwort", so select all covered the whole answer.
    QCOMPARE(a->selLength(), 12);
    QCOMPARE(a->selText(), u"Eine Antwort"_s);
}

void TestCtlEdit::scrollBarRule()
{
    RichTextEdit *a = m_edit->answerArea();
    m_edit->Init(content(u"Kurz."_s));
    // A short answer gets no scroll bar, and the policy keeps it switched off.
    QCOMPARE(a->scrollBars(), int(RichTextEdit::NoScrollBars));
    QCOMPARE(a->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    QStringList lines;
    // Forty lines are far more than the answer area can show at this widget size, so the vertical
    // bar must appear with a positive range.
    for (int i = 1; i <= 40; ++i)
        lines << u"Zeile %1"_s.arg(i);
    m_edit->Init(content(lines.join(u'\n')));
    QCOMPARE(a->scrollBars(), int(RichTextEdit::VerticalScrollBar));
    QVERIFY(a->verticalScrollBar()->maximum() > 0);

    // Typing back to a short text removes it again.
    a->selectAll();
    // Typing "A" over the whole selection leaves one letter. The bar goes away, and the view is
    // back at position 0.
    QTest::keyClick(a, Qt::Key_A);
    QCOMPARE(a->scrollBars(), int(RichTextEdit::NoScrollBars));
    QCOMPARE(a->scrollPosition(), 0);

    m_edit->Init(content(lines.join(u'\n')));
    // Clear removes the bar as well.
    m_edit->Clear();
    QCOMPARE(a->scrollBars(), int(RichTextEdit::NoScrollBars));
}

void TestCtlEdit::screenshot()
{
    // Skipped unless the environment variable names a folder to write the pictures to.
    const QString dir = qEnvironmentVariable("KVENDO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("KVENDO_SCREENSHOT_DIR not set");
    cContent c = content(u"Wir wohnten in der Gartenstraße 12, im zweiten Stock.\n\nIm Sommer saßen wir abends "
                         u"auf dem Balkon, und meine Mutter erzählte von früher."_s,
                         u"1950 bis 1960\r\nWo haben Sie in diesen Jahren gewohnt, und mit wem?"_s, 2);
    c.ChapterTitle = u"Kindheit\nund Schulzeit"_s;
    c.ChapterInfo = u"In diesem Kapitel geht es um Ihre ersten Lebensjahre und Ihre Schulzeit."_s;
    m_edit->Init(c);
    QVERIFY(m_edit->grab().save(dir + u"/editor.png"_s));

    // A long answer with its scroll bar, scrolled to the end.
    c.Answer = QStringList(12, c.Answer).join(u"\n\n"_s);
    m_edit->Init(c);
    // Moving the cursor to the end scrolls the view there before the capture.
    m_edit->answerArea()->moveCursor(QTextCursor::End);
    QVERIFY(m_edit->grab().save(dir + u"/editor-long.png"_s));
}

QTEST_MAIN(TestCtlEdit)
#include "tst_ctledit.moc"
