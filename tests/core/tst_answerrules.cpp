/*
 * Data-driven tests of the answer rules: CleanAnswer and TrimLineFeeds against expected strings,
 * SpaceAllowed and LineBreakAllowed at a caret position, and AnswerBaseline's change detection
 * traced through load, markSaved and clear.
 */
#include "core/book/AnswerRules.h"

#include <QtTest>

using namespace AnswerRules;
using namespace Qt::StringLiterals;

class TestAnswerRules : public QObject
{
    Q_OBJECT

private slots:
    void cleanAnswer_data();
    void cleanAnswer();
    void trimLineFeeds_data();
    void trimLineFeeds();
    void typedLimits_data();
    void typedLimits();
    void baseline();
};

void TestAnswerRules::cleanAnswer_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Five spaces is the longest run a cleaned answer keeps; longer runs of spaces, tabs or both
    // come back as sp5.
    const QString sp5(5, u' ');

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("four CR LF between words, trailing blanks")
        << u"Wort\r\n\r\n\r\n\r\nZwei  "_s << u"Wort\n\n\nZwei"_s;
    // Tabs turn into spaces only after the trim, so a leading tab survives as a space, as do
    // answers of tabs alone.
    QTest::newRow("leading tab kept as one space") << u"\tText"_s << u" Text"_s;
    QTest::newRow("tab behind trimmed blanks and line feeds") << u" \n\tx\n "_s << u" x"_s;
    QTest::newRow("only blanks and line feeds") << u"  \n \r\n  \n"_s << QString();
    QTest::newRow("only tabs become spaces") << u"\t\t"_s << u"  "_s;
    // Blanks and line feeds at both ends are trimmed until nothing changes: "x\r\n \r\n" loses its
    // last line feed, then the blank, then the line feed before it.
    QTest::newRow("trim repeats until stable") << u"x\r\n \r\n"_s << u"x"_s;
    QTest::newRow("only one line feed per pass and end") << u"\n\n  a  \n\n"_s << u"a"_s;
    QTest::newRow("six spaces") << u"a      b"_s << (u"a"_s + sp5 + u"b"_s);
    QTest::newRow("twelve spaces") << (u"a"_s + QString(12, u' ') + u"b"_s) << (u"a"_s + sp5 + u"b"_s);
    QTest::newRow("tabs joining a run of spaces") << u"a\t\t\t   \tb"_s << (u"a"_s + sp5 + u"b"_s);
    QTest::newRow("five spaces stay") << (u"a"_s + sp5 + u"b"_s) << (u"a"_s + sp5 + u"b"_s);
    // Line feeds are capped at three in a row.
    QTest::newRow("seven line feeds") << u"a\n\n\n\n\n\n\nb"_s << u"a\n\n\nb"_s;
    QTest::newRow("three line feeds stay") << u"a\n\n\nb"_s << u"a\n\n\nb"_s;
    // Characters below 32 other than line breaks and tabs are dropped before trimming and
    // counting, so they neither shield blanks nor split a run.
    QTest::newRow("lone CR a line break, control characters dropped") << u"a\rb\x01" "c\x1f" "d"_s << u"a\nbcd"_s;
    QTest::newRow("control characters do not shield blanks from the trim") << u"\x01  Anna \x02"_s << u"Anna"_s;
    QTest::newRow("control character inside a run of blanks") << u"a   \x07   b"_s << (u"a"_s + sp5 + u"b"_s);
    QTest::newRow("CR CR LF") << u"a\r\r\nb"_s << u"a\nb"_s;
    QTest::newRow("characters above 31 stay") << u"Grüße – „gut“ €"_s << u"Grüße – „gut“ €"_s;
}

void TestAnswerRules::cleanAnswer()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(CleanAnswer(input), expected);
}

void TestAnswerRules::trimLineFeeds_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two line feeds, blank, word, line feed") << u"\n\n word\n"_s << u"word"_s;
    // Only LF and spaces are trimmed here: a CR and a tab stay.
    QTest::newRow("carriage returns are not touched") << u"\r\nword\r\n"_s << u"\r\nword\r"_s;
    QTest::newRow("tabs are not blanks") << u"\tword "_s << u"\tword"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestAnswerRules::trimLineFeeds()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(TrimLineFeeds(input), expected);
}

void TestAnswerRules::typedLimits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("spaceAllowed");
    QTest::addColumn<bool>("enterAllowed");

    // Spaces right before and after the caret are counted up to another character, and a space is
    // refused once they reach five: caret 4 in "a     b" sees three before and two after.
    QTest::newRow("five spaces before") << u"a     "_s << 6 << false << true;
    QTest::newRow("three before, two after") << u"a     b"_s << 4 << false << true;
    QTest::newRow("four in total") << u"a    b"_s << 3 << true << true;
    QTest::newRow("other character ends the count") << u"  x  |"_s << 3 << true << true;
    QTest::newRow("look back stops after five") << u"      "_s << 0 << false << true;
    QTest::newRow("caret at start, nothing around") << u"abc"_s << 0 << true << true;
    // A line break is refused once three line feeds meet at the caret: two before and one after
    // make three.
    QTest::newRow("two line feeds before, one after") << u"a\n\n\nb"_s << 3 << true << false;
    QTest::newRow("two line feeds in total") << u"a\n\nb"_s << 2 << true << true;
    QTest::newRow("three line feeds before") << u"a\n\n\n"_s << 4 << true << false;
}

void TestAnswerRules::typedLimits()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(bool, spaceAllowed);
    QFETCH(bool, enterAllowed);
    QCOMPARE(SpaceAllowed(text, caret), spaceAllowed);
    QCOMPARE(LineBreakAllowed(text, caret), enterAllowed);
}

void TestAnswerRules::baseline()
{
    AnswerBaseline b;
    b.load(u"Schon sauber"_s);
    // changed compares the cleaned text with the stored baseline.
    QVERIFY(!b.changed(u"Schon sauber\n"_s)); // compared after cleaning
    QVERIFY(b.changed(u"schon sauber"_s));    // case counts

    // load keeps the text as given, so an uncleaned baseline differs from its own cleaned form
    // until markSaved stores the cleaned text.
    b.load(u"Zeile\r\nZeile"_s); // stored before it was ever cleaned
    QVERIFY(b.changed(u"Zeile\r\nZeile"_s));
    b.markSaved(u"Zeile\r\nZeile"_s);
    QCOMPARE(b.saved(), u"Zeile\nZeile"_s);
    QVERIFY(!b.changed(u"Zeile\r\nZeile"_s));

    b.clear();
    // After clear the baseline is empty, which blank-only text matches once cleaned.
    QVERIFY(!b.changed(u"  \n "_s));
    QVERIFY(b.changed(u"x"_s));
}

QTEST_APPLESS_MAIN(TestAnswerRules)
#include "tst_answerrules.moc"
