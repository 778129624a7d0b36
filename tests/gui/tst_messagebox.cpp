/*
 * Drives the message box, window placement and twips helpers under QTest. Real QMessageBox
 * instances are answered by a modal hook that records what each box showed and then presses Enter,
 * so the value ShowMessage returns reveals which button was the default. A second test installs a
 * Dialogs responder instead of real boxes, checks the requests it receives, and removes the
 * responder again. Placement strings are compared in a left,top,right,bottom form:
 * "120,80,520,380" fits the 400 by 300 window exactly.
 */
#include "ModalDriver.h"
#include "core/base/Globals.h"
#include "core/base/Twips.h"
#include "gui/base/MessageBox.h"
#include "gui/base/WindowPlacement.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestMessageBox : public QObject
{
    Q_OBJECT

    // Answers the next real message box by pressing Enter, after noting what it showed.
    struct Seen {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString text, title, defaultButton;
        // A count of the buttons shown, not a set of flags.
        int buttons = 0;
        Qt::TextFormat format = Qt::AutoText;
    };
    static void pressEnterOnNextBox(Seen &seen)
    {
        // The hook captures seen by reference, so the caller's Seen must still exist when the box
        // appears.
        TestSupport::whenModal([&seen](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            seen.icon = box->icon();
            seen.text = box->text();
            seen.title = box->windowTitle();
            seen.buttons = int(box->buttons().size());
            seen.format = box->textFormat();
            // Left empty when the box has no default button.
            seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            // Enter triggers the default button, so the answer ShowMessage returns tells which
            // button that was.
            QTest::keyClick(box, Qt::Key_Return);
        });
    }

private slots:
    void realBoxes_data()
    {
        QTest::addColumn<int>("messageIcon");
        QTest::addColumn<int>("messageButtons");
        QTest::addColumn<bool>("second");
        QTest::addColumn<int>("flags"); // as the message catalogue's convention writes the style
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        // The answer expected after Enter, which identifies the default button of the row.
        QTest::addColumn<int>("enterGives");
        using I = MessageIcon;
        using B = MessageButtons;
        QTest::newRow("failure") << int(I::Critical) << int(B::Ok) << false << 16 << int(QMessageBox::Critical) << 1 << int(MessageAnswer::Ok);
        QTest::newRow("warning") << int(I::Exclamation) << int(B::Ok) << false << 48 << int(QMessageBox::Warning) << 1 << int(MessageAnswer::Ok);
        QTest::newRow("information") << int(I::Information) << int(B::Ok) << false << 64 << int(QMessageBox::Information) << 1 << int(MessageAnswer::Ok);
        QTest::newRow("question") << int(I::Question) << int(B::YesNo) << false << 36 << int(QMessageBox::Question) << 2 << int(MessageAnswer::Yes);
        // The rows show how the style number adds up. Exclamation 48 plus Yes/No 4 gives 52.
        // Setting second adds 256, so 305 is 256 + 48 + 1 for OK/Cancel, and 260 is 256 + 4 with
        // no icon.
        QTest::newRow("replace photo") << int(I::Exclamation) << int(B::YesNo) << false << 52 << int(QMessageBox::Warning) << 2 << int(MessageAnswer::Yes);
        QTest::newRow("doubtful address: Cancel is default") << int(I::Exclamation) << int(B::OkCancel) << true << 305 << int(QMessageBox::Warning) << 2 << int(MessageAnswer::Cancel);
        QTest::newRow("test upload: No is default") << int(I::None) << int(B::YesNo) << true << 260 << int(QMessageBox::NoIcon) << 2 << int(MessageAnswer::No);
    }
    void realBoxes()
    {
        QFETCH(int, messageIcon);
        QFETCH(int, messageButtons);
        QFETCH(bool, second);
        QFETCH(int, flags);
        QFETCH(int, icon);
        QFETCH(int, buttons);
        QFETCH(int, enterGives);
        // second makes the second button the default, as the last two row names show.
        const MessageStyle style{MessageIcon(messageIcon), MessageButtons(messageButtons), second};
        // The numeric encoding is checked before any box is shown.
        QCOMPARE(style.flags(), flags);
        Seen seen;
        pressEnterOnNextBox(seen);
        // The "\r\n" arrives as "\n", and because the format is plain text the <b> tags stay
        // literal characters rather than markup.
        QCOMPARE(int(ShowMessage(QStringLiteral("Fehler beim Speichern des Buches.\r\n<b>/tmp/x</b>"), style)), enterGives);
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.buttons, buttons);
        // No title was passed, so the box carries the application's own title.
        QCOMPARE(seen.title, QStringLiteral("Kvendo"));
        QCOMPARE(seen.format, Qt::PlainText);
        QCOMPARE(seen.text, QStringLiteral("Fehler beim Speichern des Buches.\n<b>/tmp/x</b>"));
    }

    void testsCanAnswer()
    {
        QList<Dialogs::Request> asked;
        // While a responder is set, no real box or file dialog appears; each call becomes a
        // Request that is passed to this function.
        Dialogs::setResponder([&asked](const Dialogs::Request &r) {
            asked << r;
            Dialogs::Answer a;
            // Messages get code 7, which ShowMessage turns into MessageAnswer::No. File and folder
            // requests get a path instead.
            a.code = r.kind == Dialogs::Request::Message ? 7 : 0;
            a.path = r.kind == Dialogs::Request::Message ? QString() : QStringLiteral("/tmp/chosen");
            return a;
        });
        QCOMPARE(ShowMessage(QStringLiteral("Frage?"), {MessageIcon::Question, MessageButtons::YesNo}, QStringLiteral("Eigener Titel")),
                 MessageAnswer::No);
        QCOMPARE(Dialogs::GetOpenFileName(nullptr, QStringLiteral("Bild auswählen"), QStringLiteral("/home"), QStringLiteral("*.jpg")), QStringLiteral("/tmp/chosen"));
        QCOMPARE(Dialogs::GetExistingDirectory(nullptr, QStringLiteral("Ordner"), QString()), QStringLiteral("/tmp/chosen"));
        // The responder is cleared before the checks, so a failing QCOMPARE cannot leave it
        // installed for the tests that follow.
        Dialogs::setResponder({});
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked.at(0).title, QStringLiteral("Eigener Titel"));
        // 36 is the same Question plus Yes/No value as in the data table.
        QCOMPARE(asked.at(0).style, 36);
        QCOMPARE(asked.at(1).filter, QStringLiteral("*.jpg"));
        QCOMPARE(asked.at(1).folder, QStringLiteral("/home"));
    }

    void windowPlacement()
    {
        QWidget owner;
        // Worked example for CenterWindow: (601 - 400) / 2 = 100 and (401 - 300) / 2 = 150 after
        // integer division. Adding the owner's 100,100 gives a top left of 200,150.
        owner.setGeometry(100, 100, 601, 401);
        QWidget w;
        w.resize(400, 300);
        RestoreWindowPos(&w, QStringLiteral("120,80,520,380"));
        QCOMPARE(GetWindowPos(&w), QStringLiteral("120,80,520,380"));
        RestoreWindowPos(&w, QStringLiteral("-50,10,350,310")); // pulled onto the screen
        // The left edge of -50 is pulled to 1 and the width of 400 is kept, so the right edge
        // becomes 401; top and bottom stay unchanged.
        QCOMPARE(GetWindowPos(&w), QStringLiteral("1,10,401,310"));
        CenterWindow(&w, &owner);
        QCOMPARE(w.frameGeometry().topLeft(), QPoint(200, 150));
        RestoreWindowPos(&w, QString()); // centred on the desktop
        const QSize screen = PrimaryScreenSize();
        // An empty string centres the window: half the screen size minus half of the 400 by 300
        // window.
        QCOMPARE(w.frameGeometry().topLeft(), QPoint(screen.width() / 2 - 200, screen.height() / 2 - 150));
    }

    void twips()
    {
        // The offscreen screen reports 96 DPI: 15 twips to the pixel.
        QCOMPARE(Twips::toPixelsX(1440), 96);
        // 630 / 15 = 42 pixels.
        QCOMPARE(Twips::toPixelsY(630), 42);
        QCOMPARE(Twips::fromPixelsX(1), 15.0);
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
