#pragma once

#include <QString>

// The preview file that belongs to a photo file: the same folder and base
// name with "-preview.jpg", whatever the photo's own extension
// ("/b/image-007.png" -> "/b/image-007-preview.jpg"; a bare name gives a bare
// name). A path without a file name gives "", so that no caller ever looks
// for or deletes a stray "-preview.jpg".
QString GetPreviewName(const QString &path);
