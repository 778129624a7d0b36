/*
 * Checks the crop window frmGetImage and the import around it, SelectImage and
 * PhotoCommands::SelectQuestionImage, by driving them as a user would. init gives each test an
 * empty book folder and resets m_asked and m_messageAnswer; the responder installed once answers
 * every message with m_messageAnswer and every file request with m_chosenFile, so a test sets
 * these before the code under test asks. Pictures come from fixtures or from makePicture, and drag
 * turns picture pixels into widget points through the viewer's pictureRect, so selections are
 * given in picture pixels whatever the zoom. Afterwards the tests check the stored files,
 * Global::LastImagePath and the saved window position.
 */
#include "core/base/Globals.h"
#include "core/base/IniFile.h"
#include "core/book/cBook.h"
#include "core/photos/PhotoStore.h"
#include "gui/base/MessageBox.h"
#include "gui/photos/PhotoCommands.h"
#include "gui/photos/PhotoViewer.h"
#include "gui/photos/SelectImage.h"
#include "gui/photos/frmGetImage.h"

#include "ModalDriver.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The crop window and the photo import around it, driven as a user would:
// the file dialog and message boxes are answered through the dialog seam,
// the window itself with the mouse and its buttons.
class TestCropWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Requests since the last init, in order; the file dialog comes first, then any message.
    QList<Dialogs::Request> m_asked;
    QString m_chosenFile;
    // Code for every message box; okAsksAboutTheSelection sets 6 or 7, which its rows call Yes and
    // No.
    int m_messageAnswer = 6;
    // Counts book folders so that each test, through init, gets a new, empty one.
    int m_folders = 0;

    static QString fixture(const QString &name)
    {
        return TestSupport::fixturePath(QStringLiteral("photos/") + name);
    }

    void newBookFolder()
    {
        Global::BookPath = m_dir.path() + QStringLiteral("/Books/book%1/").arg(++m_folders);
        QDir().mkpath(Global::BookPath);
    }

    QString makePicture(const QSize &size)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        // The name comes from the size, for example in-4000x3000.jpg, so asking twice for one size
        // rewrites the same file.
        const QString path = m_dir.path() + QStringLiteral("/in-%1x%2.jpg").arg(size.width()).arg(size.height());
        QImageWriter(path, "jpeg").write(img);
        return path;
    }

    static QPushButton *button(QWidget *w, int index)
    {
        return w->findChild<QPushButton *>(QStringLiteral("bt%1").arg(index));
    }

    // Drags with the left button from one picture point to another.
    static void drag(PhotoViewer *viewer, const QPoint &from, const QPoint &to)
    {
        const QRectF r = viewer->pictureRect();
        // Scale from picture to widget: a 4000 wide picture shown 800 wide gives sx 0.2, so
        // picture x 1000 lands at r.left() + 200.
        const double sx = r.width() / viewer->photo().size.width();
        const double sy = r.height() / viewer->photo().size.height();
        auto widgetPoint = [&](const QPoint &p) {
            return QPoint(qRound(r.left() + p.x() * sx), qRound(r.top() + p.y() * sy));
        };
        QTest::mousePress(viewer, Qt::LeftButton, Qt::NoModifier, widgetPoint(from));
        // A move through the midpoint before the end point lets the viewer see the drag in
        // progress rather than a jump.
        QTest::mouseMove(viewer, widgetPoint((from + to) / 2));
        QTest::mouseMove(viewer, widgetPoint(to));
        QTest::mouseRelease(viewer, Qt::LeftButton, Qt::NoModifier, widgetPoint(to));
    }

    // Presses a button of the crop window once it is shown modally.
    static void clickInCropWindow(int index)
    {
        // index is captured by value because the callback runs later, once the modal window shows.
        TestSupport::whenModal([index](QWidget *modal) {
            auto *w = qobject_cast<frmGetImage *>(modal);
            QVERIFY(w);
            button(w, index)->click();
        });
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolateHome(m_dir);
        Global::UserPath = m_dir.path() + QStringLiteral("/user/");
        QDir().mkpath(Global::UserPath);
        Global::AppTitle = QStringLiteral("Kvendo");
        Dialogs::setResponder([this](const Dialogs::Request &r) {
            m_asked << r;
            Dialogs::Answer a;
            a.code = m_messageAnswer;
            if (r.kind == Dialogs::Request::OpenFile)
                a.path = m_chosenFile;
            return a;
        });
    }

    void init()
    {
        m_asked.clear();
        m_messageAnswer = 6;
        newBookFolder();
    }

    void cancelledDialogChangesNothing()
    {
        // A known folder lets the test check that the dialog starts there and that a cancelled
        // dialog leaves it unchanged.
        Global::LastImagePath = QStringLiteral("/some/where/");
        // An empty answer to the file dialog is how the responder reports a cancelled dialog.
        m_chosenFile.clear();
        QString name = QStringLiteral("untouched");
        QVERIFY(!SelectImage(1, name, nullptr));
        QCOMPARE(name, QStringLiteral("untouched"));
        QCOMPARE(m_asked.size(), 1);
        const Dialogs::Request &r = m_asked.first();
        QCOMPARE(r.kind, Dialogs::Request::OpenFile);
        QCOMPARE(r.text, QStringLiteral("Foto hinzufügen"));
        QCOMPARE(r.folder, QStringLiteral("/some/where/"));
        QVERIFY(r.filter.startsWith(QStringLiteral("Alle Bilder (jpg gif bmp png) (*.jpg *.gif *.bmp *.png")));
        // Four ";;" separators mean five filter entries.
        QCOMPARE(r.filter.count(QStringLiteral(";;")), 4);
        QCOMPARE(Global::LastImagePath, QStringLiteral("/some/where/"));
    }

    void importsThroughTheWindow()
    {
        // Cleared first so that a written window position afterwards can only come from this
        // import.
        WriteSetting(QStringLiteral("WindowPosImage"), QString());
        m_chosenFile = fixture(QStringLiteral("landscape.jpg"));
        // Registered before the call because SelectQuestionImage blocks while the crop window is
        // modal.
        clickInCropWindow(0);
        QString name;
        QVERIFY(PhotoCommands::SelectQuestionImage(nullptr, name));
        QCOMPARE(name, QStringLiteral("image-001.jpg"));
        QVERIFY(QFile::exists(Global::BookPath + name));
        QVERIFY(QFile::exists(Global::BookPath + QStringLiteral("image-001-preview.jpg")));
        // Even a successful import records the chosen file's folder, with a trailing slash.
        QCOMPARE(Global::LastImagePath, QFileInfo(m_chosenFile).absolutePath() + QLatin1Char('/'));
        QVERIFY(!ReadSetting(QStringLiteral("WindowPosImage")).isEmpty());
        QCOMPARE(m_asked.size(), 1); // the file dialog only: no selection, no question
    }

    void unreadableFileShowsMessage106()
    {
        Global::LastImagePath.clear();
        m_chosenFile = fixture(QStringLiteral("truncated.jpg"));
        QString name;
        QVERIFY(!SelectImage(2, name, nullptr));
        // Two requests: the file dialog, then the error message for the unreadable file.
        QCOMPARE(m_asked.size(), 2);
        const Dialogs::Request &msg = m_asked.last();
        QCOMPARE(msg.kind, Dialogs::Request::Message);
        QCOMPARE(msg.style, 16);
        // VERIFY2 prints the actual message if the start does not match.
        QVERIFY2(msg.text.startsWith(QStringLiteral("Fehler beim Laden der Datei ") + m_chosenFile + QStringLiteral("\r\n")), qPrintable(msg.text));
        QVERIFY(msg.text.contains(QStringLiteral("unvollständig")));
        // The folder is remembered even though loading failed, and no file reaches the book
        // folder.
        QCOMPARE(Global::LastImagePath, QFileInfo(m_chosenFile).absolutePath() + QLatin1Char('/'));
        QCOMPARE(QDir(Global::BookPath).entryList(QDir::Files).size(), 0);
    }

    void cropCropAgainAndUndo()
    {
        frmGetImage w;
        // 4000 × 3000 is larger than the window, so the viewer starts fitted rather than at actual
        // size.
        QVERIFY(w.Init(Global::BookPath, 1, makePicture({4000, 3000})));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        PhotoViewer *viewer = w.viewer();
        QVERIFY(viewer->fitToWindow());
        // Crop bt2 needs a selection; undo bt3 stays hidden until something has been cropped.
        QVERIFY(!button(&w, 2)->isEnabled());
        QVERIFY(button(&w, 3)->isHidden());

        drag(viewer, {1000, 500}, {3000, 2500});
        // A tolerance of 20 because drag points are rounded to widget pixels, and in the fitted
        // view each one covers several picture pixels.
        QVERIFY(qAbs(viewer->selection().width() - 2000) < 20);
        QVERIFY(button(&w, 2)->isEnabled());
        const QSize first = viewer->selection().size();
        QTest::mouseClick(button(&w, 2), Qt::LeftButton);
        QCOMPARE(w.currentPicture().size, first);
        QVERIFY(viewer->selection().isEmpty());
        QVERIFY(!button(&w, 2)->isEnabled());
        QVERIFY(button(&w, 3)->isVisible());

        // A second crop works on the first one's result.
        drag(viewer, {100, 100}, {600, 400});
        QTest::mouseClick(button(&w, 2), Qt::LeftButton);
        QVERIFY(qAbs(w.currentPicture().size.width() - 500) < 10);
        QVERIFY(!viewer->fitToWindow()); // 500 pixels fit: actual size
        QCOMPARE(viewer->zoom(), 1.0);

        // A single undo returns to the original 4000 × 3000, not to the first crop, and hides the
        // undo button again.
        QTest::mouseClick(button(&w, 3), Qt::LeftButton);
        QCOMPARE(w.currentPicture().size, QSize(4000, 3000));
        QVERIFY(button(&w, 3)->isHidden());
        QVERIFY(viewer->fitToWindow());

        // A click without dragging is no selection.
        drag(viewer, {200, 200}, {200, 200});
        QVERIFY(!button(&w, 2)->isEnabled());
    }

    void okAsksAboutTheSelection_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QSize>("stored");
        QTest::newRow("Yes crops") << 6 << QSize(60, 40);
        QTest::newRow("No keeps the whole picture") << 7 << QSize(120, 80);
    }
    void okAsksAboutTheSelection()
    {
        QFETCH(int, answer);
        QFETCH(QSize, stored);
        m_messageAnswer = answer;
        frmGetImage w;
        QVERIFY(w.Init(Global::BookPath, 1, fixture(QStringLiteral("landscape.jpg"))));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.viewer()->fitToWindow()); // small: actual size
        // The fixture is 120 × 80 (the No row stores it whole), and this drag selects its right
        // half's top 40 rows.
        drag(w.viewer(), {60, 0}, {120, 40});
        QCOMPARE(w.viewer()->selection(), QRect(60, 0, 60, 40));
        QTest::mouseClick(button(&w, 0), Qt::LeftButton);
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked.first().text, QStringLiteral("Soll das Foto auf den markierten Bereich zugeschnitten werden?"));
        QCOMPARE(m_asked.first().style, 36);
        // Either answer completes OK with Result 1; only the stored size differs.
        QCOMPARE(w.Result(), 1);
        QVERIFY(w.isHidden());
        QCOMPARE(QImageReader(Global::BookPath + w.ImageFile()).size(), stored);
    }

    void cancelStoresNothing_data()
    {
        QTest::addColumn<int>("how");
        // Three ways to cancel, all expected to give Result 2 and store nothing.
        QTest::newRow("Abbrechen") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }
    void cancelStoresNothing()
    {
        QFETCH(int, how);
        frmGetImage w;
        QVERIFY(w.Init(Global::BookPath, 1, fixture(QStringLiteral("portrait.png"))));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (how == 0)
            QTest::mouseClick(button(&w, 1), Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.close();
        QCOMPARE(w.Result(), 2);
        QVERIFY(w.isHidden());
        QVERIFY(w.ImageFile().isEmpty());
        QCOMPARE(QDir(Global::BookPath).entryList(QDir::Files).size(), 0);
    }

    void failedSaveKeepsTheWindowOpen()
    {
        frmGetImage w;
        QVERIFY(w.Init(Global::BookPath, 1, fixture(QStringLiteral("landscape.jpg"))));
        w.show();
        // A directory at image-001.jpg.tmp makes saving the photo fail, as the message below
        // shows.
        QVERIFY(QDir().mkpath(Global::BookPath + QStringLiteral("image-001.jpg.tmp")));
        QTest::mouseClick(button(&w, 0), Qt::LeftButton);
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked.first().style, 16);
        QVERIFY(m_asked.first().text.startsWith(QStringLiteral("Fehler beim Speichern der Datei ") + Global::BookPath + QStringLiteral("image-001.jpg.\r\n")));
        QVERIFY(w.isVisible());
        // The window stays open with no success result, so the user can try again.
        QVERIFY(w.Result() != 1);
        QVERIFY(!QFile::exists(Global::BookPath + QStringLiteral("image-001.jpg")));
    }

    void failedPreviewStillStoresThePhoto()
    {
        frmGetImage w;
        QVERIFY(w.Init(Global::BookPath, 1, fixture(QStringLiteral("portrait.png"))));
        w.show();
        // Only the preview is blocked here; the photo itself must still be stored.
        QVERIFY(QDir().mkpath(Global::BookPath + QStringLiteral("image-001-preview.jpg.tmp")));
        QTest::mouseClick(button(&w, 0), Qt::LeftButton);
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked.first().style, 16);
        QVERIFY(m_asked.first().text.startsWith(QStringLiteral("Fehler beim Speichern der Datei ") + Global::BookPath + QStringLiteral("image-001-preview.jpg.\r\n")));
        QCOMPARE(w.Result(), 1);
        QCOMPARE(w.ImageFile(), QStringLiteral("image-001.png"));
        QVERIFY(QFile::exists(Global::BookPath + QStringLiteral("image-001.png")));
    }

    void layoutFollowsTheWindow()
    {
        frmGetImage w;
        QVERIFY(w.Init(Global::BookPath, 2, fixture(QStringLiteral("landscape.jpg"))));
        w.show();
        // 710 × 530 is the minimum, so the smaller resize below is clamped to it.
        QCOMPARE(w.minimumSize(), QSize(710, 530));
        w.resize(300, 200);
        QCOMPARE(w.size(), QSize(710, 530));
        w.resize(1000, 700);
        // Lets pending events run so the layout for the new size is in place before the geometry
        // checks.
        QTest::qWait(0);
        QWidget *viewer = w.viewer();
        // For 1000 × 700 the viewer sits at (4, 58) and measures 992 × 605: 4 pixels margin each
        // side, 37 pixels below for the buttons.
        QCOMPARE(viewer->geometry(), QRect(4, 58, 1000 - 8, 700 - 58 - 37));
        QCOMPARE(w.findChild<QWidget *>(QStringLiteral("Border"))->geometry(), QRect(4, 6, 992, 45));
        // With the viewer 605 high, the button row starts at 58 + 605 + 7 = 670.
        const int top = 58 + viewer->height() + 7;
        QPushButton *ok = button(&w, 0), *cancel = button(&w, 1);
        // QRect::right is the last pixel inside, hence the + 1 when comparing with the edge.
        QCOMPARE(cancel->geometry().right() + 1, 1000 - 4);
        QCOMPARE(ok->geometry().right() + 1, cancel->x() - 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(button(&w, i)->y(), top);
        QCOMPARE(button(&w, 2)->x(), 4);
        QVERIFY(ok->isDefault());
    }

    void viewFollowsTheWindowSize()
    {
        // 800 × 450 shows at actual size in a large window and fitted once
        // the window is made as small as it goes.
        frmGetImage w;
        QVERIFY(w.Init(Global::BookPath, 1, makePicture({800, 450})));
        w.show();
        w.resize(1000, 700);
        QVERIFY(!w.viewer()->fitToWindow());
        // In the large window the picture is drawn pixel for pixel, 800 × 450.
        QCOMPARE(w.viewer()->pictureRect().size(), QSizeF(800, 450));
        w.resize(710, 530);
        QVERIFY(w.viewer()->fitToWindow());
        QVERIFY(w.viewer()->pictureRect().width() <= w.viewer()->width());
        w.resize(1000, 700);
        QVERIFY(!w.viewer()->fitToWindow());
    }

    void screenshot()
    {
        // Something like a landscape photo: sky, sun, hills.
        QImage img(1200, 900, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient sky(0, 0, 0, 600);
        sky.setColorAt(0, QColor(70, 130, 200));
        sky.setColorAt(1, QColor(200, 225, 245));
        p.fillRect(img.rect(), sky);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 210, 80));
        p.drawEllipse(QPoint(850, 220), 90, 90);
        p.setBrush(QColor(70, 140, 60));
        p.drawEllipse(QRect(-300, 520, 1100, 700));
        p.setBrush(QColor(50, 110, 45));
        p.drawEllipse(QRect(400, 600, 1200, 700));
        p.end();
        const QString file = m_dir.path() + QStringLiteral("/landscape-photo.jpg");
        QVERIFY(img.save(file, "jpeg"));
        frmGetImage w;
        QVERIFY(w.Init(Global::BookPath, 1, file));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        drag(w.viewer(), {600, 80}, {1100, 450});
        // The first grab shows the selection; the second, after crop bt2, the cropped picture.
        QVERIFY(w.grab().save(QStringLiteral(KVENDO_TEST_BIN_DIR "/cropwindow.png")));
        QTest::mouseClick(button(&w, 2), Qt::LeftButton);
        QVERIFY(w.grab().save(QStringLiteral(KVENDO_TEST_BIN_DIR "/cropwindow-cropped.png")));
    }
};

QTEST_MAIN(TestCropWindow)
#include "tst_cropwindow.moc"
