/*
 * Exercises the document windows frmWelcome and frmHelp, and frmDocument::linkTargetOf, which
 * decides what a clicked field in their text may open. initTestCase points home at a temporary
 * folder and sets the program and user paths that the windows read their files and settings from.
 * documentAtTrueSize swaps the program path for its own folder and sets it back at the end. While
 * URL handlers point at this object, links the windows open land in m_opened instead of reaching
 * the desktop.
 */
#include "ModalDriver.h"
#include "TestSupport.h"

#include "core/base/Globals.h"
#include "core/base/IniFile.h"
#include "core/base/Twips.h"
#include "gui/controls/RichTextEdit.h"
#include "gui/shell/frmHelp.h"
#include "gui/shell/frmWelcome.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QDesktopServices>
#include <QUrl>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestDocWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Every URL handed to the open slot while the handlers are registered, in order.
    QList<QUrl> m_opened;

public slots:
    // A slot, because QDesktopServices::setUrlHandler calls the handler by its method name with
    // the URL.
    void open(const QUrl &url) { m_opened << url; }

private slots:
    void initTestCase()
    {
        const QString home = TestSupport::isolateHome(m_home);
        // The windows read their documents from the program path and their settings under the user
        // path, so both point at test folders.
        Global::AppPath = TestSupport::fixturePath(QStringLiteral("program/"));
        Global::UserPath = home + QStringLiteral("/Documents/Kvendo/");
        QDir().mkpath(Global::UserPath);
    }

    void linkTargets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("address");
        using L = frmDocument::LinkTarget;
        // A field whose shown text is a mail address is treated as mail, trimmed of its blanks,
        // whatever its data holds.
        QTest::newRow("mail by its text, even with web data") << QStringLiteral(" support@kvendo.de ") << QStringLiteral("http://www.kvendo.de") << int(L::Mail) << QStringLiteral("support@kvendo.de");
        QTest::newRow("http") << QStringLiteral("Unsere Seite") << QStringLiteral("http://www.kvendo.de/hilfe") << int(L::Web) << QStringLiteral("http://www.kvendo.de/hilfe");
        QTest::newRow("upper case") << QStringLiteral("Seite") << QStringLiteral("HTTP://WWW.KVENDO.DE") << int(L::Web) << QStringLiteral("HTTP://WWW.KVENDO.DE");
        QTest::newRow("https now opens too") << QStringLiteral("Seite") << QStringLiteral("https://www.kvendo.de") << int(L::Web) << QStringLiteral("https://www.kvendo.de");
        // Inside a field instruction, the address between the quotes is taken and the switches
        // after it are dropped.
        QTest::newRow("field instruction around the address") << QStringLiteral("Seite") << QStringLiteral("HYPERLINK \"https://kvendo.de/a?b=1\" \\t _blank") << int(L::Web) << QStringLiteral("https://kvendo.de/a?b=1");
        // Anything that is not a mail text or an http or https address gives None with no address:
        // a bare host name, a file, a program path or a script scheme.
        QTest::newRow("no address") << QStringLiteral("Seite") << QStringLiteral("www.kvendo.de") << int(L::None) << QString();
        QTest::newRow("file") << QStringLiteral("Datei") << QStringLiteral("file:///etc/passwd") << int(L::None) << QString();
        QTest::newRow("program") << QStringLiteral("Programm") << QStringLiteral("/usr/bin/xterm") << int(L::None) << QString();
        QTest::newRow("script") << QStringLiteral("Skript") << QStringLiteral("javascript:alert(1)") << int(L::None) << QString();
    }
    void linkTargets()
    {
        QFETCH(QString, text);
        QFETCH(QString, data);
        QFETCH(int, kind);
        QFETCH(QString, address);
        const frmDocument::LinkTarget t = frmDocument::linkTargetOf(text, data);
        QCOMPARE(int(t.kind), kind);
        QCOMPARE(t.address, address);
    }

    void clickedLinksOpenOnlyMailAndWeb()
    {
        // Handlers are set for all five schemes, so a refused link would show up in m_opened
        // instead of passing unseen.
        for (const char *scheme : {"http", "https", "mailto", "file", "javascript"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
        frmWelcome w;
        RichTextEdit *txt = w.txt();
        emit txt->fieldClicked(QStringLiteral("info@kvendo.de"), QString());
        emit txt->fieldClicked(QStringLiteral("Webseite"), QStringLiteral("HTTPS://www.kvendo.de/hilfe"));
        emit txt->fieldClicked(QStringLiteral("Datei"), QStringLiteral("file:///etc/passwd"));
        emit txt->fieldClicked(QStringLiteral("Skript"), QStringLiteral("javascript:open('x')"));
        // Only the mail text, turned into a mailto URL, and the https link reached a handler.
        QCOMPARE(m_opened, (QList<QUrl>{QUrl(QStringLiteral("mailto:info@kvendo.de")), QUrl(QStringLiteral("https://www.kvendo.de/hilfe"))}));
        // The handlers are removed so they do not outlive this slot.
        for (const char *scheme : {"http", "https", "mailto", "file", "javascript"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    void welcomeWindow()
    {
        frmWelcome w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Willkommen"));
        QCOMPARE(w.findChild<QPushButton *>(QStringLiteral("btClose"))->text(), QStringLiteral("&Jetzt starten"));
        // Its design height lies below the smallest height, which wins.
        QCOMPARE(w.size(), QSize(Twips::toPixelsX(11715), qMax(520, Twips::toPixelsY(6870))));
        QCOMPARE(w.minimumSize(), QSize(650, 520));
        QVERIFY(w.txt()->toPlainText().contains(QStringLiteral("Willkommen bei Kvendo.")));
        QVERIFY(w.txt()->isReadOnly());
        w.show();
        const QWidget *border = w.findChild<QWidget *>(QStringLiteral("Border"));
        // The border fills the window above a 600-twip strip, 40 pixels, that holds the button.
        QCOMPARE(border->geometry(), QRect(0, 0, w.width(), w.height() - Twips::toPixelsY(600)));
        const QWidget *button = w.findChild<QWidget *>(QStringLiteral("btClose"));
        // The button's right edge is 90 twips, 6 pixels, in from the window's right, and its top
        // is 130 twips below the border.
        QCOMPARE(button->geometry().right() + 1, w.width() - Twips::toPixelsX(90));
        QCOMPARE(button->y(), border->geometry().bottom() + 1 + Twips::toPixelsY(130));
        // Escape closes the window.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void documentAtTrueSize()
    {
        // Space after the first paragraph 720 twips, the second indented by
        // 1440 twips: half an inch and an inch on the screen, as the fonts are.
        QTemporaryDir program;
        // Kept so the fixture program path can be restored after the test's own welcome.rtf has
        // been read from the temporary folder.
        const QString appPath = Global::AppPath;
        Global::AppPath = program.path() + QLatin1Char('/');
        const auto writeWelcome = [&](const QByteArray &rtf) {
            QFile f(Global::AppPath + QStringLiteral("welcome.rtf"));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(rtf) == rtf.size());
        };
        writeWelcome("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\sa720\\fs24 Erster Absatz\\par"
                     "\\pard\\li1440\\fs24 Zweiter Absatz\\par}");
        {
            frmWelcome w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTextDocument *doc = w.txt()->document();
            QAbstractTextDocumentLayout *dl = doc->documentLayout();
            // Asking for the document size makes the layout run, so block rectangles and line
            // layouts exist for the checks below.
            dl->documentSize();
            const QTextBlock first = doc->firstBlock();
            const QTextBlock second = first.next();
            const QRectF r1 = dl->blockBoundingRect(first);
            const QRectF r2 = dl->blockBoundingRect(second);
            QVERIFY(first.layout()->lineCount() > 0 && second.layout()->lineCount() > 0);
            const QTextLine line1 = first.layout()->lineAt(0);
            const QTextLine line2 = second.layout()->lineAt(0);
            const double dpi = w.txt()->logicalDpiY();
            // The gap from the end of the first line to the top of the second block must equal
            // half the logical vertical dpi, within 1.5 pixels. The failure message prints the
            // measured distance between the two blocks.
            QVERIFY2(qAbs(r2.top() - (r1.top() + line1.height()) - dpi / 2) < 1.5, qPrintable(QString::number(r2.top() - r1.top())));
            QVERIFY2(qAbs((r2.left() + line2.x()) - (r1.left() + line1.x()) - w.txt()->logicalDpiX()) < 1.5,
                     qPrintable(QString::number(line2.x())));
        }
        // A damaged file: an empty window, not the part before the damage.
        writeWelcome("{\\rtf1\\ansi\\pard Erster Absatz\\par\\pard Zweiter {\\b Absatz");
        {
            frmWelcome w;
            QCOMPARE(w.txt()->toPlainText(), QString());
        }
        Global::AppPath = appPath;
    }

    void helpWindow()
    {
        // The caption carries the version text shown in the help window's title.
        QCOMPARE(frmHelp::Caption(), QStringLiteral("Hilfe  (Version 1.0.3)"));
        QWidget owner;
        owner.resize(900, 700);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        // No help.rtf among the fixtures: an empty window and no message.
        QRect shown, again;
        QString text;
        QSize size;
        // showHelp blocks while its window is modal. This callback, registered first, moves the
        // window, records its frame, size and text, and then presses close.
        TestSupport::whenModal([&](QWidget *w) {
            w->setGeometry(120, 80, 700, 560);
            shown = w->frameGeometry();
            size = static_cast<frmHelp *>(w)->size();
            text = static_cast<frmHelp *>(w)->txt()->toPlainText();
            w->findChild<QPushButton *>(QStringLiteral("btClose"))->click();
        });
        frmHelp::showHelp(&owner);
        QVERIFY(text.isEmpty());
        // The setting holds left, top, right and bottom. right()+1 and bottom()+1 turn QRect's
        // inclusive edges into exclusive ones.
        QCOMPARE(ReadSetting(QStringLiteral("WindowPosHelp")),
                 QStringLiteral("%1,%2,%3,%4").arg(shown.left()).arg(shown.top()).arg(shown.right() + 1).arg(shown.bottom() + 1));
        // Next time it comes back there, no larger by its frame.
        TestSupport::whenModal([&again](QWidget *w) {
            again = w->frameGeometry();
            w->close();
        });
        frmHelp::showHelp(&owner);
        QCOMPARE(again, shown);
    }
};

QTEST_MAIN(TestDocWindows)
#include "tst_docwindows.moc"
