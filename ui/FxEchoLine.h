#pragma once
// The longest line the command window shows. A longer echo (a huge unknown word, the answers of
// a one-line script of many points) is cut, so that laying out the line stays quick; the
// commands still see the whole input.

#include <QString>

constexpr int kMaxEchoLineLength = 4096;

// The line of command-window HTML cut after kMaxEchoLineLength visible characters, with an
// ellipsis appended; a tag or a character entity is never cut apart. A shorter line comes back
// unchanged.
QString FxCutEchoLine(const QString& html);
