/*
 * Holds override keys in the order they were added and moves them between the model and XML. Both
 * readers make a key with NewKey, let it read its element and hand it to Add; a key that is not
 * kept goes to DeleteKey. Add and Remove report each change through FxNoteModelChange, while
 * lookups and writing leave the list alone.
 */
#include "CFxUITempOverrideKeysCollectionImpl.h"

#include "CFxUITempOverrideKeyImpl.h"
#include "FxModelHelpers.h"
#include "OdError.h"

#include <QDomElement>

#include <algorithm>

namespace {

// Never returns null, so the readers use the key unchecked. Without a UI manager, or when it makes
// a key of another class, a plain new key stands in.
CFxUITempOverrideKeyImpl* NewKey() {
    CFxUI* ui = FxUIManager();
    CFxUITempOverrideKey* made = ui ? ui->CreateTempOverrideKey() : nullptr;
    if (auto* key = dynamic_cast<CFxUITempOverrideKeyImpl*>(made))
        return key;
    delete made;
    return new CFxUITempOverrideKeyImpl;
}

void DeleteKey(CFxUITempOverrideKey* key) {
    if (CFxUI* ui = FxUIManager())
        ui->DeleteTempOverrideKey(key);
    else
        delete key;
}

} // namespace

// The list is emptied before the first delete, so code called back from the UI manager finds no
// half-deleted keys in it.
CFxUITempOverrideKeysCollectionImpl::~CFxUITempOverrideKeysCollectionImpl() {
    std::vector<CFxUITempOverrideKey*> keys;
    keys.swap(m_keys);
    for (CFxUITempOverrideKey* key : keys)
        DeleteKey(key);
}

bool CFxUITempOverrideKeysCollectionImpl::Add(CFxUITempOverrideKey* key) {
    if (!key)
        return false;
    auto* impl = dynamic_cast<CFxUITempOverrideKeyImpl*>(key);
    // A key that already has a group keeps it.
    if (impl && !impl->GetGroup())
        impl->SetItemGroup(GetItemGroup());
    m_keys.push_back(key);
    FxNoteModelChange();
    return true;
}

// The key is only unlisted, not deleted; the caller owns it from here on.
bool CFxUITempOverrideKeysCollectionImpl::Remove(CFxUITempOverrideKey* key) {
    const auto found = std::find(m_keys.begin(), m_keys.end(), key);
    if (found != m_keys.end())
        m_keys.erase(found);
    FxNoteModelChange();
    return true;
}

// With three keys, 0 to 2 are valid; -1 and 3 throw.
CFxUITempOverrideKey* CFxUITempOverrideKeysCollectionImpl::GetItem(int index) const {
    if (index < 0 || index >= GetCount())
        throw OdError(eInvalidIndex);
    return m_keys[std::size_t(index)];
}

// The first match in list order wins when keys share an accelerator.
CFxUITempOverrideKey* CFxUITempOverrideKeysCollectionImpl::FindByKey(const QKeySequence& key) const {
    const auto found = std::find_if(m_keys.begin(), m_keys.end(), [&key](CFxUITempOverrideKey* entry) {
        return entry->GetAccelerator() == key;
    });
    return found == m_keys.end() ? nullptr : *found;
}

bool CFxUITempOverrideKeysCollectionImpl::ReadXml(const QDomElement& element) {
    for (QDomElement child = FxFirstChild(element, "key"); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("key"))) {
        CFxUITempOverrideKeyImpl* key = NewKey();
        key->ReadXml(child);
        if (key->IsObsolete() || !Add(key))
            DeleteKey(key);
    }
    return true;
}

bool CFxUITempOverrideKeysCollectionImpl::WriteXml(QDomElement& element) const {
    for (CFxUITempOverrideKey* key : m_keys) {
        // Keys of another implementation have no WriteXml here and are passed over.
        if (auto* impl = dynamic_cast<CFxUITempOverrideKeyImpl*>(key))
            impl->WriteXml(element);
    }
    return true;
}

bool CFxUITempOverrideKeysCollectionImpl::ImportCui(const QDomElement& root, CFxUIGroup* group) {
    for (QDomElement child = FxFirstChild(root, "Override"); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("Override"))) {
        CFxUITempOverrideKeyImpl* key = NewKey();
        key->ImportCui(child, group);
        if (!Add(key))
            DeleteKey(key);
    }
    return true;
}
