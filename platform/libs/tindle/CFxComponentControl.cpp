/*
 * Enables reference-editing buttons by whether an edit is running.
 */
#include "CFxComponentControl.h"

CFxComponentControl::CFxComponentControl(QMainWindow* window, CFxUIItemDefinition* definition, Action action)
    : CFxUIDefinitionControl(window, definition), m_action(action) {
    // By now m_action is set and virtual calls reach IsAvailable here.
    UpdateEnabledState();
}

bool CFxComponentControl::IsAvailable() {
    if (!GetFxDatabase())
        return false;
    const bool editing = !RefEditName().isEmpty();
    return m_action == kEdit ? !editing : editing;
}
