#pragma once

#include <QString>

// Small text, number and shell helpers shared by the whole program.

void OpenUrl(const QString &address);
void OpenMailTo(const QString &address);
// True for the only kinds of address the program hands to other programs:
// mailto:, http:// and https:// (compared without regard to case).
bool IsOpenableAddress(const QString &address);

QString NewGuidString();
QString NextToken(int &position, const QString &text, const QString &separator);
QString CutAtNull(const QString &text);
QString TrimLineFeeds(const QString &text);
int PercentOf(double total, double part);
inline int MinLong(int a, int b) { return a < b ? a : b; }
inline int MaxLong(int a, int b) { return a > b ? a : b; }
inline int UnsignedWord(int value) { return value < 0 ? value + 65536 : value; }

// The numeric value of the text's leading decimal number ("2.5kg" -> 2.5;
// no number -> 0), as stored numbers are read everywhere in the program.
double NumericValue(const QString &text);
// Rounds to the nearest whole number, halves to the even neighbour. ok is
// false when the value does not fit 32 bits.
int WholeNumber(double value, bool *ok = nullptr);
// NumericValue then WholeNumber, clamped to the 32-bit range.
int ReadNumber(const QString &text);
