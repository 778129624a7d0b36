#include "core/base/FontSubstitutes.h"
#include "core/book/cBook.h"
#include "core/render/RenderedBook.h"
#include "gui/backup/BackupCommands.h"
#include "gui/controls/ctlButtonBar.h"
#include "gui/photos/PhotoCommands.h"
#include "gui/photos/SelectImage.h"
#include "gui/render/PreviewCommand.h"
#include "gui/shell/StartRoutine.h"
#include "gui/shell/frmHelp.h"
#include "gui/shell/frmMain.h"
#include "gui/upload/OrderCommand.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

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

// With KVENDO_TYPE_WHEN_SHOWN set, its text is typed key by key into the
// control that has the focus once the main window is up, and "typed" is
// printed. Tests of the running program use it to put an answer on the
// screen that only this process holds; unset, nothing is typed.
class ShownTyper : public QObject
{
public:
    ShownTyper(const QString &text, QObject *parent)
        : QObject(parent)
        , m_text(text)
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this, window = static_cast<QWidget *>(watched)] { type(window); });
        }
        return false;
    }

private:
    void type(QWidget *window)
    {
        QWidget *target = window->focusWidget() ? window->focusWidget() : window;
        for (const QChar c : m_text) {
            const int key = c.toUpper().unicode();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(target, &release);
        }
        std::puts("typed");
        std::fflush(stdout);
    }

    QString m_text;
};

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    FontSubstitutes::install();
    frmMain::Commands commands;
    commands.showHelp = &frmHelp::showHelp;
    commands.selectImage = [](QWidget *owner, QString &file) { return SelectImage(1, file, owner); };
    commands.editCover = &PhotoCommands::EditCover;
    commands.showPreview = &PreviewCommand::ShowPreview;
    commands.orderBook = [](frmMain &main) {
        main.SaveAnswer(false);
        // The renderer's progress goes to the status line meanwhile.
        const BookRenderer::StatusLine status = [&main](const QString &text) { main.ButtonBar()->StatusBar(text); };
        const int chosen = OrderBook(&main, *main.CurrentBook(),
                                     [status](cBook &book, QString &error) { return RenderBookForOrder(book, error, status); });
        // A finding of the check before printing leads to its question.
        if (chosen > 0)
            main.ShowQuestion(chosen);
    };
    commands.savePdf = &BackupCommands::SavePdf;
    commands.backupBook = &BackupCommands::BackupBook;
    commands.openBackup = [](QWidget *owner, QString &folder) { return BackupCommands::OpenBackup(owner, folder); };
    commands.earlierVersion = &BackupCommands::EarlierVersion;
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
    if (qEnvironmentVariableIsSet("KVENDO_TYPE_WHEN_SHOWN")) {
        const QString text = qEnvironmentVariable("KVENDO_TYPE_WHEN_SHOWN");
        auto load = windows.mainWindow;
        windows.mainWindow = [load, text](InstanceGuard &guard) {
            QWidget *main = load(guard);
            if (main)
                main->installEventFilter(new ShownTyper(text, main));
            return main;
        };
    }
    return StartRoutine::run(app, windows);
}
