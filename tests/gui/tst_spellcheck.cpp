#include "ModalDriver.h"
#include "TestSupport.h"

#include "core/base/FontSubstitutes.h"
#include "core/base/Globals.h"
#include "core/base/IniFile.h"
#include "core/base/Twips.h"
#include "core/book/cContent.h"
#include "core/language/PersonalWords.h"
#include "core/language/SpellChecker.h"
#include "gui/base/MessageBox.h"
#include "gui/controls/AnswerSpellCheck.h"
#include "gui/controls/RichTextEdit.h"
#include "gui/controls/ctlEdit.h"
#include "gui/shell/frmMain.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

// The spell check and the text size of the answer editor, on the real
// widgets: the red marks, the corrections of the context menu, the user's
// word list, the switch in the command menu, and the zoom keys.
class TestSpellCheck : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::shared_ptr<SpellChecker> m_checker;
    std::unique_ptr<ctlEdit> m_edit;
    QStringList m_messages;

    static cContent content(const QString &answer)
    {
        cContent c;
        c.ChapterTitle = u"Kindheit und Schuhlzeit"_s;
        c.ChapterInfo = u"In diesem Kaptel geht es um Ihre Kindheit."_s;
        c.Style = 1;
        c.Title = u"Wo sind Sie gebohren?"_s;
        c.Answer = answer;
        return c;
    }
    QStringList markedWords() const
    {
        QApplication::processEvents();
        QStringList out;
        for (const AnswerSpellCheck::Mark &m : m_edit->spellCheck()->marks())
            out << m.word;
        return out;
    }
    // The middle of a word of the answer, in the answer's viewport.
    QPoint pointOf(const QString &word) const
    {
        RichTextEdit *a = m_edit->answerArea();
        const int at = int(a->text().indexOf(word));
        QTextCursor c(a->document());
        c.setPosition(at + int(word.size()) / 2);
        return a->cursorRect(c).center();
    }
    // The items of the context menu over a word, as "text" with " ." for
    // a greyed one, "-" for a separator.
    QStringList menuOver(const QString &word)
    {
        std::unique_ptr<QMenu> menu(m_edit->createContextMenu(pointOf(word)));
        QStringList out;
        for (QAction *a : menu->actions())
            out << (a->isSeparator() ? u"-"_s : a->text() + (a->isEnabled() ? QString() : u" ."_s));
        return out;
    }
    void choose(const QString &word, const QString &item)
    {
        std::unique_ptr<QMenu> menu(m_edit->createContextMenu(pointOf(word)));
        for (QAction *a : menu->actions()) {
            if (a->text() == item) {
                a->trigger();
                return;
            }
        }
        QFAIL(qPrintable(u"no menu item "_s + item));
    }
    // Red pixels of the mark's wavy line inside a rectangle of the widget.
    static int redPixels(QWidget *w, const QRect &r = QRect())
    {
        const QImage image = w->grab(r.isNull() ? w->rect() : r).toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.red() > 150 && c.red() - c.green() > 60 && c.red() - c.blue() > 60;
            }
        }
        return n;
    }
    static QString screenshots() { return qEnvironmentVariable("KVENDO_SCREENSHOT_DIR"); }
    // A main window on a new book, with the given dictionary folders.
    std::unique_ptr<frmMain> openMain(const QStringList &folders = SpellChecker::dictionaryFolders(), bool show = true)
    {
        auto main = std::make_unique<frmMain>();
        main->setDictionaryFolders(folders);
        main->Load();
        if (show) {
            main->show();
            QApplication::setActiveWindow(main.get());
            if (!QTest::qWaitForWindowActive(main.get()))
                qWarning("main window not active");
        }
        return main;
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolateHome(m_home);
        FontSubstitutes::install();
        m_checker = std::make_shared<SpellChecker>();
        QString error;
        QVERIFY2(m_checker->loadFor(u"de_DE"_s, SpellChecker::dictionaryFolders(), &error), qPrintable(error));
        Dialogs::setResponder([this](const Dialogs::Request &r) {
            m_messages << r.text;
            return Dialogs::Answer{1, QString()};
        });
    }
    void init()
    {
        m_messages.clear();
        QString error;
        QVERIFY2(TestSupport::startWithOneBook(m_home.path() + u"/home/Documents/Kvendo/"_s, error), qPrintable(error));
        m_edit = std::make_unique<ctlEdit>();
        m_edit->resize(433, 418);
        m_edit->setSpellChecker(m_checker);
        m_edit->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_edit.get()));
    }
    void cleanup() { m_edit.reset(); }

    void marksOnlyMisspelledWordsOfTheAnswer()
    {
        m_edit->Init(content(u"Im Somer fuhren wir mit dem Fahrad an den See, z.B. nach Köln."_s));
        QCOMPARE(markedWords(), (QStringList{u"Somer"_s, u"Fahrad"_s}));
        // The question area's own typos are the catalogue's, not the user's.
        QVERIFY(m_edit->questionArea()->extraSelections().isEmpty());
        QCOMPARE(redPixels(m_edit->questionArea()), 0);
        // The red line runs under the word, not under its neighbours.
        RichTextEdit *a = m_edit->answerArea();
        auto under = [a](const QString &word) {
            QTextCursor c(a->document());
            c.setPosition(int(a->text().indexOf(word)));
            const QRect from = a->cursorRect(c);
            c.setPosition(c.position() + int(word.size()));
            return QRect(from.left(), from.top(), a->cursorRect(c).left() - from.left(), from.height() + 4);
        };
        QVERIFY(redPixels(a->viewport(), under(u"Fahrad"_s)) > 5);
        QCOMPARE(redPixels(a->viewport(), under(u"fuhren"_s)), 0);
        // The marks are painted, never part of the answer.
        QCOMPARE(m_edit->GetText(), u"Im Somer fuhren wir mit dem Fahrad an den See, z.B. nach Köln."_s);
        QVERIFY(!m_edit->Changed());
        QVERIFY(!a->canUndo());

        // Switched off, nothing is marked; on again, the marks are back.
        m_edit->setSpellCheckActive(false);
        QCOMPARE(markedWords(), QStringList{});
        QCOMPARE(redPixels(a->viewport()), 0);
        QCOMPARE(menuOver(u"Fahrad"_s).size(), 7);
        m_edit->setSpellCheckActive(true);
        QCOMPARE(markedWords(), (QStringList{u"Somer"_s, u"Fahrad"_s}));
    }

    void theWordBeingTypedWaits()
    {
        m_edit->Init(content(QString()));
        RichTextEdit *a = m_edit->answerArea();
        a->setFocus();
        QTest::keyClicks(a, u"Wir hatten eine Schuhl"_s);
        QCOMPARE(markedWords(), QStringList{});
        QTest::keyClicks(a, u"e"_s);
        QCOMPARE(markedWords(), QStringList{});
        QTest::keyClick(a, Qt::Key_Space);
        QCOMPARE(markedWords(), QStringList{u"Schuhle"_s});
        // Back into the word to mend it: marked until the first key.
        a->setSelStart(int(a->text().indexOf(u"Schuhle"_s)) + 4);
        QCOMPARE(markedWords(), QStringList{u"Schuhle"_s});
        QTest::keyClick(a, Qt::Key_Delete);
        QCOMPARE(markedWords(), QStringList{});
        QCOMPARE(a->text(), u"Wir hatten eine Schule "_s);
        // A click elsewhere leaves a typo that is still being typed.
        a->moveCursor(QTextCursor::End);
        QTest::keyClicks(a, u"Somer"_s);
        QCOMPARE(markedWords(), QStringList{});
        a->setSelStart(0);
        QCOMPARE(markedWords(), QStringList{u"Somer"_s});
    }

    void onlyWhatIsOnScreen()
    {
        QStringList lines(150, u"Wir spielten im Garten bis zum Abend."_s);
        lines.last() = u"Am Ende stand ein Fehlerwortt."_s;
        m_edit->Init(content(lines.join(u'\n')));
        RichTextEdit *a = m_edit->answerArea();
        QCOMPARE(a->scrollBars(), int(RichTextEdit::VerticalScrollBar));
        QCOMPARE(markedWords(), QStringList{});
        a->verticalScrollBar()->setValue(a->verticalScrollBar()->maximum());
        QCOMPARE(markedWords(), QStringList{u"Fehlerwortt"_s});
    }

    void correctionFromTheContextMenu()
    {
        m_edit->Init(content(u"Mit dem Fahrad zur Schule."_s));
        const QStringList menu = menuOver(u"Fahrad"_s);
        QCOMPARE(menu.first(), u"Fahrrad"_s);
        const qsizetype corrections = menu.indexOf(u"-"_s);
        QVERIFY(corrections >= 1 && corrections <= 5);
        QCOMPARE(menu.mid(corrections), (QStringList{u"-"_s, u"Zum Wörterbuch hinzufügen"_s, u"Ignorieren"_s, u"-"_s,
                                                     u"&Rückgängig ."_s, u"-"_s, u"&Ausschneiden ."_s, u"&Kopieren ."_s,
                                                     u"&Einfügen ."_s, u"-"_s, u"Alles &markieren"_s}));
        // Over a right word, and beside the text, the menu is the usual one.
        QCOMPARE(menuOver(u"Schule"_s).size(), 7);

        choose(u"Fahrad"_s, u"Fahrrad"_s);
        QCOMPARE(m_edit->GetText(), u"Mit dem Fahrrad zur Schule."_s);
        QVERIFY(m_edit->Changed());
        QCOMPARE(markedWords(), QStringList{});
        // One step back gives the typed word again.
        m_edit->answerArea()->undo();
        QCOMPARE(m_edit->GetText(), u"Mit dem Fahrad zur Schule."_s);

        // A word the dictionary has nothing for says so.
        m_edit->Init(content(u"Xqzvbnw"_s));
        QCOMPARE(menuOver(u"Xqzvbnw"_s).mid(0, 2), (QStringList{u"Keine Vorschläge ."_s, u"-"_s}));
    }

    void contextMenuByRightClick()
    {
        m_edit->Init(content(u"Mit dem Fahrad zur Schule."_s));
        QVERIFY(!markedWords().isEmpty());
        RichTextEdit *a = m_edit->answerArea();
        TestSupport::whenPopup([](QMenu *menu) {
            if (!screenshots().isEmpty())
                menu->grab().save(screenshots() + u"/spell-menu-100.png"_s);
            menu->setActiveAction(menu->actions().first());
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mouseClick(a->viewport(), Qt::RightButton, {}, pointOf(u"Fahrad"_s));
        QCOMPARE(m_edit->GetText(), u"Mit dem Fahrrad zur Schule."_s);
    }

    void addToDictionaryAndIgnore()
    {
        const QString file = PersonalWords::filePath();
        m_edit->Init(content(u"Onkel Kvendolf und Tante Kvendula kamen aus Kvendorf."_s));
        QCOMPARE(markedWords(), (QStringList{u"Kvendolf"_s, u"Kvendula"_s, u"Kvendorf"_s}));
        choose(u"Kvendolf"_s, u"Zum Wörterbuch hinzufügen"_s);
        QCOMPARE(markedWords(), (QStringList{u"Kvendula"_s, u"Kvendorf"_s}));
        QCOMPARE(PersonalWords::load(file), QStringList{u"Kvendolf"_s});
        choose(u"Kvendula"_s, u"Ignorieren"_s);
        QCOMPARE(markedWords(), QStringList{u"Kvendorf"_s});
        QCOMPARE(PersonalWords::load(file), QStringList{u"Kvendolf"_s});
        QVERIFY(m_messages.isEmpty());
        QVERIFY(!m_edit->Changed());

        // A word list that cannot be written: the user is told, and the word
        // is not marked for the rest of the session all the same.
        Global::UserPath = m_home.path() + u"/gibt es nicht/"_s;
        choose(u"Kvendorf"_s, u"Zum Wörterbuch hinzufügen"_s);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages.first().startsWith(u"Das Wort konnte nicht in Ihr Wörterbuch geschrieben werden."_s));
        QCOMPARE(markedWords(), QStringList{});
    }

    void zoomKeysAndWheel()
    {
        m_edit->Init(content(u"Eine Antwort."_s));
        RichTextEdit *a = m_edit->answerArea();
        QSignalSpy changed(m_edit.get(), &ctlEdit::textZoomChanged);
        QList<int> seen;
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(a, Qt::Key_Plus, Qt::ControlModifier);
            seen << m_edit->textZoom();
        }
        QCOMPARE(seen, (QList<int>{110, 125, 150, 175, 200, 200, 200, 200, 200}));
        QCOMPARE(m_edit->questionArea()->zoom(), 200);
        QCOMPARE(a->zoom(), 200);
        QCOMPARE(changed.size(), 5);
        seen.clear();
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(a, Qt::Key_Minus, Qt::ControlModifier);
            seen << m_edit->textZoom();
        }
        QCOMPARE(seen, (QList<int>{175, 150, 125, 110, 100, 90, 75, 75, 75}));
        QTest::keyClick(a, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(m_edit->textZoom(), 100);
        QTest::keyClick(a, Qt::Key_Equal, Qt::ControlModifier); // plus without Shift
        QCOMPARE(m_edit->textZoom(), 110);
        m_edit->setTextZoom(500);
        QCOMPARE(m_edit->textZoom(), 200);
        m_edit->setTextZoom(10);
        QCOMPARE(m_edit->textZoom(), 75);
        m_edit->setTextZoom(100);
        // The keys never reach the answer.
        QCOMPARE(m_edit->GetText(), u"Eine Antwort."_s);
        QVERIFY(!m_edit->Changed());

        // The wheel with Ctrl, over the question too (whose own zoom would
        // otherwise size it alone); half notches add up.
        auto wheel = [](QWidget *w, int delta) {
            QWheelEvent e(QPointF(10, 10), w->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, delta), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &e);
        };
        wheel(m_edit->questionArea()->viewport(), 120);
        QCOMPARE(m_edit->textZoom(), 110);
        wheel(a->viewport(), 60);
        QCOMPARE(m_edit->textZoom(), 110);
        wheel(a->viewport(), 60);
        QCOMPARE(m_edit->textZoom(), 125);
        wheel(a->viewport(), -240);
        QCOMPARE(m_edit->textZoom(), 100);
        QCOMPARE(m_edit->questionArea()->zoom(), 100);
    }

    void layoutRulesAtEverySize_data()
    {
        QTest::addColumn<int>("zoom");
        for (int z : {75, 100, 150, 200})
            QTest::addRow("%d", z) << z;
    }
    void layoutRulesAtEverySize()
    {
        QFETCH(int, zoom);
        // Fits the area at every size up to twice the normal one.
        const QString shortAnswer = u"Eine Zeile.\nNoch eine."_s;
        m_edit->Init(content(shortAnswer));
        RichTextEdit *q = m_edit->questionArea();
        RichTextEdit *a = m_edit->answerArea();
        const int normalHeight = q->height();
        m_edit->setTextZoom(zoom);
        // The question area fits its text as shown; the answer starts 20
        // pixels below it and reaches to 26 pixels above the bottom.
        // Enlarged, it takes at most half the room and scrolls beyond.
        const int shown = int(std::ceil(q->document()->documentLayout()->documentSize().height()));
        const int half = (m_edit->height() - 2 * 26 - 20) / 2;
        if (zoom > 100 && shown + 2 > half) {
            // Scrolled to its end: the question itself is in sight.
            QCOMPARE(q->height(), half);
            QCOMPARE(q->scrollBars(), int(RichTextEdit::VerticalScrollBar));
            QVERIFY(q->verticalScrollBar()->maximum() > 0);
            QCOMPARE(q->verticalScrollBar()->value(), q->verticalScrollBar()->maximum());
        } else {
            QVERIFY2(std::abs(q->height() - shown - 2) <= 1, qPrintable(u"%1 %2"_s.arg(q->height()).arg(shown)));
            QCOMPARE(q->scrollBars(), int(RichTextEdit::NoScrollBars));
            QCOMPARE(q->scrollPosition(), 0);
        }
        QVERIFY(zoom <= 100 || q->height() > normalHeight);
        QCOMPARE(a->y(), q->y() + q->height() + 20);
        QCOMPARE(a->y() + a->height(), m_edit->height() - 26);
        QCOMPARE(a->scrollBars(), int(RichTextEdit::NoScrollBars));
        // Lines that fill most of the area at the normal size need the
        // scroll bar at one and a half times that size.
        m_edit->setTextZoom(100);
        QStringList lines;
        while (a->textHeight() < Twips::fromPixelsY(a->height()) * 0.7) {
            lines.append(u"Zeile %1"_s.arg(lines.size() + 1));
            m_edit->Init(content(lines.join(u'\n')));
        }
        QCOMPARE(a->scrollBars(), int(RichTextEdit::NoScrollBars));
        m_edit->setTextZoom(zoom);
        QCOMPARE(a->scrollBars(), int(zoom >= 150 ? RichTextEdit::VerticalScrollBar : RichTextEdit::NoScrollBars));
        QCOMPARE(m_edit->GetText(), lines.join(u'\n'));
        QVERIFY(!m_edit->Changed());
        if (!screenshots().isEmpty() && zoom == 200) {
            m_edit->Init(content(u"Im Somer fuhren wir mit dem Fahrad an den See.\n\nMeine Großmuter hatte dort ein "
                                 u"kleines Haus mit einem Garten voller Erdbeeren."_s));
            QApplication::processEvents();
            m_edit->grab().save(screenshots() + u"/spell-editor-200.png"_s);
            TestSupport::whenPopup([](QMenu *menu) {
                menu->grab().save(screenshots() + u"/spell-menu-200.png"_s);
                menu->close();
            });
            QTest::mouseClick(a->viewport(), Qt::RightButton, {}, pointOf(u"Fahrad"_s));
        }
        m_edit->setTextZoom(100);
    }

    // The main window: the dictionary comes after the window is up, the
    // switch in the command menu and the text size are remembered.
    void mainWindowRemembersSwitchAndSize()
    {
        auto main = openMain(SpellChecker::dictionaryFolders(), false);
        QCOMPARE(main->spellState(), frmMain::SpellState::NotLoaded);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QTRY_COMPARE(main->spellState(), frmMain::SpellState::Ready);
        QVERIFY(main->spellCheckOn());
        RichTextEdit *a = main->Editor()->answerArea();
        a->setFocus();
        QTest::keyClicks(a, u"Im Somer "_s);
        QApplication::processEvents();
        QCOMPARE(main->Editor()->spellCheck()->marks().size(), 1);

        // Off from the command menu: remembered, no marks.
        QList<bool> checked;
        TestSupport::whenPopup([&checked](QMenu *menu) {
            for (QAction *act : menu->actions()) {
                if (act->text() == u"Rechtschreibung prüfen"_s) {
                    checked << act->isCheckable() << act->isChecked() << act->isEnabled();
                    menu->setActiveAction(act);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            menu->close();
        });
        QTest::keyClick(a, Qt::Key_Menu);
        QCOMPARE(checked, (QList<bool>{true, true, true}));
        QVERIFY(!main->spellCheckOn());
        QCOMPARE(ReadSetting(u"SpellCheck"_s), u"0"_s);
        QApplication::processEvents();
        QVERIFY(main->Editor()->spellCheck()->marks().isEmpty());

        QTest::keyClick(a, Qt::Key_Plus, Qt::ControlModifier);
        QTest::keyClick(a, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(ReadSetting(u"EditorZoom"_s), u"125"_s);
        main.reset();

        // The next start: off, so no dictionary is read; the larger text.
        main = openMain();
        QApplication::processEvents();
        QVERIFY(!main->spellCheckOn());
        QCOMPARE(main->spellState(), frmMain::SpellState::NotLoaded);
        QCOMPARE(main->Editor()->textZoom(), 125);
        QCOMPARE(main->Editor()->questionArea()->zoom(), 125);
        // The command menu's entries for the size.
        TestSupport::whenPopup([](QMenu *menu) {
            for (QAction *act : menu->actions()) {
                if (act->text() == u"Normale Schriftgröße\tStrg+0"_s && act->isEnabled()) {
                    menu->setActiveAction(act);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            menu->close();
        });
        QTest::keyClick(main->Editor()->answerArea(), Qt::Key_Menu);
        QCOMPARE(main->Editor()->textZoom(), 100);
        QCOMPARE(ReadSetting(u"EditorZoom"_s), u"100"_s);
        main->setSpellCheckOn(true);
        QCOMPARE(ReadSetting(u"SpellCheck"_s), u"1"_s);
        QTRY_COMPARE(main->spellState(), frmMain::SpellState::Ready);
        QTest::keyClicks(main->Editor()->answerArea(), u"Im Somer "_s);
        QApplication::processEvents();
        QCOMPARE(main->Editor()->spellCheck()->marks().size(), 1);
        QVERIFY(m_messages.isEmpty());
    }

    void missingDictionaryIsQuiet()
    {
        QTemporaryDir empty;
        auto main = openMain({empty.path()});
        QTRY_COMPARE(main->spellState(), frmMain::SpellState::Missing);
        QVERIFY(m_messages.isEmpty());
        QVERIFY(main->spellCheckOn()); // the user's wish stays for a later dictionary
        QList<bool> state;
        TestSupport::whenPopup([&state](QMenu *menu) {
            for (QAction *act : menu->actions()) {
                if (act->text() == u"Rechtschreibung prüfen"_s)
                    state << act->isChecked() << act->isEnabled();
            }
            menu->close();
        });
        QTest::keyClick(main->Editor()->answerArea(), Qt::Key_Menu);
        QCOMPARE(state, (QList<bool>{false, false}));
        QTest::keyClicks(main->Editor()->answerArea(), u"Im Somer "_s);
        QApplication::processEvents();
        QVERIFY(main->Editor()->spellCheck()->marks().isEmpty());
    }

    void screenshot()
    {
        if (screenshots().isEmpty())
            QSKIP("KVENDO_SCREENSHOT_DIR not set");
        m_edit->Init(content(u"Im Somer fuhren wir mit dem Fahrad an den See.\n\nMeine Großmuter hatte dort ein "
                             u"kleines Haus mit einem Garten voller Erdbeeren."_s));
        QApplication::processEvents();
        QVERIFY(m_edit->grab().save(screenshots() + u"/spell-editor-100.png"_s));
        // The main window at its design size, at twice the normal size.
        auto main = openMain();
        QTRY_COMPARE(main->spellState(), frmMain::SpellState::Ready);
        main->Editor()->setTextZoom(200);
        QTest::keyClicks(main->Editor()->answerArea(), u"Im Somer fuhren wir mit dem Fahrad an den See. "_s);
        QApplication::processEvents();
        QVERIFY(main->grab().save(screenshots() + u"/spell-main-200.png"_s));
    }
};

QTEST_MAIN(TestSpellCheck)
#include "tst_spellcheck.moc"
