// Copies the entries of a menu from a stream reader into text, for the menu to make them into items
// when they are first asked for. It notes what reading them at once would have done at once: the
// definitions they take a use of, and whether one of them has aliases (which the group's alias
// table must list from the start).
#pragma once

#include "CFxString.h"

#include <vector>

class QByteArray;
class FxXmlReader;

class FxKeptEntries {
public:
    // The text goes to text, inside one root element.
    explicit FxKeptEntries(QByteArray& text);
    FxKeptEntries(const FxKeptEntries&) = delete;
    FxKeptEntries& operator=(const FxKeptEntries&) = delete;

    // Copies the "menu" element the reader stands on, with all below it; the reader is left on
    // its end.
    void Copy(FxXmlReader& reader);
    // Closes the text; false when no entry was copied.
    bool Finish();
    bool HasAliases() const { return m_aliases; }
    // The definition of each entry the reader would have made, in the order it would have.
    std::vector<CFxString>& DefinitionIds() { return m_definitionIds; }

private:
    // Notes what an entry's start element adds; depth is its nesting level below the menu.
    void Note(FxXmlReader& reader, int depth);
    // Appends the token the reader stands on as XML text.
    void WriteToken(const FxXmlReader& reader);

    // Written by hand: a large menu keeps many entries, and a general writer spends most of a
    // start on them.
    QByteArray& m_text;
    bool m_started = false;
    bool m_aliases = false;
    // The depth below which a skipped (obsolete or too deep) entry leaves everything out; 0 when
    // none.
    int m_skippedBelow = 0;
    std::vector<CFxString> m_definitionIds;
};
