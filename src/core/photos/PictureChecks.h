#pragma once

class QFile;

// Qt's readers hand back a truncated JPEG, BMP or GIF as a whole picture
// with a grey, black or empty rest. These checks walk the file's structure
// first, so a damaged photo is refused instead of stored. PNG needs none:
// its reader fails on a short file. The file's position is left unchanged.
namespace PictureChecks {

// False when the file is a JPEG, BMP or GIF that ends too early; true for
// whole files and for anything else.
bool Complete(QFile &file);

}
