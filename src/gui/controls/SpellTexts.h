#pragma once

#include <QString>

// What the spell check and the text size say to the user.
namespace SpellTexts {

inline QString addToDictionary() { return QStringLiteral("Zum Wörterbuch hinzufügen"); }
inline QString ignore() { return QStringLiteral("Ignorieren"); }
inline QString noSuggestions() { return QStringLiteral("Keine Vorschläge"); }
inline QString notAdded()
{
    return QStringLiteral("Das Wort konnte nicht in Ihr Wörterbuch geschrieben werden. "
                          "Es gilt trotzdem als richtig, bis Sie das Programm beenden.");
}

}
