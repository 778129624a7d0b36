#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's own pictures, found by the numbers and names the rest of the
// program uses for them: button pictures 101 to 126, the list pictures 119 to
// 122, the icon "AAA" and the link pointer 1. They are drawn as SVG and
// rendered at their nominal size (32 x 32, 31 x 32 for 125 and 126, 16 x 16
// for the list) with a transparent background. For screens of one and two
// pixels per point the build makes them in advance.
namespace BitmapRes {

// The picture with that number; a null pixmap for a number no picture has.
QPixmap LoadResBitmap(int number);
// The same for a screen of the given pixel density (device pixels per
// point): made in advance for 1 and 2, drawn for any other.
QPixmap LoadResBitmap(int number, qreal pixelRatio);

// The icon of that name ("AAA"), at every size the system asks for; an empty
// icon for another name.
QIcon LoadResIcon(const QString &name);

// The pointer with that number (1: the pointing hand over links); the
// system's own pointing hand when the picture cannot be made.
QCursor LoadResCursor(int number);

// The logo of the button bar.
QPixmap LoadResLogo();

}

using BitmapRes::LoadResBitmap;
