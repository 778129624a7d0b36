#pragma once

#include "frmDocument.h"

// "Hilfe": the help document with the program's version in the caption.
class frmHelp : public frmDocument
{
    Q_OBJECT
public:
    explicit frmHelp(QWidget *owner = nullptr);

    static QString Caption();
    // Placed where it was last time (else centred over owner), shown
    // modally; its rectangle is remembered afterwards.
    static void showHelp(QWidget *owner);
};
