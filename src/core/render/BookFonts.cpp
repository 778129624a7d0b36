/*
 * Registers the program folder's TTF and OTF fonts with Qt once per process, counting only the
 * files Qt accepts.
 */
#include "BookFonts.h"

#include "core/base/Globals.h"

#include <QDir>
#include <QFontDatabase>

namespace BookFonts {

int Register()
{
    // A function-local static, so the lambda runs on the first call only and every later call
    // returns that first count.
    static const int registered = [] {
        const QDir folder(Global::AppPath + QStringLiteral("fonts"));
        int count = 0;
        const QStringList files = folder.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
        for (const QString &name : files)
            if (QFontDatabase::addApplicationFont(folder.filePath(name)) >= 0)
                ++count;
        return count;
    }();
    return registered;
}

}
