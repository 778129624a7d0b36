#pragma once

#include <QString>

class QWidget;

// The photo import: the open-file dialog "Foto hinzufügen", then the crop
// window. ImageType 1 is a question's photo, 2 the cover photo. True only
// when a picture was stored; sImageFile then holds its bare file name
// (image-007.jpg). Shows all its messages itself; LastImagePath becomes the
// chosen file's folder.
bool SelectImage(int ImageType, QString &sImageFile, QWidget *owner);

// The open-file dialog's filter in the form Qt's dialogs take.
QString ImageFileFilter();
