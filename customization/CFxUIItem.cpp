/*
 * Binds an item to its command definition with counted uses and, where the definition belongs to
 * another group, swaps in the one AdoptDefinition returns.
 */
#include "CFxUIItem.h"

#include "CFxUIItemDefinitionCollectionImpl.h"
#include "FxModelHelpers.h"

void CFxUIItem::BindDefinition(CFxUIItemDefinition*& slot, CFxUIItemDefinition* definition) {
    if (slot != definition)
        FxNoteModelChange();
    // Added before the release, so that rebinding the same definition cannot give up its last use
    // in between.
    FxAddUse(definition);
    FxReleaseUse(slot);
    slot = definition;
    CFxUIItemDefinition* adopted = AdoptDefinition(definition, GetItemGroup());
    if (adopted != definition)
        BindDefinition(slot, adopted);
}

void CFxUIItem::JoinGroup(CFxUIItemDefinition*& slot, CFxUIGroup* group) {
    SetItemGroup(group);
    CFxUIItemDefinition* adopted = AdoptDefinition(slot, group);
    if (adopted != slot)
        BindDefinition(slot, adopted);
}
