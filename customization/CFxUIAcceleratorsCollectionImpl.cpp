/*
 * Keeps the list of accelerators in step with the keys on the host windows. Reading XML takes two
 * passes: the list is filled with keys that are stored but not bound, then the last shortcut of a
 * key is bound. A CUI import binds a key as soon as its element is read. Accelerators are made and
 * deleted through the UI manager when there is one, and directly otherwise.
 */
#include "CFxUIAcceleratorsCollectionImpl.h"

#include "CFxUIAcceleratorImpl.h"
#include "FxModelHelpers.h"
#include "FxShortcutHosts.h"
#include "OdError.h"

#include <QDomElement>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Does not return null: when the manager is absent or makes an object of another class, that
// object is deleted and a plain accelerator takes its place.
CFxUIAcceleratorImpl* NewAccelerator() {
    CFxUI* ui = FxUIManager();
    CFxUIAccelerator* made = ui ? ui->CreateAccelerator(nullptr) : nullptr;
    if (auto* accelerator = dynamic_cast<CFxUIAcceleratorImpl*>(made))
        return accelerator;
    delete made;
    return new CFxUIAcceleratorImpl;
}

void DeleteAccelerator(CFxUIAccelerator* accelerator) {
    if (CFxUI* ui = FxUIManager())
        ui->DeleteAccelerator(accelerator);
    else
        delete accelerator;
}

} // namespace

CFxUIAcceleratorsCollectionImpl::~CFxUIAcceleratorsCollectionImpl() {
    std::vector<CFxUIAccelerator*> accelerators;
    // The list is emptied before the first deletion, so that code reached from a deletion finds no
    // entry that is already gone.
    accelerators.swap(m_accelerators);
    for (CFxUIAccelerator* accelerator : accelerators)
        DeleteAccelerator(accelerator);
}

bool CFxUIAcceleratorsCollectionImpl::Add(CFxUIAccelerator* accelerator) {
    if (!accelerator)
        return false;
    auto* impl = dynamic_cast<CFxUIAcceleratorImpl*>(accelerator);
    if (impl && !impl->GetGroup())
        impl->SetGroup(GetItemGroup());
    // Duplicates are not looked for. An accelerator must be added once only, because the
    // destructor deletes every entry.
    m_accelerators.push_back(accelerator);
    FxNoteModelChange();
    return true;
}

// The accelerator leaves the list but is not deleted, so it is the caller's again. Its definition
// is let go and its key unbound before the built-in keys are restored.
bool CFxUIAcceleratorsCollectionImpl::Remove(CFxUIAccelerator* accelerator) {
    const auto found = std::find(m_accelerators.begin(), m_accelerators.end(), accelerator);
    if (found == m_accelerators.end())
        return false;
    m_accelerators.erase(found);
    accelerator->SetDefinition(nullptr);
    RemoveShortcutsByKey(accelerator->GetAccelerator());
    RestorePredefinedShortcuts();
    FxNoteModelChange();
    return true;
}

CFxUIAccelerator* CFxUIAcceleratorsCollectionImpl::GetItem(int index) const {
    if (index < 0 || index >= GetCount())
        throw OdError(eInvalidIndex);
    return m_accelerators[std::size_t(index)];
}

void CFxUIAcceleratorsCollectionImpl::SetGroup(CFxUIGroup* group) {
    SetItemGroup(group);
    for (CFxUIAccelerator* accelerator : m_accelerators) {
        if (auto* impl = dynamic_cast<CFxUIAcceleratorImpl*>(accelerator))
            impl->SetGroup(group);
    }
}

// Leaves key as it was when nothing matches. A null definition matches the first accelerator that
// has none.
bool CFxUIAcceleratorsCollectionImpl::FindByDefinition(const CFxUIItemDefinition* definition,
                                                       QKeySequence& key) const {
    const auto found =
        std::find_if(m_accelerators.begin(), m_accelerators.end(),
                     [definition](CFxUIAccelerator* entry) { return entry->GetDefinition() == definition; });
    if (found == m_accelerators.end())
        return false;
    key = (*found)->GetAccelerator();
    return true;
}

bool CFxUIAcceleratorsCollectionImpl::ReadXml(const QDomElement& element, CFxUIGroup* group) {
    // Each key ends bound to its last shortcut in the list: the keys are bound once the list is
    // read, in the order of their last shortcuts, each once.
    std::vector<std::pair<QKeySequence, CFxUIAcceleratorImpl*>> read;
    for (QDomElement child = FxFirstChild(element, "shortcut"); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("shortcut"))) {
        CFxUIAcceleratorImpl* accelerator = NewAccelerator();
        accelerator->ReadXml(child, group, false);
        // Copied now, because the accelerator may be deleted below while its key is still needed.
        const QKeySequence key = accelerator->GetAccelerator();
        // Deleting an obsolete one removes the shortcuts of its key that earlier ones installed.
        if (accelerator->IsObsolete() || !Add(accelerator)) {
            DeleteAccelerator(accelerator);
            // The null entry stays in the list under its key. If F5 is given first by a valid
            // shortcut and then by an obsolete one, the last entry of F5 is null and F5 is not
            // bound.
            accelerator = nullptr;
        }
        if (!key.isEmpty())
            read.emplace_back(key, accelerator);
    }
    QSet<QKeySequence> bound;
    std::vector<CFxUIAcceleratorImpl*> lastOfKey;
    // Walking backwards meets the last shortcut of a key first. For Ctrl+K to A, F5 to B, Ctrl+K
    // to C this collects C, then B; the second backward walk restores file order and binds B, then
    // C.
    for (auto entry = read.rbegin(); entry != read.rend(); ++entry) {
        if (!bound.contains(entry->first)) {
            bound.insert(entry->first);
            lastOfKey.push_back(entry->second);
        }
    }
    for (auto last = lastOfKey.rbegin(); last != lastOfKey.rend(); ++last)
        if (*last)
            (*last)->BindKey();
    RestorePredefinedShortcuts();
    return true;
}

bool CFxUIAcceleratorsCollectionImpl::WriteXml(QDomElement& element) const {
    for (CFxUIAccelerator* accelerator : m_accelerators) {
        if (auto* impl = dynamic_cast<CFxUIAcceleratorImpl*>(accelerator))
            impl->WriteXml(element);
    }
    return true;
}

bool CFxUIAcceleratorsCollectionImpl::ImportCui(const QDomElement& root, CFxUIGroup* group) {
    bool result = true;
    for (QDomElement child = FxFirstChild(root, "MenuAccelerator"); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("MenuAccelerator"))) {
        CFxUIAcceleratorImpl* accelerator = NewAccelerator();
        result = accelerator->ImportCui(child, group);
        // A failed element is dropped without being added, and the loop goes on with the next one.
        if (!result || !Add(accelerator))
            DeleteAccelerator(accelerator);
    }
    return result;
}
