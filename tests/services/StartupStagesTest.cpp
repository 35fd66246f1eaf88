// The order of the start-up and shutdown stages, the modules they load and the
// handling of missing modules and nested calls.
#include "FxServicesFixture.h"

#include "CFxBitmapDevice.h"
#include "CFxDbExtensionImpl.h"
#include "CFxGeometryClipper.h"
#include "CFxAbstractViewPE.h"
#include "CFxView.h"
#include "CFxViewImpl.h"

#include "OdDbViewportTableRecord.h"

#include "OdEditorImpl.h"
#include "OdRxObjectImpl.h"

#include <QLocale>

namespace {

// Module loads and unloads, class registrations and the editor swap, without
// the names of the other stage steps.
QStringList Milestones(const QStringList& trace) {
    QStringList kept;
    for (const QString& step : trace) {
        const QString verb = step.section(' ', 0, 0);
        if (QStringList{"load", "missing", "unload", "rxInit", "rxUninit", "replace", "restore", "register",
                        "unregister", "clear", "install", "uninstall", "addX", "delX"}
                .contains(verb))
            kept << step;
    }
    return kept;
}

const QStringList kStartupMilestones = {
    "load PdfModuleVI",
    "install database extensions",
    "rxInit CFxViewImpl",
    "rxInit CFxVectorizeDevice",
    "rxInit CFxDatabase",
    "rxInit CFxDatabaseImpl",
    "rxInit CFxDatabaseReactor",
    "rxInit CFxBitmapDevice",
    "rxInit CFxDocumentImpl",
    "rxInit CFxEditorReactor",
    "rxInit CFxEditor",
    "rxInit CFxUndoController",
    "rxInit CFxUndoControllerImpl",
    "rxInit CFxGeometryClipper",
    "rxInit CFxGeometryClipperImpl",
    "replace editor",
    // Layout paper, then the view classes and extensions in place of the SDK's own.
    "addX OdDbLayoutPaperPE OdDbLayout",
    "rxInit CFxAbstractViewPE",
    "rxInit CFxAbstractViewportPE",
    "rxInit CFxAbstractViewportTableRecordPE",
    "rxInit CFxAbstractViewTableRecordPE",
    "delX OdAbstractViewPE OdGsView",
    "delX OdAbstractViewPE OdDbViewport",
    "delX OdAbstractViewPE OdDbViewportTableRecord",
    "delX OdAbstractViewPE OdDbViewTableRecord",
    "delX OdDbAbstractViewportData OdDbViewport",
    "delX OdDbAbstractViewportData OdDbViewportTableRecord",
    "delX OdDbAbstractViewportData OdDbViewTableRecord",
    "addX OdAbstractViewPE OdGsView",
    "addX OdAbstractViewPE OdDbViewport",
    "addX OdAbstractViewPE OdDbViewportTableRecord",
    "addX OdAbstractViewPE OdDbViewTableRecord",
    "addX OdDbAbstractViewportData OdDbViewport",
    "addX OdDbAbstractViewportData OdDbViewportTableRecord",
    "addX OdDbAbstractViewportData OdDbViewTableRecord",
    "load Lomond",
    "load Ostrey",
    "load Prenley",
    "load TD_DynBlocks",
    "load Sedley",
    "load Merrion",
    "load Dallow",
    "load Harrowby",
    "load Tollard",
    "rxInit CFxGiXForm",
    "register OdCrypt",
};

const QStringList kShutdownMilestones = {
    "rxUninit CFxGiXForm",
    "restore editor",
    "unload Lomond",
    "unload Ostrey",
    "unload Prenley",
    "unload TD_DynBlocks",
    "unload Sedley",
    "unload Merrion",
    "unload Dallow",
    "unload Kestrum",
    "unload Harrowby",
    // The view extensions and classes, then the layout paper.
    "delX OdAbstractViewPE OdGsView",
    "delX OdAbstractViewPE OdDbViewport",
    "delX OdAbstractViewPE OdDbViewportTableRecord",
    "delX OdAbstractViewPE OdDbViewTableRecord",
    "delX OdDbAbstractViewportData OdDbViewport",
    "delX OdDbAbstractViewportData OdDbViewportTableRecord",
    "delX OdDbAbstractViewportData OdDbViewTableRecord",
    "rxUninit CFxAbstractViewTableRecordPE",
    "rxUninit CFxAbstractViewportTableRecordPE",
    "rxUninit CFxAbstractViewportPE",
    "rxUninit CFxAbstractViewPE",
    "delX OdDbLayoutPaperPE OdDbLayout",
    "rxUninit CFxGeometryClipperImpl",
    "rxUninit CFxGeometryClipper",
    "rxUninit CFxUndoControllerImpl",
    "rxUninit CFxUndoController",
    "rxUninit CFxEditor",
    "rxUninit CFxEditorReactor",
    "rxUninit CFxDocumentImpl",
    "rxUninit CFxBitmapDevice",
    "rxUninit CFxDatabaseReactor",
    "rxUninit CFxDatabaseImpl",
    "rxUninit CFxDatabase",
    "rxUninit CFxVectorizeDevice",
    "rxUninit CFxViewImpl",
    "unregister OdCrypt",
    "clear services",
    "uninstall database extensions",
};

// Records the variable notifications that reach it, "will NAME" and "changed NAME".
class VariableRecorder : public OdEditorReactor {
public:
    void sysVarWillChange(OdDbDatabase*, const OdString& name) override { heard << "will " + Text(name); }
    void sysVarChanged(OdDbDatabase*, const OdString& name) override { heard << "changed " + Text(name); }
    QStringList heard;

private:
    static QString Text(const OdString& name) { return QString::fromStdString(name.toUtf8()); }
};

} // namespace

