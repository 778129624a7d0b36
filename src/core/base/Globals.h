#pragma once

#include <QString>

// The process-wide values of one run. They are set by the start routine (and
// BookPath, BookCount, LastImagePath by the main window later); every part of
// the program reads them. Folder paths always end in "/".
namespace Global {

extern QString AppPath;       // folder of the executable
extern QString TemplatePath;  // AppPath + "Template/"
extern QString UserPath;      // the user's data folder: settings.ini and "Books"
extern QString BooksPath;     // UserPath + "Books/"
extern QString BookPath;      // folder of the current book
extern int BookCount;
extern QString StartBookPath;
extern int StartContentIndex;
extern QString LastImagePath;
extern QString AppTitle;      // default title of message boxes
extern bool Closing;          // set when the main window begins to unload

// UserPath + "settings.ini".
QString SettingsFile();

}
