/*
 * Passes one settings store through all the preference groups of a profile, and picks which of the
 * two plot-settings groups fits a drawing. The overload without a parameter takes the active
 * document's database and hands it to the other overload, which opens the current layout and reads
 * its model flag. The pointers returned are to members of this container, so the caller must not
 * delete them or keep them after it is gone.
 */
#include "CFxPreferencesImpl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "OdDbLayout.h"
#include "OdError.h"

// Only the display group is given the owner; the other groups are built without one.
CFxPreferencesImpl::CFxPreferencesImpl(const CFxProfile* owner) : m_display(owner) {}

void CFxPreferencesImpl::Load(CFxSettings* settings) {
    m_display.Load(settings);
    m_drafting.Load(settings);
    m_openSave.Load(settings);
    m_output.Load(settings);
    m_modelPlotSettings.Load(settings);
    m_paperPlotSettings.Load(settings);
    m_selection.Load(settings);
    m_system.Load(settings);
    m_user.Load(settings);
    m_enterpoint.Load(settings);
    m_matrixToolbar.Load(settings);
    m_hatch.Load(settings);
}

void CFxPreferencesImpl::Save(CFxSettings* settings) {
    m_display.Save(settings);
    m_drafting.Save(settings);
    m_openSave.Save(settings);
    m_output.Save(settings);
    m_modelPlotSettings.Save(settings);
    m_paperPlotSettings.Save(settings);
    m_selection.Save(settings);
    m_system.Save(settings);
    m_user.Save(settings);
    m_enterpoint.Save(settings);
    m_matrixToolbar.Save(settings);
    m_hatch.Save(settings);
}

// The group of the active drawing's current layout. Without an active drawing or its database the
// model-space group serves, so that a caller outside a drawing gets a group rather than a crash.
CFxPreferencesPlotSettings* CFxPreferencesImpl::GetPlotSettingsPreferences() {
    CFxDocument* document = ACTIVE_DOCUMENT();
    return GetPlotSettingsPreferences(document ? document->GetFxDatabase() : nullptr);
}

CFxPreferencesPlotSettings* CFxPreferencesImpl::GetPlotSettingsPreferences(OdDbDatabase* database) {
    if (!database)
        return &m_modelPlotSettings;
    OdDbObjectPtr object = database->currentLayoutId().openObject(OdDb::kForRead);
    // A layout that can't be opened falls back to model space, whereas an object of another class
    // throws below.
    if (object.isNull())
        return &m_modelPlotSettings;
    OdDbLayoutPtr layout = OdDbLayout::cast(object);
    if (layout.isNull())
        throw OdError_NotThatKindOfClass(object->isA(), OdDbLayout::desc());
    // The flag is copied out first, because the layout must not be used once both pointers have
    // let go of it.
    const bool model = layout->modelType();
    layout.release();
    object.release();
    if (model)
        return &m_modelPlotSettings;
    return &m_paperPlotSettings;
}
