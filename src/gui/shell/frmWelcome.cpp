/*
 * Builds the welcome window as a document dialog whose text is loaded from welcome.rtf, and shows
 * it modally, centred.
 */
#include "frmWelcome.h"

#include "gui/base/WindowPlacement.h"

frmWelcome::frmWelcome(QWidget *owner)
    : frmDocument(QStringLiteral("Willkommen"), QStringLiteral("&Jetzt starten"), 11715, 6870, owner)
{
    setObjectName(QStringLiteral("frmWelcome"));
    loadDocument(QStringLiteral("welcome.rtf"));
}

void frmWelcome::showWelcome()
{
    frmWelcome window;
    CenterWindow(&window, nullptr);
    window.exec();
}
