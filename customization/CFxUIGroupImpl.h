// A customization group: here its name, file, main flag, command definitions and toolbars, which
// it owns. Menus, the other item kinds and the group's file reading come with the customization
// files.
#pragma once

#include "CFxUI.h"
#include "CFxUIItemDefinitionCollectionImpl.h"
#include "CFxUIToolbarItemCollectionImpl.h"

class CFxUIGroupImpl : public CFxUIGroup {
public:
    explicit CFxUIGroupImpl(const CFxString& name, const CFxString& fileName = CFxString())
        : m_definitions(this), m_toolbars(true, this), m_name(name), m_fileName(fileName) {}
    // The toolbars go before the definitions that their buttons use.
    ~CFxUIGroupImpl() override = default;

    CFxString GetName() const override { return m_name; }
    CFxString GetFileName() const override { return m_fileName; }
    bool IsMain() const override { return m_main; }
    void SetMain(bool main) { m_main = main; }
    CFxUIItemDefinitionCollection* GetItemDefinitions() override { return &m_definitions; }
    CFxUIItemDefinitionCollectionImpl& Definitions() { return m_definitions; }
    CFxUIMenuItem* FindAliasValue(const CFxString&) override { return nullptr; }
    CFxString GetId() const override { return m_name; }
    CFxUIToolbarItemCollection* GetToolbars() override { return &m_toolbars; }
    CFxUIToolbarItemCollection* GetToolbarsInline() override { return &m_toolbars; }

private:
    CFxUIItemDefinitionCollectionImpl m_definitions;
    CFxUIToolbarItemCollectionImpl m_toolbars;
    CFxString m_name;
    CFxString m_fileName;
    bool m_main = false;
};
