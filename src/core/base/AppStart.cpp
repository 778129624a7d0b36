/*
 * Fills the process-wide paths in the order a start needs. InitProgramFolder sets AppPath and
 * TemplatePath and makes that folder current. InitUserFolders then derives UserPath and BooksPath
 * from it. ReadStartSettings must come after InitUserFolders, because the settings file lies in
 * UserPath. ChooseStartBook finally sets BookPath from BooksPath and the remembered StartBookPath.
 */
#include "AppStart.h"

#include "Dos.h"
#include "Globals.h"
#include "IniFile.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppStart {

bool InitProgramFolder(const QString &programFolder)
{
    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    Global::AppPath = Dos::AddBackslash(QDir::cleanPath(folder));
    Global::TemplatePath = Global::AppPath + QStringLiteral("Template/");
    return QDir::setCurrent(Global::AppPath);
}

QString ChooseUserFolder(const QString &documents, const QString &programFolder, const QString &installedFolder)
{
    if (!documents.isEmpty() && Dos::FolderExists(documents))
        return Dos::AddBackslash(documents) + QStringLiteral("Kvendo/");
    // cleanPath drops a trailing "/" on both sides, so "…/bin/" and "…/bin" count as the same
    // folder.
    const bool installed = QDir::cleanPath(programFolder) == QDir::cleanPath(installedFolder);
    if (!installed && QFileInfo(programFolder).isWritable())
        return Dos::AddBackslash(programFolder);
    // An installed program folder takes no user data; the per-user data
    // folder takes the place the program folder has on Windows.
    return Dos::AddBackslash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) + QStringLiteral("Kvendo/");
}

void InitUserFolders()
{
    // AppPath already ends in "/" here, which the comparison in ChooseUserFolder ignores.
    const QString user = ChooseUserFolder(Dos::SpecialFolder(5), Global::AppPath);
    Global::UserPath = user;
    Global::BooksPath = user + QStringLiteral("Books/");
    if (!Dos::FolderExists(Global::BooksPath))
        Dos::FolderCreate(Global::BooksPath);
}

void ReadStartSettings()
{
    // An unset key gives "", and AddBackslash keeps it "", so FolderExists fails below and the
    // choice falls through to the dialog.
    Global::StartBookPath = Dos::AddBackslash(ReadSetting(QStringLiteral("LastBookPath")));
    Global::StartContentIndex = ReadNumber(ReadSetting(QStringLiteral("ContentIndex")));
    Global::LastImagePath = Dos::AddBackslash(ReadSetting(QStringLiteral("LastImagePath")));
}

bool ChooseStartBook(const BookDialogs &dialogs)
{
    QStringList names;
    // FolderList leaves names untouched and returns 0 when BooksPath holds no subfolder, which
    // leads to the createBook branch.
    const int n = Dos::FolderList(Global::BooksPath, names);
    if (n == 1) {
        Global::BookPath = Global::BooksPath + names.first() + QLatin1Char('/');
        Global::BookCount = 1;
        return true;
    }
    if (n > 1 && Dos::FolderExists(Global::StartBookPath)) {
        Global::BookPath = Global::StartBookPath;
        Global::BookCount = n;
        return true;
    }
    if (n > 1) {
        // A missing callback counts as a cancel.
        const QString chosen = dialogs.selectBook ? dialogs.selectBook() : QString();
        if (chosen.isEmpty())
            return false;
        Global::BookPath = Dos::AddBackslash(chosen);
        Global::BookCount = n;
        return true;
    }
    const QString created = dialogs.createBook ? dialogs.createBook() : QString();
    if (created.isEmpty())
        return false;
    Global::BookPath = Dos::AddBackslash(created);
    Global::BookCount = 1;
    return true;
}

void initHeadless()
{
    InitProgramFolder();
    InitUserFolders();
}

}
