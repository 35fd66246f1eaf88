/*
 * Maps case-folded paths to the spelling they were first met with. Add and Descend walk a path
 * from the top level down, taking over a recorded spelling or extending the parent's, so an
 * entry's ancestors are recorded too. Resolve does the same walk without recording, and relies on
 * this to stop at the first unknown name. RemoveBelow keeps the rule by dropping whole subtrees.
 */
#include "CFxSettingsKeyIndex.h"

#include "FxSettingsLiterals.h"

namespace {
// True when the path has no empty component: no leading, trailing or doubled separator.
bool IsClean(const QString& path) {
    const QChar separator = kKeySeparator.at(0);
    bool afterSeparator = true; // a leading separator counts as doubled
    for (const QChar c : path) {
        if (c == separator && afterSeparator)
            return false;
        afterSeparator = c == separator;
    }
    // The flag starts as true, so an empty path needs its own test to count as having no empty
    // component.
    return !afterSeparator || path.isEmpty();
}

void AppendName(QString& path, const QString& name) {
    if (!path.isEmpty())
        path += kKeySeparator;
    path += name;
}
} // namespace

QStringList CFxSettingsKeyIndex::Split(const QString& path) {
    return path.split(kKeySeparator, Qt::SkipEmptyParts);
}

QString CFxSettingsKeyIndex::Join(const QString& group, const QString& key) {
    if (IsClean(group) && IsClean(key)) {
        if (group.isEmpty())
            return key;
        return key.isEmpty() ? group : group + kKeySeparator + key;
    }
    return (Split(group) + Split(key)).join(kKeySeparator);
}

void CFxSettingsKeyIndex::DescendOne(QString& folded, QString& spelt, const QString& name) {
    AppendName(folded, Fold(name));
    auto it = m_spellings.constFind(folded);
    if (it != m_spellings.constEnd()) {
        // The recorded spelling replaces the whole path so far, not just its last name.
        spelt = it.value();
        return;
    }
    AppendName(spelt, name);
    m_spellings.insert(folded, spelt);
}

void CFxSettingsKeyIndex::Descend(QString& folded, QString& spelt, const QString& names) {
    if (!names.isEmpty() && !names.contains(kKeySeparator)) {
        DescendOne(folded, spelt, names);
        return;
    }
    for (const QString& name : Split(names))
        DescendOne(folded, spelt, name);
}

QString CFxSettingsKeyIndex::Add(const QString& key) {
    const QString folded = Fold(key);
    // A clean key (the usual form) is walked on its folded form, whose prefixes are the folded
    // paths to look up; one that is already known takes a single look-up.
    if (!key.isEmpty() && IsClean(key) && folded.size() == key.size()) {
        auto known = m_spellings.constFind(folded);
        if (known != m_spellings.constEnd())
            return known.value();
        QString spelt;
        for (int start = 0;;) {
            // Offsets found in key also cut folded, which works only because both have the same
            // length; a key whose folding changes its length takes the Descend route below.
            const int separator = key.indexOf(kKeySeparator, start);
            const int end = separator < 0 ? key.size() : separator;
            const QString prefix = folded.left(end);
            auto it = m_spellings.constFind(prefix);
            if (it != m_spellings.constEnd()) {
                // With "Ui" recorded, adding "ui/Font" picks up "Ui" here, then records "ui/font"
                // as "Ui/Font".
                spelt = it.value();
            } else {
                if (!spelt.isEmpty())
                    spelt += kKeySeparator;
                spelt += key.midRef(start, end - start);
                m_spellings.insert(prefix, spelt);
            }
            if (separator < 0)
                return spelt;
            start = separator + 1;
        }
    }
    QString foldedPath;
    QString spelt;
    Descend(foldedPath, spelt, key);
    return spelt;
}

QString CFxSettingsKeyIndex::Resolve(const QString& key) const {
    const QStringList names = Split(key);
    QString folded;
    QString spelt;
    int known = 0;
    for (; known < names.size(); ++known) {
        AppendName(folded, Fold(names[known]));
        auto it = m_spellings.constFind(folded);
        if (it == m_spellings.constEnd())
            break;
        spelt = it.value();
    }
    // Names from the first unknown one on keep the caller's spelling and are not recorded.
    for (int i = known; i < names.size(); ++i)
        AppendName(spelt, names[i]);
    return spelt;
}

void CFxSettingsKeyIndex::RemoveBelow(const QString& key) {
    const QString folded = Fold(Split(key).join(kKeySeparator));
    // A key made only of separators also ends up empty here and clears the index.
    if (folded.isEmpty()) {
        Clear();
        return;
    }
    // The trailing separator limits the match to real children: removing "ui" drops "ui/font" but
    // keeps "uikit".
    const QString below = folded + kKeySeparator;
    for (auto it = m_spellings.begin(); it != m_spellings.end();) {
        if (it.key() == folded || it.key().startsWith(below))
            it = m_spellings.erase(it);
        else
            ++it;
    }
}
