/*
 * Keeps a group's command definitions in a map ordered by id and fills it from a customization
 * file or a CUI import. The readers share one path: NewGroupDefinition makes an empty definition,
 * the definition reads itself, and Keep passes it to Add or deletes it. In larger collections
 * look-ups by id go through m_index, which Add and Remove keep in step with the map.
 * AdoptDefinition builds on Find and Add to give an item a definition of its own group.
 */
#include "CFxUIItemDefinitionCollectionImpl.h"

#include "CFxSystemServices.h"
#include "CFxUIImpl.h"
#include "CFxUIItemDefinitionImpl.h"
#include "CFxUIIteratorImpl.h"
#include "FxXmlReader.h"

#include <QDomElement>

#include <tuple>
#include <vector>

namespace {

// A collection smaller than this is searched in its map.
constexpr size_t kIndexedFrom = 64;

CFxUI* Manager() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetUI() : nullptr;
}

// A new definition through the manager, so that its listeners hear of it and it runs in the
// manager's context.
CFxUIItemDefinitionImpl* NewDefinition() {
    CFxUI* ui = Manager();
    CFxUIItemDefinition* made = ui ? ui->CreateItemDefinition(CFxString(), nullptr) : nullptr;
    if (!made)
        return new CFxUIItemDefinitionImpl(CFxString(), nullptr);
    return static_cast<CFxUIItemDefinitionImpl*>(made);
}

// Mirrors NewDefinition: without a manager the definition is deleted directly.
void DeleteDefinition(CFxUIItemDefinition* definition) {
    if (CFxUI* ui = Manager())
        ui->DeleteItemDefinition(definition);
    else
        delete definition;
}

} // namespace

CFxUIItemDefinitionCollectionImpl::~CFxUIItemDefinitionCollectionImpl() {
    Map definitions;
    // The map is emptied before the first deletion, so code that reaches this collection while a
    // definition is being deleted finds no entry pointing to a deleted one.
    definitions.swap(m_definitions);
    m_index.Clear();
    for (const auto& entry : definitions)
        DeleteDefinition(entry.second);
}

bool CFxUIItemDefinitionCollectionImpl::Add(CFxUIItemDefinition* definition) {
    if (!definition)
        return false;
    auto* impl = static_cast<CFxUIItemDefinitionImpl*>(definition);
    // One look-up and one copy of the id: a large file adds many definitions.
    const CFxString& id = impl->IdText();
    if (id.isEmpty())
        return false;
    // A converted file lists its definitions in the map's order: each goes after the last one
    // without a search.
    Map::iterator added;
    // With ids A and C stored, D is hinted to the end, while B or a second C goes through
    // try_emplace, which refuses the C. The comparison must stay strict, or a repeated id would
    // take the hinted path and be reported as added.
    if (m_definitions.empty() || m_definitions.rbegin()->first < id) {
        added = m_definitions.emplace_hint(m_definitions.end(), id, definition);
    } else {
        bool inserted = false;
        std::tie(added, inserted) = m_definitions.try_emplace(id, definition);
        if (!inserted)
            return false;
    }
    // An index not built yet needs nothing here: Build later takes in the whole map.
    if (m_index.IsBuilt())
        m_index.Insert(*added);
    // A definition that already has a group keeps it.
    if (!impl->GetGroup())
        impl->SetGroup(GetItemGroup());
    FxNoteModelChange();
    return true;
}

CFxUIIterator<CFxUIItemDefinition>* CFxUIItemDefinitionCollectionImpl::GetIterator() {
    return new CFxUIIteratorImpl<CFxUIItemDefinition, Map>(m_definitions);
}

CFxUIItemDefinition* CFxUIItemDefinitionCollectionImpl::Find(const CFxString& id) const {
    // With 63 definitions the map is searched; from 64 on the index answers.
    if (m_definitions.size() < kIndexedFrom) {
        const auto found = m_definitions.find(id);
        return found == m_definitions.end() ? nullptr : found->second;
    }
    return FindId(id.str());
}

CFxUIItemDefinition* CFxUIItemDefinitionCollectionImpl::FindId(std::u16string_view id) const {
    if (m_definitions.size() < kIndexedFrom) {
        const auto found = m_definitions.find(CFxString(id.data(), int(id.size())));
        return found == m_definitions.end() ? nullptr : found->second;
    }
    // Runs once; after that the index lives on through Add and Remove, so any new code that
    // changes m_definitions has to update it too.
    if (!m_index.IsBuilt())
        m_index.Build(m_definitions);
    const FxDefinitionIdIndex::Entry* found = m_index.Find(id);
    return found ? found->second : nullptr;
}

bool CFxUIItemDefinitionCollectionImpl::Remove(CFxUIItemDefinition* definition) {
    if (!definition)
        return false;
    const auto found = m_definitions.find(definition->GetId());
    // Another definition may hold the same id, so the pointer is compared as well and only the
    // very definition passed in is taken out.
    if (found == m_definitions.end() || found->second != definition)
        return false;
    // Must come before the map's erase, which destroys the entry that found refers to.
    m_index.Erase(*found);
    m_definitions.erase(found);
    FxNoteModelChange();
    return true;
}

