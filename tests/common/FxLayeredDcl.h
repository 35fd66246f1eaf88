#pragma once
// A dialog file that expands without bound: definitions that use each other in layers, each of
// `levels` levels putting `width` tiles of the level below in a row, so that a few hundred bytes
// stand for width^levels tiles, and a dialog "bomb" holding the last level. Shared by the dialog
// library's tests and the benchmark of what refusing it costs.

#include <QByteArray>

inline QByteArray FxLayeredDcl(int levels, int width) {
    QByteArray text = "l0 : row { : button { key = \"b\"; } }\n";
    for (int level = 1; level <= levels; ++level) {
        text += "l" + QByteArray::number(level) + " : row {";
        for (int i = 0; i < width; ++i)
            text += " : l" + QByteArray::number(level - 1) + " {}";
        text += " }\n";
    }
    return text + "bomb : dialog { : l" + QByteArray::number(levels) + " {} ok_only; }\n";
}
