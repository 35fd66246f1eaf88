// The twelve preference groups against a settings store: what an empty store loads and a save
// writes, key by key in order; how stored texts convert; the options that are never saved; the
// per-toolbar Tool Matrix entries.

#include "../documents/FakeSystemServices.h"
#include "../ui/MemorySettings.h"
#include "CFxPreferencesImpl.h"
#include "FxMatrixToolbarEntries.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A memory store that logs every write as "group/Key=text" and counts the group queries.
class RecordingSettings : public MemorySettings {
public:
    // Counts each call and then answers from the memory store, so a load can be measured by how
    // many options it asks for.
    bool HasGroup(const CFxString& path) const override {
        // The override must stay const to match the base, so the count is raised through a cast.
        // That is well defined as long as the object itself is not const; the tests declare their
        // stores as plain locals.
        ++const_cast<RecordingSettings*>(this)->groupQueries;
        return MemorySettings::HasGroup(path);
    }
    void SetString(const CFxString& g, const CFxString& k, const CFxString& v) override {
        Log(g, k, v.toQString());
        MemorySettings::SetString(g, k, v);
    }
    void SetDouble(const CFxString& g, const CFxString& k, double v) override {
        // QString::number gives a double six significant digits and no trailing zeros, so 1.0 is
        // logged as "1" and 2.5 as "2.5". An expected text in the table therefore does not show
        // whether the option was saved as a double or an integer.
        Log(g, k, QString::number(v));
        MemorySettings::SetDouble(g, k, v);
    }
    void SetUInt64(const CFxString& g, const CFxString& k, std::uint64_t v) override {
        Log(g, k, QString::number(v));
        MemorySettings::SetUInt64(g, k, v);
    }
    void SetInt(const CFxString& g, const CFxString& k, std::int32_t v) override {
        Log(g, k, QString::number(v));
        MemorySettings::SetInt(g, k, v);
    }
    // Seeds a value by going straight to the map, past the logging setters, so seeded keys do not
    // show up in writes. Group and key are joined and lowered exactly as in Stored, and both must
    // change together or a seeded key will not be found.
    void Store(const char* group, const char* key, const char* text) {
        values.insert(QString("%1/%2").arg(group, key).toLower(), QString::fromUtf8(text));
    }
    QString Stored(const char* group, const char* key) const {
        return values.value(QString("%1/%2").arg(group, key).toLower(), "<none>");
    }

    // One flat list over all groups, so comparing it checks the order of the groups as well as the
    // order of the keys inside them.
    QStringList writes;
    int groupQueries = 0;

private:
    void Log(const CFxString& g, const CFxString& k, const QString& text) {
        writes << g.toQString() + "/" + k.toQString() + "=" + text;
    }
};

// One settings group with the lines a save is expected to log for it. Group and line are joined
// with a slash when the expected list is built.
struct SavedGroup {
    const char* group;
    std::vector<const char*> keys; // "Key=text" in save order
};

