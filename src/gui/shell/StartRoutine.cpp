#include "StartRoutine.h"

#include "core/base/Globals.h"
#include "core/base/IniFile.h"
#include "core/base/InstanceGuard.h"
#include "core/base/SessionEnd.h"
#include "core/base/StrRes.h"
#include "core/base/Utilities.h"
#include "gui/base/GuiUtilities.h"
#include "gui/base/MessageBox.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

namespace StartRoutine {

void installGermanTranslations(QApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto *qt = new QTranslator(&app);
    if (qt->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt);
    else
        delete qt;
}

void showWithoutFlicker(QWidget *window)
{
    // Qt places a window before it is mapped, so showing it at its final
    // position already avoids the jump the off-screen detour guards against.
    window->setAttribute(Qt::WA_DontShowOnScreen, false);
    window->show();
    QApplication::processEvents();
}

int run(QApplication &app, const Windows &windows)
{
    app.setApplicationName(QStringLiteral("Kvendo"));
    app.setApplicationVersion(QStringLiteral(KVENDO_VERSION));
    app.setQuitOnLastWindowClosed(false);

    InstanceGuard guard;
    if (!guard.tryAcquire()) {
        InstanceGuard::notifyRunning();
        return 0;
    }
    SetHourglass(true);
    installGermanTranslations(app);
    Global::AppTitle = GetMessageText(103);
    SetOwnerWindow(nullptr);

    if (!AppStart::InitProgramFolder()) {
        ShowMessage(FillPlaceholders(GetErrorText(2), Global::AppPath), {MessageIcon::Critical});
        SetHourglass(false);
        return 1;
    }
    AppStart::InitUserFolders();
    AppStart::ReadStartSettings();

    if (!AppStart::ChooseStartBook(windows.bookDialogs)) {
        SetHourglass(false);
        return 0;
    }

    if (ReadNumber(ReadSetting(QStringLiteral("WelcomeDone"))) == 0 && windows.showWelcome) {
        SetHourglass(false);
        windows.showWelcome();
        SetHourglass(true);
        WriteSetting(QStringLiteral("WelcomeDone"), QStringLiteral("1"));
    }
    QApplication::processEvents();

    QWidget *main = windows.mainWindow ? windows.mainWindow(guard) : nullptr;
    SetHourglass(false);
    if (!main)
        return 0;
    QApplication::processEvents();
    // Wired before the first show: showing runs events, and a window closed
    // in them must still end the program once its loop runs, not leave it
    // waiting for a window that is gone.
    QObject::connect(main, &QObject::destroyed, &app, &QCoreApplication::quit);
    main->setAttribute(Qt::WA_DeleteOnClose);
    // From here on the answer on screen is the user's work. The end of the
    // session or a stop signal saves it as a close would, and the program
    // ends; the loops of open dialogs end with it, their questions
    // unanswered. Before this point a signal ends the program at once, as
    // nothing typed would be lost.
    const QPointer<QWidget> shown = main;
    SessionEnd sessionEnd([&windows, shown] {
        if (shown && windows.endWithoutDialogs)
            windows.endWithoutDialogs(shown);
        QCoreApplication::exit(0);
    });
    showWithoutFlicker(main);
    SetOwnerWindow(main);
    return app.exec();
}

}
