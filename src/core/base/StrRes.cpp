/*
 * Holds the catalogue texts as fixed arrays of UTF-16 literals and turns a number into an index:
 * messages start at 100 and errors at 1. Any number outside either range gives an empty QString
 * instead of failing. FillPlaceholders and MessageWithDetail work on the looked-up text and never
 * touch the arrays.
 */
#include "StrRes.h"

#include <array>

namespace {

// Catalogue number of messages[0]; the 34 entries cover 100 to 133.
constexpr int firstMessage = 100;

// The order is the numbering: entry k is message 100 + k, so inserting or removing a line
// renumbers every message after it.
const std::array<const char16_t *, 34> messages = {
    u"Fehler beim Einlesen des Buches.",
    u"Kein Content.",
    u"Fehler beim Erstellen des Verzeichisses (%1)",
    u"Kvendo",
    u"kvendo",
    u"Fehler beim Speichern des Buches.",
    u"Fehler beim Laden der Datei %1",
    u"Fehler beim Speichern der Datei %1.",
    u"Soll das Foto auf den markierten Bereich zugeschnitten werden?",
    u"Fehler beim Auswählen des Bildes.",
    u"Zusammenstellung",
    u"Das Buch hat bereits mehr als %1 Seiten. Achten Sie darauf, dass das Buch unter %2 Seiten bleibt, sonst kann es nicht gedruckt werden.",
    u"Das Buch hat mehr als %1 Seiten. Es kann zwar noch angezeigt, aber nicht gedruckt werden.",
    u"Der Name ist zu breit für das Cover. Bitte kürzen Sie ihn entsprechend.",
    u"erzählt!",
    u"erzähle!",
    u"Ich",
    u"Sie haben das Cover für Ihr Buch noch nicht vervollständigt.",
    u"Wollen Sie das Buch trotzdem drucken?",
    u"Sie haben %1 von %2 Fragen noch nicht beantwortet.",
    u"Sie haben noch keine E-Mail-Adresse für die Rückmeldung angegeben.",
    u"E-Mail-Adresse wird überprüft...",
    u"Die angegebene E-Mail-Adresse für die Rückmeldung scheint nicht gültig zu sein. Bitte überprüfen Sie die Adresse noch einmal und bestätigen Sie hier nur dann mit OK, wenn Sie ganz sicher sind, dass es sich um eine korrekte Adresse handelt.",
    u"Fehler beim Speichern der PDF-Datei.",
    u"Fehler beim Speichern des Cover-Bildes.",
    u"Dateien werden vorbereitet.",
    u"Fehler beim Speichern der Info-Datei.",
    u"Dateien werden übertragen (%1%)",
    u"Das Buch wurde erfolgreich auf den Server übertragen. An die angegebene Adresse wird in Kürze eine Mail mit Informationen zur weiteren Vorgehensweise geschickt.",
    u"Beim Übertragen des Buches auf den Server kam es zu einem Fehler (%1). Bitte versuchen Sie es später erneut oder nehmen Sie Kontakt mit dem Support auf (Telefon und E-Mail finden Sie in der Hilfe) und nennen Sie dabei folgende Referenz-Nummer: %2",
    u"Sie haben es geschafft - dies war die letzte Frage des Buches! Sie können sich das Ergebnis in der 'Druckvorschau' anschauen oder über 'Buch drucken' den Druck des Buches starten.",
    u"Fehler beim Zwischenspeichern der Datei.",
    u"Fehler beim Rendern der Datei.",
    u"Sie haben bereits ein Bild ausgewählt. Wenn Sie ein neues Bild auswählen, wird das bisherige Bild dadurch ersetzt. Fortfahren?",
};

// One-based: error 1 is errors[0].
const std::array<const char16_t *, 6> errors = {
    u"Error getting string (%1)",
    u"Error changing directory (%1)",
    u"Error reading language file",
    u"File not found (%1)",
    u"Wrong file version (%1)",
    u"Error reading file (%1)",
};

}

QString GetMessageText(int number)
{
    // Example: 133 gives i = 33, the last entry; 134 gives 34 and so an empty string.
    const int i = number - firstMessage;
    if (i < 0 || i >= int(messages.size()))
        return QString();
    return QString::fromUtf16(messages[size_t(i)]);
}

QString GetErrorText(int number)
{
    if (number < 1 || number > int(errors.size()))
        return QString();
    return QString::fromUtf16(errors[size_t(number - 1)]);
}

QString FillPlaceholders(const QString &text, const QString &first, const QString &second)
{
    // One pass: a value that itself holds "%2" (a folder "Oma 100%2 Anna")
    // must come out as it is, not be filled a second time.
    QString s;
    // Covers the text plus one copy of each value; more placeholders only make the string grow.
    s.reserve(text.size() + first.size() + second.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A '%' that ends the text or is followed by anything but 1 or 2 is copied as it is, so
        // "100%" and "%3" stay unchanged.
        if (text.at(i) == QLatin1Char('%') && i + 1 < text.size()
            && (text.at(i + 1) == QLatin1Char('1') || text.at(i + 1) == QLatin1Char('2'))) {
            s += text.at(i + 1) == QLatin1Char('1') ? first : second;
            // Skips the digit just handled, so each "%1" or "%2" consumes two characters of the
            // text.
            ++i;
        } else {
            s += text.at(i);
        }
    }
    return s;
}

QString MessageWithDetail(int number, const QString &detail)
{
    // An unknown number still yields the line break and the detail, after an empty text.
    return GetMessageText(number) + QStringLiteral("\r\n") + detail;
}
