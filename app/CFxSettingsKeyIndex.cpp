/*
 * Keeps the first spelling of each settings path in a map from the case-folded path to the stored
 * text. Add enters a path together with its parents, and Resolve rewrites a path with the
 * spellings entered so far. RemoveBelow forgets a path and what lies under it, so that a later Add
 * can store a new spelling.
 */
#include "CFxSettingsKeyIndex.h"

#include "FxSettingsLiterals.h"

QStringList CFxSettingsKeyIndex::Split(const QString& path) {
    return path.split(kKeySeparator, Qt::SkipEmptyParts);
}

QString CFxSettingsKeyIndex::Join(const QString& group, const QString& key) {
    return (Split(group) + Split(key)).join(kKeySeparator);
}

void CFxSettingsKeyIndex::Add(const QString& key) {
    QString folded;
    QString spelt;
    for (const QString& name : Split(key)) {
        if (!folded.isEmpty()) {
            folded += kKeySeparator;
            spelt += kKeySeparator;
        }
        folded += Fold(name);
        spelt += name;
        // A known prefix replaces spelt, so new names hang on the first spelling: after View,
        // Zoom, adding VIEW, Pan stores View, Pan.
        auto it = m_spellings.constFind(folded);
        if (it == m_spellings.constEnd())
            m_spellings.insert(folded, spelt);
        else
            spelt = it.value();
    }
}

QString CFxSettingsKeyIndex::Resolve(const QString& key) const {
    const QStringList names = Split(key);
    QString folded;
    QString spelt;
    int known = 0;
    for (; known < names.size(); ++known) {
        if (known > 0)
            folded += kKeySeparator;
        folded += Fold(names[known]);
        auto it = m_spellings.constFind(folded);
        if (it == m_spellings.constEnd())
            break;
        spelt = it.value();
    }
    // From the first unknown name on, the caller's spelling is kept.
    for (int i = known; i < names.size(); ++i) {
        if (!spelt.isEmpty())
            spelt += kKeySeparator;
        spelt += names[i];
    }
    return spelt;
}

void CFxSettingsKeyIndex::RemoveBelow(const QString& key) {
    const QString folded = Fold(Split(key).join(kKeySeparator));
    if (folded.isEmpty()) {
        Clear();
        return;
    }
    // The closing separator keeps a sibling: removing View leaves Viewer alone.
    const QString below = folded + kKeySeparator;
    for (auto it = m_spellings.begin(); it != m_spellings.end();) {
        if (it.key() == folded || it.key().startsWith(below))
            it = m_spellings.erase(it);
        else
            ++it;
    }
}
