// A window rectangle written when a window closes and restored before the
// next one is shown must come back unchanged, start after start, although
// the window's frame is unknown until it is on the screen.

#include "gui/base/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <memory>

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void rectangleSurvivesRoundTrips_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<bool>("nativeFirst");
        QTest::addColumn<QSize>("minimum");
        QTest::newRow("window") << false << false << QSize();
        QTest::newRow("dialog") << true << false << QSize();
        QTest::newRow("dialog made native before placing") << true << true << QSize();
        QTest::newRow("dialog with a smallest size") << true << false << QSize(300, 200);
    }
    void rectangleSurvivesRoundTrips()
    {
        QFETCH(bool, dialog);
        QFETCH(bool, nativeFirst);
        QFETCH(QSize, minimum);
        const QString stored = QStringLiteral("120,80,620,480");
        QString text = stored;
        for (int start = 1; start <= 4; ++start) {
            std::unique_ptr<QWidget> w(dialog ? new QDialog : new QWidget);
            if (minimum.isValid())
                w->setMinimumSize(minimum);
            w->resize(200, 150); // as designed, before the stored rectangle
            if (nativeFirst)
                w->winId();
            RestoreWindowPos(w.get(), text);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            QTRY_COMPARE(GetWindowPos(w.get()), stored);
            // Otherwise this would not show the fault it guards against.
            QVERIFY(w->frameGeometry().size() != w->size());
            text = GetWindowPos(w.get());
            w->close();
        }
    }

    void restoredAgainBeforeShowing()
    {
        // A second placement before the first show replaces the first one.
        QDialog w;
        RestoreWindowPos(&w, QStringLiteral("10,10,410,310"));
        RestoreWindowPos(&w, QStringLiteral("50,40,650,540"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE(GetWindowPos(&w), QStringLiteral("50,40,650,540"));
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
