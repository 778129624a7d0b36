// Typing into the answer editor: the time one key takes (the limits around
// the caret, the scroll bar rule, the widget's own work) with short and long
// answers, and Init and GetText of a long one. Run with
// QT_QPA_PLATFORM=offscreen.
#include "core/base/FontSubstitutes.h"
#include "core/book/cContent.h"
#include "gui/controls/RichTextEdit.h"
#include "gui/controls/ctlEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>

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

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    FontSubstitutes::install();
    for (int chars : {500, 5000, 50000, 200000})
        measure(chars);
    return 0;
}
