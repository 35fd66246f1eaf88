/*
 * Interprets the mode text of a selection by searching its upper-case form for known words, plain
 * or translated. One path finds the selection mode and the form of its points in a table, another
 * turns option words into a bit mask. The searches match parts of the text, so the order of the
 * tests decides the result.
 */
#include "FxSelectionModes.h"

#include <QCoreApplication>

namespace {

QString Translated(const char* word) {
    return QCoreApplication::translate("CKVTWrapper", word);
}

// The word untranslated (with a leading underscore for mode words) or translated.
bool HasWord(const QString& upper, const char* word, bool underscore) {
    const QString plain = QString::fromLatin1(word);
    if (upper.contains(underscore ? "_" + plain : plain))
        return true;
    // Without a translation Qt returns the word itself, so "WP" is found as well as "_WP".
    return upper.contains(Translated(word).toUpper());
}

struct ModeRow {
    const char* word;
    int code;
    FxSelectionMode::Points points;
};

// The first row found wins, so two-letter words must stand before the one-letter words they
// contain: "_CP" also contains "_C".
const ModeRow kModes[] = {
    {"CL", 4, FxSelectionMode::kNone},   {"CP", 5, FxSelectionMode::kChain},
    {"WP", 10, FxSelectionMode::kChain}, {"I", 2, FxSelectionMode::kNone},
    {"C", 3, FxSelectionMode::kCorners}, {"F", 6, FxSelectionMode::kChain},
    {"L", 7, FxSelectionMode::kNone},    {"P", 8, FxSelectionMode::kNone},
    {"W", 9, FxSelectionMode::kCorners}, {"X", 11, FxSelectionMode::kNone},
    {"A", 11, FxSelectionMode::kNone},
};

} // namespace

std::vector<const char*> FxSelectionModeWords() {
    std::vector<const char*> words;
    for (const ModeRow& row : kModes)
        words.push_back(row.word);
    return words;
}

FxSelectionMode FindSelectionMode(const QString& modeString, bool hasFirstPoint) {
    const QString upper = modeString.toUpper();
    FxSelectionMode mode;
    mode.single = HasWord(upper, ":S", false);
    mode.prompts = HasWord(upper, ":$", false);
    for (const ModeRow& row : kModes) {
        if (!HasWord(upper, row.word, true))
            continue;
        mode.code = row.code;
        mode.points = row.points;
        // X and A share code 11; this flag tells them apart.
        mode.dropFilter = row.word == QLatin1String("A");
        // With ":$" the first argument holds the prompts: a mode that would read its points from
        // it selects interactively instead.
        if (mode.prompts && mode.points != FxSelectionMode::kNone) {
            mode.code = 1;
            mode.points = FxSelectionMode::kNone;
        }
        return mode;
    }
    if (hasFirstPoint && !mode.prompts) {
        mode.code = 14;
        mode.points = FxSelectionMode::kOnePoint;
    }
    return mode;
}

int ParseSelectionOptions(const QString& modeString) {
    const QString upper = modeString.toUpper();
    auto has = [&](const char* word) { return HasWord(upper, word, true); };
    if (upper.contains("+#"))
        return 0x5B10A;
    const bool last = has("+L");
    const bool previous = has("+P");
    const int addLast = last ? 0x2 : 0;
    const int addPrevious = previous ? 0x8000 : 0;
    // "_+A_+M_+L" gives 0x53008 | 0x4000 | 0x2 = 0x5700A.
    if (has("+A"))
        return 0x53008 | (has("+M") ? 0x4000 : 0) | addLast | addPrevious;
    if (has("+M"))
        return 0x57000 | addLast | addPrevious;
    if (last)
        return 0x53002 | addPrevious;
    if (previous)
        return 0x5B000;
    const bool none = upper.contains("-#");
    const bool noBox = has("-B");
    // Without a "+" word the mask starts nearly full and "-" words keep bits out: no option word
    // gives 0x7F1FF, "-#" gives 0x7B0F5.
    int mask = 0x53001 | 0x4 | 0xE0 | 0x8000;
    if (!has("-L") && !none)
        mask |= 0x2;
    if (!noBox)
        mask |= 0x10 | 0x20000;
    if (!has("-A") && !none)
        mask |= 0x8;
    if (!none)
        mask |= 0x100;
    if (!has("-M") && !none)
        mask |= 0x4000;
    return mask;
}

bool NamesPointChainMode(const QString& modeString) {
    // The true does not affect the answer, because the fallback it permits yields one point, not a
    // chain. "_WP" answers true, "_WP:$" false.
    const FxSelectionMode mode = FindSelectionMode(modeString, true);
    return mode.points == FxSelectionMode::kChain;
}
