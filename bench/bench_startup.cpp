// Time from starting the program (offscreen, one existing book) until its
// main window is shown, next to a minimal Qt Widgets program that shows one
// window. Run by hand: build/bench/bench_startup [runs]
// build/bench/bench_startup --instructions counts the instructions of one
// start of each under callgrind instead: slower, but the same figure on a
// busy machine, where times swing by half.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The minimal program: this executable started with --minimal, or with
// --minimal-text for the same window with one line of text (which, like
// every window with text, has to set up the system's fonts first).
int minimalProgram(int argc, char *argv[], bool withText)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(891, 696);
    window.setWindowTitle(QStringLiteral("Kvendo"));
    if (withText)
        (new QVBoxLayout(&window))->addWidget(new QLabel(QStringLiteral("Frage 1 von 45"), &window));
    window.show();
    std::puts("shown");
    std::fflush(stdout);
    if (qgetenv("KVENDO_REPORT_SHOWN") == "exit")
        std::_Exit(0);
    return app.exec();
}

// Milliseconds from start to the line "shown"; -1 when it never came.
double timeToShown(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    // The killed run leaves its instance lock behind; a program that ended
    // normally removes it, so every start here begins without one.
    QFile::remove(env.value(QStringLiteral("XDG_RUNTIME_DIR")) + QStringLiteral("/Kvendo_Is_Running"));
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    QByteArray out;
    while (!out.contains("shown") && t.elapsed() < 30000) {
        if (!p.waitForReadyRead(30000))
            break;
        out += p.readAllStandardOutput();
    }
    const double ms = out.contains("shown") ? t.nsecsElapsed() / 1e6 : -1;
    p.kill();
    p.waitForFinished();
    return ms;
}

// Instructions of one start up to "shown", counted by callgrind; -1 when
// valgrind is missing or the count cannot be read.
double instructionsToShown(const QString &program, const QStringList &args, QProcessEnvironment env)
{
    QFile::remove(env.value(QStringLiteral("XDG_RUNTIME_DIR")) + QStringLiteral("/Kvendo_Is_Running"));
    env.insert(QStringLiteral("KVENDO_REPORT_SHOWN"), QStringLiteral("exit"));
    QTemporaryDir out;
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("valgrind"), QStringList{QStringLiteral("--tool=callgrind"),
                                                    QStringLiteral("--callgrind-out-file=") + out.path() + QStringLiteral("/cg.out"),
                                                    program} + args);
    if (!p.waitForFinished(300000))
        return -1;
    QFile f(out.path() + QStringLiteral("/cg.out"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        if (line.startsWith("totals:"))
            return line.mid(7).trimmed().toDouble();
    }
    return -1;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

}

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]).startsWith("--minimal"))
        return minimalProgram(argc, argv, QByteArray(argv[1]) == "--minimal-text");
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 15;

    QTemporaryDir home;
    // The runtime folder lives in memory as the system's own does (/run/user).
    QTemporaryDir runtime(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/kvendo-bench-XXXXXX") : QString());
    const QString book = home.path() + QStringLiteral("/Documents/Kvendo/Books/Oma Anna/");
    QDir().mkpath(book);
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString fixture = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../tests/fixtures/program/Template/Oma/");
    for (const QString &f : QDir(fixture).entryList(QDir::Files))
        QFile::copy(fixture + f, book + f);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home.path() + QStringLiteral("/Documents"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("KVENDO_REPORT_SHOWN"), QStringLiteral("1"));
    // The welcome window belongs to the first start only.
    QDir().mkpath(home.path() + QStringLiteral("/Documents/Kvendo"));
    QFile ini(home.path() + QStringLiteral("/Documents/Kvendo/settings.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[Main]\nWelcomeDone=1\n");
    ini.close();

    const QString kvendo = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/kvendo");
    const QString self = QCoreApplication::applicationFilePath();
    if (argc > 1 && QByteArray(argv[1]) == "--instructions") {
        const double p = instructionsToShown(kvendo, {}, env);
        const double m = instructionsToShown(self, {QStringLiteral("--minimal")}, env);
        const double t = instructionsToShown(self, {QStringLiteral("--minimal-text")}, env);
        std::printf("instructions to the shown window (callgrind, millions)\n");
        std::printf("kvendo:                             %7.1f\n", p / 1e6);
        std::printf("minimal window, empty:              %7.1f  ratio %.2f\n", m / 1e6, m > 0 ? p / m : 0);
        std::printf("minimal window with a line of text: %7.1f  ratio %.2f\n", t / 1e6, t > 0 ? p / t : 0);
        return p < 0 || m < 0 || t < 0 ? 1 : 0;
    }
    QList<double> program, minimal, minimalText;
    timeToShown(kvendo, {}, env); // warm the file cache for all three
    timeToShown(self, {QStringLiteral("--minimal")}, env);
    timeToShown(self, {QStringLiteral("--minimal-text")}, env);
    for (int i = 0; i < runs; ++i) {
        program << timeToShown(kvendo, {}, env);
        minimal << timeToShown(self, {QStringLiteral("--minimal")}, env);
        minimalText << timeToShown(self, {QStringLiteral("--minimal-text")}, env);
    }
    const double p = median(program), m = median(minimal), t = median(minimalText);
    std::printf("runs: %d (medians)\n", runs);
    std::printf("kvendo to its main window:          %6.1f ms\n", p);
    std::printf("minimal window, empty:              %6.1f ms  ratio %.2f\n", m, m > 0 ? p / m : 0);
    std::printf("minimal window with a line of text: %6.1f ms  ratio %.2f\n", t, t > 0 ? p / t : 0);
    return program.contains(-1) ? 1 : 0;
}
