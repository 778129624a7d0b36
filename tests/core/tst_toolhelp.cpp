// kvendo-tool's help and its manual page: every command explains itself,
// and the page says it in the same words, because both come from the
// command's own texts.
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Whitespace runs as one space, typographic quotes and hyphens as the
// plain characters, so that a rendered page compares with the help text.
QString words(QString text)
{
    static const QList<std::pair<char16_t, char16_t>> plain{
        {u'\u2010', u'-'}, {u'\u2011', u'-'}, {u'\u2212', u'-'}, {u'\u2018', u'\''},
        {u'\u2019', u'\''}, {u'\u201C', u'"'}, {u'\u201D', u'"'}};
    for (const auto &[from, to] : plain)
        text.replace(QChar(from), QChar(to));
    return text.simplified();
}

}

class TestToolHelp : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QProcessEnvironment m_env;

    Run tool(const QStringList &args)
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(TestSupport::binPath(QStringLiteral("kvendo-tool")), args);
        Run r;
        if (!p.waitForFinished(60000))
            return r;
        r.exitCode = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // The command names as the overview lists them.
    QStringList commandNames()
    {
        const Run r = tool({QStringLiteral("--help")});
        const QString commands = r.out.section(QStringLiteral("\nCommands:\n"), 1);
        QStringList names;
        static const QRegularExpression usageLine(QStringLiteral("^  (\\S+)"), QRegularExpression::MultilineOption);
        for (auto it = usageLine.globalMatch(commands); it.hasNext();)
            names << it.next().captured(1);
        return names;
    }

    Run render(const QString &page, const QStringList &options)
    {
        QProcess p;
        p.start(QStringLiteral("groff"), QStringList{QStringLiteral("-man"), QStringLiteral("-k"), QStringLiteral("-Tutf8")} + options + QStringList{page});
        Run r;
        if (!p.waitForFinished(60000))
            return r;
        r.exitCode = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("HOME"), m_home.path());
        m_env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), m_home.path() + QStringLiteral("/Documents"));
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/.config"));
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path() + QStringLiteral("/.local/share"));
        m_env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.path() + QStringLiteral("/.cache"));
    }

    void everyCommandExplainsItself()
    {
        const Run overview = tool({QStringLiteral("--help")});
        QCOMPARE(overview.exitCode, 0);
        QVERIFY(overview.out.startsWith(QStringLiteral("usage: kvendo-tool COMMAND")));
        const QStringList names = commandNames();
        // The commands every build has; others come and are checked alike.
        for (const char *name : {"check-book", "check-email", "import-photo", "new-book", "render", "rtf-to-pdf", "upload"})
            QVERIFY2(names.contains(QLatin1String(name)), name);
        for (const QString &name : names) {
            const Run help = tool({name, QStringLiteral("--help")});
            QCOMPARE(help.exitCode, 0);
            // usage, summary and description, each a paragraph of its own
            const QStringList parts = help.out.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
            QVERIFY2(parts.size() >= 3, qPrintable(name + QStringLiteral(" lacks a summary or a description:\n") + help.out));
            QVERIFY(parts.at(0).startsWith(QStringLiteral("usage: kvendo-tool ") + name));
            // The overview shows the same usage and summary.
            const QString usage = parts.at(0).mid(QStringLiteral("usage: kvendo-tool ").size());
            QVERIFY2(overview.out.contains(QStringLiteral("  ") + usage + QStringLiteral("\n      ") + parts.at(1).trimmed() + QLatin1Char('\n')),
                     qPrintable(name));
            QVERIFY2(help.out.contains(QStringLiteral("Exit code")), qPrintable(name + QStringLiteral(" does not name its exit codes")));
        }
        // Asking for help is no use of the program: nothing is created.
        QVERIFY(QDir(m_home.path()).isEmpty());
    }

    void wrongCallsAreAnsweredOnStandardError()
    {
        const Run none = tool({});
        QCOMPARE(none.exitCode, 1);
        QVERIFY(none.out.isEmpty());
        QVERIFY(none.err.startsWith(QStringLiteral("usage: kvendo-tool COMMAND")));
        const Run unknown = tool({QStringLiteral("neues-buch"), QStringLiteral("--help")});
        QCOMPARE(unknown.exitCode, 1);
        QVERIFY(unknown.err.contains(QStringLiteral("unknown command: neues-buch")));
        QVERIFY(QDir(m_home.path()).isEmpty());
    }

    void manualPageSaysTheSameAsTheHelp()
    {
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("kvendo-tool.1"));
        const Run write = tool({QStringLiteral("--write-manual-page"), page, QStringLiteral("2026-12-13")});
        QCOMPARE(write.exitCode, 0);
        QCOMPARE(write.err, QString());

        // As lintian checks a page: no warning from the formatter.
        const Run check = render(page, {QStringLiteral("-ww"), QStringLiteral("-z")});
        QCOMPARE(check.exitCode, 0);
        QCOMPARE(check.err, QString());

        // Wide lines, no hyphenation and no bold or underline, for comparing words.
        const Run text = render(page, {QStringLiteral("-rLL=1000n"), QStringLiteral("-rHY=0"), QStringLiteral("-P-cbou")});
        QCOMPARE(text.exitCode, 0);
        const QString manual = words(text.out);
        QVERIFY(manual.contains(QStringLiteral("KVENDO-TOOL(1)")));

        const Run overview = tool({QStringLiteral("--help")});
        const QString general = overview.out.section(QStringLiteral("\n\n"), 1, 3);
        QVERIFY2(manual.contains(words(general)), qPrintable(words(general)));
        for (const QString &name : commandNames()) {
            const Run help = tool({name, QStringLiteral("--help")});
            const QStringList parts = help.out.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
            for (QString part : parts) {
                if (part.startsWith(QStringLiteral("usage: ")))
                    part = part.mid(7);
                // An explained option is set as a tagged paragraph: its
                // words stay, only the line between them differs.
                QVERIFY2(manual.contains(words(part)), qPrintable(name + QStringLiteral(": ") + words(part)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestToolHelp)
#include "tst_toolhelp.moc"
