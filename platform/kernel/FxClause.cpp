#include "FxClause.h"

namespace {
// Whether the text starts with a word that only a sentence's start sets in capitals: a capital,
// then small letters up to a blank or the end ("Unable", "The"), not a name such as "Plan.dxf".
bool StartsWithSentenceWord(const QString& text) {
    if (text.size() < 2 || !text[0].isUpper() || !text[1].isLower())
        return false;
    for (const QChar c : text) {
        if (c.isSpace())
            return true;
        if (!c.isLetter())
            return false;
    }
    return true;
}
} // namespace

QString FxAsClause(const QString& sentence) {
    QString clause = sentence.trimmed();
    while (clause.endsWith(QLatin1Char('.')))
        clause.chop(1);
    clause = clause.trimmed();
    if (StartsWithSentenceWord(clause))
        clause[0] = clause[0].toLower();
    return clause;
}
