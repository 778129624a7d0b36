/*
 * Tests for the spell checker and its word list. initTestCase loads de_DE once into m_de, which
 * the data-driven slots share. Each _data slot defines rows, and the matching slot runs once per
 * row. Tests that need a different dictionary, personal words or ignored words build their own
 * SpellChecker, so m_de stays plain; personalWordsAndIgnoring checks that an ignored word does not
 * reach m_de. The last slot starts kvendo-tool as a separate process with its home redirected into
 * a temporary folder.
 */
#include "TestSupport.h"

#include "core/language/PersonalWords.h"
#include "core/language/SpellChecker.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// The spell checker on Debian's German dictionary: which words it knows,
// what it offers instead, how a text is cut into words, the user's word
// list and the dictionaries in single-byte tables; and kvendo-tool's report
// over a small book.
class TestSpellChecker : public QObject
{
    Q_OBJECT

    SpellChecker m_de;

    // Each found span is cut from the text, and "+." is appended when the word's stop flag is set.
    // So "Schule." gives "Schule+." and the data rows can show the stop.
    static QStringList wordsOf(const QString &text)
    {
        QStringList out;
        for (const SpellChecker::Word &w : SpellChecker::words(text))
            out << text.mid(w.start, w.length) + (w.stop ? u"+."_s : QString());
        return out;
    }

private slots:
    void initTestCase()
    {
        QString error;
        // The test needs the system's de_DE dictionary; the error text explains a failed load.
        QVERIFY2(m_de.loadFor(u"de_DE"_s, SpellChecker::dictionaryFolders(), &error), qPrintable(error));
        QCOMPARE(m_de.dictionary(), u"de_DE"_s);
    }

