// The menu items a stream reader made before the definitions they refer to were read (a file lists
// the definitions last), each with the id of its definition. The list holds the ids' text in large
// blocks of its own: a large file lists hundreds of thousands of references, and a string of its
// own for each would cost an allocation and a free apiece.
#pragma once

#include <QStringRef>

#include <cstddef>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

class CFxUIMenuItemImpl;

// For a menu whose entries are kept as text until first asked for (entriesBelow), the id is one its
// entries refer to: the menu holds a use of that definition for the entry until the entries are
// made.
struct FxMenuDefinitionRef {
    CFxUIMenuItemImpl* item;
    // Text the list holds.
    std::u16string_view id;
    bool entriesBelow;
    // The element had no "name": the entry takes its definition's.
    bool nameFromDefinition;
};

class FxMenuDefinitionRefs {
public:
    // Copies the id's text; an empty id is not added.
    void Add(CFxUIMenuItemImpl* item, const QStringRef& id, bool entriesBelow,
             bool nameFromDefinition = false);
    size_t size() const { return m_refs.size(); }
    // Drops the references added after the first count.
    void Truncate(size_t count);
    std::deque<FxMenuDefinitionRef>::const_iterator begin() const { return m_refs.begin(); }
    std::deque<FxMenuDefinitionRef>::const_iterator end() const { return m_refs.end(); }

private:
    std::u16string_view Keep(const QStringRef& text);

    // A deque grows without moving the references.
    std::deque<FxMenuDefinitionRef> m_refs;
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    size_t m_blockSize = 0;
    size_t m_blockUsed = 0;
};
