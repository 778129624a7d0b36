/*
 * The help window: a frmDocument loaded with "help.rtf" whose caption carries the program's
 * version. showHelp places it, shows it modally and remembers its rectangle.
 */
#include "frmHelp.h"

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
    // A version with only two parts shows 0 as its third.
    return QStringLiteral("Hilfe  (Version %1.%2.%3)").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

void frmHelp::showHelp(QWidget *owner)
{
    frmHelp window(owner);
    PlaceWindow(&window, QStringLiteral("WindowPosHelp"), owner);
    window.exec();
    KeepWindowPlace(&window, QStringLiteral("WindowPosHelp"));
}
