// Saves a book again and again, each time with a new answer, so that a test
// can kill it at any instant. Prints each version number after it is saved.
#include "core/base/Dos.h"
#include "core/base/Globals.h"
#include "core/book/cBook.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Global::BookPath = Dos::AddBackslash(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    cBook book;
    if (!book.BookOpen(Global::BookPath))
        return 3;
    for (int version = 1;; ++version) {
        // The answer's length changes with the version, so a torn file shows.
        const QString answer = QStringLiteral("Version %1 ").arg(version) + QString(version % 5000, QLatin1Char('x'));
        for (int i = 1; i <= book.ContentCount(); ++i)
            book.SetAnswer(i, answer);
        if (!book.BookSave())
            return 4;
        std::printf("%d\n", version);
        std::fflush(stdout);
    }
}
