#pragma once

// The layouts and texts of the program name Windows fonts ("Arial", "Times
// New Roman", "MS Sans Serif", "Courier New"). They are mapped once at start
// to the metric-compatible Liberation fonts (Debian's fonts-liberation2), so
// that widths and line breaks come out as the layouts expect. Call install()
// once after the QGuiApplication exists; calling it again does no harm.
namespace FontSubstitutes {

void install();

}
