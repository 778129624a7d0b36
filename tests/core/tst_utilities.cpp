/*
 * Tests the base helpers and the text catalogue. NextToken splits text on a delimiter, using a
 * 1-based position that drops to 0 at the end. Other tests cover trimming of line feeds, cutting
 * at a NUL character, integer helpers, number parsing with rounding and clamping, GUID strings,
 * and which addresses may be opened. The catalogue test checks every message and error text by
 * number, and FillPlaceholders is checked to fill %1 and %2 in a single pass. Every test stands
 * alone.
 */
#include "core/base/StrRes.h"
#include "core/base/Utilities.h"

#include <QRegularExpression>
#include <QTest>

class TestUtilities : public QObject
{
    Q_OBJECT
private slots:
    // pos is 1-based. Each call returns the text up to the next delimiter and moves pos past it,
    // and 0 means nothing is left. For "a::b", pos 1 gives "a" and moves to 4 (a is 1, :: is 2 and
    // 3, b is 4); the next call gives "b" and sets 0.
    void nextToken()
    {
        int pos = 1;
        const QString text = QStringLiteral("10,20,30");
        QStringList pieces;
        // The do-while makes at least one call and stops when pos comes back as 0, after the third
        // piece here.
        do
            pieces << NextToken(pos, text, QStringLiteral(","));
        while (pos != 0);
        QCOMPARE(pieces, (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")}));

        pos = 1;
        // Empty text gives an empty token and ends at once with pos 0.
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
        // Spaces and line feeds are stripped at both ends, while a line feed between words stays.
        QCOMPARE(TrimLineFeeds(QStringLiteral("\n\n Wort\n")), QStringLiteral("Wort"));
        QCOMPARE(TrimLineFeeds(QStringLiteral(" \n \n a\nb \n ")), QStringLiteral("a\nb"));
        QCOMPARE(TrimLineFeeds(QStringLiteral("\r\na\r")), QStringLiteral("\r\na\r")); // carriage returns untouched
        QCOMPARE(TrimLineFeeds(QString()), QString());
        // Length 5 keeps the embedded NUL in the string, and the result stops before it.
        QCOMPARE(CutAtNull(QString::fromUtf16(u"ab\0cd", 5)), QStringLiteral("ab"));
        QCOMPARE(CutAtNull(QStringLiteral("abc")), QStringLiteral("abc"));
    }

    void numbers()
    {
        // The first argument is the whole and the second the part, and the result is truncated: 2
        // of 3 is 66.67, giving 66. A zero whole gives 0, a fractional part works (0.99 of 100
        // gives 0), and 20 of 10 is capped at 100.
        QCOMPARE(PercentOf(3, 2), 66);
        QCOMPARE(PercentOf(3, 0), 0);
        QCOMPARE(PercentOf(0, 2), 0);
        QCOMPARE(PercentOf(100, 0.99), 0);
        QCOMPARE(PercentOf(10, 20), 100);
        // -1 wraps to 65535 in 16 bits, while values already in range pass unchanged.
        QCOMPARE(UnsignedWord(-1), 65535);
        QCOMPARE(UnsignedWord(300), 300);
        QCOMPARE(MinLong(-3, 2), -3);
        QCOMPARE(MaxLong(-3, 2), 2);
    }

    // ReadNumber reads a leading number and ignores what follows, giving 0 for text or empty
    // input. Halves round to even, so 0.5 gives 0 and 1.5 gives 2, and values past the int range
    // are clamped to 2147483647.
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

    // A GUID string is lowercase hex in 8-4-4-4-12 groups, and two calls differ.
    void guid()
    {
        const QString a = NewGuidString();
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")).match(a).hasMatch());
        QVERIFY(a != NewGuidString());
    }

    // The scheme is matched whatever its case; only http, https and mailto are openable, while
    // file, script and plain program paths are not.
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

    // Numbers from 100 up are messages; lower numbers are error texts.
    void catalogue()
    {
        // Every text exactly as the user reads it: a changed letter fails here.
        struct Text {
            int number;
            // Stored as UTF-16 so umlauts are compared exactly.
            const char16_t *text;
        };
        static const Text texts[] = {
            {100, u"Fehler beim Einlesen des Buches."},
            {101, u"Kein Content."},
            {102, u"Fehler beim Erstellen des Verzeichisses (%1)"},
            {103, u"Kvendo"},
            {104, u"kvendo"},
            {105, u"Fehler beim Speichern des Buches."},
            {106, u"Fehler beim Laden der Datei %1"},
            {107, u"Fehler beim Speichern der Datei %1."},
            {108, u"Soll das Foto auf den markierten Bereich zugeschnitten werden?"},
            {109, u"Fehler beim Auswählen des Bildes."},
            {110, u"Zusammenstellung"},
            {111, u"Das Buch hat bereits mehr als %1 Seiten. Achten Sie darauf, dass das Buch unter %2 Seiten bleibt, sonst kann es nicht gedruckt werden."},
            {112, u"Das Buch hat mehr als %1 Seiten. Es kann zwar noch angezeigt, aber nicht gedruckt werden."},
            {113, u"Der Name ist zu breit für das Cover. Bitte kürzen Sie ihn entsprechend."},
            {114, u"erzählt!"},
            {115, u"erzähle!"},
            {116, u"Ich"},
            {117, u"Sie haben das Cover für Ihr Buch noch nicht vervollständigt."},
            {118, u"Wollen Sie das Buch trotzdem drucken?"},
            {119, u"Sie haben %1 von %2 Fragen noch nicht beantwortet."},
            {120, u"Sie haben noch keine E-Mail-Adresse für die Rückmeldung angegeben."},
            {121, u"E-Mail-Adresse wird überprüft..."},
            {122, u"Die angegebene E-Mail-Adresse für die Rückmeldung scheint nicht gültig zu sein. Bitte überprüfen Sie die Adresse noch einmal und bestätigen Sie hier nur dann mit OK, wenn Sie ganz sicher sind, dass es sich um eine korrekte Adresse handelt."},
            {123, u"Fehler beim Speichern der PDF-Datei."},
            {124, u"Fehler beim Speichern des Cover-Bildes."},
            {125, u"Dateien werden vorbereitet."},
            {126, u"Fehler beim Speichern der Info-Datei."},
            {127, u"Dateien werden übertragen (%1%)"},
            {128, u"Das Buch wurde erfolgreich auf den Server übertragen. An die angegebene Adresse wird in Kürze eine Mail mit Informationen zur weiteren Vorgehensweise geschickt."},
            {129, u"Beim Übertragen des Buches auf den Server kam es zu einem Fehler (%1). Bitte versuchen Sie es später erneut oder nehmen Sie Kontakt mit dem Support auf (Telefon und E-Mail finden Sie in der Hilfe) und nennen Sie dabei folgende Referenz-Nummer: %2"},
            {130, u"Sie haben es geschafft - dies war die letzte Frage des Buches! Sie können sich das Ergebnis in der 'Druckvorschau' anschauen oder über 'Buch drucken' den Druck des Buches starten."},
            {131, u"Fehler beim Zwischenspeichern der Datei."},
            {132, u"Fehler beim Rendern der Datei."},
            {133, u"Sie haben bereits ein Bild ausgewählt. Wenn Sie ein neues Bild auswählen, wird das bisherige Bild dadurch ersetzt. Fortfahren?"},
            {1, u"Error getting string (%1)"},
            {2, u"Error changing directory (%1)"},
            {3, u"Error reading language file"},
            {4, u"File not found (%1)"},
            {5, u"Wrong file version (%1)"},
            {6, u"Error reading file (%1)"},
        };
        for (const Text &t : texts) {
            const QString actual = t.number >= 100 ? GetMessageText(t.number) : GetErrorText(t.number);
            // On a mismatch the output shows the number and the text actually returned.
            QVERIFY2(actual == QString::fromUtf16(t.text), qPrintable(QStringLiteral("%1: %2").arg(t.number).arg(actual)));
        }
        // Numbers outside both ranges give empty text: 99, 134 and 3980 for messages, 0 and 7 for
        // errors.
        QCOMPARE(GetMessageText(99), QString());
        QCOMPARE(GetMessageText(134), QString());
        QCOMPARE(GetMessageText(3980), QString());
        QCOMPARE(GetErrorText(0), QString());
        QCOMPARE(GetErrorText(7), QString());
        // The detail follows the message after CRLF.
        QCOMPARE(MessageWithDetail(105, QStringLiteral("x")), QStringLiteral("Fehler beim Speichern des Buches.\r\nx"));
    }

    // Filling happens in one pass: a placeholder that appears twice is filled both times, and a
    // percent sign after %1 stays literal.
    void placeholders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both") << GetMessageText(119) << QStringLiteral("12") << QStringLiteral("80")
                              << QStringLiteral("Sie haben 12 von 80 Fragen noch nicht beantwortet.");
        // The second value is empty and the text has no %2, so only %1 changes.
        QTest::newRow("percent after a placeholder") << GetMessageText(127) << QStringLiteral("45") << QString()
                                                     << QStringLiteral("Dateien werden übertragen (45%)");
        QTest::newRow("twice") << QStringLiteral("%1 und %1") << QStringLiteral("a") << QString() << QStringLiteral("a und a");
        // A value is never filled a second time.
        QTest::newRow("value holds %2") << GetMessageText(102) << QStringLiteral("/home/a/Oma 100%2 Anna") << QStringLiteral("X")
                                        << QStringLiteral("Fehler beim Erstellen des Verzeichisses (/home/a/Oma 100%2 Anna)");
        // The second value %1 is inserted as plain text and is not filled again.
        QTest::newRow("value holds %1") << QStringLiteral("%1 / %2") << QStringLiteral("b") << QStringLiteral("%1")
                                        << QStringLiteral("b / %1");
    }
    void placeholders()
    {
        QFETCH(QString, text);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, expected);
        QCOMPARE(FillPlaceholders(text, first, second), expected);
    }
};

QTEST_GUILESS_MAIN(TestUtilities)
#include "tst_utilities.moc"