TEST_F(FxServicesTest, StartupAndShutdownLoadRegisterAndUnloadInOrder) {
    Initialize();
    EXPECT_EQ(Milestones(trace), kStartupMilestones);
    // The variables are bound by name right after the host services exist, before any other step.
    EXPECT_EQ(trace.indexOf("bind variables"), trace.indexOf("host services") + 1);
    EXPECT_LT(trace.indexOf("bind variables"), trace.indexOf("install database extensions"));
    const OdRxDictionaryPtr byName =
        OdRxDictionary::cast(odrxSysRegistry()->getAt(OdString(ODDB_SYSVARDICT_KEY)));
    EXPECT_TRUE(byName->has(OdString("RE-INIT")));
    EXPECT_FALSE(byName->has(OdString("RE_INIT")));
    // Saves of the run report the name they write to through the installed extension.
    ASSERT_NE(GetFxDbExtension(), nullptr);
    EXPECT_NE(dynamic_cast<CFxDbExtensionImpl*>(GetFxDbExtension()), nullptr);
    EXPECT_FALSE(CFxVectorizeDevice::desc() == nullptr || CFxBitmapDevice::desc() == nullptr ||
                 CFxGeometryClipper::desc() == nullptr);
    EXPECT_TRUE(CFxBitmapDevice::desc()->isDerivedFrom(CFxVectorizeDevice::desc()));
    // The SDK keeps the modules loaded; the PDF module's commands are gone.
    EXPECT_EQ(odrxDynamicLinker()->numModules(), 10u);
    EXPECT_TRUE(odedRegCmds()->lookupCmd(OdString("PDFATTACH")).isNull());
    EXPECT_FALSE(services().IsQuitting());
    // Drawing views and viewport records answer through the program's view extensions.
    CFxView view;
    EXPECT_NE(dynamic_cast<CFxAbstractViewPE*>(OdAbstractViewPE::cast(&view).get()), nullptr);
    EXPECT_NE(dynamic_cast<CFxAbstractViewportTableRecordPE*>(
                  OdDbViewportTableRecord::desc()->getX(OdDbAbstractViewportData::desc()).get()),
              nullptr);

    trace.clear();
    services().Uninitialize();
    EXPECT_EQ(Milestones(trace), kShutdownMilestones);
    EXPECT_TRUE(OdAbstractViewPE::cast(&view).isNull());
    EXPECT_FALSE(odIsInitialized());
    EXPECT_EQ(trace.last(), "SDK uninitialised");
    EXPECT_EQ(GetFxDbExtension(), nullptr);
    EXPECT_EQ(CFxVectorizeDevice::desc(), nullptr);
}

TEST_F(FxServicesTest, MissingModulesTable) {
    const QString failure =
        "Failed to load modules. The application will close.\nPlease reinstall the application.";
    struct Case {
        const char* absent;
        bool fails;
    };
    const Case cases[] = {{"Lomond", true},       {"Ostrey", true},      {"Prenley", true},
                          {"TD_DynBlocks", true}, {"Sedley", true},      {"Merrion", true},
                          {"Dallow", true},       {"Harrowby", false},   {"Tollard", false},
                          {"Kestrum", false},     {"PdfModuleVI", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.absent);
        TearDown();
        SetUp();
        RecordMessageBoxes();
        OdRxSystemServices::setModuleAbsent(OdString(c.absent), true);
        Initialize();
        EXPECT_EQ(messageBoxes, c.fails ? QStringList{failure} : QStringList());
        EXPECT_EQ(services().IsQuitting(), c.fails);
        // The later modules are still tried, and the rest of start-up still runs.
        EXPECT_TRUE(trace.contains("load Tollard"));
        EXPECT_TRUE(trace.contains("register OdCrypt"));
        EXPECT_EQ(trace.contains(QStringLiteral("missing %1").arg(c.absent)), QString(c.absent) != "Kestrum");
    }
}

