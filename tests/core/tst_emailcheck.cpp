/*
 * Checks EmailAddressCheck::isValid against a table of addresses, each row naming one accepted or
 * rejected form. The accepted rows use ASCII local parts with every atom special, and domains
 * whose labels may hold letters beyond ASCII or be split by the ideographic full stop. The
 * rejected rows cover missing or doubled parts, blanks, control and invisible characters,
 * misplaced dots and hyphens, quoted and bracketed forms, and the length limits.
 */
#include "core/upload/EmailAddressCheck.h"

#include <QTest>

class TestEmailCheck : public QObject
{
    Q_OBJECT

private slots:
    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        // Wraps QTest::newRow so each row fits on one line; the first argument becomes the row's
        // data tag.
        const auto row = [](const char *name, const QString &a, bool v) { QTest::newRow(name) << a << v; };
        row("plain", QStringLiteral("oma.erna@example.com"), true);
        row("plus and digits", QStringLiteral("erna+buch2024@mail.example.de"), true);
        row("all atom specials", QStringLiteral("a!#$%&'*+/=?^_`{|}~-z@example.org"), true);
        row("capitals", QStringLiteral("Erna.Berger@Example.COM"), true);
        row("hyphen inside label", QStringLiteral("erna@mein-verlag.example"), true);
        row("umlaut domain", QStringLiteral("erna@bücher.example.de"), true);
        row("ideographic full stop", QStringLiteral("erna@例え。jp"), true);
        // 64 is the longest local part accepted, and 65 is rejected below; in the same way a
        // 63-character domain label passes and 64 does not.
        row("local part of 64", QString(64, QLatin1Char('a')) + QStringLiteral("@example.com"), true);
        row("label of 63", QStringLiteral("a@") + QString(63, QLatin1Char('b')) + QStringLiteral(".de"), true);

        row("empty", QString(), false);
        row("no at", QStringLiteral("erna.example.com"), false);
        row("two ats", QStringLiteral("erna@oma@example.com"), false);
        row("nothing before at", QStringLiteral("@example.com"), false);
        row("nothing after at", QStringLiteral("erna@"), false);
        row("no dot in domain", QStringLiteral("erna@localhost"), false);
        row("blank inside", QStringLiteral("erna berger@example.com"), false);
        row("leading blank", QStringLiteral(" erna@example.com"), false);
        // A line break is refused, so the address cannot carry a second header line such as Bcc
        // into a mail.
        row("line break", QStringLiteral("erna@example.com\nBcc: x@example.com"), false);
        row("nul", QStringLiteral("erna@exa") + QChar(0) + QStringLiteral("mple.com"), false);
        row("zero-width space in domain", QStringLiteral("erna@exam") + QChar(0x200B) + QStringLiteral("ple.com"), false);
        row("leading dot", QStringLiteral(".erna@example.com"), false);
        row("trailing dot local", QStringLiteral("erna.@example.com"), false);
        row("double dot local", QStringLiteral("er..na@example.com"), false);
        row("double dot domain", QStringLiteral("erna@example..com"), false);
        row("trailing dot domain", QStringLiteral("erna@example.com."), false);
        row("label starts with hyphen", QStringLiteral("erna@-example.com"), false);
        row("label ends with hyphen", QStringLiteral("erna@example-.com"), false);
        row("underscore in domain", QStringLiteral("erna@ex_ample.com"), false);
        row("comma typo", QStringLiteral("erna@example,com"), false);
        row("display name", QStringLiteral("Erna <erna@example.com>"), false);
        row("quoted local part", QStringLiteral("\"erna berger\"@example.com"), false);
        row("ip literal", QStringLiteral("erna@[192.168.0.1]"), false);
        // IP addresses are refused, whether bracketed or bare.
        row("bare ip", QStringLiteral("erna@192.168.0.1"), false);
        // Letters beyond ASCII pass in the domain but not in the local part.
        row("umlaut in local part", QStringLiteral("jürgen@example.com"), false);
        row("local part of 65", QString(65, QLatin1Char('a')) + QStringLiteral("@example.com"), false);
        row("label of 64", QStringLiteral("a@") + QString(64, QLatin1Char('b')) + QStringLiteral(".de"), false);
        // Every label is 62 characters, under the label limit, but the whole is 2 + 4×62 + 3 dots
        // + 3 = 256 characters, over 254.
        row("address over 254", QStringLiteral("a@") + QString(62, QLatin1Char('b')) + QLatin1Char('.')
                                    + QString(62, QLatin1Char('c')) + QLatin1Char('.') + QString(62, QLatin1Char('d'))
                                    + QLatin1Char('.') + QString(62, QLatin1Char('e')) + QStringLiteral(".de"),
            false);
        // This is 100012 characters, and the check must still return false.
        row("huge input", QString(100000, QLatin1Char('a')) + QStringLiteral("@example.com"), false);
    }
    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        QCOMPARE(EmailAddressCheck::isValid(address), valid);
    }
};

QTEST_GUILESS_MAIN(TestEmailCheck)
#include "tst_emailcheck.moc"
