#pragma once

#include <QString>

// The rules of the answer editor that need no widget: the form in which an
// answer leaves the editor, the baseline for "changed", and the limits on
// typed spaces and line breaks around the caret. The editor widget calls
// them; they are kept apart so that they can be checked without a screen.
namespace AnswerRules {

// The cleaning rule, in this order: CR LF -> LF; trim blanks and single line
// feeds at both ends until nothing changes; tab -> space; runs of 6 spaces
// -> 5 (repeated); runs of 4 line feeds -> 3 (repeated); drop every other
// control character below 32 except LF. The order matters: a leading tab
// survives trimming and becomes one leading space.
QString CleanAnswer(const QString &text);

// Repeats until the length no longer changes: remove blanks at both ends,
// then one leading and one trailing line feed. Carriage returns stay.
QString TrimLineFeeds(const QString &text);

// How many characters equal to ch stand directly before position pos
// (looking back at most limit characters), and directly from pos onwards
// (looking ahead at most limit characters).
int CountRunBefore(const QString &text, int pos, QChar ch, int limit = 5);
int CountRunAfter(const QString &text, int pos, QChar ch, int limit = 5);

// A typed space is refused when, with the caret at selStart, the spaces
// before and after it already add up to 5; a typed Enter when the line
// feeds around it add up to 3. The look-ahead starts at the selection start,
// so a selected run counts as if it stayed.
bool SpaceAllowed(const QString &text, int selStart);
bool LineBreakAllowed(const QString &text, int selStart);

inline constexpr int MaxSpaces = 5;
inline constexpr int MaxLineFeeds = 3;

// The answer as loaded or last saved, against which the editor decides
// whether its text changed. The baseline is kept exactly as it was given by
// the loader (a stored answer that is not clean counts as changed until it
// is saved once), but every text compared with it is cleaned first.
class AnswerBaseline
{
public:
    void load(const QString &storedAnswer) { m_saved = storedAnswer; }
    void clear() { m_saved.clear(); }
    void markSaved(const QString &plainText) { m_saved = CleanAnswer(plainText); }
    bool changed(const QString &plainText) const { return CleanAnswer(plainText) != m_saved; }
    const QString &saved() const { return m_saved; }

private:
    QString m_saved;
};

}
