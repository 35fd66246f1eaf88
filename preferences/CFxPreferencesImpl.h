// The twelve preference groups of one profile, held by value in this order; Load and Save pass the
// profile's settings store to each group in the same order.
#pragma once

#include "CFxPreferences.h"
#include "CFxPreferencesDisplayImpl.h"
#include "CFxPreferencesDraftingImpl.h"
#include "CFxPreferencesEnterpointImpl.h"
#include "CFxPreferencesHatchImpl.h"
#include "CFxPreferencesMatrixToolbarImpl.h"
#include "CFxPreferencesOpenSaveImpl.h"
#include "CFxPreferencesOutputImpl.h"
#include "CFxPreferencesPlotSettingsImpl.h"
#include "CFxPreferencesSelectionImpl.h"
#include "CFxPreferencesSystemImpl.h"
#include "CFxPreferencesUserImpl.h"

class CFxProfile;
class OdDbDatabase;

class CFxPreferencesImpl : public CFxPreferences {
public:
    // The groups of the owner profile act on the windows only while it is current; a container
    // without an owner always acts.
    explicit CFxPreferencesImpl(const CFxProfile* owner = nullptr);

    CFxPreferencesDisplay* GetDisplayPreferences() override { return &m_display; }
    CFxPreferencesDrafting* GetDraftingPreferences() override { return &m_drafting; }
    CFxPreferencesOpenSave* GetOpenSavePreferences() override { return &m_openSave; }
    CFxPreferencesOutput* GetOutputPreferences() override { return &m_output; }
    CFxPreferencesPlotSettings* GetPlotSettingsPreferences() override;
    // The group of the database's current layout: model space for the model tab.
    CFxPreferencesPlotSettings* GetPlotSettingsPreferences(OdDbDatabase* database);
    CFxPreferencesSelection* GetSelectionPreferences() override { return &m_selection; }
    CFxPreferencesSystem* GetSystemPreferences() override { return &m_system; }
    CFxPreferencesUser* GetUserPreferences() override { return &m_user; }
    CFxPreferencesEnterpoint* GetEnterpointPreferences() override { return &m_enterpoint; }
    CFxPreferencesMatrixToolbar* GetMatrixToolbarPreferences() override { return &m_matrixToolbar; }
    CFxPreferencesHatch* GetHatchPreferences() override { return &m_hatch; }
    virtual void Load(CFxSettings* settings);
    virtual void Save(CFxSettings* settings);

    // The System group with the options only its implementation offers.
    CFxPreferencesSystemImpl& GetSystemPreferencesImpl() { return m_system; }
    CFxPreferencesUserImpl& GetUserPreferencesImpl() { return m_user; }
    CFxPreferencesOpenSaveImpl& GetOpenSavePreferencesImpl() { return m_openSave; }
    CFxPreferencesPlotSettingsImpl& GetModelSpacePlotSettings() { return m_modelPlotSettings; }
    CFxPreferencesPlotSettingsImpl& GetPaperSpacePlotSettings() { return m_paperPlotSettings; }

private:
    CFxPreferencesDisplayImpl m_display;
    CFxPreferencesDraftingImpl m_drafting;
    CFxPreferencesOpenSaveImpl m_openSave;
    CFxPreferencesOutputImpl m_output;
    CFxModelSpacePreferencesPlotSettingsImpl m_modelPlotSettings;
    CFxPaperSpacePreferencesPlotSettingsImpl m_paperPlotSettings;
    CFxPreferencesSelectionImpl m_selection;
    CFxPreferencesSystemImpl m_system;
    CFxPreferencesUserImpl m_user;
    CFxPreferencesEnterpointImpl m_enterpoint;
    CFxPreferencesMatrixToolbarImpl m_matrixToolbar;
    CFxPreferencesHatchImpl m_hatch;
};
