// Cutting the lines of the legacy menu and palette files into their parts. A delimiter that is
// missing gives an empty part, so a truncated line yields an item with empty parts.
#pragma once

#include <QString>

// The text before the first delimiter at or after from; empty when there is none.
QString FxTextBefore(const QString& text, QChar delimiter, int from = 0);
// The text between the first open at or after from and the next close; empty when either is
// missing. end receives the position after close, or from when nothing was found.
QString FxTextBetween(const QString& text, QChar open, QChar close, int from = 0, int* end = nullptr);
// The text after the first close that follows the first open; empty when either is missing.
QString FxTextAfterBracket(const QString& text, QChar open, QChar close, int from = 0);
// The text without its leading blanks and tabs.
QString FxTrimLeft(const QString& text);
// The text without its trailing blanks and tabs.
QString FxTrimRight(const QString& text);
