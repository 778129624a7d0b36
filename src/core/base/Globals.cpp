/*
 * Defines the process-wide values. Every path starts empty until the start routine fills it, and
 * AppTitle starts as "Kvendo".
 */
#include "Globals.h"

namespace Global {

QString AppPath;
QString TemplatePath;
QString UserPath;
QString BooksPath;
QString BookPath;
int BookCount = 0;
QString StartBookPath;
int StartContentIndex = 0;
QString LastImagePath;
QString AppTitle = QStringLiteral("Kvendo");
bool Closing = false;

QString SettingsFile()
{
    return UserPath + QStringLiteral("settings.ini");
}

}
