/*
 * Cuts pieces out of a line by searching for delimiters and copying, leaving the input as it was.
 */
#include "FxLegacyMenuText.h"

namespace {

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

QString FxTextBefore(const QString& text, QChar delimiter, int from) {
    const int at = text.indexOf(delimiter, from);
    return at < 0 ? QString() : text.mid(from, at - from);
}

QString FxTextBetween(const QString& text, QChar open, QChar close, int from, int* end) {
    if (end)
        *end = from;
    const int start = text.indexOf(open, from);
    // Searching from start + 1 lets open and close be the same character: in a"b"c the quotes are
    // at 1 and 3, the part is b, and end becomes 4.
    const int stop = start < 0 ? -1 : text.indexOf(close, start + 1);
    if (stop < 0)
        return QString();
    if (end)
        *end = stop + 1;
    return text.mid(start + 1, stop - start - 1);
}

QString FxTextAfterBracket(const QString& text, QChar open, QChar close, int from) {
    const int start = text.indexOf(open, from);
    const int stop = start < 0 ? -1 : text.indexOf(close, start + 1);
    return stop < 0 ? QString() : text.mid(stop + 1);
}

QString FxTrimLeft(const QString& text) {
    int first = 0;
    while (first < text.size() && IsBlank(text.at(first)))
        ++first;
    return text.mid(first);
}

QString FxTrimRight(const QString& text) {
    // Here last is a length, not an index: "ab " goes from 3 to 2, and a text of blanks reaches 0
    // and comes out empty.
    int last = text.size();
    while (last > 0 && IsBlank(text.at(last - 1)))
        --last;
    return text.left(last);
}
