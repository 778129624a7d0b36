#pragma once

#include <QString>

// The parts of the start routine that need no window: the program and user
// folders and the settings read at start. The windowed start lives in
// StartRoutine (kvendo_gui).
namespace AppStart {

// Sets AppPath and TemplatePath from the executable's folder and makes it the
// current directory. False when the folder cannot become current.
bool InitProgramFolder();

// Sets UserPath and BooksPath ("Kvendo" in the documents folder, else the
// program folder) and creates "Books" when missing.
void InitUserFolders();

// Reads LastBookPath, ContentIndex and LastImagePath into the process values.
void ReadStartSettings();

// What a headless tool needs: program folder and user folders.
void initHeadless();

}
