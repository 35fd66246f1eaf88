// The undo or redo button of a toolbar: enabled while the active drawing is idle and has a step
// to undo (or redo); it runs its command definition.
#pragma once

#include "CFxUIDefinitionControl.h"

class CFxUndoRedoControl : public CFxUIDefinitionControl {
    Q_OBJECT
public:
    CFxUndoRedoControl(QMainWindow* window, CFxUIItemDefinition* definition, bool redo);
    bool IsRedo() const { return m_redo; }

protected:
    bool IsAvailable() override;

private:
    bool m_redo;
};
