// A group's command definitions, keyed by id in id order; the collection owns them and hands them
// to the UI manager for deletion, so that its listeners hear of it.
#pragma once

#include "CFxUI.h"
#include "CFxUIItem.h"
#include "FxDefinitionIdIndex.h"

#include <map>
#include <string_view>

class CFxUIItemDefinitionImpl;
class CFxUIItemDefinitionImpl;
class QDomElement;
class FxXmlReader;

class CFxUIItemDefinitionCollectionImpl : public CFxUIItemDefinitionCollection, public CFxUIItem {
public:
    using Map = std::map<CFxString, CFxUIItemDefinition*>;

    explicit CFxUIItemDefinitionCollectionImpl(CFxUIGroup* group = nullptr) { SetItemGroup(group); }
    ~CFxUIItemDefinitionCollectionImpl() override;
    CFxUIItemDefinitionCollectionImpl(const CFxUIItemDefinitionCollectionImpl&) = delete;
    CFxUIItemDefinitionCollectionImpl& operator=(const CFxUIItemDefinitionCollectionImpl&) = delete;

    bool Add(CFxUIItemDefinition* definition) override;
    CFxUIIterator<CFxUIItemDefinition>* GetIterator() override;
    CFxUIItemDefinition* Find(const CFxString& id) const override;
    CFxUIItemDefinition* FindId(std::u16string_view id) const;

    // Takes the definition's entry out; the definition is not deleted.
    bool Remove(CFxUIItemDefinition* definition);
    // The first definition in id order whose command is that text.
    CFxUIItemDefinition* FindByCommand(const CFxString& command) const;
    int GetCount() const { return int(m_definitions.size()); }

    // The "definitions" element: every "definition" below it; obsolete, id-less and repeated ids
    // are dropped, the first of an id wins.
    bool ReadXml(const QDomElement& element);
    // The same from a stream reader standing on the "definitions" element; it is left on its end.
    bool ReadXml(FxXmlReader& reader);
    bool WriteXml(QDomElement& groupElement);
    // Every "MenuMacro" below a CUI "MacroGroup" element.
    bool ImportCui(const QDomElement& element);

private:
    // Reads each element named tag below element into a new definition with read, and keeps the
    // ones that Add accepts.
    template <class Read>
    bool ReadEach(const QDomElement& element, const char* tag, bool dropObsolete, Read read);
    // A new definition of the group, to be read.
    CFxUIItemDefinitionImpl* NewGroupDefinition();
    // Adds a definition just read; one that Add refuses, or an obsolete one with dropObsolete, is
    // deleted.
    void Keep(CFxUIItemDefinitionImpl* definition, bool dropObsolete);

    Map m_definitions;
    // Built at the first look-up of a large collection, then kept with the map.
    mutable FxDefinitionIdIndex m_index;
};

// Gives an item's definition to the item's group: a definition without a group joins it (without
// entering its collection); one of another group is replaced by the group's definition of that id,
// or by a copy added to the group. Returns the definition the item should refer to.
CFxUIItemDefinition* AdoptDefinition(CFxUIItemDefinition* definition, CFxUIGroup* group);
