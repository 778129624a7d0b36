/*
 * Small helpers for the wait pointer, the warning beep and picking a combo-box entry by data or
 * text.
 */
#include "GuiUtilities.h"

#include <QApplication>
#include <QComboBox>

void SetHourglass(bool on)
{
    // Remembers whether the wait pointer is pushed, so repeated calls with the same value push or
    // pop the override cursor at most once.
    static bool shown = false;
    if (on == shown)
        return;
    shown = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void ShortBeep()
{
    QApplication::beep();
}

void SelectComboItem(QComboBox *list, const QVariant &value, int fallbackIndex)
{
    if (!list || list->count() == 0)
        return;
    int found = -1;
    // Whole-number values are matched against item data; text is matched against item texts; any
    // other type goes straight to the fallback index.
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
        found = list->findData(value.toInt());
    } else if (value.typeId() == QMetaType::QString) {
        for (int i = 0; i < list->count() && found < 0; ++i)
            if (list->itemText(i).compare(value.toString(), Qt::CaseInsensitive) == 0)
                found = i;
    }
    list->setCurrentIndex(found >= 0 ? found : fallbackIndex);
}
