// A menu entry that an automation client makes: it comes with a command definition of its own,
// which it deletes when it goes. The customization writers skip it, so it never reaches a file.
#pragma once

#include "CFxUIMenuItemImpl.h"

class CFxUICOMMenuItemImpl : public CFxUIMenuItemImpl {
public:
    CFxUICOMMenuItemImpl();
    ~CFxUICOMMenuItemImpl() override;
    CFxUICOMMenuItemImpl(const CFxUICOMMenuItemImpl&) = delete;
    CFxUICOMMenuItemImpl& operator=(const CFxUICOMMenuItemImpl&) = delete;

    bool IsCOMItem() const override { return true; }
    CFxUIItemDefinition* GetOwnDefinition() const { return m_ownDefinition; }

private:
    CFxUIItemDefinition* m_ownDefinition = nullptr;
};
