// A command definition of a customization group: the id that items refer to, the display name,
// the command macro, the description and the two icons. This is the least form the toolbars need;
// reading and writing definitions, their use count and CUI import come with the group files.
#pragma once

#include "CFxUIContextImpl.h"

class CFxUIItemDefinitionImpl : public CFxUIItemDefinition {
public:
    CFxUIItemDefinitionImpl(const CFxString& id, const CFxString& name, const CFxString& command,
                            const CFxString& description = CFxString())
        : m_id(id), m_name(name), m_command(command), m_description(description) {}

    CFxString GetId() const override { return m_id; }
    CFxString GetName() const override { return m_name; }
    CFxString GetDescription() const override { return m_description; }
    CFxString GetCommand() const override { return m_command; }
    QIcon GetLargeIcon() const override { return m_largeIcon; }
    QIcon GetSmallIcon() const override { return m_smallIcon; }
    void SetLargeIcon(const QIcon& icon) { m_largeIcon = icon; }
    void SetSmallIcon(const QIcon& icon) { m_smallIcon = icon; }
    // A copied definition executes itself, not the one it was copied from.
    CFxUIContext* GetContext() override {
        m_context = CFxUIContextImpl(this);
        return &m_context;
    }

private:
    CFxString m_id;
    CFxString m_name;
    CFxString m_command;
    CFxString m_description;
    QIcon m_largeIcon;
    QIcon m_smallIcon;
    CFxUIContextImpl m_context;
};
