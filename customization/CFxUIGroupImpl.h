// A customization group: here its name and its toolbars, which it owns. Menus, definitions and
// the group's files come with the customization files.
#pragma once

#include "CFxUI.h"
#include "CFxUIToolbarItemCollectionImpl.h"

class CFxUIGroupImpl : public CFxUIGroup {
public:
    explicit CFxUIGroupImpl(const CFxString& name) : m_name(name), m_toolbars(true, this) {}

    CFxUIMenuItem* FindAliasValue(const CFxString&) override { return nullptr; }
    CFxString GetName() const override { return m_name; }
    CFxString GetId() const override { return m_name; }
    CFxUIToolbarItemCollection* GetToolbars() override { return &m_toolbars; }
    CFxUIToolbarItemCollection* GetToolbarsInline() override { return &m_toolbars; }

private:
    CFxString m_name;
    CFxUIToolbarItemCollectionImpl m_toolbars;
};
