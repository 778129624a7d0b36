#pragma once

#include <QString>

// The layouts and texts of the program name Windows fonts ("Arial", "Times
// New Roman", "MS Sans Serif", "Courier New"). They are mapped once at start
// to the metric-compatible Liberation fonts (Debian's fonts-liberation2), so
// that widths and line breaks come out as the layouts expect. Call install()
// once after the QGuiApplication exists; calling it again does no harm.
namespace FontSubstitutes {

void install();

// The family to ask for on screen: the name itself when it is installed,
// else its Liberation twin when that is. Qt resolves a substitution only
// after it has searched every installed font for fallbacks of the missing
// name, which costs more than a millisecond per family on the way to the
// first window.
QString family(const QString &name);

}
