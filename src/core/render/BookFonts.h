#pragma once

// The book's typeface travels in the program folder's "fonts" folder, so
// that a book paginates the same on every machine and its PDF embeds the
// very font it was laid out with, whatever the system has installed.
namespace BookFonts {

// Registers every font file of AppPath + "fonts/" with the application,
// once per process; later calls return at once. Called on the way to a
// rendering rather than at start, so the first window is not delayed.
// Returns the number of font files registered by the first call.
int Register();

}
