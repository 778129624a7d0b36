// German hyphenation of the printed book: where words may be split, the
// rules on top of the patterns, and a missing pattern file.

#include "core/language/Hyphenator.h"

#include <QFile>
#include <QTest>

namespace {

// Soft hyphens shown as "|", so that the expected splits read at a glance.
QString shown(QString text)
{
    // The parameter is taken by value, so replacing the soft hyphens (U+00AD) in place changes
    // only the returned copy and never the caller's string.
    return text.replace(QChar(0x00AD), QLatin1Char('|'));
}

}

class TestHyphenation : public QObject {
    Q_OBJECT

private slots:
    void splits_data()
    {
        // Each row gives an input text, the words to keep whole and the expected output, with soft
        // hyphens written as "|".
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QString>("expected");
        QTest::newRow("compound") << QStringLiteral("Großmutter") << QStringList() << QStringLiteral("Groß|mut|ter");
        QTest::newRow("running text, punctuation stays")
            << QStringLiteral("Im Sommer spielten wir bis zur Dämmerung draußen.") << QStringList()
            << QStringLiteral("Im Som|mer spiel|ten wir bis zur Däm|me|rung drau|ßen.");
        QTest::newRow("words under five letters stay whole") << QStringLiteral("Haus Kind Oma") << QStringList()
                                                             << QStringLiteral("Haus Kind Oma");
        // Five letters allow exactly one split: after two letters, which leaves three, as in
        // Va|ter.
        QTest::newRow("five letters: two before, three after") << QStringLiteral("Vater") << QStringList()
                                                               << QStringLiteral("Va|ter");
        // Both words could only split after their first letter, which the two-letter rule forbids,
        // so they stay whole.
        QTest::newRow("no single letter before a split") << QStringLiteral("Abend Ufer") << QStringList()
                                                         << QStringLiteral("Abend Ufer");
        QTest::newRow("hyphenated compound: only inside its parts")
            << QStringLiteral("Rhein-Main-Gebiet") << QStringList() << QStringLiteral("Rhein-Main-Ge|biet");
        QTest::newRow("abbreviation in capitals") << QStringLiteral("UNESCO") << QStringList() << QStringLiteral("UNESCO");
        QTest::newRow("addresses and numbers stay whole")
            << QStringLiteral("anna.sommer@erinnerungen.de www.erinnerungen.de 1950er") << QStringList()
            << QStringLiteral("anna.sommer@erinnerungen.de www.erinnerungen.de 1950er");
        // The list holds the name in lower case, yet the capitalised name and its form with a
        // trailing s both stay whole while the next word still splits; without the list the same
        // name splits, as the next row shows.
        QTest::newRow("a name of the word list, also in the genitive")
            << QStringLiteral("Hildegard und Hildegards Schwester") << QStringList{QStringLiteral("hildegard")}
            << QStringLiteral("Hildegard und Hildegards Schwes|ter");
        QTest::newRow("the same name without the list") << QStringLiteral("Hildegard") << QStringList()
                                                        << QStringLiteral("Hil|de|gard");
        // An existing soft hyphen marks the word as already hyphenated, so "mutter" is left
        // unsplit though it would split on its own.
        QTest::newRow("a soft hyphen already there: the word stays as written")
            << QStringLiteral("Groß\u00ADmutter") << QStringList() << QStringLiteral("Groß|mutter");
    }
    void splits()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, kept);
        QFETCH(QString, expected);
        // forTexts builds the hyphenator from the text it will hyphenate, so each row exercises
        // the pattern subset chosen for that row's words.
        const std::unique_ptr<Hyphenator> forText = Hyphenator::forTexts({text});
        const Hyphenator &h = *forText;
        // isValid is false when the pattern file cannot be read, and the row then fails here with
        // a message instead of comparing unhyphenated output.
        QVERIFY2(h.isValid(), "the German patterns (hyphen-de) are not installed");
        // keptWords turns the plain list into the form hyphenate takes for words it must not
        // split.
        const QString hyphenated = h.hyphenate(text, Hyphenator::keptWords(kept));
        QCOMPARE(shown(hyphenated), expected);
        // Nothing but soft hyphens is added.
        QCOMPARE(QString(hyphenated).remove(QChar(0x00AD)), QString(text).remove(QChar(0x00AD)));
    }

    // Each break point is the number of letters before the split: in "Erinnerungen" (12 letters) a
    // point at 2 passes, while a point at 10 would leave two letters and fail.
    void splitsLeaveTwoLettersBeforeAndThreeAfter()
    {
        // A default-constructed hyphenator works from the whole pattern file, like the one named
        // all in the next test.
        const Hyphenator h;
        for (const QString &word : {QStringLiteral("Erinnerungen"), QStringLiteral("Urgroßeltern"), QStringLiteral("Abenteuer"),
                                    QStringLiteral("Eisenbahnerwohnung"), QStringLiteral("Ostereier"), QStringLiteral("Aufräumarbeiten")}) {
            const QList<int> points = h.breakPoints(word);
            // A word without break points would pass the bounds loop vacuously, so every listed
            // word must yield at least one.
            QVERIFY2(!points.isEmpty(), qPrintable(word));
            for (int p : points)
                QVERIFY2(p >= 2 && word.size() - p >= 3,
                         qPrintable(word + QLatin1Char(' ') + QString::number(p)));
        }
    }

    // A book's hyphenator reads only the patterns its words can meet; it must
    // split them exactly as the whole pattern file does. Words of the German
    // spelling dictionary, a few thousand of all kinds, stand for a book.
    void patternsForTheWordsSplitAsAllPatterns()
    {
        QFile dictionary(QStringLiteral("/usr/share/hunspell/de_DE.dic"));
        if (!dictionary.open(QIODevice::ReadOnly))
            QSKIP("the German dictionary (hunspell-de-de) is not installed");
        const QList<QByteArray> lines = dictionary.readAll().split('\n');
        QStringList words;
        // The loop starts at 1 because the first line of a hunspell .dic file holds the entry
        // count; taking every 25th entry keeps the sample to a few thousand words.
        for (qsizetype i = 1; i < lines.size(); i += 25)
            words.append(QString::fromUtf8(lines.at(i).split('/').value(0)).trimmed());
        const Hyphenator all;
        QVERIFY(all.isValid());
        // Joining the whole sample into one text makes this hyphenator load the patterns for all
        // sampled words at once.
        const std::unique_ptr<Hyphenator> forWords = Hyphenator::forTexts({words.join(QLatin1Char(' '))});
        int split = 0;
        for (const QString &word : std::as_const(words)) {
            const QList<int> expected = all.breakPoints(word);
            QVERIFY2(forWords->breakPoints(word) == expected, qPrintable(word));
            split += expected.isEmpty() ? 0 : 1;
        }
        // Requiring a split in more than half the words keeps the comparison from passing just
        // because both hyphenators return nothing.
        QVERIFY(split > words.size() / 2);
        // A single short word checks the smallest pattern subset as well.
        const std::unique_ptr<Hyphenator> forOne = Hyphenator::forTexts({QStringLiteral("Sommer")});
        QCOMPARE(forOne->breakPoints(QStringLiteral("Sommer")), all.breakPoints(QStringLiteral("Sommer")));
    }

    void missingPatternFileSplitsNothing()
    {
        // A path that cannot exist makes the hyphenator invalid; hyphenate must then return the
        // text unchanged and breakPoints nothing.
        const Hyphenator h(QStringLiteral("/nonexistent/hyph_de_DE.dic"));
        QVERIFY(!h.isValid());
        QCOMPARE(h.hyphenate(QStringLiteral("Großmutter")), QStringLiteral("Großmutter"));
        QVERIFY(h.breakPoints(QStringLiteral("Großmutter")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHyphenation)
#include "tst_hyphenation.moc"
