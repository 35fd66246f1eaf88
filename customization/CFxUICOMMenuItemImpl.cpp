/*
 * Ties a definition with a fresh id to the lifetime of one menu entry, made and deleted through
 * the UI manager when there is one.
 */
#include "CFxUICOMMenuItemImpl.h"

#include "CFxUIItemDefinitionImpl.h"
#include "FxModelHelpers.h"

CFxUICOMMenuItemImpl::CFxUICOMMenuItemImpl()
    : CFxUIMenuItemImpl(kPullDown, CFxString(), CFxString(), CFxString()) {
    CFxUI* ui = FxUIManager();
    m_ownDefinition = ui ? ui->CreateItemDefinition(FxNewUid(), nullptr) : nullptr;
    if (!m_ownDefinition)
        m_ownDefinition = new CFxUIItemDefinitionImpl(FxNewUid(), nullptr);
    SetDefinition(m_ownDefinition);
}

CFxUICOMMenuItemImpl::~CFxUICOMMenuItemImpl() {
    // Unbound first, so that the base destructor does not meet a deleted definition.
    SetDefinition(nullptr);
    if (CFxUI* ui = FxUIManager())
        ui->DeleteItemDefinition(m_ownDefinition);
    else
        delete m_ownDefinition;
}
