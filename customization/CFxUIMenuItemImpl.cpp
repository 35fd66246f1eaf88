#include "CFxUIMenuItemImpl.h"

#include "CFxUIGroupImpl.h"
#include "CFxUIItemDefinitionCollectionImpl.h"
#include "FxKeptEntries.h"
#include "FxModelHelpers.h"
#include "FxXmlReader.h"

#include <QDomElement>

#include <utility>

namespace {

// The nesting level of the menus whose entries are kept as text: the menus of a list.
constexpr int kKeptDepth = 1;

CFxUIGroupImpl* GroupImpl(CFxUIGroup* group) {
    return dynamic_cast<CFxUIGroupImpl*>(group);
}

// The text of the first element of that tag name below element.
QString TextBelow(const QDomElement& element, const char* tag) {
    return FxFirstBelow(element, tag).text();
}

} // namespace

CFxUIMenuItemImpl::CFxUIMenuItemImpl(int type, const CFxString& objectClass, const CFxString& commandName,
                                     const CFxString& uid)
    : m_type(type), m_objectClass(objectClass), m_commandName(commandName), m_uid(uid) {
    if (m_type != kPullDown && m_uid.isEmpty())
        m_uid = FxNewUid();
}

// The copy holds a use of its own, so that deleting it (and every context menu is copied when it
// is shown) leaves the definition's count as it was.
CFxUIMenuItemImpl::CFxUIMenuItemImpl(const CFxUIMenuItemImpl& other)
    : CFxUIMenuItem(), CFxUIItem(other), m_definition(other.m_definition), m_parent(other.m_parent),
      m_subItems(other.Entries()), m_name(other.m_name), m_type(other.m_type),
      m_objectClass(other.m_objectClass), m_commandName(other.m_commandName), m_aliases(other.m_aliases),
      m_uid(other.m_uid), m_referencedUid(other.m_referencedUid) {
    FxAddUse(m_definition);
}

// The item's aliases leave the group's table with it, so that no macro finds a deleted menu.
CFxUIMenuItemImpl::~CFxUIMenuItemImpl() {
    ReleaseHeldUses();
    FxReleaseUse(m_definition);
    if (CFxUIGroupImpl* group = GroupImpl(GetItemGroup())) {
        for (const CFxString& alias : m_aliases)
            group->ForgetAlias(alias, this);
    }
}

void CFxUIMenuItemImpl::AddAlias(const CFxString& alias) {
    if (alias.isEmpty())
        return;
    m_aliases.push_back(alias);
    FxNoteModelChange();
}

void CFxUIMenuItemImpl::SetDefinition(CFxUIItemDefinition* definition) {
    BindDefinition(m_definition, definition);
}

void CFxUIMenuItemImpl::MakeSeparator() {
    SetDefinition(nullptr);
    FxKeepValue(m_name, CFxString());
}

void CFxUIMenuItemImpl::SetGroup(CFxUIGroup* group) {
    // Kept entries are made in the group they were read for.
    if (group != GetItemGroup())
        Entries();
    SetItemGroup(group);
    m_subItems.SetGroup(group);
    JoinGroup(m_definition, group);
}

void CFxUIMenuItemImpl::CopyContents(const CFxUIMenuItemImpl& other) {
    FxNoteModelChange();
    Entries().AppendCopies(other.Entries());
    // Taken with a use of its own: the other item may go while this one keeps the definition.
    FxAddUse(other.m_definition);
    FxReleaseUse(m_definition);
    m_definition = other.m_definition;
    m_parent = other.m_parent;
    m_name = other.m_name;
    m_type = other.m_type;
    m_objectClass = other.m_objectClass;
    m_commandName = other.m_commandName;
    SetObsolete(other.IsObsolete());
}

void CFxUIMenuItemImpl::ResolvePopMenuRefs(CFxUIMenuItemCollectionImpl& pool, int depth) {
    if (depth >= CFxUIMenuItemCollectionImpl::kMaxMenuDepth)
        return;
    for (int i = 0; i < Entries().GetCount(); ++i) {
        auto* sub = dynamic_cast<CFxUIMenuItemImpl*>(m_subItems.GetItem(i));
        if (!sub || sub->m_referencedUid.isEmpty())
            continue;
        if (auto* referred = dynamic_cast<CFxUIMenuItemImpl*>(pool.FindByUID(sub->m_referencedUid))) {
            sub->CopyContents(*referred);
            pool.Remove(referred);
            FxDeleteMenuItem(referred);
        }
        sub->ResolvePopMenuRefs(pool, depth + 1);
    }
}

