/*
 * Holds the display options of a profile and carries some of them over to the open windows. One
 * table of options drives both the defaults and the reading and writing of settings. A setter
 * stores its value through Assign and then calls Act, which drops options without a visible effect
 * and groups that are not the current profile's. What remains goes to the drawing windows and
 * status bar, to the toolbars or to the command window. The two free functions at the end push
 * values without that profile check.
 */
#include "CFxPreferencesDisplayImpl.h"

#include "CFxCommandOutput.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxMainFrame.h"
#include "CFxProfileManager.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"
#include "FxMatrixToolbarEntries.h"

#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>
#include <QToolBar>

// (Type, NAME, DEFAULT, SAVED) in load order. Colours are the stored integers.
#define FX_PREFERENCES_DISPLAY_KEYS(X)                                                                       \
    X(bool, LayoutDisplayMargins, true, true)                                                                \
    X(bool, LayoutDisplayPaper, true, true)                                                                  \
    X(bool, LayoutDisplayPaperShadow, true, true)                                                            \
    X(bool, LayoutShowPlotSetup, true, true)                                                                 \
    X(bool, LayoutCreateViewport, true, true)                                                                \
    X(bool, DisplayScrollBars, false, true)                                                                  \
    X(bool, DisplayScreenMenu, false, true)                                                                  \
    X(bool, DisplayLayoutTabs, true, true)                                                                   \
    X(bool, TrueColorImages, false, true)                                                                    \
    X(int, DockedVisibleLines, 0, true)                                                                      \
    X(int, TextFontStyle, 0, true)                                                                           \
    X(int, TextFontSize, 10, true)                                                                           \
    X(int, HistoryLines, 400, true)                                                                          \
    X(int, GraphicsWinModelBackgrndColor, 0, true)                                                           \
    X(int, ModelCrosshairColor, 16777215, true)                                                              \
    X(int, GraphicsWinLayoutBackgrndColor, 16777215, true)                                                   \
    X(int, TextWinBackgrndColor, 0, true)                                                                    \
    X(int, TextWinTextColor, 16777215, true)                                                                 \
    X(int, LayoutCrosshairColor, 0, true)                                                                    \
    X(int, AutoTrackingVecColor, 16777215, true)                                                             \
    X(int, LayoutAutoTrackingVecColor, 0, true)                                                              \
    X(int, RefeditBackgrndColor, 5987163, false)                                                             \
    X(bool, CrosshairTintMode, true, true)                                                                   \
    X(int, CrosshairXAxisColor, 255, true)                                                                   \
    X(int, CrosshairYAxisColor, 65280, true)                                                                 \
    X(int, CrosshairZAxisColor, 16711680, true)                                                              \
    X(bool, UseLargeToolbarsButtons, false, true)                                                            \
    X(bool, DisplayOptionToolbar, false, true)                                                               \
    X(bool, LineTypeShowDetails, false, true)                                                                \
    X(int, PropertiesWindowDisplayMode, 2, true)                                                             \
    X(int, LargeToolbarsIconSize, 24, true)                                                                  \
    X(int, SmallToolbarsIconSize, 20, true)                                                                  \
    X(bool, ColorComboBoxSortMode, false, true)                                                              \
    X(CFxString, TextFont, CFxString(u"Courier"), true)                                                      \
    X(int, OptionsToolbarMode, 0, true)

namespace {

// Null while the system services or the frame do not exist yet, so callers have to test the
// result.
CFxMainFrame* MainFrame() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetMainFrame() : nullptr;
}

// Each drawing window answers the call by name, so that this group needs no link to the shell.
// The document count is read again after each window.
void CallOnDocumentWindows(const char* slot, const char* signature, bool on) {
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    if (!documents)
        return;
    // Reading the count on each pass keeps the index in range if a call closes or opens a drawing.
    for (int i = 0; i < documents->GetDocumentCount(); ++i) {
        CFxDocument* document = documents->GetDocument(std::uint16_t(i));
        QObject* window = document ? document->GetDocumentWindow() : nullptr;
        // The lookup needs the full signature with its parameter type, while the call below takes
        // the bare name. A window that does not offer the method is passed over, so Qt is not
        // asked to invoke something it cannot find.
        if (window && window->metaObject()->indexOfMethod(signature) >= 0)
            QMetaObject::invokeMethod(window, slot, Q_ARG(bool, on));
    }
}

// Passes no values: the command window is only told to apply its display preferences. Since the
// profile is not checked here, Act does so before calling.
void ApplyCommandWindowPreferences() {
    CFxMainFrame* frame = MainFrame();
    if (CFxCommandOutput* window = frame ? frame->GetCommandWindow() : nullptr)
        window->ApplyDisplayPreferences();
}

} // namespace

