// Opens and saves books of 112 and 10,000 questions with long answers and
// sets the save against writing the same bytes once with one fsync.
#include "core/base/Dos.h"
#include "core/base/Globals.h"
#include "core/book/cBook.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

// Every tenth question, 0, 10, 20 and on, opens a chapter, so 112 questions give 12 chapters; each
// answer is two sentences repeated twelve times.
QByteArray makeBook(int questions)
{
    const QString answer = QStringLiteral("Als ich ein Kind war, wohnten wir in einem kleinen Haus am Rand der Stadt. "
                                          "Im Sommer spielten wir bis zur Dämmerung draußen, und Großmutter rief uns mit einer Glocke.\n")
                               .repeated(12);
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<book><style>1</style><name>Anna</name><content>";
    for (int i = 0; i < questions; ++i) {
        xml += "<question>";
        if (i % 10 == 0)
            xml += "<chaptertitle>Kapitel\nKindheit</chaptertitle>";
        xml += "<style>1</style><title>Wie sah dein Kinderzimmer aus &amp; was war dein Lieblingsplatz?</title><answer>";
        xml += answer.toUtf8();
        xml += "</answer><image>image-001.jpg</image></question>";
    }
    xml += "</content></book>";
    return xml;
}

void measure(const QString &folder, int questions)
{
    // BookOpen reads the folder from Global::BookPath, so it is set before the file is written and
    // opened; the folder ends with '/' because names are appended directly.
    Global::BookPath = folder;
    QDir().mkpath(folder);
    QFile f(folder + QStringLiteral("content.xml"));
    f.open(QIODevice::WriteOnly);
    f.write(makeBook(questions));
    f.close();

    cBook book;
    const double open = BenchSupport::bestMs(5, [&] { book.BookOpen(Global::BookPath); });
    // The save is timed after the open, so it writes the book just loaded.
    const double save = BenchSupport::bestMs(5, [&] { book.BookSave(); });
    const QByteArray bytes = book.contentText();
    const double plain = BenchSupport::bestMs(5, [&] {
        QFile out(folder + QStringLiteral("plain.bin"));
        // flush empties QFile's buffer into the file before fsync forces it to disk; without it,
        // fsync could leave part of the bytes unwritten.
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(bytes);
        out.flush();
        ::fsync(out.handle());
    });
    std::printf("questions: %d\nfile bytes: %lld\nBookOpen ms: %.2f\nBookSave ms: %.2f\nwrite+fsync ms: %.2f\n\n",
                questions, static_cast<long long>(bytes.size()), open, save, plain);
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // With an argument, the XXXXXX in the template is replaced and the books go under that folder;
    // without one, QTemporaryDir uses the system's temporary folder.
    QTemporaryDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/bench-XXXXXX") : QString());
    measure(dir.path() + QStringLiteral("/small/"), 112);
    measure(dir.path() + QStringLiteral("/large/"), 10000);
    return 0;
}
