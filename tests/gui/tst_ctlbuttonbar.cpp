/*
 * Checks ctlButtonBar, the column of eleven captioned buttons with a status line and a logo,
 * against positions given in twips. initTestCase makes sure one pixel is 15 twips, so each twip
 * figure can be divided by 15 to get the pixels the widgets use. Further tests cover captions, the
 * grey picture of a disabled button, hidden buttons keeping their place, the ButtonClick signal
 * with the bar enabled or busy, and the status line following resizes. The screenshot test runs
 * only when KVENDO_SCREENSHOT_DIR is set.
 */
#include "core/base/FontSubstitutes.h"
#include "core/base/Twips.h"
#include "gui/controls/HoverButton.h"
#include "gui/controls/ctlButtonBar.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestCtlButtonBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void buttonTops_data();
    void buttonTops();
    void captionsAndPictures();
    void hiddenButtonKeepsSlot();
    void clicks();
    void statusLineFollowsResize();
    void logoBelowLastButton();
    void screenshot();
};

void TestCtlButtonBar::initTestCase()
{
    FontSubstitutes::install();
    // The pixel figures below assume the usual 15 twips per pixel.
    QCOMPARE(Twips::perPixelY(), 15.0);
}

void TestCtlButtonBar::buttonTops_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("twips");
    // Tops advance by 630 twips (42 pixels), with larger steps before buttons 7, 9 and 10; button
    // 7 at 4603.5 twips rounds to 307 pixels.
    const double tops[] = {0, 630, 1260, 1890, 2520, 3150, 3780, 4603.5, 5233.5, 6057, 6880.5};
    for (int i = 0; i < 11; ++i)
        QTest::addRow("button %d", i) << i << tops[i];
}

void TestCtlButtonBar::buttonTops()
{
    QFETCH(int, index);
    QFETCH(double, twips);
    QCOMPARE(ctlButtonBar::buttonTopTwips(index), twips);

    ctlButtonBar bar;
    bar.resize(158, 605);
    const QRect g = bar.button(index)->geometry();
    QCOMPARE(g.top(), qRound(twips / 15));
    QCOMPARE(g.left(), 0);
    QCOMPARE(g.width(), 157);
    // Neighbours overlap by one pixel (15 twips), or stand apart before 7, 9, 10.
    if (index > 0) {
        const QRect above = bar.button(index - 1)->geometry();
        // QRect::bottom is top + height - 1, so a top equal to the neighbour's bottom means a
        // one-pixel overlap.
        if (index == 7 || index == 9 || index == 10)
            QVERIFY(g.top() > above.bottom());
        else
            QCOMPARE(g.top(), above.bottom());
    }
}

void TestCtlButtonBar::captionsAndPictures()
{
    ctlButtonBar bar;
    const QStringList captions = {u"Nächste Frage"_s, u"Vorherige Frage"_s, u"Alle Fragen"_s,
                                  u"Foto hinzufügen"_s, u"Cover bearbeiten"_s, u"Druckvorschau"_s,
                                  u"Buch bestellen"_s, u"Neues Buch"_s, u"Buch wechseln"_s,
                                  u"Hilfe"_s, u"Schließen"_s};
    for (int i = 0; i < 11; ++i) {
        QCOMPARE(bar.button(i)->text(), captions.at(i));
        QVERIFY(bar.ButtonEnabled(i));
    }
    // A disabled button shows its grey picture: the pixels differ.
    const QImage before = bar.button(0)->grab().toImage();
    bar.ButtonEnabled(0, false);
    QVERIFY(!bar.ButtonEnabled(0));
    QVERIFY(bar.button(0)->grab().toImage() != before);
    // An index out of range returns null, and the setter below does nothing for it.
    QVERIFY(bar.button(99) == nullptr);
    bar.ButtonEnabled(99, false); // ignored
}