void CFxUIMenuItemImpl::EnterAlias(const CFxString& alias, CFxUIGroup* group) {
    if (CFxUIGroupImpl* impl = GroupImpl(group))
        impl->SetAlias(alias, this);
}

bool CFxUIMenuItemImpl::ReadXml(const QDomElement& element, CFxUIGroup* group, int depth) {
    m_uid = CFxString(element.attribute(QStringLiteral("UID")));
    m_type = element.attribute(QStringLiteral("type")).toInt();
    m_name = CFxString(element.attribute(QStringLiteral("name")));
    ResolveDefinition(FxFindDefinition(group, element.attribute(QStringLiteral("definition_ref"))),
                      !element.hasAttribute(QStringLiteral("name")));
    const QDomElement aliases = FxFirstChild(element, "aliases");
    for (QDomElement alias = FxFirstChild(aliases, "alias"); !alias.isNull();
         alias = alias.nextSiblingElement(QStringLiteral("alias"))) {
        ReadAlias(alias.attribute(QStringLiteral("Alias")), group);
    }
    SetObsolete(FxIsTrueAttribute(element, "obsolete"));
    m_subItems.ReadXml(element, group, depth);
    return true;
}

void CFxUIMenuItemImpl::ResolveDefinition(CFxUIItemDefinition* definition, bool nameFromDefinition) {
    SetDefinition(definition);
    if (definition && nameFromDefinition)
        m_name = definition->GetName();
}

void CFxUIMenuItemImpl::ReadAlias(const QString& text, CFxUIGroup* group) {
    const int underscore = text.indexOf(QLatin1Char('_'));
    if (underscore >= 0 && text.left(underscore) == QLatin1String("OBJECT"))
        m_objectClass = CFxString(text.mid(underscore + 1));
    m_aliases.push_back(CFxString(text));
    EnterAlias(CFxString(text), group);
}

bool CFxUIMenuItemImpl::ReadXml(FxXmlReader& reader, CFxUIGroup* group, FxMenuDefinitionRefs& refs,
                                int depth) {
    {
        // The attributes are read before the entries: the reader's change as it moves on.
        const FxXmlAttributes& attributes = reader.attributes();
        m_uid = FxAttributeText(attributes, "UID");
        const bool named = attributes.hasAttribute(QLatin1String("name"));
        refs.Add(this, attributes.value(QLatin1String("definition_ref")), false, !named);
        m_type = attributes.value(QLatin1String("type")).toInt();
        m_name = FxAttributeText(attributes, "name");
        SetObsolete(FxIsTrueAttribute(attributes, "obsolete"));
    }
    // The first "aliases" child holds the aliases; the "menu" children are the entries.
    bool aliasesRead = false;
    const bool keep = depth == kKeptDepth;
    FxKeptEntries kept(m_keptEntries, refs, this);
    while (reader.readNextStartElement()) {
        if (!aliasesRead && reader.name() == QLatin1String("aliases")) {
            aliasesRead = true;
            while (reader.readNextStartElement()) {
                if (reader.name() == QLatin1String("alias"))
                    ReadAlias(reader.attributes().value(QLatin1String("Alias")).toString(), group);
                reader.skipCurrentElement();
            }
        } else if (depth < CFxUIMenuItemCollectionImpl::kMaxMenuDepth &&
                   reader.name() == QLatin1String("menu")) {
            if (keep)
                kept.Copy(reader);
            else
                m_subItems.ReadItem(reader, group, refs, depth + 1);
        } else {
            reader.skipCurrentElement();
        }
    }
    if (!kept.Finish()) {
        m_keptEntries.clear();
    } else if (kept.HasAliases()) {
        // The group's alias table lists an entry's aliases from the start: the entries are made
        // now, and refer to their definitions themselves.
        kept.DropRefs();
        MakeKeptEntries(&refs);
    }
    return true;
}

void CFxUIMenuItemImpl::HoldUseForEntry(CFxUIItemDefinition* definition) {
    if (!definition)
        return;
    FxAddUse(definition);
    m_heldUses.push_back(definition);
}

void CFxUIMenuItemImpl::ReleaseHeldUses() {
    std::vector<CFxUIItemDefinition*> held;
    held.swap(m_heldUses);
    for (CFxUIItemDefinition* definition : held)
        FxReleaseUse(definition);
}

CFxUIMenuItemCollectionImpl& CFxUIMenuItemImpl::Entries() {
    if (!m_keptEntries.isEmpty())
        MakeKeptEntries(nullptr);
    return m_subItems;
}

