/*
 * Builds the fixtures the tests share: a private home with the XDG variables pointing into it,
 * fixture and binary paths fixed at build time, and a fresh user folder holding one newly created
 * book that becomes the open book.
 */
#include "TestSupport.h"

#include "core/base/Globals.h"
#include "core/book/BookCreation.h"

#include <QDir>
#include <QStandardPaths>

namespace TestSupport {

QString isolateHome(QTemporaryDir &dir)
{
    const QString home = dir.path() + QStringLiteral("/home");
    QDir().mkpath(home + QStringLiteral("/Documents"));
    QDir().mkpath(home + QStringLiteral("/.config"));
    QDir().mkpath(home + QStringLiteral("/runtime"));
    // The XDG runtime folder must be accessible to its owner only, or Qt warns about it and may
    // not use it.
    QFile::setPermissions(home + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home + QStringLiteral("/runtime")).toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (home + QStringLiteral("/Documents")).toUtf8());
    // Test mode off, so QStandardPaths answers from the environment set above and not from its own
    // test folders.
    QStandardPaths::setTestModeEnabled(false);
    return home;
}

QString fixturePath(const QString &relative)
{
    return QStringLiteral(KVENDO_FIXTURES_DIR "/") + relative;
}

QString binPath(const QString &relative)
{
    return QStringLiteral(KVENDO_BIN_DIR "/") + relative;
}

bool startWithOneBook(const QString &userPath, QString &error)
{
    Global::AppPath = fixturePath(QStringLiteral("program/"));
    Global::TemplatePath = fixturePath(QStringLiteral("program/Template/"));
    Global::UserPath = userPath;
    Global::BooksPath = userPath + QStringLiteral("Books/");
    Global::Closing = false;
    Global::StartBookPath.clear();
    Global::StartContentIndex = 0;
    // What an earlier test left is removed, so each start finds an empty user folder.
    QDir(userPath).removeRecursively();
    if (!QDir().mkpath(Global::BooksPath)) {
        error = QStringLiteral("cannot create ") + Global::BooksPath;
        return false;
    }
    QString folder;
    if (!BookCreation::CreateBookFolder(Global::BooksPath, Global::TemplatePath, 1, QStringLiteral("Anna"), folder, error))
        return false;
    Global::BookPath = folder;
    Global::BookCount = 1;
    return true;
}

}
