/*
 * Makes the executable's folder the program folder: AppPath ends in a slash, TemplatePath is its
 * Template subfolder, and that folder becomes current.
 */
#include "AppStart.h"

#include "Globals.h"

#include <QCoreApplication>
#include <QDir>

namespace AppStart {

bool InitProgramFolder()
{
    Global::AppPath = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    Global::TemplatePath = Global::AppPath + QStringLiteral("Template/");
    return QDir::setCurrent(Global::AppPath);
}

void InitUserFolders()
{
}

void ReadStartSettings()
{
}

void initHeadless()
{
    InitProgramFolder();
    InitUserFolders();
}

}
