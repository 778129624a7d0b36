#pragma once

// The preview rule (GetPreviewName) sits with the bare picture names of the
// book, where the earlier versions use it too.
#include "core/book/BookFiles.h"
