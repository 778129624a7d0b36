/*
 * Checks the cover editor frmCover and the CoverComposer layout rules against book folders built
 * on the fly inside one temporary directory. makeBook writes a content.xml into a fresh
 * Global::BookPath, optionally storing a fixture photo there first, and opens it into a cBook;
 * each test then drives frmCover through its txtName field and its bt0 to bt3 buttons. Every
 * dialog goes to the responder installed once in initTestCase, which records the request in
 * m_asked and answers 6, handing back m_chosenFile for file requests. Global::BookPath is shared
 * state: each makeBook moves it, so photoFiles and file checks always refer to the latest book.
 */
#include "core/base/FontSubstitutes.h"
#include "core/base/Globals.h"
#include "core/book/cBook.h"
#include "core/photos/CoverComposer.h"
#include "core/photos/PhotoLoader.h"
#include "core/photos/PhotoStore.h"
#include "gui/base/MessageBox.h"
#include "gui/photos/PhotoCommands.h"
#include "gui/photos/frmCover.h"
#include "gui/photos/frmGetImage.h"

#include "ModalDriver.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The cover editor: the title lines for every book type, the width warning,
// and what becomes of committed and newly chosen photos on OK and Abbrechen.
class TestCoverEditor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Every dialog request since init cleared the list; tests check its size and the first entry's
    // text and style.
    QList<Dialogs::Request> m_asked;
    // Path the responder returns for OpenFile requests; it must be set before anything opens the
    // file dialog, and init does not reset it.
    QString m_chosenFile;
    // Numbers the book folders book1, book2 and so on, so books made by earlier tests, which live
    // on in m_dir, never share photo files.
    int m_books = 0;

    static QString fixture(const QString &name)
    {
        return TestSupport::fixturePath(QStringLiteral("photos/") + name);
    }

    // A book folder with content.xml of the type, name and cover photo; a
    // named photo is stored there first from a fixture.
    void makeBook(cBook &book, int style, const QString &name, bool withPhoto)
    {
        // The prefix increment makes the first folder book1. The trailing slash matters because
        // every path below is built by plain concatenation, such as BookPath + "content.xml".
        Global::BookPath = m_dir.path() + QStringLiteral("/Books/book%1/").arg(++m_books);
        QDir().mkpath(Global::BookPath);
        QString photo;
        if (withPhoto) {
            PhotoLoader loader;
            Photo p;
            QVERIFY(loader.Load(fixture(QStringLiteral("landscape.jpg")), p));
            PhotoStore store;
            // Store is expected to return 1; the name it reports goes into coverimage, and in an
            // empty folder it is image-001.jpg, as newPhotosGoneOnCancel checks.
            QCOMPARE(store.Store(p, Global::BookPath, 2), 1);
            photo = store.ImageFile();
        }
        QFile f(Global::BookPath + QStringLiteral("content.xml"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first arg fills %1; the two-argument arg fills %2 and %3 in one pass, so a name that
        // itself contains "%3" is not substituted again. The single question gives the book some
        // content.
        f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<book><style>%1</style>"
                               "<covername>%2</covername><coverimage>%3</coverimage><content>"
                               "<question><style>1</style><title>Wo?</title></question></content></book>")
                    .arg(style).arg(name, photo).toUtf8());
        f.close();
        // BookOpen reads the folder just written; 1 is the result these tests treat as success.
        QCOMPARE(book.BookOpen(Global::BookPath), 1);
    }

    QStringList photoFiles() const
    {
        // Only photo files and their previews match image-*; they are sorted by name, the order
        // the expected lists in the tests follow.
        return QDir(Global::BookPath).entryList({QStringLiteral("image-*")}, QDir::Files, QDir::Name);
    }

    static QPushButton *button(QWidget *w, int index)
    {
        // Buttons are looked up by object name bt<index>; a missing one yields null, which the
        // callers click without checking.
        return w->findChild<QPushButton *>(QStringLiteral("bt%1").arg(index));
    }

    // "&Foto auswählen" with the crop window answered by OK.
    void choosePhoto(frmCover &w, const QString &file)
    {
        // The responder reads m_chosenFile when the file dialog is requested during the click
        // below, so it has to be set first.
        m_chosenFile = file;
        TestSupport::whenModal([](QWidget *w) {
            auto *crop = qobject_cast<frmGetImage *>(w);
            QVERIFY(crop);
            button(crop, 0)->click();
        });
        // bt2 is the photo button; the click returns only after the modal crop window has been
        // answered with its OK button bt0.
        button(&w, 2)->click();
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolateHome(m_dir);
        FontSubstitutes::install(); // the cover's "Times New Roman" as the program shows it
        Global::UserPath = m_dir.path() + QStringLiteral("/user/");
        QDir().mkpath(Global::UserPath);
        // Every message gets code 6, so each question the editor asks is accepted and the flow
        // goes on.
        Dialogs::setResponder([this](const Dialogs::Request &r) {
            m_asked << r;
            Dialogs::Answer a;
            a.code = 6;
            if (r.kind == Dialogs::Request::OpenFile)
                a.path = m_chosenFile;
            return a;
        });
    }

    void init()
    {
        // Counts in each test start at zero because the list is emptied before every test
        // function.
        m_asked.clear();
    }

    void titleLines_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("lines");
        // Names are trimmed and uppercased; for type 5 a name gives an empty first line, and
        // without one the lines become ICH / ERZÄHLE!.
        QTest::newRow("Oma with name") << 1 << "  anna " << "OMA|ANNA|ERZÄHLT!";
        QTest::newRow("Opa without name") << 2 << "" << "|OPA|ERZÄHLT!";
        QTest::newRow("Mama with umlaut") << 3 << "Bärbel" << "MAMA|BÄRBEL|ERZÄHLT!";
        // A name of spaces only counts as no name, just like the empty one above.
        QTest::newRow("Papa spaces only") << 4 << "   " << "|PAPA|ERZÄHLT!";
        QTest::newRow("Du with name") << 5 << "jörg" << "|JÖRG|ERZÄHLT!";
        QTest::newRow("Du without name") << 5 << "" << "|ICH|ERZÄHLE!";
    }
    void titleLines()
    {
        QFETCH(int, style);
        QFETCH(QString, name);
        QFETCH(QString, lines);
        // Joining with '|' compares all three lines at once; an empty first line shows up as a
        // leading '|'.
        QCOMPARE(CoverComposer::TitleLines(style, name).join(QLatin1Char('|')), lines);
    }

    void warningFollowsTheTyping()
    {
        cBook book;
        makeBook(book, 1, QString(), false);
        frmCover w;
        w.Init(book);
        w.show();
        auto *name = w.findChild<QLineEdit *>(QStringLiteral("txtName"));
        auto *warning = w.findChild<QLabel *>(QStringLiteral("lblWarning"));
        QVERIFY(warning->isHidden());
        // Typing key by key lets the warning react to each edit rather than to a single setText.
        QTest::keyClicks(name, QStringLiteral("Bartholomaeus-Maximilian"));
        QVERIFY(warning->isVisible());
        QCOMPARE(warning->text(), QStringLiteral("Der Name ist zu breit für das Cover. Bitte kürzen Sie ihn entsprechend."));
        // Stops as soon as the warning hides, or at an empty field, so the loop cannot run on
        // forever.
        while (warning->isVisible() && !name->text().isEmpty())
            QTest::keyClick(name, Qt::Key_Backspace);
        // Hidden exactly where the middle line fits the 3885 twips.
        const QString fits = name->text();
        QVERIFY(!fits.isEmpty());
        // Measured in upper case because the cover prints the name that way; the text left is the
        // longest prefix that still fits.
        QVERIFY(CoverComposer::TextWidthTwips(fits.toUpper()) <= CoverComposer::LineWidth);
        QTest::keyClick(name, Qt::Key_M);
        QVERIFY(warning->isVisible());
        name->clear();
        QVERIFY(warning->isHidden());

        // OK with a too-wide name: message 113, nothing changes, the dialog stays.
        QTest::keyClicks(name, QStringLiteral("Bartholomaeus-Maximilian"));
        // bt0 is OK; the too-wide name must block it and cause exactly one message.
        button(&w, 0)->click();
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked.first().text, QStringLiteral("Der Name ist zu breit für das Cover. Bitte kürzen Sie ihn entsprechend."));
        QCOMPARE(m_asked.first().style, 48);
        QVERIFY(w.isVisible());
        // Result stays 2, the value a cancelled editor also reports, and neither the book nor the
        // snapshot file is touched.
        QCOMPARE(w.Result(), 2);
        QVERIFY(book.CoverName().isEmpty());
        QVERIFY(!QFile::exists(Global::BookPath + QStringLiteral("cover-preview.bmp")));
    }

    void okStoresNameAndSnapshot()
    {
        cBook book;
        makeBook(book, 5, QString(), false);
        frmCover w;
        w.Init(book);
        w.show();
        auto *name = w.findChild<QLineEdit *>(QStringLiteral("txtName"));
        // Spaces around the name are dropped when OK stores it.
        name->setText(QStringLiteral("  jörg "));
        button(&w, 0)->click();
        QCOMPARE(w.Result(), 1);
        QVERIFY(w.isHidden());
        QCOMPARE(book.CoverName(), QStringLiteral("jörg"));
        QVERIFY(book.CoverImage().isEmpty());
        const QImage snapshot(Global::BookPath + QStringLiteral("cover-preview.bmp"));
        QCOMPARE(snapshot.size(), CoverComposer::InnerSize());
        QCOMPARE(snapshot.size(), QSize(304, 428)); // the 308 × 432 box without its border
        // Both images are converted to RGB32 so that only the pixels are compared, not how each
        // image happens to be stored.
        QCOMPARE(snapshot.convertToFormat(QImage::Format_RGB32), w.coverPicture().convertToFormat(QImage::Format_RGB32));

        // Type 5 without a name: ICH / ERZÄHLE!, an empty name stored.
        cBook other;
        // The stored name Jörg is cleared in the field, so OK has to overwrite it with an empty
        // name.
        makeBook(other, 5, QStringLiteral("Jörg"), false);
        frmCover w2;
        w2.Init(other);
        w2.findChild<QLineEdit *>(QStringLiteral("txtName"))->clear();
        button(&w2, 0)->click();
        QCOMPARE(w2.Result(), 1);
        QVERIFY(other.CoverName().isEmpty());
    }

    void newPhotosGoneOnCancel()
    {
        cBook book;
        makeBook(book, 1, QStringLiteral("Anna"), true);
        QCOMPARE(book.CoverImage(), QStringLiteral("image-001.jpg"));
        frmCover w;
        w.Init(book);
        w.show();
        // A photo is already committed, so a question comes first; the responder's 6 lets the new
        // choice go ahead.
        choosePhoto(w, fixture(QStringLiteral("portrait.png")));
        QCOMPARE(m_asked.first().text.left(42), QStringLiteral("Sie haben bereits ein Bild ausgewählt. Wen"));
        QCOMPARE(m_asked.first().style, 52);
        // The new photo takes the next number and keeps the png extension; the small.bmp choice
        // below also ends up as png.
        QCOMPARE(w.currentPhoto(), QStringLiteral("image-002.png"));
        choosePhoto(w, fixture(QStringLiteral("small.bmp")));
        QCOMPARE(w.currentPhoto(), QStringLiteral("image-003.png"));
        // The replaced new photo went at once; the committed one stays.
        QCOMPARE(photoFiles(), QString::fromLatin1("image-001-preview.jpg|image-001.jpg|image-003-preview.jpg|image-003.png").split(QLatin1Char('|')));
        // bt1 is Abbrechen: it deletes every photo chosen in this session, while the book keeps
        // its committed image-001.
        button(&w, 1)->click();
        QCOMPARE(w.Result(), 2);
        QCOMPARE(photoFiles(), QString::fromLatin1("image-001-preview.jpg|image-001.jpg").split(QLatin1Char('|')));
        QCOMPARE(book.CoverImage(), QStringLiteral("image-001.jpg"));
        QCOMPARE(book.CoverName(), QStringLiteral("Anna"));
    }

    void committedPhotoOnRemove_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK lets it go") << true;
        QTest::newRow("Abbrechen keeps it") << false;
    }
    void committedPhotoOnRemove()
    {
        QFETCH(bool, ok);
        cBook book;
        makeBook(book, 2, QStringLiteral("Karl"), true);
        frmCover w;
        w.Init(book);
        w.show();
        QVERIFY(!w.coverPicture().isNull());
        // bt3 removes the cover photo from the editor only; files stay until the editor closes.
        button(&w, 3)->click();
        QVERIFY(w.currentPhoto().isEmpty());
        QCOMPARE(photoFiles().size(), 2); // nothing deleted before OK
        button(&w, ok ? 0 : 1)->click();
        QCOMPARE(w.Result(), ok ? 1 : 2);
        QCOMPARE(book.CoverImage(), ok ? QString() : QStringLiteral("image-001.jpg"));
        // The book on disk still names it: the main window deletes it once
        // the book is written.
        QCOMPARE(photoFiles().size(), 2);
        // The snapshot is written on OK alone, even when the cover has no photo.
        QCOMPARE(QFile::exists(Global::BookPath + QStringLiteral("cover-preview.bmp")), ok);
    }

    void replacedCommittedPhotoOnOk()
    {
        cBook book;
        makeBook(book, 1, QStringLiteral("Anna"), true);
        // A snapshot from before is replaced.
        QFile old(Global::BookPath + QStringLiteral("cover-preview.bmp"));
        // Junk bytes in an old snapshot; the 304 × 428 size read back after OK proves it was
        // overwritten.
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        frmCover w;
        w.Init(book);
        w.show();
        choosePhoto(w, fixture(QStringLiteral("portrait.png")));
        button(&w, 0)->click();
        QCOMPARE(book.CoverImage(), QStringLiteral("image-002.png"));
        // The committed image-001 still lies on disk after OK, next to the newly committed
        // image-002.
        QCOMPARE(photoFiles(), QString::fromLatin1("image-001-preview.jpg|image-001.jpg|image-002-preview.jpg|image-002.png").split(QLatin1Char('|')));
        QCOMPARE(QImageReader(Global::BookPath + QStringLiteral("cover-preview.bmp")).size(), QSize(304, 428));
    }

    void photoPlacedByTheRule()
    {
        // A 300 × 225 preview is 4500 × 3375 twips: scaled to 3435 wide,
        // centred on (2545, 4430).
        const QRectF r = CoverComposer::PhotoRect(QSize(300, 225));
        QCOMPARE(r.width(), 3435.0);
        QCOMPARE(r.height(), 3375.0 * 3435 / 4500);
        QCOMPARE(r.center(), QPointF(2545, 4430));
        // A tall one is limited by the height of 2805.
        const QRectF tall = CoverComposer::PhotoRect(QSize(225, 300));
        QCOMPARE(tall.height(), 2805.0);
        QCOMPARE(tall.center(), QPointF(2545, 4430));
    }

    void editCoverEntry()
    {
        cBook book;
        makeBook(book, 3, QStringLiteral("Eva"), false);
        // The editor runs modally inside EditCover, so the Escape key is queued to be sent once it
        // appears.
        TestSupport::whenModal([](QWidget *modal) {
            auto *w = qobject_cast<frmCover *>(modal);
            QVERIFY(w);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        // Escape counts as cancel: EditCover reports 2 and the stored name Eva stays.
        QCOMPARE(PhotoCommands::EditCover(nullptr, book), 2);
        QCOMPARE(book.CoverName(), QStringLiteral("Eva"));
    }

    void screenshot()
    {
        cBook book;
        makeBook(book, 1, QString(), false);
        // The Oma book's own cover background from the program folder.
        QVERIFY(QFile::copy(TestSupport::fixturePath(QStringLiteral("../../data/program/Template/Oma/cover-template.bmp")),
                            Global::BookPath + QStringLiteral("cover-template.bmp")));
        frmCover w;
        w.Init(book);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Something like a holiday photo: sky, sun, hills.
        QImage img(1200, 800, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient sky(0, 0, 0, 500);
        sky.setColorAt(0, QColor(70, 130, 200));
        sky.setColorAt(1, QColor(200, 225, 245));
        p.fillRect(img.rect(), sky);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 210, 80));
        p.drawEllipse(QPoint(850, 200), 90, 90);
        p.setBrush(QColor(70, 140, 60));
        p.drawEllipse(QRect(-300, 450, 1100, 700));
        p.setBrush(QColor(50, 110, 45));
        p.drawEllipse(QRect(400, 520, 1200, 700));
        p.end();
        const QString photo = m_dir.path() + QStringLiteral("/holiday.jpg");
        QVERIFY(img.save(photo, "jpeg"));
        choosePhoto(w, photo);
        w.findChild<QLineEdit *>(QStringLiteral("txtName"))->setText(QStringLiteral("Bartholomäus"));
        // KVENDO_TEST_BIN_DIR is pasted in front of the literal at compile time, so the image
        // lands beside the test binary.
        QVERIFY(w.grab().save(QStringLiteral(KVENDO_TEST_BIN_DIR "/covereditor.png")));
    }
};

QTEST_MAIN(TestCoverEditor)
#include "tst_covereditor.moc"
