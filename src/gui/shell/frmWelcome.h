#pragma once

#include "frmDocument.h"

// "Willkommen": the welcome text shown once, at the very first start.
class frmWelcome : public frmDocument
{
    Q_OBJECT
public:
    explicit frmWelcome(QWidget *owner = nullptr);

    // Loaded, centred on the desktop and shown modally.
    static void showWelcome();
};
