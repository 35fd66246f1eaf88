#include "CFxPreferencesDisplayImpl.h"

#include "CFxCommandOutput.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxMainFrame.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"

#include <QMainWindow>
#include <QMetaObject>
#include <QObject>
#include <QToolBar>
#include <QWidget>

namespace {
const char16_t kGroup[] = u"preferences_display";
}

void CFxPreferencesDisplayImpl::Load(const CFxSettings& settings) {
#define FX_LOAD(Type, NAME, DEFAULT) FxLoadOption(settings, kGroup, #NAME, m_##NAME, DEFAULT);
    FX_PREFERENCES_DISPLAY(FX_LOAD)
#undef FX_LOAD
    FxLoadOption(settings, kGroup, "DisplayScrollBars", m_DisplayScrollBars, false);
    FxLoadOption(settings, kGroup, "DisplayLayoutTabs", m_DisplayLayoutTabs, true);
    bool large = false;
    FxLoadOption(settings, kGroup, "UseLargeToolbarsButtons", large, false);
    SetUseLargeToolbarsButtons(large);
}

void CFxPreferencesDisplayImpl::Save(CFxSettings& settings) const {
#define FX_SAVE(Type, NAME, DEFAULT) FxSaveOption(settings, kGroup, #NAME, m_##NAME);
    FX_PREFERENCES_DISPLAY(FX_SAVE)
#undef FX_SAVE
    FxSaveOption(settings, kGroup, "DisplayScrollBars", m_DisplayScrollBars);
    FxSaveOption(settings, kGroup, "DisplayLayoutTabs", m_DisplayLayoutTabs);
    FxSaveOption(settings, kGroup, "UseLargeToolbarsButtons", m_UseLargeToolbarsButtons);
}

void CFxPreferencesDisplayImpl::SetUseLargeToolbarsButtons(const bool& on) {
    if (on == m_UseLargeToolbarsButtons)
        return;
    m_UseLargeToolbarsButtons = on;
    ApplyToolbarIconSize();
}

void ApplyToolbarIconSize() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    QMainWindow* window = frame ? frame->GetMainWindow() : nullptr;
    CFxUI* ui = services ? services->GetUI() : nullptr;
    if (!window || !ui)
        return;
    QList<QToolBar*> toolbars;
    for (QToolBar* toolbar : window->findChildren<QToolBar*>()) {
        if (toolbar->inherits("CFxToolBarImpl"))
            toolbars << toolbar;
    }
    const QSize size = ui->ToolbarIconSize();
    if (!size.isValid())
        return;
    ui->UpdateGroupToolbars();
    for (QToolBar* toolbar : toolbars)
        toolbar->setIconSize(size);
}

namespace {

// Each drawing window answers the call by name, so that this group needs no link to the shell.
void CallOnDocumentWindows(const char* slot, const char* signature, bool on) {
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    if (!documents)
        return;
    for (int i = 0; i < documents->GetDocumentCount(); ++i) {
        CFxDocument* document = documents->GetDocument(std::uint16_t(i));
        QObject* window = document ? document->GetDocumentWindow() : nullptr;
        if (window && window->metaObject()->indexOfMethod(signature) >= 0)
            QMetaObject::invokeMethod(window, slot, Q_ARG(bool, on));
    }
}

} // namespace

void CFxPreferencesDisplayImpl::SetDisplayScrollBars(const bool& on) {
    m_DisplayScrollBars = on;
    CallOnDocumentWindows("ShowScrollBars", "ShowScrollBars(bool)", on);
}

void CFxPreferencesDisplayImpl::SetDisplayLayoutTabs(const bool& on) {
    m_DisplayLayoutTabs = on;
    CallOnDocumentWindows("ShowLayoutTabs", "ShowLayoutTabs(bool)", on);
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    if (CFxStatusBar* bar = frame ? frame->GetFxStatusBar() : nullptr)
        bar->ShowLayoutButtons(!on);
}

bool CFxPreferencesDisplayImpl::IsCommandWindowOption(const char* name) {
    for (const char* option : {"TextFont", "TextFontSize", "TextWinBackgrndColor", "TextWinTextColor"})
        if (qstrcmp(name, option) == 0)
            return true;
    return false;
}

void CFxPreferencesDisplayImpl::ApplyCommandWindowPreferences() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    if (CFxCommandOutput* window = frame ? frame->GetCommandWindow() : nullptr)
        window->ApplyDisplayPreferences();
}

void CFxPreferencesDisplayImpl::RefreshDisplayPreferences() const {
    ApplyToolbarIconSize();
    ApplyCommandWindowPreferences();
}