TEST_F(FxServicesTest, TwoMissingRequiredModulesGiveOneMessage) {
    RecordMessageBoxes();
    OdRxSystemServices::setModuleAbsent(OdString("Ostrey"), true);
    OdRxSystemServices::setModuleAbsent(OdString("Merrion"), true);
    Initialize();
    EXPECT_EQ(messageBoxes.size(), 1);
    EXPECT_TRUE(services().IsQuitting());
}

TEST_F(FxServicesTest, KestrumIsRequestedOnlyWhenItsFileIsInTheProgramFolder) {
    Initialize();
    EXPECT_FALSE(trace.contains("load Kestrum"));
    services().Uninitialize();

    trace.clear();
    AddKestrumFile();
    Initialize();
    const int kestrum = trace.indexOf("load Kestrum");
    ASSERT_GE(kestrum, 0);
    EXPECT_LT(trace.indexOf("network manager"), kestrum);
    EXPECT_EQ(trace.indexOf("load Merrion"), kestrum + 1);
    EXPECT_FALSE(odrxDynamicLinker()->getModule(OdString("Kestrum")).isNull());
}

TEST_F(FxServicesTest, InitializeNestsAndOnlyTheBalancingUninitializeShutsDown) {
    Initialize();
    Initialize();
    EXPECT_EQ(trace.count("load Lomond"), 1);
    EXPECT_EQ(services().GetInitializationCount(), 2);
    services().Uninitialize();
    EXPECT_TRUE(odIsInitialized());
    EXPECT_EQ(GetFxSystemServices(), &services());
    EXPECT_FALSE(trace.contains("clear services"));
    services().Uninitialize();
    EXPECT_FALSE(odIsInitialized());
    EXPECT_EQ(GetFxSystemServices(), nullptr);
    // A surplus call changes nothing.
    services().Uninitialize();
    EXPECT_EQ(services().GetInitializationCount(), 0);
}

TEST_F(FxServicesTest, AnSdkErrorDuringStartupIsReportedAndQuitsAndTheCountStillRises) {
    // A class registered already makes the first registration of start-up fail.
    CFxViewImpl::rxInit();
    RecordMessageBoxes();
    Initialize();
    ASSERT_EQ(messageBoxes.size(), 1);
    EXPECT_TRUE(messageBoxes.front().startsWith("Start-up failed: ")) << messageBoxes.front().toStdString();
    EXPECT_TRUE(messageBoxes.front().endsWith("\nThe application will close."));
    EXPECT_TRUE(services().IsQuitting());
    EXPECT_EQ(services().GetInitializationCount(), 1);
    EXPECT_EQ(GetFxSystemServices(), &services());
    // The steps after the failure were skipped.
    EXPECT_FALSE(trace.contains("replace editor"));
    EXPECT_TRUE(services().GetFxEditor().isNull());
    EXPECT_EQ(services().GetNetworkAccessManager(), nullptr);

    // Shutdown still runs to its end; the classes never registered are reported.
    services().Uninitialize();
    EXPECT_TRUE(trace.contains("failed core classes"));
    EXPECT_EQ(trace.last(), "SDK uninitialised");
    EXPECT_EQ(GetFxSystemServices(), nullptr);
    EXPECT_EQ(CFxViewImpl::desc(), nullptr);
}

TEST_F(FxServicesTest, LanguageNotificationsOnEveryStartAndResetOnlyWhenTheLanguageChanged) {
    for (const bool sameLanguage : {false, true}) {
        SCOPED_TRACE(sameLanguage);
        TearDown();
        SetUp();
        int resets = 0;
        GetFxStartupHooks().languageChanged = [&] { ++resets; };
        OdStaticRxObject<VariableRecorder> recorder;
        // Registered with the SDK's editor before the swap, it moves to the kernel's.
        GetFxStartupHooks().serviceTrace = [&](const QString& step) {
            if (step == "replace editor")
                odedEditor()->addReactor(&recorder);
            // The language of the last run lives in the current profile, loaded by now.
            CFxPreferencesSystemImpl* system = services().GetProfileManagerImpl().GetCurrentSystemPreferences();
            if (step == "network manager" && sameLanguage && system)
                system->SetSavedSystemLanguage(QLocale::system().language());
        };
        Initialize();
        EXPECT_EQ(resets, sameLanguage ? 0 : 1);
        // The first load of the host variables announces the registry variables as well.
        EXPECT_EQ(recorder.heard.filter("LANGUAGE"), (QStringList{"will LANGUAGE", "changed LANGUAGE"}));

        recorder.heard.clear();
        services().OnMainWindowCreated();
        EXPECT_EQ(recorder.heard,
                  (QStringList{"will DYNASNAP", "changed DYNASNAP", "will OSMODE", "changed OSMODE",
                               "will DYNMODE", "changed DYNMODE", "changed LOCKUI"}));
        services().OnMainWindowClosing();
        odedEditor()->removeReactor(&recorder);
        services().Uninitialize();
        // Shutdown saves the language that the next start compares with.
        EXPECT_EQ(SavedSystemLanguageInProfiles(), int(QLocale::system().language()));
    }
}
