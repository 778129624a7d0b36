#pragma once

#include <QVariant>

class QComboBox;

// On: the hourglass over the whole application. Off: the normal pointer.
void SetHourglass(bool on);
// The short warning beep for a refused key.
void ShortBeep();
// Selects the first entry whose item data equals an integer value, or whose
// text equals a text value (without regard to case); else the fallback index.
void SelectComboItem(QComboBox *list, const QVariant &value, int fallbackIndex);
