#pragma once
// Reads dialog-definition (DCL) text: named definitions ("name : type { attributes and tiles }"),
// each tile either a built-in type or another definition of the file used as its prototype. A
// tile's attributes are "name = value;"; its children are ": type { ... }" or "name;". Comments
// ("//" and "/* */") are skipped; "@include" lines read the named files, whose definitions serve as
// prototypes (or are skipped when the caller reads no files). The text is bounded: too large a text, too
// deep a nesting, a prototype that refers to itself or definitions that expand to too many tiles
// is an error.

#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>

struct FxDclTile {
    QString type;
    QMap<QString, QString> attributes;
    QVector<FxDclTile> children;

    QString Attribute(const QString& name) const { return attributes.value(name); }
};

class FxDclReader {
public:
    // Gives the text of the file an @include line names, read from a file named from; the file's
    // own name (the same for every way of naming one file) in resolved; false with the reason in
    // error. Without one, @include lines are skipped.
    using IncludeReader = std::function<bool(const QString& name, const QString& from, QString& text,
                                             QString& resolved, QString& error)>;
    FxDclReader() = default;
    explicit FxDclReader(IncludeReader include) : m_include(std::move(include)) {}

    // The definitions of the text (of the file of that name) and of the files it includes,
    // resolved to built-in tiles; false with the reason in error.
    bool Read(const QString& text, QMap<QString, FxDclTile>& definitions, QString& error,
              const QString& name = QString());

    static constexpr int kMaxTextLength = 1 << 20;
    static constexpr int kMaxDepth = 32;
    // The most tiles the definitions of one file may resolve to, all definitions together.
    static constexpr int kMaxTiles = 20000;
    // The most files one load reads, the first one with those it includes.
    static constexpr int kMaxFiles = 16;

private:
    bool ReadRaw(const QString& text, const QString& from, QMap<QString, FxDclTile>& raw,
                 QSet<QString>& visited, QString& error);

    IncludeReader m_include;
};
