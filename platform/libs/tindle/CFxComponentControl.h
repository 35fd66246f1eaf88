// A button of the reference-editing toolbar: starting an edit is possible while none runs, the
// other steps only during one. It runs its command definition.
#pragma once

#include "CFxUIDefinitionControl.h"

class CFxComponentControl : public CFxUIDefinitionControl {
    Q_OBJECT
public:
    enum Action {
        kEdit = 0,
        kAddElements = 1,
        kRemoveElements = 2,
        kEditBasePoint = 3,
        kSave = 4,
        kClose = 5
    };

    CFxComponentControl(QMainWindow* window, CFxUIItemDefinition* definition, Action action);
    Action GetAction() const { return m_action; }

protected:
    bool IsAvailable() override;

private:
    Action m_action;
};