// Walks the whole map, since the index covers ids only; the text must match exactly.
CFxUIItemDefinition* CFxUIItemDefinitionCollectionImpl::FindByCommand(const CFxString& command) const {
    for (const auto& entry : m_definitions) {
        if (entry.second->GetCommand() == command)
            return entry.second;
    }
    return nullptr;
}

CFxUIItemDefinitionImpl* CFxUIItemDefinitionCollectionImpl::NewGroupDefinition() {
    CFxUIItemDefinitionImpl* definition = NewDefinition();
    definition->SetGroup(GetItemGroup());
    return definition;
}

// The definition may be gone on return, so callers must not touch it afterwards. Add refuses an
// empty or repeated id, which is how the first definition of an id wins.
void CFxUIItemDefinitionCollectionImpl::Keep(CFxUIItemDefinitionImpl* definition, bool dropObsolete) {
    if ((dropObsolete && definition->IsObsolete()) || !Add(definition))
        DeleteDefinition(definition);
}

template <class Read>
bool CFxUIItemDefinitionCollectionImpl::ReadEach(const QDomElement& element, const char* tag,
                                                 bool dropObsolete, Read read) {
    if (element.isNull())
        return true;
    const QDomNodeList nodes = element.elementsByTagName(QString::fromLatin1(tag));
    bool ok = true;
    for (int i = 0; i < nodes.count(); ++i) {
        CFxUIItemDefinitionImpl* definition = NewGroupDefinition();
        // After a failed read the remaining nodes are no longer read; their definitions still have
        // an empty id, so Keep deletes them.
        if (ok)
            ok = read(definition, nodes.at(i).toElement());
        Keep(definition, dropObsolete);
    }
    return ok;
}

bool CFxUIItemDefinitionCollectionImpl::ReadXml(const QDomElement& element) {
    return ReadEach(element, "definition", true,
                    [](CFxUIItemDefinitionImpl* definition, const QDomElement& node) {
                        return definition->ReadXml(node);
                    });
}

// Every "definition" at any depth below the element, in document order, like the element reader.
bool CFxUIItemDefinitionCollectionImpl::ReadXml(FxXmlReader& reader) {
    // The depth starts at 1 for the element the reader stands on. With one "definition" inside, it
    // goes 1, 2, 1, 0 and the loop stops on the outer end tag, leaving what follows to the caller.
    for (int depth = 1; depth > 0 && !reader.atEnd();) {
        const FxXmlReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (reader.name() == QLatin1String("definition")) {
                CFxUIItemDefinitionImpl* definition = NewGroupDefinition();
                definition->ReadXml(reader.attributes());
                Keep(definition, true);
            }
        }
    }
    return true;
}

bool CFxUIItemDefinitionCollectionImpl::WriteXml(QDomElement& groupElement) {
    QDomElement element = groupElement.ownerDocument().createElement(QStringLiteral("definitions"));
    groupElement.appendChild(element);
    // Written in id order, so that reading the file back takes the quick append path in Add.
    for (const auto& entry : m_definitions)
        static_cast<CFxUIItemDefinitionImpl*>(entry.second)->WriteXml(element);
    return true;
}

bool CFxUIItemDefinitionCollectionImpl::ImportCui(const QDomElement& element) {
    return ReadEach(element, "MenuMacro", false,
                    [](CFxUIItemDefinitionImpl* definition, const QDomElement& node) {
                        return definition->ImportCui(node);
                    });
}

CFxUIItemDefinition* AdoptDefinition(CFxUIItemDefinition* definition, CFxUIGroup* group) {
    if (!definition)
        return nullptr;
    auto* impl = static_cast<CFxUIItemDefinitionImpl*>(definition);
    if (!impl->GetGroup()) {
        impl->SetGroup(group);
        return definition;
    }
    if (!group || group == impl->GetGroup())
        return definition;
    auto* definitions = static_cast<CFxUIItemDefinitionCollectionImpl*>(group->GetItemDefinitions());
    if (!definitions)
        return definition;
    // The group's own definition wins even if its name or command differs from the one passed in.
    if (CFxUIItemDefinition* own = definitions->Find(definition->GetId()))
        return own;
    auto* copy = new CFxUIItemDefinitionImpl(*impl);
    // The copy constructor takes over the source's group, and Add fills in a group only where none
    // is set, so it has to be replaced here.
    copy->SetGroup(group);
    // Find has just shown that the id is not in the group, so Add refuses only an empty id; the
    // item then keeps the other group's definition.
    if (!definitions->Add(copy)) {
        delete copy;
        return definition;
    }
    // The manager hears of the copy as of any definition it makes, so that its actions run.
    if (auto* ui = dynamic_cast<CFxUIImpl*>(Manager()))
        ui->NotifyItemDefinitionCreated(copy);
    return copy;
}
