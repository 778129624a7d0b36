#pragma once

#include <QString>

#include <functional>

// The parts of the start routine that need no window: the program and user
// folders, the settings read at start and the choice of the start book. The
// windowed start lives in StartRoutine (kvendo_gui).
namespace AppStart {

// Sets AppPath and TemplatePath from the executable's folder (or from
// programFolder when given) and makes it the current directory. False when
// the folder cannot become current.
bool InitProgramFolder(const QString &programFolder = QString());

// Sets UserPath and BooksPath ("Kvendo" in the documents folder, else the
// program folder) and creates "Books" when missing.
void InitUserFolders();

// The user folder for a documents folder ("" when there is none) and a
// program folder. The program folder serves only when it is writable and is
// not the installed one (installedFolder): a package's folder belongs to the
// package manager, even for root who may write there.
QString ChooseUserFolder(const QString &documents, const QString &programFolder,
                         const QString &installedFolder = QStringLiteral(KVENDO_INSTALLED_PROGRAM_DIR));

// Reads LastBookPath, ContentIndex and LastImagePath into the process values.
void ReadStartSettings();

// The dialogs ChooseStartBook may need; each returns the chosen or created
// book folder, or "" when the user cancelled (or the folder could not be made).
struct BookDialogs {
    std::function<QString()> selectBook;
    std::function<QString()> createBook;
};

// Decides BookPath and BookCount: the only book, the remembered one, one
// chosen, or a new one. False when the user cancelled.
bool ChooseStartBook(const BookDialogs &dialogs);

// What a headless tool needs: program folder and user folders.
void initHeadless();

}
