// The background editor of a property whose value is a list of choices (a viewport's
// background). Its owner fills the list from the property's value, each entry carrying the
// description as user data; choosing an entry writes that choice into the objects the control
// acts on (the ids override, else the main selection set). An entry past the property's choices
// (a "varies" marker) writes nothing.
#pragma once

#include "CFxQtComboBox.h"
#include "CFxUIControl.h"

class CFxPropertyDescription;

class CFxQtPropertyBackgroundColorComboBox : public CFxQtComboBox, public CFxUIControl {
    Q_OBJECT
public:
    CFxQtPropertyBackgroundColorComboBox(const CFxPropertyDescription* property, QWidget* parent = nullptr,
                                         OdDbDatabase* database = nullptr, bool flag = false);

    QWidget* GetWidget() override { return this; }
    // The list belongs to its owner; there is nothing to refresh here.
    void Update() override { SetValid(); }
    const CFxPropertyDescription* GetProperty() const { return m_property; }

    void ApplyChoice(int index);

private:
    const CFxPropertyDescription* m_property;
};
