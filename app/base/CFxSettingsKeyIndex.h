#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Remembers the first spelling of every key and group path of a settings store, so that
// names that differ only in letter case resolve to the one already in use.
class CFxSettingsKeyIndex {
public:
    // The non-empty names of a "/"-separated path; "a//b/" gives a and b.
    static QStringList Split(const QString& path);
    // group + "/" + key with empty components dropped.
    static QString Join(const QString& group, const QString& key);

    void Clear() { m_spellings.clear(); }
    bool IsEmpty() const { return m_spellings.isEmpty(); }
    // Extends a path known to the index (folded and spelt as recorded; both empty for the top
    // level) by the names of a "/"-separated relative path, recording each new spelling.
    void Descend(QString& folded, QString& spelt, const QString& names);
    // Records the key and every group path above it, keeping spellings already known; answers
    // the key as spelt.
    QString Add(const QString& key);
    // The recorded spelling of a folded path; empty when it is not known.
    QString Spelling(const QString& folded) const { return m_spellings.value(folded); }
    // The key spelt as the longest already known prefix, followed by the rest as given.
    QString Resolve(const QString& key) const;
    // Forgets the key and everything below it; an empty key forgets everything.
    void RemoveBelow(const QString& key);

private:
    static QString Fold(const QString& name) { return name.toCaseFolded(); }
    void DescendOne(QString& folded, QString& spelt, const QString& name);

    QHash<QString, QString> m_spellings; // folded path -> first spelling
};
