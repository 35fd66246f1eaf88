// An item that runs one command definition of its group under a name of its own (a shortcut key,
// a mouse button): it holds one use of the definition.
#pragma once

#include "CFxString.h"
#include "CFxUIItem.h"

template <class Interface> class CFxUIBoundItem : public CFxUIItemOf<Interface> {
public:
    CFxString GetName() const override { return m_name; }
    void SetName(const CFxString& name) override { FxKeepValue(m_name, name); }
    // Takes a definition of its own group: one of another group is replaced by the own group's
    // definition of that id, copied into the group when it has none.
    void SetDefinition(CFxUIItemDefinition* definition) override {
        this->BindDefinition(m_definition, definition);
    }
    CFxUIItemDefinition* GetDefinition() const override { return m_definition; }
    virtual void SetGroup(CFxUIGroup* group) { this->JoinGroup(m_definition, group); }

protected:
    CFxUIItemDefinition* m_definition = nullptr;
    CFxString m_name;
};
