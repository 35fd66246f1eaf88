// Copies the entries of a menu from a stream reader into text, for the menu to make them into items
// when they are first asked for. It notes what reading them at once would have done at once: the
// definitions they take a use of, and whether one of them has aliases (which the group's alias
// table must list from the start).
#pragma once

#include <cstddef>

class CFxUIMenuItemImpl;
class FxMenuDefinitionRefs;
class QByteArray;
class FxXmlReader;

class FxKeptEntries {
public:
    // The text goes to text, inside one root element; the definition each entry would take a use
    // of goes to refs, as the menu's, in the order the entries would have been made.
    FxKeptEntries(QByteArray& text, FxMenuDefinitionRefs& refs, CFxUIMenuItemImpl* menu);
    FxKeptEntries(const FxKeptEntries&) = delete;
    FxKeptEntries& operator=(const FxKeptEntries&) = delete;

    // Copies the "menu" element the reader stands on, with all below it; the reader is left on
    // its end.
    void Copy(FxXmlReader& reader);
    // Closes the text; false when no entry was copied.
    bool Finish();
    bool HasAliases() const { return m_aliases; }
    // Takes the references these entries added to the list out again.
    void DropRefs();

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
    FxMenuDefinitionRefs& m_refs;
    CFxUIMenuItemImpl* m_menu;
    const size_t m_firstRef;
};