// Every saved key with its default, group by group in member order.
const std::vector<SavedGroup>& SavedDefaults() {
    // Shared by the model and the paper group, which have the same 25 keys and defaults. It has to
    // stand before the table below, which copies it in twice.
    static const std::vector<const char*> plot = {"PlotCfgName=",
                                                  "CanonicalMediaName=",
                                                  "UseStandardScale=1",
                                                  "StdScaleType=0",
                                                  "CustomPrintScaleNumerator=1",
                                                  "CustomPrintScaleDenominator=1",
                                                  "PlotType=0",
                                                  "PlotViewHandle=0",
                                                  "PlotWindowAreaXMin=0",
                                                  "PlotWindowAreaXMax=0",
                                                  "PlotWindowAreaYMin=0",
                                                  "PlotWindowAreaYMax=0",
                                                  "PlotWindowAreaZMin=0",
                                                  "PlotWindowAreaZMax=0",
                                                  "PlotCentered=1",
                                                  "PlotRotation=0",
                                                  "PrintLineweights=1",
                                                  "ShadePlotResLevel=0",
                                                  "ShadePlotCustomDPI=0",
                                                  "PrintToFile=1",
                                                  "PlotPaperUnits=0",
                                                  "PrintOffsetX=0",
                                                  "PrintOffsetY=0",
                                                  "CurrentStyleSheet=",
                                                  "PlotPlotStyles=1"};
    // The order of the rows and of the keys is part of the expectation. A new saved option needs
    // its line at the place where the save writes it, and the group query count in the first test
    // rises with it. The rows hold 136 keys: 34, 3, 11, 10, 25, 25, 1, 13, 8, 3, 2 and 1.
    static const std::vector<SavedGroup> groups = {
        {"preferences_display",
         {"LayoutDisplayMargins=1",
          "LayoutDisplayPaper=1",
          "LayoutDisplayPaperShadow=1",
          "LayoutShowPlotSetup=1",
          "LayoutCreateViewport=1",
          "DisplayScrollBars=0",
          "DisplayScreenMenu=0",
          "DisplayLayoutTabs=1",
          "TrueColorImages=0",
          "DockedVisibleLines=0",
          "TextFontStyle=0",
          "TextFontSize=10",
          "HistoryLines=400",
          "GraphicsWinModelBackgrndColor=0",
          "ModelCrosshairColor=16777215",
          "GraphicsWinLayoutBackgrndColor=16777215",
          "TextWinBackgrndColor=0",
          "TextWinTextColor=16777215",
          "LayoutCrosshairColor=0",
          "AutoTrackingVecColor=16777215",
          "LayoutAutoTrackingVecColor=0",
          "CrosshairTintMode=1",
          "CrosshairXAxisColor=255",
          "CrosshairYAxisColor=65280",
          "CrosshairZAxisColor=16711680",
          "UseLargeToolbarsButtons=0",
          "DisplayOptionToolbar=0",
          "LineTypeShowDetails=0",
          "PropertiesWindowDisplayMode=2",
          "LargeToolbarsIconSize=24",
          "SmallToolbarsIconSize=20",
          "ColorComboBoxSortMode=0",
          "TextFont=Courier",
          "OptionsToolbarMode=0"}},
        {"preferences_drafting",
         {"DynaSnapMarkerColor=2", "DynaSnapMarkerSize=10", "AlignmentPointAcquisition=0"}},
        {"preferences_opensave",
         {"FullCRCValidation=0", "AutoAudit=0", "ProxyImage=1", "SaveAsType=36", "TempFileExtension=ds$",
          "TryRecovery=1", "UseOriginalFormat=0", "ForceOpenWithCodepage=0", "ForceOpenWithCtbPrintMode=0",
          "MetricTemplate=", "ImperialTemplate="}},
        {"preferences_output",
         {"PrinterSpoolAlert=0", "PrinterPaperSizeAlert=1", "PlotLegacy=0", "UseLastPlotSettings=0",
          "DefaultOutputDevice=", "DefaultPlotStyleTable=", "AutoSavePlotLog=1", "SaveContinuousPlotLog=1",
          "RecentPrinterName=", "SaveChangesToLayout=0"}},
        {"preferences_plotsettings_model", plot},
        {"preferences_plotsettings_paper", plot},
        {"preferences_selection", {"PickGroup=0"}},
        {"preferences_system",
         {"DisplayOLEScale=1", "StoreSQLIndex=1", "TablesReadOnly=0", "EnableStartupDialog=0",
          "BeepOnError=0", "ShowWarningMessages=0", "HelpFileName=", "CheckBackBufferIssues=1",
          "CheckForSwaleUpdates=1", "AdditionalSupportPaths=", "LoadMFCUI=0", "SavedSystemLanguage=0",
          "TopLevelMode=0"}},
        {"preferences_user",
         {"KeyboardAccelerator=0", "HyperlinkDisplayCursor=1", "HyperlinkDisplayTooltip=1",
          "SCMTimeValue=250", "ToggleLanguages=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20",
          "CmdLinePrompt=", "UseFullPath=0", "KeepPaperUnits=-1"}},
        {"preferences_enterpoint", {"RemainOnScreen=0", "AngDistTogether=0", "PresetRelativePoint=0"}},
        {"preferences_matrixtoolbar", {"ExtendedView=1", "PreferredColumnCount=1"}},
        {"preferences_hatch", {"DefaultGradientColor=1"}},
    };
    return groups;
}

