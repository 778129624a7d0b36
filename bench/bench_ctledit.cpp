// Typing into the answer editor: the time one key takes (the limits around
// the caret, the scroll bar rule, the widget's own work) with short and long
// answers, and Init and GetText of a long one; then the same keys with the
// spell check off and on, its check after every key included, and the check
// of a whole screen (after a scroll or a new answer).
// Run with QT_QPA_PLATFORM=offscreen.
#include "core/base/FontSubstitutes.h"
#include "core/book/cContent.h"
#include "core/language/SpellChecker.h"
#include "gui/controls/AnswerSpellCheck.h"
#include "gui/controls/RichTextEdit.h"
#include "gui/controls/ctlEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <ctime>

namespace {

QString answerOf(int chars)
{
    const QString para = QStringLiteral("Als ich ein Kind war, wohnten wir in einem kleinen Haus am Rand der Stadt. "
                                        "Im Sommer spielten wir bis zur Dämmerung draußen.\n\n");
    QString s;
    while (s.size() < chars)
        s += para;
    s.truncate(chars);
    return s;
}

void type(QWidget *w, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

void measure(int chars)
{
    ctlEdit edit;
    edit.resize(433, 418);
    edit.show();
    cContent c;
    c.Style = 1;
    c.Title = QStringLiteral("Wie sah Ihr Kinderzimmer aus?");
    c.Answer = answerOf(chars);
    QElapsedTimer t;
    t.start();
    edit.Init(c);
    const double initMs = t.nsecsElapsed() / 1e6;
    RichTextEdit *a = edit.answerArea();
    a->setSelStart(chars / 2);
    const int keys = 200;
    t.restart();
    for (int i = 0; i < keys; ++i) {
        if (i % 5 == 4)
            type(a, Qt::Key_Space, QStringLiteral(" "));
        else
            type(a, Qt::Key_A, QStringLiteral("a"));
        QApplication::processEvents();
    }
    const double perKey = t.nsecsElapsed() / 1e6 / keys;
    t.restart();
    const QString text = edit.GetText();
    const bool changed = edit.Changed();
    const double getMs = t.nsecsElapsed() / 1e6;
    std::printf("%7d chars: Init %7.2f ms, one key %6.3f ms, GetText+Changed %6.3f ms (%d, %lld)\n", chars, initMs,
                perKey, getMs, changed, qlonglong(text.size()));
}

// Words typed one key after the other, from a text of many different words
// (some misspelled) so that the dictionary is asked, not only its cache.
const QString Typed = QStringLiteral(
    "Nach dem Krieg zogen wir in die Stadt, wo mein Vater eine Stelle bei der Bahn fand. Meine Mutter naehte "
    "fuer die Nachbarn Kleider und Vorhaenge, und wir Kinder trugen die fertigen Sachen aus. Sonntags gingen "
    "wir in die Kirche und danach zu den Grosseltern, die einen Garten mit Apfelbaeumen hatten. ");

// Processor time of this thread, in ms: on a busy machine it says what
// the keys cost better than the clock on the wall does.
double threadMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// One key's time, in ms of processor time.
double typeKeys(ctlEdit &edit, int &at, int keys)
{
    RichTextEdit *a = edit.answerArea();
    a->setSelStart(at);
    QApplication::processEvents();
    const double start = threadMs();
    for (int i = 0; i < keys; ++i) {
        const QChar c = Typed.at((at + i) % Typed.size());
        type(a, c == u' ' ? Qt::Key_Space : Qt::Key_A, QString(c));
        // The check runs from the event loop after the key, as it does
        // while the user types.
        QApplication::processEvents();
    }
    at += keys;
    return (threadMs() - start) / keys;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

void measureSpelling(int chars, const std::shared_ptr<SpellChecker> &checker)
{
    // Two editors side by side, typed into by turns, so that both meet the
    // same load of the machine; the median of the rounds is reported.
    ctlEdit off, on;
    cContent c;
    c.Style = 1;
    c.Title = QStringLiteral("Wie sah Ihr Kinderzimmer aus?");
    c.Answer = answerOf(chars);
    for (ctlEdit *edit : {&off, &on}) {
        edit->resize(433, 418);
        edit->show();
        edit->Init(c);
    }
    on.setSpellChecker(checker);
    QList<double> offKey, onKey;
    int offAt = chars / 2, onAt = chars / 2;
    for (int round = 0; round < 9; ++round) {
        offKey << typeKeys(off, offAt, 100);
        onKey << typeKeys(on, onAt, 100);
    }
    const double start = threadMs();
    for (int i = 0; i < 100; ++i)
        on.spellCheck()->recheck();
    const double screen = (threadMs() - start) / 100;
    const double a = median(offKey), b = median(onKey);
    std::printf("%7d chars: one key, spell check off %6.3f ms, on %6.3f ms (%.2f x); whole screen %6.3f ms, %d marks\n",
                chars, a, b, b / a, screen, int(on.spellCheck()->marks().size()));
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    FontSubstitutes::install();
    for (int chars : {500, 5000, 50000, 200000})
        measure(chars);
    auto checker = std::make_shared<SpellChecker>();
    QElapsedTimer t;
    t.start();
    if (!checker->loadFor(SpellChecker::dictionaryName(QLocale::system()))) {
        std::printf("no German dictionary: spell check not measured\n");
        return 0;
    }
    std::printf("dictionary %s read in %.0f ms (on a worker thread in the program)\n", qPrintable(checker->dictionary()),
                t.nsecsElapsed() / 1e6);
    std::printf("(processor time of the thread, median of 9 rounds of 100 keys)\n");
    for (int chars : {5000, 50000})
        measureSpelling(chars, checker);
    return 0;
}
