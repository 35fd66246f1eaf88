// The preference groups against open drawings and the main window: which plot-settings group the
// active drawing's layout picks, which display setters reach the command window and the drawing
// windows, and that another profile's groups leave them alone.

#include "CFxCommandOutput.h"
#include "CFxPreferencesImpl.h"
#include "FxTestProfile.h"
#include "ShellTestSupport.h"

#include "../ui/MemorySettings.h"

#include <QScrollBar>

namespace {

// Counts the refreshes the display options ask of the command window.
class CountingCommandWindow : public CFxCommandOutput {
public:
    void WriteOutput(const CFxString&, CFxDocument*) override {}
    void WriteMessage(const CFxString&, CFxDocument*) override {}
    // No document is current here; the tests pick the active drawing through the document manager
    // instead.
    CFxDocument* GetCurrentDocument() override { return nullptr; }
    // Adds one per call and touches no window, so a test that sets refreshes to 0 before an action
    // can read the number of requests directly.
    void ApplyDisplayPreferences() override { ++refreshes; }
    int refreshes = 0;
};

// Stands in for the shell's services and owns the profile it hands out, while shared and
// commandWindow are borrowed pointers that stay null until SetUp fills them.
class PreferenceServices : public ShellServices {
public:
    CFxProfileManager* GetProfileManager() override { return &profile; }
    CFxDocumentManager* GetDocumentManager() override { return shared; }
    CFxCommandOutput* GetCommandWindow() const override { return commandWindow; }
    FxTestProfile profile;
    CFxDocumentManager* shared = nullptr;
    CFxCommandOutput* commandWindow = nullptr;
};

class DisplayPreferencesTest : public ShellTest {
protected:
    // The fields are filled before the object is registered, so code that asks through the system
    // services does not meet a null document manager or command window.
    void SetUp() override {
        ShellTest::SetUp();
        preferenceServices.host = &hostServices;
        preferenceServices.window = &window;
        // Both service objects share one document manager, so a drawing added through the base
        // fixture is also the one the preferences find.
        preferenceServices.shared = &services.documents;
        preferenceServices.commandWindow = &commandWindow;
        SetFxSystemServices(&preferenceServices);
    }
    // The current profile's groups act on the windows; another profile's do not.
    CFxProfile* CurrentProfile() { return &preferenceServices.profile; }

    PreferenceServices preferenceServices;
    CountingCommandWindow commandWindow;
    // The services do not hand this one out, so preferences built on it belong to a profile that
    // is not current.
    FxTestProfile otherProfile;
};

// Compares the addresses of the two groups, not their values, so equal settings in both could not
// hide a wrong pick.
TEST_F(DisplayPreferencesTest, PlotSettingsFollowTheActiveDrawingsLayout) {
    CFxPreferencesImpl preferences(CurrentProfile());
    CFxPreferencesPlotSettings* model = &preferences.GetModelSpacePlotSettings();
    CFxPreferencesPlotSettings* paper = &preferences.GetPaperSpacePlotSettings();
    // No drawing: the model-space group rather than a crash.
    EXPECT_EQ(preferences.GetPlotSettingsPreferences(), model);

    CFxDocumentImpl* document = AddDocument(1, true);
    CFxDatabaseImplPtr drawing = NewDrawing();
    document->AttachDatabase(drawing.get());
    EXPECT_EQ(preferences.GetPlotSettingsPreferences(), model);
    // Only the drawing changes here; the same preferences object is asked again, so the group has
    // to be chosen at each call and not once at construction.
    drawing->setCurrentLayout(OdString("Layout1"));
    EXPECT_EQ(preferences.GetPlotSettingsPreferences(), paper);
    drawing->setCurrentLayout(OdString("Model"));
    EXPECT_EQ(preferences.GetPlotSettingsPreferences(), model);
}

TEST_F(DisplayPreferencesTest, FirstLoadRefreshesTheCommandWindowOncePerChangedOption) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> stored;
        int refreshes;
    };
    // Refreshes count changed options, not stored keys: four keys that repeat the constructor's
    // values ask for none, while a new font and a new background ask for two, one each.
    const Case cases[] = {
        {"nothing stored", {}, 0},
        {"the constructor's values stored",
         {{"TextFontSize", "10"},
          {"TextWinBackgrndColor", "0"},
          {"TextWinTextColor", "16777215"},
          {"TextFont", "Courier"}},
         0},
        {"another font", {{"TextFont", "Arial"}}, 1},
        {"another font and background", {{"TextFont", "Arial"}, {"TextWinBackgrndColor", "255"}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySettings settings;
        // Keys are stored in lower case below their group, so "TextFont" becomes
        // "preferences_display/textfont".
        for (const auto& key : c.stored)
            settings.values.insert(QString("preferences_display/%1").arg(key.first).toLower(), key.second);
        settings.Open();
        // Cleared before the constructor runs, so a refresh asked while the groups are being built
        // would be counted along with those from Load.
        commandWindow.refreshes = 0;
        CFxPreferencesImpl preferences(CurrentProfile());
        preferences.Load(&settings);
        EXPECT_EQ(commandWindow.refreshes, c.refreshes);

        // Another profile's groups store the values and leave the window alone.
        commandWindow.refreshes = 0;
        CFxPreferencesImpl other(&otherProfile);
        other.Load(&settings);
        EXPECT_EQ(commandWindow.refreshes, 0);
        // No refresh would also fit a Load that read nothing; equal fonts show that the value did
        // arrive.
        EXPECT_EQ(other.GetDisplayPreferences()->GetTextFont(),
                  preferences.GetDisplayPreferences()->GetTextFont());
    }
}

TEST_F(DisplayPreferencesTest, ScrollBarsFollowEverySetOfTheCurrentProfileOnly) {
    CFxDocumentImpl* document = AddDocument(1, true);
    CFxDatabaseImplPtr drawing = NewDrawing();
    document->AttachDatabase(drawing.get());
    auto* frame = static_cast<CFxDocumentWindow*>(document->GetDocumentWindow());
    ASSERT_NE(frame, nullptr);
    QScrollBar* bar = frame->GetVerticalScrollBar();

    CFxPreferencesImpl preferences(CurrentProfile());
    CFxPreferencesDisplay* display = preferences.GetDisplayPreferences();
    display->SetDisplayScrollBars(false);
    // Shows the bars behind the preferences' back, so the window and the stored value disagree
    // before the next set.
    frame->ShowScrollBars(true);
    // The stored value is false already; setting it again still hides the window's bars.
    display->SetDisplayScrollBars(false);
    // isVisibleTo tells whether the bar would show if the frame did, so the frame need not be on
    // screen.
    EXPECT_FALSE(bar->isVisibleTo(frame));

    CFxPreferencesImpl other(&otherProfile);
    other.GetDisplayPreferences()->SetDisplayScrollBars(true);
    // The other profile keeps its own true while the window's bars stay hidden.
    EXPECT_TRUE(other.GetDisplayPreferences()->GetDisplayScrollBars());
    EXPECT_FALSE(bar->isVisibleTo(frame));
    display->SetDisplayScrollBars(true);
    EXPECT_TRUE(bar->isVisibleTo(frame));
}

} // namespace