CFxPreferencesDisplayImpl::CFxPreferencesDisplayImpl(const CFxProfile* owner)
    : m_owner(owner){FX_PREFERENCES_DISPLAY_KEYS(FX_PREFERENCE_DEFAULT)}

      FX_PREFERENCE_GROUP_IO(CFxPreferencesDisplayImpl, FX_PREFERENCES_DISPLAY_KEYS, u"preferences_display")

          bool CFxPreferencesDisplayImpl::IsCurrentProfiles() const {
    // A group without an owner counts as current, so its setters act on the windows.
    if (!m_owner)
        return true;
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* manager = services ? services->GetProfileManager() : nullptr;
    // Compares addresses only. Without services or a profile manager the answer is false, and an
    // owned group then stores values without touching a window.
    return manager && manager->GetCurrentProfile() == m_owner;
}

// The command window's options and the toolbar size act on a change only; the scroll bars and
// sheet tabs are shown or hidden again with every set.
bool CFxPreferencesDisplayImpl::ActsOnChangeOnly(Option option) {
    // Assign asks this only when the new value equals the old one. Setting TextFontSize to 10
    // while it is 10 ends there, whereas setting DisplayScrollBars to its present value still
    // reaches Act.
    switch (option) {
    case kTextFont:
    case kTextFontSize:
    case kTextWinBackgrndColor:
    case kTextWinTextColor:
    case kUseLargeToolbarsButtons:
        return true;
    default:
        return false;
    }
}

// Assign writes the field before calling this, so the members read below already hold the new
// value.
void CFxPreferencesDisplayImpl::Act(Option option) {
    // Filters first, so that the other options cost no profile lookup. A new option with a visible
    // effect has to be listed here and also get a branch below; without one it would fall into the
    // last else and refresh the command window.
    switch (option) {
    case kDisplayScrollBars:
    case kDisplayLayoutTabs:
    case kTextFont:
    case kTextFontSize:
    case kTextWinBackgrndColor:
    case kTextWinTextColor:
    case kUseLargeToolbarsButtons:
        break;
    default:
        return;
    }
    if (!IsCurrentProfiles())
        return;
    if (option == kDisplayScrollBars) {
        CallOnDocumentWindows("ShowScrollBars", "ShowScrollBars(bool)", m_DisplayScrollBars);
    } else if (option == kDisplayLayoutTabs) {
        CallOnDocumentWindows("ShowLayoutTabs", "ShowLayoutTabs(bool)", m_DisplayLayoutTabs);
        CFxMainFrame* frame = MainFrame();
        // The layout buttons stand in for the tabs: with DisplayLayoutTabs true they get false,
        // and the reverse. The status bar is asked for only once the main window exists.
        if (CFxStatusBar* bar = frame && frame->GetMainWindow() ? frame->GetFxStatusBar() : nullptr)
            bar->ShowLayoutButtons(!m_DisplayLayoutTabs);
    } else if (option == kUseLargeToolbarsButtons) {
        ApplyToolbarIconSize();
    } else {
        // Reached by the four remaining options: text font, font size, background colour and text
        // colour.
        ApplyCommandWindowPreferences();
    }
}

void ApplyToolbarIconSize() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    QMainWindow* window = frame ? frame->GetMainWindow() : nullptr;
    if (!window)
        return;
    // The toolbars are collected before the groups' toolbars are refreshed; one that the refresh
    // deletes drops out of the list.
    QList<QPointer<QToolBar>> toolbars;
    // Searches all levels below the window, and matches the class by name, which leaves other
    // toolbars at their own size.
    for (QToolBar* toolbar : window->findChildren<QToolBar*>())
        if (toolbar->inherits("CFxToolBarImpl"))
            toolbars << toolbar;
    // No null test is needed for services, because a window was found through it above.
    CFxUI* ui = services->GetUI();
    // A default QSize is invalid, so a missing UI model also leaves at the next test, before ui is
    // used again.
    const QSize size = ui ? ui->ToolbarIconSize() : QSize();
    if (!size.isValid())
        return;
    ui->UpdateGroupToolbars();
    // Runs after the refresh, so the size set here is the one that stays on the surviving
    // toolbars.
    for (const QPointer<QToolBar>& toolbar : toolbars)
        if (toolbar)
            toolbar->setIconSize(size);
    // Comes last so that the matrix works out its geometry with the new icon size in place.
    if (QObject* matrix = FxMainWindowMatrixToolbar())
        QMetaObject::invokeMethod(matrix, "UpdateGeometry");
}

// Leaves scroll bars and sheet tabs as they are; those change through their setters.
void RefreshDisplayPreferences() {
    ApplyToolbarIconSize();
    ApplyCommandWindowPreferences();
}