    // Liechtenstein maps to the Swiss dictionary and Luxembourg to de_DE. English in Austria and
    // the C locale also get de_DE, so a non-German language does not pick an Austrian list.
    void dictionaryForTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::newRow("Germany") << u"de_DE"_s << u"de_DE"_s;
        QTest::newRow("Austria") << u"de_AT"_s << u"de_AT"_s;
        QTest::newRow("Switzerland") << u"de_CH"_s << u"de_CH"_s;
        QTest::newRow("Liechtenstein") << u"de_LI"_s << u"de_CH"_s;
        QTest::newRow("Luxembourg") << u"de_LU"_s << u"de_DE"_s;
        QTest::newRow("English in Austria") << u"en_AT"_s << u"de_DE"_s;
        QTest::newRow("C") << u"C"_s << u"de_DE"_s;
    }
    void dictionaryForTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, name);
        QCOMPARE(SpellChecker::dictionaryName(QLocale(locale)), name);
    }

    // Only the Swiss list accepts "Strasse"; m_de rejects it.
    void swissDictionaryHasNoSharpS()
    {
        SpellChecker ch;
        QVERIFY(ch.loadFor(u"de_CH"_s));
        QCOMPARE(ch.dictionary(), u"de_CH"_s);
        QVERIFY(ch.isCorrect(u"Strasse"_s));
        QVERIFY(!m_de.isCorrect(u"Strasse"_s));
    }

    // A failed load leaves a checker that accepts every word, finds nothing misspelled and offers
    // no suggestions. The error names the requested dictionary.
    void missingDictionaryChecksNothing()
    {
        QTemporaryDir empty;
        SpellChecker none;
        QString error;
        QVERIFY(!none.loadFor(u"de_AT"_s, {empty.path()}, &error));
        QVERIFY(!none.isLoaded());
        QVERIFY(error.contains(u"de_AT"_s));
        QVERIFY(none.isCorrect(u"Fahrad"_s));
        QVERIFY(none.misspelled(u"Fahrad Schuhle"_s).isEmpty());
        QVERIFY(none.suggestions(u"Fahrad"_s).isEmpty());
        // A name that is no dictionary name is not made into a path.
        QVERIFY(!none.loadFor(u"../../etc/x"_s, {empty.path()}));
        // The named one missing, the German one serves.
        SpellChecker fallback;
        // An unknown German region still loads, as de_DE.
        QVERIFY(fallback.loadFor(u"de_XX"_s));
        QCOMPARE(fallback.dictionary(), u"de_DE"_s);
    }

    // "stop" says whether a period follows the word. "usw" is correct only with its stop. A
    // capitalised sentence start and all capitals pass, a lower-case noun does not, and a first
    // part ending in a hyphen passes.
    void knownAndUnknownWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<bool>("correct");
        QTest::newRow("noun") << u"Haus"_s << false << true;
        QTest::newRow("sentence start") << u"Gestern"_s << false << true;
        QTest::newRow("capitals") << u"HAUS"_s << false << true;
        QTest::newRow("compound") << u"Weihnachtsbaumschmuck"_s << false << true;
        QTest::newRow("umlaut") << u"Bär"_s << false << true;
        QTest::newRow("sharp s") << u"Großmutter"_s << false << true;
        QTest::newRow("ss for sharp s") << u"Grossmutter"_s << false << false;
        QTest::newRow("umlaut written out") << u"Baer"_s << false << false;
        QTest::newRow("typo") << u"Fahrad"_s << false << false;
        QTest::newRow("lower-case noun") << u"haus"_s << false << false;
        QTest::newRow("abbreviation with its stop") << u"usw"_s << true << true;
        QTest::newRow("abbreviation without") << u"usw"_s << false << false;
        QTest::newRow("short form with apostrophe") << u"geht's"_s << false << true;
        QTest::newRow("typographic apostrophe") << u"gibt’s"_s << false << true;
        QTest::newRow("hyphenated") << u"E-Mail"_s << false << true;
        QTest::newRow("first part of a pair") << u"Schul-"_s << false << true;
        QTest::newRow("old spelling") << u"daß"_s << false << false;
    }
    void knownAndUnknownWords()
    {
        QFETCH(QString, word);
        QFETCH(bool, stop);
        QFETCH(bool, correct);
        QCOMPARE(m_de.isCorrect(word, stop), correct);
        QCOMPARE(m_de.isCorrect(word, stop), correct); // and so from the cache
    }

    // The checker's first suggestion must be the expected one. No more than five come back, and a
    // limit of 1 returns only that best one.
    void suggestionsBestFirst_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("first");
        QTest::newRow("missing letter") << u"Fahrad"_s << u"Fahrrad"_s;
        QTest::newRow("sharp s") << u"Strasse"_s << u"Straße"_s;
        QTest::newRow("umlaut") << u"Baer"_s << u"Bär"_s;
        QTest::newRow("old spelling") << u"daß"_s << u"dass"_s;
        QTest::newRow("capital") << u"haus"_s << u"Haus"_s;
    }
    void suggestionsBestFirst()
    {
        QFETCH(QString, word);
        QFETCH(QString, first);
        const QStringList s = m_de.suggestions(word);
        QVERIFY2(!s.isEmpty() && s.first() == first, qPrintable(s.join(u", "_s)));
        QVERIFY(s.size() <= 5);
        QCOMPARE(m_de.suggestions(word, 1), QStringList{first});
        // Parts of words are no correction of a word.
        for (const QString &x : s)
            QVERIFY2(!x.startsWith(u'-') && !x.endsWith(u'-'), qPrintable(x));
    }

    // Words holding digits ("1950er", "B52") and a number with a period ("3.") give no word. An
    // e-mail address, a www name and a URL are skipped whole. A hyphen between spaces is no word,
    // quotes are dropped but an inner apostrophe stays, and both "\n" and U+2029 separate words.
    void wordsOfAText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("sentence") << u"Wir gingen zur Schule."_s << QStringList{u"Wir"_s, u"gingen"_s, u"zur"_s, u"Schule+."_s};
        // "z.B." comes back as one word "z.B" with its stop, not as two.
        QTest::newRow("abbreviations") << u"z.B. usw. u. a."_s << QStringList{u"z.B+."_s, u"usw+."_s, u"u+."_s, u"a+."_s};
        QTest::newRow("hyphens") << u"E-Mail, Schul- und Berufszeit - fertig"_s
                                 << QStringList{u"E-Mail"_s, u"Schul-"_s, u"und"_s, u"Berufszeit"_s, u"fertig"_s};
        QTest::newRow("digits") << u"1950er Jahre, im 3. Stock, B52"_s << QStringList{u"Jahre"_s, u"im"_s, u"Stock"_s};
        QTest::newRow("addresses") << u"an anna@web.de oder www.kvendo.de, https://x.de/y und fertig"_s
                                   << QStringList{u"an"_s, u"oder"_s, u"und"_s, u"fertig"_s};
        QTest::newRow("apostrophes and quotes") << u"\"Geht's?\" – 'Ja'"_s << QStringList{u"Geht's"_s, u"Ja"_s};
        QTest::newRow("umlauts and lines") << u"Größe\nÜbermut\u2029Äpfel"_s
                                           << QStringList{u"Größe"_s, u"Übermut"_s, u"Äpfel"_s};
        QTest::newRow("nothing") << u" -- ... 12 "_s << QStringList{};
    }
    void wordsOfAText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(wordsOf(text), words);
    }

    void misspelledWordsOfAText()
    {
        // "z.B." and "Köln" pass, so only the two typos come back, in text order.
        const QString text = u"Im Somer fuhren wir mit dem Fahrad an den See, z.B. nach Köln."_s;
        QStringList found;
        for (const SpellChecker::Word &w : m_de.misspelled(text))
            found << text.mid(w.start, w.length);
        QCOMPARE(found, (QStringList{u"Somer"_s, u"Fahrad"_s}));

    }

    void personalWordsAndIgnoring()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Wörterbuch.txt"_s);
        SpellChecker ch;
        QVERIFY(ch.loadFor(u"de_DE"_s));
        // These words are held in memory only and are not written to any file.
        ch.setPersonalWords({u"Jörgensen"_s});
        QVERIFY(ch.isCorrect(u"Jörgensen"_s));
        // The user's words are offered as corrections too.
        QVERIFY2(ch.suggestions(u"Jörgensn"_s).contains(u"Jörgensen"_s), qPrintable(ch.suggestions(u"Jörgensn"_s).join(u',')));

        // Someone else wrote the list meanwhile: those words stay.
        QVERIFY(PersonalWords::save({u"Kowalczyk"_s}, nullptr, path));
        QVERIFY(!ch.isCorrect(u"Ömerçelik"_s));
        QString error;
        QVERIFY2(ch.addPersonalWord(u"Ömerçelik"_s, path, &error), qPrintable(error));
        QVERIFY(ch.isCorrect(u"Ömerçelik"_s));
        // A second add still returns true, and the file keeps the word only once.
        QVERIFY(ch.addPersonalWord(u"Ömerçelik"_s, path)); // twice is once
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file keeps the word saved before and gains the new one. Jörgensen, set only in
        // memory, is not written.
        QCOMPARE(QString::fromUtf8(f.readAll()), u"Kowalczyk\nÖmerçelik\n"_s);
        // The checker's own list is not reloaded from the file, so Kowalczyk is absent.
        QCOMPARE(ch.personalWords(), (QStringList{u"Jörgensen"_s, u"Ömerçelik"_s}));

        // A list that cannot be written: the word counts for now, and the
        // caller learns why it was not kept.
        error.clear();
        // The folder "fehlt" does not exist, so saving fails.
        QVERIFY(!ch.addPersonalWord(u"Brzęczyszczykiewicz"_s, dir.filePath(u"fehlt/Wörterbuch.txt"_s), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(ch.isCorrect(u"Brzęczyszczykiewicz"_s));

        // Ignored words count for this checker only, and are not written.
        QVERIFY(!ch.isCorrect(u"Kvendolinchen"_s));
        ch.ignore(u"Kvendolinchen"_s);
        QVERIFY(ch.isCorrect(u"Kvendolinchen"_s));
        QVERIFY(!m_de.isCorrect(u"Kvendolinchen"_s));
        // ignore changes neither the file nor other checkers.
        QVERIFY(!PersonalWords::load(path).contains(u"Kvendolinchen"_s));
    }

    // The fixtures are small dictionaries in single-byte encodings. "unwritable" holds a character
    // that the folder's encoding cannot represent.
    void singleByteDictionaries_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("known");
        QTest::addColumn<QString>("typo");
        QTest::addColumn<QString>("correction");
        QTest::addColumn<QString>("unwritable");
        QTest::newRow("ISO8859-1") << u"latin1"_s << u"Bär"_s << u"Bar"_s << u"Bär"_s << u"Łódź"_s;
        // In this table 0xBC is "Œ", no longer "¼".
        QTest::newRow("ISO8859-15") << u"latin9"_s << u"Œuvre"_s << u"Œuvra"_s << u"Œuvre"_s << u"¼uvre"_s;
    }
    void singleByteDictionaries()
    {
        QFETCH(QString, folder);
        QFETCH(QString, known);
        QFETCH(QString, typo);
        QFETCH(QString, correction);
        QFETCH(QString, unwritable);
        // fixturePath gives the common base, and the .aff and .dic extensions are added below.
        const QString base = TestSupport::fixturePath(u"language/"_s + folder + u"/test"_s);
        SpellChecker ch;
        QString error;
        QVERIFY2(ch.load(base + u".aff"_s, base + u".dic"_s, &error), qPrintable(error));
        QVERIFY(ch.isCorrect(known));
        QVERIFY(ch.isCorrect(u"Haus"_s));
        QVERIFY(!ch.isCorrect(typo));
        // value(0) gives an empty string when there are no suggestions, so the comparison fails
        // instead of reading past the end.
        QCOMPARE(ch.suggestions(typo).value(0), correction);
        // A word the table cannot hold is unknown and gets no suggestion.
        QVERIFY(!ch.isCorrect(unwritable));
        QVERIFY(ch.suggestions(unwritable).isEmpty());
    }

    // HOME and the XDG folders point into the temporary folder, so the tool finds the word list
    // placed under Documents/Kvendo. LC_ALL is fixed, so the run does not depend on the caller's
    // locale.
    void toolReportsEveryAnswer()
    {
        QTemporaryDir home;
        const QString user = home.path() + u"/Documents/Kvendo/"_s;
        QVERIFY(QDir().mkpath(user));
        QVERIFY(PersonalWords::save({u"Kvendolinchen"_s}, nullptr, user + u"Wörterbuch.txt"_s));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, home.path());
        env.insert(u"XDG_DOCUMENTS_DIR"_s, home.path() + u"/Documents"_s);
        env.insert(u"XDG_CONFIG_HOME"_s, home.path() + u"/.config"_s);
        env.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(TestSupport::binPath(u"kvendo-tool"_s),
                   {u"check-spelling"_s, TestSupport::fixturePath(u"language/book"_s)});
        // The run may take up to 60 seconds; waitForFinished returns false on timeout or if the
        // tool does not start.
        QVERIFY(tool.waitForFinished(60000));
        // A successful check writes nothing to standard error and exits with 0.
        QCOMPARE(QString::fromUtf8(tool.readAllStandardError()), QString());
        QCOMPARE(tool.exitCode(), 0);
        // Only answers; a word repeated in one answer once; the user's own
        // word, the number, "z.B." and the address are not reported.
        const QString expected = u"1: Gartenstrasse -> Gartenstraße, Gartenstrass, Gartentrasse\n"
                                 u"3: ass -> aß, Ass, nass, lass, dass\n"
                                 u"3: Erdbeermarmelate -> Erdbeermarmelade\n"
                                 u"unknown words: 3\n"_s;
        // Each line gives a number, the word and its suggestions, best first. The final count
        // matches the three reported lines.
        QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()), expected);

        // A book folder that does not exist ends with exit code 1 and a message on standard error.
        QProcess missing;
        missing.setProcessEnvironment(env);
        missing.start(TestSupport::binPath(u"kvendo-tool"_s), {u"check-spelling"_s, home.filePath(u"kein Buch"_s)});
        QVERIFY(missing.waitForFinished(60000));
        QCOMPARE(missing.exitCode(), 1);
        QVERIFY(!missing.readAllStandardError().isEmpty());
    }
};

// This builds a main function with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSpellChecker)
#include "tst_spellchecker.moc"