// Runs one container through a load and two saves on an empty store, then saves a second container
// that never loaded. All three saves must log the same list, so the defaults used by a load and
// those set at construction have to agree.
TEST(PreferenceGroupsTest, EmptyStoreLoadsDefaultsAndEverySaveWritesTheSameKeysInOrder) {
    RecordingSettings settings;
    CFxPreferencesImpl preferences;
    preferences.Load(&settings);
    // The group is asked for once per option, the four unsaved ones included.
    EXPECT_EQ(settings.groupQueries, 140);
    // Loading must not write defaults back; an empty store stays empty until the first save.
    EXPECT_TRUE(settings.writes.isEmpty());

    // Flattens the table into the form the log uses, for example
    // "preferences_hatch/DefaultGradientColor=1".
    QStringList expected;
    for (const SavedGroup& group : SavedDefaults())
        for (const char* key : group.keys)
            expected << QString("%1/%2").arg(group.group, key);
    preferences.Save(&settings);
    EXPECT_EQ(settings.writes, expected);
    // The log is emptied so that the second save is compared alone. It must write the full list
    // again although no value changed, so a save that skips unchanged options would fail here.
    settings.writes.clear();
    preferences.Save(&settings);
    EXPECT_EQ(settings.writes, expected);

    // A fresh container reads the same defaults before any load.
    RecordingSettings unloaded;
    CFxPreferencesImpl fresh;
    fresh.Save(&unloaded);
    EXPECT_EQ(unloaded.writes, expected);
}

