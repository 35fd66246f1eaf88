#pragma once
// The codes of a line of text that stand for what a keyboard lacks: "%%d" a degree sign, "%%c" a
// diameter sign, "%%p" a plus-minus sign, "%%%" a percent sign, "%%nnn" the character of that
// decimal code, and "%%u" and "%%o", which turn underlining and overlining on and off. Any other
// "%%" is shown as it stands. Paragraph texts know the three signs too.

#include "OdString.h"

#include <vector>

// A run of shown characters [begin, end) under a line or under one above the letters.
struct OdDbTextDecoration {
    size_t begin = 0, end = 0;
    bool overline = false;
};

// What a line of text shows: the text drawn and measured, and the runs lined under or over. A
// string without codes shows as it stands and is not copied: the text shown is then the string
// given, which must outlive this.
struct OdDbShownText {
    const OdString& text() const { return plain ? *plain : coded; }
    std::vector<OdDbTextDecoration> lines;
    const OdString* plain = nullptr; // the string given, shown as it stands
    OdString coded;                  // else what it shows
};

// The sign that "%%" and the letter stand for (either case); 0 for a letter that stands for none.
char16_t odDbTextSign(char16_t letter);

// The text a line of text shows for its string (which must outlive the answer).
OdDbShownText odDbShownText(const OdString& raw);