const CFxUIMenuItemCollectionImpl& CFxUIMenuItemImpl::Entries() const {
    return const_cast<CFxUIMenuItemImpl*>(this)->Entries();
}

void CFxUIMenuItemImpl::MakeKeptEntries(FxMenuDefinitionRefs* refs) {
    // The items are those the file held: making them changes nothing that is kept.
    const FxQuietModelScope quiet;
    const QByteArray text = m_keptEntries;
    m_keptEntries.clear();
    CFxUIGroup* group = GetItemGroup();
    FxMenuDefinitionRefs own;
    FxXmlReader reader(text);
    if (reader.readNextStartElement()) {
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("menu"))
                m_subItems.ReadItem(reader, group, refs ? *refs : own, kKeptDepth + 1);
            else
                reader.skipCurrentElement();
        }
    }
    CFxUIItemDefinitionCollection* definitions = group ? group->GetItemDefinitions() : nullptr;
    for (const FxMenuDefinitionRef& ref : own)
        ref.item->ResolveDefinition(
            definitions ? definitions->Find(CFxString(ref.id.data(), int(ref.id.size()))) : nullptr,
            ref.nameFromDefinition);
    // The entries hold their own uses now.
    ReleaseHeldUses();
}

bool CFxUIMenuItemImpl::WriteXml(QDomElement& parent) const {
    QDomElement element = parent.ownerDocument().createElement(QStringLiteral("menu"));
    parent.appendChild(element);
    if (!m_uid.isEmpty())
        element.setAttribute(QStringLiteral("UID"), m_uid.toQString());
    // An entry named as its definition is written without a name, which the reader takes from
    // the definition: a converted menu with an id on every entry stays within three times the
    // size of its source.
    if (!m_definition || m_name.isEmpty() || m_name != m_definition->GetName())
        element.setAttribute(QStringLiteral("name"), m_name.toQString());
    // Separators and sub-menus refer to no definition: the reader takes a missing one as none.
    if (m_definition)
        element.setAttribute(QStringLiteral("definition_ref"), m_definition->GetId().toQString());
    if (m_type != kPullDown)
        element.setAttribute(QStringLiteral("type"), m_type);
    if (!m_aliases.empty()) {
        QDomElement aliases = parent.ownerDocument().createElement(QStringLiteral("aliases"));
        element.appendChild(aliases);
        for (const CFxString& alias : m_aliases) {
            QDomElement entry = parent.ownerDocument().createElement(QStringLiteral("alias"));
            entry.setAttribute(QStringLiteral("Alias"), alias.toQString());
            aliases.appendChild(entry);
        }
    }
    if (IsObsolete())
        element.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
    return Entries().WriteXml(element);
}

bool CFxUIMenuItemImpl::ImportCuiPopMenu(const QDomElement& element, CFxUIGroup* group) {
    m_uid = CFxString(element.attribute(QStringLiteral("UID")));
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString name = child.localName().isEmpty() ? child.tagName() : child.localName();
        if (name == QLatin1String("Alias")) {
            const CFxString alias(child.text());
            AddAlias(alias);
            if (!alias.isEmpty())
                EnterAlias(alias, group);
        } else if (name == QLatin1String("Name")) {
            m_name = CFxString(child.text());
        } else if (name == QLatin1String("PopMenuItem")) {
            auto* entry = new CFxUIMenuItemImpl(kPullDown, CFxString(), CFxString(), CFxString());
            if (entry->ImportCui(child, group))
                m_subItems.Add(entry);
            else
                delete entry;
        } else if (name == QLatin1String("PopMenuRef")) {
            auto* entry = new CFxUIMenuItemImpl(kPullDown, CFxString(), CFxString(), CFxString());
            entry->m_uid = CFxString(child.attribute(QStringLiteral("UID")));
            entry->SetReferencedUID(child.attribute(QStringLiteral("pUID")));
            m_subItems.Add(entry);
        }
    }
    return false;
}

bool CFxUIMenuItemImpl::ImportCui(const QDomElement& element, CFxUIGroup* group) {
    m_uid = CFxString(element.attribute(QStringLiteral("UID")));
    if (element.attribute(QStringLiteral("IsSeparator")) == QLatin1String("true")) {
        MakeSeparator();
        return true;
    }
    m_name = CFxString(TextBelow(element, "NameRef"));
    const QString id = FxFirstBelow(element, "MacroRef").attribute(QStringLiteral("MenuMacroID"));
    CFxUIItemDefinition* definition = FxFindDefinition(group, id);
    if (!definition)
        return false;
    SetDefinition(definition);
    return true;
}
