/*
 * Checks MainWindowLayout::Place for five window sizes against the expected editor rectangle and
 * photo left edge, and checks that the photo top equals the editor top.
 */
#include "core/base/MainWindowLayout.h"

#include <QTest>

// The main window's editor column and photo frame for window sizes around
// and beyond the designed one.
class TestMainWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    void layoutConstants_data()
    {
        QTest::addColumn<double>("W");
        QTest::addColumn<double>("H");
        QTest::addColumn<QList<double>>("expected"); // editor x, y, w, h; photo x
        // In every row photoLeft equals editorLeft + editorWidth + 300; in the design row, for
        // example, 2902 + 8025 + 300 = 11227.
        QTest::newRow("wide: editor centred") << 16000.0 << 9000.0 << QList<double>{4220, 300, 8025, 8400, 12545};
        QTest::newRow("high: height capped") << 9000.0 << 12000.0 << QList<double>{2760, 1000, 3945, 10000, 7005};
        QTest::newRow("design") << 13365.0 << 10440.0 << QList<double>{2902, 300, 8025, 9840, 11227};
        // In every row the top is (H − height) / 2, with the height H − 600 capped at 10000; here
        // (10601 − 10000) / 2 = 300.5 gives 300, and in the next row 301.5 gives 302.
        QTest::newRow("halves 0.5: to even 0") << 13081.0 << 10601.0 << QList<double>{2760, 300, 8025, 10000, 11085};
        QTest::newRow("halves 1.5: to even 2") << 13083.0 << 10603.0 << QList<double>{2762, 302, 8025, 10000, 11087};
    }
    void layoutConstants()
    {
        QFETCH(double, W);
        QFETCH(double, H);
        QFETCH(QList<double>, expected);
        const MainWindowLayout::Placement p = MainWindowLayout::Place(W, H);
        QCOMPARE(p.editorLeft, expected[0]);
        QCOMPARE(p.editorTop, expected[1]);
        QCOMPARE(p.editorWidth, expected[2]);
        QCOMPARE(p.editorHeight, expected[3]);
        QCOMPARE(p.photoLeft, expected[4]);
        QCOMPARE(p.photoTop, p.editorTop);
    }
};

QTEST_GUILESS_MAIN(TestMainWindowLayout)
#include "tst_mainwindowlayout.moc"
