/*
 * Writes the background picked in the list to the objects the control acts on. Qt emits activated
 * for a user's pick and not when code changes the current index, so filling the list writes
 * nothing.
 */
#include "CFxQtPropertyBackgroundColorComboBox.h"

#include "CFxPropertyDescription.h"
#include "FxOpenObject.h"

CFxQtPropertyBackgroundColorComboBox::CFxQtPropertyBackgroundColorComboBox(
    const CFxPropertyDescription* property, QWidget* parent, OdDbDatabase* database, bool flag)
    : CFxQtComboBox(parent), CFxUIControl(database, flag), m_property(property) {
    connect(this, QOverload<int>::of(&QComboBox::activated), this,
            &CFxQtPropertyBackgroundColorComboBox::ApplyChoice);
}

void CFxQtPropertyBackgroundColorComboBox::ApplyChoice(int index) {
    const std::vector<OdDbObjectId> ids = GetIdArray();
    if (!m_property || ids.empty())
        return;
    // The choices are those of the first object, which the list shows.
    const CFxVariant current = m_property->GetValue(ids.front().openObject().get());
    // The index is checked against the property's present choices, since the list was filled
    // earlier and may hold more entries.
    const CFxVariantCollection* choices = current.GetCollection();
    if (!choices || index < 0 || index >= choices->GetCount())
        return;
    const CFxVariant value = choices->GetAt(index).GetValue();
    ValueModified();
    // An object that does not open for writing is skipped, and the rest still get the value.
    for (const OdDbObjectId& id : ids) {
        OdDbObjectPtr object;
        if (fxOpenObject(object, id, OdDb::kForWrite) == eOk)
            m_property->SetValue(object.get(), value);
    }
}
