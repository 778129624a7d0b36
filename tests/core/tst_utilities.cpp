#include "shell/StrRes.h"
#include "shell/Utilities.h"

#include <QRegularExpression>
#include <QTest>

class TestUtilities : public QObject
{
    Q_OBJECT
private slots:
    void nextToken()
    {
        int pos = 1;
        const QString text = QStringLiteral("10,20,30");
        QStringList pieces;
        do
            pieces << NextToken(pos, text, QStringLiteral(","));
        while (pos != 0);
        QCOMPARE(pieces, (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")}));

        pos = 1;
        QCOMPARE(NextToken(pos, QString(), QStringLiteral(",")), QString());
        QCOMPARE(pos, 0);
        pos = 1;
        QCOMPARE(NextToken(pos, QStringLiteral("a::b"), QStringLiteral("::")), QStringLiteral("a"));
        QCOMPARE(pos, 4);
        QCOMPARE(NextToken(pos, QStringLiteral("a::b"), QStringLiteral("::")), QStringLiteral("b"));
        QCOMPARE(pos, 0);
    }

    void textHelpers()
    {
        QCOMPARE(TrimLineFeeds(QStringLiteral("\n\n Wort\n")), QStringLiteral("Wort"));
        QCOMPARE(TrimLineFeeds(QStringLiteral(" \n \n a\nb \n ")), QStringLiteral("a\nb"));
        QCOMPARE(TrimLineFeeds(QStringLiteral("\r\na\r")), QStringLiteral("\r\na\r")); // carriage returns untouched
        QCOMPARE(TrimLineFeeds(QString()), QString());
        QCOMPARE(CutAtNull(QString::fromUtf16(u"ab\0cd", 5)), QStringLiteral("ab"));
        QCOMPARE(CutAtNull(QStringLiteral("abc")), QStringLiteral("abc"));
    }

    void numbers()
    {
        QCOMPARE(PercentOf(3, 2), 66);
        QCOMPARE(PercentOf(3, 0), 0);
        QCOMPARE(PercentOf(0, 2), 0);
        QCOMPARE(PercentOf(100, 0.99), 0);
        QCOMPARE(PercentOf(10, 20), 100);
        QCOMPARE(UnsignedWord(-1), 65535);
        QCOMPARE(UnsignedWord(300), 300);
        QCOMPARE(MinLong(-3, 2), -3);
        QCOMPARE(MaxLong(-3, 2), 2);
    }

    void readNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << QStringLiteral("42") << 42;
        QTest::newRow("text") << QStringLiteral("abc") << 0;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("leading number") << QStringLiteral("75%") << 75;
        QTest::newRow("half to even") << QStringLiteral("0.5") << 0;
        QTest::newRow("one and a half") << QStringLiteral("1.5") << 2;
        QTest::newRow("negative") << QStringLiteral("-30000") << -30000;
        QTest::newRow("too large is clamped") << QStringLiteral("99999999999") << 2147483647;
    }
    void readNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(ReadNumber(text), value);
    }

    void guid()
    {
        const QString a = NewGuidString();
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")).match(a).hasMatch());
        QVERIFY(a != NewGuidString());
    }

    void openableAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("openable");
        QTest::newRow("http") << QStringLiteral("http://verlano.example/") << true;
        QTest::newRow("https capitals") << QStringLiteral("HTTPS://verlano.example/") << true;
        QTest::newRow("mailto") << QStringLiteral("mailto:hilfe@verlano.example") << true;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("program path") << QStringLiteral("/usr/bin/xterm") << false;
    }
    void openableAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, openable);
        QCOMPARE(IsOpenableAddress(address), openable);
    }

    void catalogue()
    {
        for (int n = 100; n <= 133; ++n)
            QVERIFY2(!GetMessageText(n).isEmpty(), qPrintable(QString::number(n)));
        for (int n = 1; n <= 6; ++n)
            QVERIFY(!GetErrorText(n).isEmpty());
        QCOMPARE(GetMessageText(99), QString());
        QCOMPARE(GetMessageText(134), QString());
        QCOMPARE(GetMessageText(3980), QString());
        QCOMPARE(GetErrorText(0), QString());
        QCOMPARE(GetErrorText(7), QString());
        QCOMPARE(GetMessageText(102), QStringLiteral("Fehler beim Erstellen des Verzeichisses (%1)"));
        QCOMPARE(GetMessageText(133), QStringLiteral("Sie haben bereits ein Bild ausgewählt. Wenn Sie ein neues Bild auswählen, wird das bisherige Bild dadurch ersetzt. Fortfahren?"));
        QCOMPARE(GetErrorText(2), QStringLiteral("Error changing directory (%1)"));

        QCOMPARE(FillPlaceholders(GetMessageText(119), QStringLiteral("12"), QStringLiteral("80")) + QStringLiteral("\r\n") + GetMessageText(118),
                 QStringLiteral("Sie haben 12 von 80 Fragen noch nicht beantwortet.\r\nWollen Sie das Buch trotzdem drucken?"));
        QCOMPARE(FillPlaceholders(GetMessageText(127), QStringLiteral("45")), QStringLiteral("Dateien werden übertragen (45%)"));
        QCOMPARE(FillPlaceholders(QStringLiteral("%1 und %1"), QStringLiteral("a")), QStringLiteral("a und a"));
        QCOMPARE(MessageWithDetail(105, QStringLiteral("x")), QStringLiteral("Fehler beim Speichern des Buches.\r\nx"));
    }
};

QTEST_GUILESS_MAIN(TestUtilities)
#include "tst_utilities.moc"
