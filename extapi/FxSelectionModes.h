#pragma once
// How a selection mode string of the extension API reads: the mode it names, its options and the
// keywords that interactive selection offers. Every word is searched in the upper-cased string,
// first untranslated ("_CP", ":S") and then as translated in the context "CKVTWrapper"; the order
// of the searches decides, so "CP" is found before "C" and "P".

#include <QString>

#include <vector>

struct FxSelectionMode {
    // The selection request's mode: 1 interactive, 2 current selection, 3 crossing, 4 none,
    // 5 crossing polygon, 6 fence, 7 last, 8 previous, 9 window, 10 window polygon, 11 all,
    // 14 the entity under a point.
    int code = 1;
    // Which point arguments the mode reads: none, a chain of points, two corners, or one point.
    enum Points { kNone, kChain, kCorners, kOnePoint } points = kNone;
    bool dropFilter = false;
    // ":S" ends selection after one step; ":$" takes the prompts from the first argument.
    bool single = false;
    bool prompts = false;
};

// The mode of the string; hasFirstPoint tells whether a first point argument was given.
FxSelectionMode FindSelectionMode(const QString& modeString, bool hasFirstPoint);

// The keywords interactive selection offers for the letters of the string ("+L", "-A", ...), as
// the request's keyword mask.
int ParseSelectionOptions(const QString& modeString);

// The mode words of the table ("CL", "CP", ... "X", "A"), in the order they are searched.
std::vector<const char*> FxSelectionModeWords();

// Whether the string names a mode that reads a chain of points ("CP", "WP", "F").
bool NamesPointChainMode(const QString& modeString);
