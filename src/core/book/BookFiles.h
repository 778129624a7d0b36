#pragma once

#include <QString>

// Picture names in a book file are bare file names inside the book folder.
// Every place that reads, copies or deletes a book's picture turns the name
// into a path here, so no book file can make the program touch a file
// outside its folder.
//
// True and path set when name is a plain file name (no separator of any
// platform, not "." or "..", no drive, no control characters); false and path
// left alone otherwise.
bool BookFilePath(const QString &bookFolder, const QString &name, QString &path);

bool IsBareFileName(const QString &name);

// The preview file that belongs to a photo file: the same folder and base
// name with "-preview.jpg", whatever the photo's own extension
// ("/b/image-007.png" -> "/b/image-007-preview.jpg"; a bare name gives a bare
// name). A path without a file name gives "", so that no caller ever looks
// for or deletes a stray "-preview.jpg". It lives beside the picture names
// because the earlier versions of a book move photos with their previews.
QString GetPreviewName(const QString &path);
