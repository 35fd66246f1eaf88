#pragma once
// Reads dialog-definition (DCL) text: named definitions ("name : type { attributes and tiles }"),
// each tile either a built-in type or another definition of the file used as its prototype. A
// tile's attributes are "name = value;"; its children are ": type { ... }" or "name;". Comments
// ("//" and "/* */") and "@include" lines are skipped. The text is bounded: too large a text, too
// deep a nesting or a prototype that refers to itself is an error.

#include <QMap>
#include <QString>
#include <QVector>

struct FxDclTile {
    QString type;
    QMap<QString, QString> attributes;
    QVector<FxDclTile> children;

    QString Attribute(const QString& name) const { return attributes.value(name); }
};

class FxDclReader {
public:
    // The definitions of the text, resolved to built-in tiles; false with the reason in error.
    bool Read(const QString& text, QMap<QString, FxDclTile>& definitions, QString& error);

    static constexpr int kMaxTextLength = 1 << 20;
    static constexpr int kMaxDepth = 32;
};
