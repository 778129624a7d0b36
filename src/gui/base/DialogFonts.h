#pragma once

#include <QFont>

// The fonts the book dialogs and the question list are laid out for; the
// Windows names are mapped to metric-compatible fonts by FontSubstitutes.
namespace DialogFonts {

inline QFont arial(double points)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    return f;
}

inline QFont sansSerif()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    return f;
}

}