void TestCtlButtonBar::hiddenButtonKeepsSlot()
{
    ctlButtonBar bar;
    bar.resize(158, 605);
    bar.show();
    QList<QRect> before;
    for (int i = 0; i < 11; ++i)
        before << bar.button(i)->geometry();
    // Hiding button 8 must not move the others, not even after the resize that follows.
    bar.ButtonVisible(8, false);
    QVERIFY(!bar.ButtonVisible(8));
    QVERIFY(!bar.button(8)->isVisible());
    bar.resize(158, 700);
    for (int i = 0; i < 11; ++i)
        QCOMPARE(bar.button(i)->geometry(), before.at(i));
    bar.ButtonVisible(8, true);
    QVERIFY(bar.button(8)->isVisible());
}

void TestCtlButtonBar::clicks()
{
    ctlButtonBar bar;
    bar.resize(158, 605);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QSignalSpy spy(&bar, &ctlButtonBar::ButtonClick);

    QTest::mouseClick(bar.button(3), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toInt(), 3);

    // A disabled button sends no ButtonClick.
    bar.ButtonEnabled(3, false);
    QTest::mouseClick(bar.button(3), Qt::LeftButton);
    QCOMPARE(spy.count(), 0);

    // A disabled bar swallows clicks, yet its buttons keep their enabled look.
    bar.Enabled(false);
    QVERIFY(!bar.Enabled());
    QTest::mouseClick(bar.button(10), Qt::LeftButton);
    QCOMPARE(spy.count(), 0);
    QVERIFY(bar.button(10)->isEnabled()); // keeps its look while the bar is busy

    bar.Enabled(true);
    QTest::mouseClick(bar.button(10), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toInt(), 10);
}

void TestCtlButtonBar::statusLineFollowsResize()
{
    ctlButtonBar bar;
    bar.show();
    for (QSize size : {QSize(158, 605), QSize(158, 900), QSize(200, 450)}) {
        bar.resize(size);
        const QRect r = bar.statusRect();
        // Each size is checked again, so the label is placed anew on every resize.
        QCOMPARE(r.left(), 2);                          // 30 twips
        QCOMPARE(r.width(), size.width() - 4);          // 60 twips narrower
        QCOMPARE(r.height(), 17);                       // 255 twips
        QCOMPARE(r.top() + r.height(), size.height() - 2); // 30 twips above the edge
        QCOMPARE(bar.findChild<QLabel *>()->geometry(), r);
    }
    bar.StatusBar(u"Frage 3 von 80"_s);
    QCOMPARE(bar.statusText(), u"Frage 3 von 80"_s);
    bar.StatusBar(QString());
    QCOMPARE(bar.statusText(), QString());
}

void TestCtlButtonBar::logoBelowLastButton()
{
    // 645 twips is the button height: tops 630 apart plus the 15 twip overlap; the logo sits 300
    // twips under the last button, 7825.5 twips, about 522 pixels.
    QCOMPARE(ctlButtonBar::logoTopTwips(), 6880.5 + 645 + 300);
    ctlButtonBar bar;
    QCOMPARE(bar.logoRect().left(), 30);
    QCOMPARE(bar.logoRect().top(), qRound(7825.5 / 15));
    QVERIFY(bar.logoRect().width() > 0);
}

void TestCtlButtonBar::screenshot()
{
    const QString dir = qEnvironmentVariable("KVENDO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("KVENDO_SCREENSHOT_DIR not set");
    ctlButtonBar bar;
    bar.resize(158, 640);
    for (int i : {1, 4, 6})
        bar.ButtonEnabled(i, false);
    bar.ButtonVisible(8, false);
    // Sets the hover state directly so the grab shows the look under the mouse without moving it.
    bar.button(2)->setAttribute(Qt::WA_UnderMouse); // as if the mouse were over it
    bar.StatusBar(u"Frage 1 von 80"_s);
    QVERIFY(bar.grab().save(dir + u"/buttonbar.png"_s));
}

QTEST_MAIN(TestCtlButtonBar)
#include "tst_ctlbuttonbar.moc"
