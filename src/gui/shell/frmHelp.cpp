#include "frmHelp.h"

#include "core/base/IniFile.h"
#include "gui/base/WindowPlacement.h"

#include <QVersionNumber>

frmHelp::frmHelp(QWidget *owner)
    : frmDocument(Caption(), QStringLiteral("&Schließen"), 13095, 9915, owner)
{
    setObjectName(QStringLiteral("frmHelp"));
    loadDocument(QStringLiteral("help.rtf"));
}

QString frmHelp::Caption()
{
    const QVersionNumber v = QVersionNumber::fromString(QStringLiteral(KVENDO_VERSION));
    return QStringLiteral("Hilfe  (Version %1.%2.%3)").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

void frmHelp::showHelp(QWidget *owner)
{
    frmHelp window(owner);
    const QString pos = ReadSetting(QStringLiteral("WindowPosHelp"));
    if (pos.isEmpty()) {
        CenterWindow(&window, owner);
    } else {
        RestoreWindowPos(&window, pos);
    }
    window.exec();
    WriteSetting(QStringLiteral("WindowPosHelp"), GetWindowPos(&window));
}