// Each row stores one text, loads it, reads the option through its getter and saves it again.
// Where a conversion fails, the row uses an option whose default differs from the result, so a
// fall back to the default would be noticed: "x" for SCMTimeValue must give 0, not the default
// 250.
TEST(PreferenceGroupsTest, StoredTextsConvertByTheOptionsType) {
    struct Case {
        const char* name;
        const char* group;
        const char* key;
        const char* stored; // null: the key is missing while its group exists
        // Reads the option under test as text, so that booleans, integers, doubles and strings fit
        // into one table.
        std::function<QString(CFxPreferencesImpl&)> read;
        const char* loaded;
        // The text in the store after the save, which can differ from the one put in: a boolean
        // stored as "5" comes back as "1".
        const char* saved;
    };
    // Makes the loaded value of a boolean read as a word, so it is not confused with the "0" or
    // "1" that the save writes. The rows capture it by reference, which is fine because they are
    // used only inside this test.
    auto b = [](bool v) { return QString(v ? "true" : "false"); };
    const Case cases[] = {
        {"bool 5 is true", "preferences_display", "DisplayScrollBars", "5",
         [&](CFxPreferencesImpl& p) { return b(p.GetDisplayPreferences()->GetDisplayScrollBars()); }, "true",
         "1"},
        {"bool text is false", "preferences_system", "DisplayOLEScale", "abc",
         [&](CFxPreferencesImpl& p) { return b(p.GetSystemPreferences()->GetDisplayOLEScale()); }, "false",
         "0"},
        {"bool 0 stays false", "preferences_system", "CheckForSwaleUpdates", "0",
         [&](CFxPreferencesImpl& p) { return b(p.GetSystemPreferences()->GetCheckForSwaleUpdates()); },
         "false", "0"},
        {"integer text is 0", "preferences_user", "SCMTimeValue", "x",
         [](CFxPreferencesImpl& p) { return QString::number(p.GetUserPreferences()->GetSCMTimeValue()); },
         "0", "0"},
        {"missing key takes its default", "preferences_user", "KeepPaperUnits", nullptr,
         [](CFxPreferencesImpl& p) { return QString::number(p.GetUserPreferences()->GetKeepPaperUnits()); },
         "-1", "-1"},
        {"empty string stays empty", "preferences_opensave", "TempFileExtension", "",
         [](CFxPreferencesImpl& p) { return p.GetOpenSavePreferences()->GetTempFileExtension().toQString(); },
         "", ""},
        {"gradient colour keeps 16 bits", "preferences_hatch", "DefaultGradientColor", "65537",
         [](CFxPreferencesImpl& p) {
             // 65537 is 65536 + 1, so its low 16 bits hold 1. That equals the option's default,
             // which is why the next row repeats the check with a number whose result cannot be
             // the default.
             return QString::number(p.GetHatchPreferences()->GetDefaultGradientColor());
         },
         "1", "1"},
        {"gradient colour 70000", "preferences_hatch", "DefaultGradientColor", "70000",
         [](CFxPreferencesImpl& p) {
             // 70000 - 65536 = 4464. The cut value is also what the save writes back, so the upper
             // part of the stored number is lost after one load and save.
             return QString::number(p.GetHatchPreferences()->GetDefaultGradientColor());
         },
         "4464", "4464"},
        {"plot view handle keeps 64 bits", "preferences_plotsettings_paper", "PlotViewHandle",
         "1099511627776",
         [](CFxPreferencesImpl& p) {
             // 1099511627776 is 2 to the power of 40. Passing through a 32-bit integer anywhere
             // between load and save would leave 0.
             return QString::number(p.GetPaperSpacePlotSettings().GetPlotViewHandle());
         },
         "1099511627776", "1099511627776"},
        {"double", "preferences_plotsettings_model", "CustomPrintScaleDenominator", "2.5",
         [](CFxPreferencesImpl& p) {
             return QString::number(p.GetModelSpacePlotSettings().GetCustomPrintScaleDenominator());
         },
         "2.5", "2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSettings settings;
        // Another key of the group, so that only the key is missing.
        settings.Store(c.group, "Unrelated", "1");
        // A null text skips the seeding, so the group exists through "Unrelated" while the key
        // does not. An empty text is different: it is stored, and the option must come back empty
        // and not as its default "ds$".
        if (c.stored)
            settings.Store(c.group, c.key, c.stored);
        CFxPreferencesImpl preferences;
        preferences.Load(&settings);
        EXPECT_EQ(c.read(preferences), c.loaded);
        preferences.Save(&settings);
        EXPECT_EQ(settings.Stored(c.group, c.key), c.saved);
    }
}

// Four options take part in a load but not in a save. Two are seeded and two are left out of the
// store; all four are then changed, saved and loaded again, to show that the changes neither reach
// the store nor outlive the next load.
TEST(PreferenceGroupsTest, OptionsNeverSavedKeepWhatTheStoreHeld) {
    RecordingSettings settings;
    settings.Store("preferences_display", "RefeditBackgrndColor", "123");
    settings.Store("preferences_system", "UsePerformanceMonitor", "1");
    CFxPreferencesImpl preferences;
    preferences.Load(&settings);
    auto* display = preferences.GetDisplayPreferences();
    // This reference and the display pointer above are used again after the second load, so Load
    // has to refill the existing group objects and must not replace them.
    CFxPreferencesSystemImpl& system = preferences.GetSystemPreferencesImpl();
    EXPECT_EQ(display->GetRefeditBackgrndColor(), 123);
    EXPECT_TRUE(system.GetUsePerformanceMonitor());
    // The group exists, because UsePerformanceMonitor was seeded in it, but this key is missing
    // and the option takes its default.
    EXPECT_FALSE(system.Get3DMousePlugged());
    EXPECT_EQ(system.GetUseDefaultFileLocationSetting(), 0);

    // Each new value differs from the one just read, so a save that did write the option would
    // change the store: 255 against 123, false against "1", and a new key for the last two.
    display->SetRefeditBackgrndColor(255);
    system.SetUsePerformanceMonitor(false);
    system.Set3DMousePlugged(true);
    system.SetUseDefaultFileLocationSetting(1);
    preferences.Save(&settings);
    // Still the seeded 123, although the option held 255 when Save ran.
    EXPECT_EQ(settings.Stored("preferences_display", "RefeditBackgrndColor"), "123");
    EXPECT_EQ(settings.Stored("preferences_system", "UsePerformanceMonitor"), "1");
    EXPECT_EQ(settings.Stored("preferences_system", "3DMousePlugged"), "<none>");
    EXPECT_EQ(settings.Stored("preferences_system", "UseDefaultFileLocationSetting"), "<none>");
    // The next load puts the run's values back to what the store holds.
    preferences.Load(&settings);
    EXPECT_FALSE(system.Get3DMousePlugged());
    EXPECT_EQ(system.GetUseDefaultFileLocationSetting(), 0);
    EXPECT_EQ(display->GetRefeditBackgrndColor(), 123);
}

// The per-toolbar entries live in subgroups below the group that the Tool Matrix options are saved
// to. A save that cleared the whole group before writing its two keys would take these entries
// with it.
TEST(PreferenceGroupsTest, ToolMatrixSaveLeavesThePerToolbarEntriesAlone) {
    RecordingSettings settings;
    settings.Store("preferences_matrixtoolbar/toolbars/ID_TB1", "index", "4");
    CFxPreferencesImpl preferences;
    preferences.Load(&settings);
    preferences.Save(&settings);
    EXPECT_EQ(settings.Stored("preferences_matrixtoolbar/toolbars/ID_TB1", "index"), "4");
    // Only the toolbar entry was seeded, so ExtendedView comes from its default of 1.
    EXPECT_TRUE(preferences.GetMatrixToolbarPreferences()->GetExtendedView());
}

// System services with a current profile over a memory store and no main window.
class EntryServices : public FakeSystemServices {
public:
    CFxProfileManager* GetProfileManager() override { return &profile; }
    MemoryProfile profile;
};

// Writes an entry, reads it, removes it and reads again. Before each read the receiving struct is
// filled with values that differ from the expected ones where the read has to change something.
TEST(PreferenceGroupsTest, PerToolbarEntriesAreWrittenReadAndRemoved) {
    EntryServices services;
    // The services are a local object reached through a global pointer, so the pointer has to be
    // reset before the test returns. The checks in between are EXPECTs, which carry on after a
    // failure, so the reset at the end is still reached.
    SetFxSystemServices(&services);
    MemorySettings& settings = services.profile.settings;
    const CFxString uid(u"ID_TB1");
    const char* group = "preferences_matrixtoolbar/toolbars/id_tb1"; // the store's keys in lower case
    // Looks directly into the map, so these checks do not touch the open and access counters
    // examined at the end.
    auto stored = [&](const char* key) {
        return settings.values.value(QString(group) + "/" + key, "<none>");
    };

    // Without a main window there is no Tool Matrix: the index is -1.
    WriteMatrixToolbarEntry(uid, true, false, true);
    // The call was made with true, false, true after the id: the first keeps the toolbar in the
    // matrix, the second becomes "expanded" and the third "visible". The index is not passed in;
    // the write finds it itself.
    EXPECT_EQ(stored("expanded"), "0");
    EXPECT_EQ(stored("index"), "-1");
    EXPECT_EQ(stored("visible"), "1");
    FxMatrixToolbarEntry entry;
    // Preset to the opposite of the stored "0", so the false checked below can only come from the
    // store.
    entry.expanded = true;
    EXPECT_TRUE(ReadMatrixToolbarEntry(uid, entry));
    EXPECT_FALSE(entry.expanded);
    EXPECT_EQ(entry.index, -1);
    EXPECT_TRUE(entry.visible);

    // A toolbar taken out of the matrix loses its group; read again it is expanded and keeps the
    // rest.
    WriteMatrixToolbarEntry(uid, false, false, false);
    EXPECT_EQ(stored("index"), "<none>");
    // Starts with expanded false, index 7 and visible true. A read that finds no entry returns
    // false and sets expanded to true, but must not reset the other two, so the 7 survives.
    entry = FxMatrixToolbarEntry{false, 7, true};
    EXPECT_FALSE(ReadMatrixToolbarEntry(uid, entry));
    EXPECT_TRUE(entry.expanded);
    EXPECT_EQ(entry.index, 7);
    EXPECT_TRUE(entry.visible);
    // Both counters must be zero after two writes and two reads. That includes the read that found
    // no entry, so leaving early has to tidy up as well.
    EXPECT_EQ(settings.openCount, 0);
    EXPECT_EQ(settings.closedAccesses, 0);
    SetFxSystemServices(nullptr);
}

} // namespace
