#include "core/base/FontSubstitutes.h"
#include "gui/controls/ctlButtonBar.h"
#include "core/book/cBook.h"
#include "gui/photos/PhotoCommands.h"
#include "gui/photos/SelectImage.h"
#include "gui/render/PreviewCommand.h"
#include "core/render/RenderedBook.h"
#include "gui/shell/StartRoutine.h"
#include "gui/shell/frmHelp.h"
#include "gui/shell/frmMain.h"
#include "gui/upload/OrderCommand.h"

#include <QApplication>
#include <QEvent>

#include <cstdio>
#include <cstdlib>

namespace {

// With KVENDO_REPORT_SHOWN set, the program prints "shown" once its main
// window is on the screen: the start-up benchmark measures up to that line.
// With the value "exit" it ends right there, so that an instruction count of
// the start (under callgrind) holds the start and nothing after it.
class ShownReporter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            std::puts("shown");
            std::fflush(stdout);
            if (qgetenv("KVENDO_REPORT_SHOWN") == "exit")
                std::_Exit(0);
            watched->removeEventFilter(this);
        }
        return false;
    }
};

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    FontSubstitutes::install();
    frmMain::Commands commands;
    commands.showHelp = &frmHelp::ShowHelp;
    commands.selectImage = [](QWidget *owner, QString &file) { return SelectImage(1, file, owner); };
    commands.editCover = &PhotoCommands::EditCover;
    commands.showPreview = &PreviewCommand::ShowPreview;
    commands.orderBook = [](frmMain &main) {
        main.SaveAnswer(false);
        // The renderer's progress goes to the status line meanwhile.
        const BookRenderer::StatusLine status = [&main](const QString &text) { main.ButtonBar()->StatusBar(text); };
        OrderBook(&main, *main.CurrentBook(), [status](cBook &book, QString &error) { return RenderBookForOrder(book, error, status); });
    };
    StartRoutine::Windows windows = frmMain::startWindows(commands);
    if (qEnvironmentVariableIsSet("KVENDO_REPORT_SHOWN")) {
        auto load = windows.mainWindow;
        windows.mainWindow = [load](InstanceGuard &guard) {
            QWidget *main = load(guard);
            if (main)
                main->installEventFilter(new ShownReporter(main));
            return main;
        };
    }
    return StartRoutine::run(app, windows);
}
