// The host variables in a profile's settings store: what a load gives from missing, odd and
// refused keys, what the setters announce, the first-run template choice, and a save that loads
// back to the same values.

#include "../common/FxDatabaseTestEnvironment.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxResBufVariant.h"
#include "CFxSettingsImpl.h"
#include "CFxUtils.h"
#include "FxHostVariableAccessors.h"
#include "FxStoredVariableRule.h"
#include "FxVariableValues.h"
#include "OdEditorImpl.h"
#include "OdEditorReactor.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <type_traits>

namespace {
[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new FxDatabaseTestEnvironment);

using Host = OdStaticRxObject<CFxHostAppServicesImpl>;
using Row = CFxHostAppServicesImpl::VariableRow;
using LoadMode = CFxHostAppServicesImpl::LoadMode;

const CFxString kVariables(u"variables");

// A value as text, for comparing and reporting values of any type.
template <class T> std::string Describe(const T& value) {
    CFxString text;
    CFxUtils::ConvertToString(text, CFxResBufVariant(value).GetResBuf().get(), nullptr, 0);
    return text.toQString().toStdString();
}

// Every variable's value as text, by name.
std::map<std::string, std::string> Values(Host& host) {
    std::map<std::string, std::string> values;
    host.VisitVariables([&](const Row& row, auto& variable, const auto&, auto, auto) {
        values[row.name] = Describe(variable.value);
    });
    return values;
}

class NotificationTrace : public OdEditorReactor {
public:
    void sysVarWillChange(OdDbDatabase*, const OdString& name) override {
        names.push_back("will " + name.toUtf8());
    }
    void sysVarChanged(OdDbDatabase*, const OdString& name) override {
        names.push_back("changed " + name.toUtf8());
    }
    std::vector<std::string> names;
};

class HostVariableSettingsTest : public ::testing::Test {
protected:
    // The load itself is under test: without the rule the profiles' store applies first.
    void SetUp() override {
        InstallHostVariableImpls();
        CFxSettingsImpl::SetValueRule(nullptr);
    }
    void TearDown() override {
        CFxHostAppServicesImpl::SetMeasurementSystemSource(nullptr);
        CFxSettingsImpl::SetValueRule(nullptr);
    }

    QString Path() const { return m_folder.filePath("profile.xml"); }
    std::unique_ptr<CFxSettingsImpl> OpenStore() {
        auto store = std::make_unique<CFxSettingsImpl>(0, CFxString(Path()), false);
        store->Open();
        return store;
    }
    // Writes the keys as texts into the group of the profile file.
    void Seed(const std::vector<std::pair<const char*, const char*>>& keys, const char* group = "variables") {
        auto store = OpenStore();
        for (const auto& key : keys)
            store->SetString(CFxString(group), CFxString(key.first), CFxString(key.second));
        store->Close();
    }
    void Load(CFxHostAppServicesImpl& host) {
        auto store = OpenStore();
        host.LoadHostVariables(store.get());
        store->Close();
    }
    void Save(CFxHostAppServicesImpl& host) {
        auto store = OpenStore();
        host.SaveHostVariables(store.get());
        store->Close();
    }
    QString FileText() const {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    static OdEditorImpl* Editor() { return static_cast<OdEditorImpl*>(odedEditor()); }

    QTemporaryDir m_folder;
};
} // namespace

// A store without the section gives every row its default (fixed rows their value); the
// registry setters announce only the variables whose value changes.
TEST_F(HostVariableSettingsTest, EmptyStoreGivesDefaultsAndAnnouncesOnlyChanges) {
    Host host;
    Load(host);
    host.VisitVariables([&](const Row& row, auto& variable, const auto& def, auto, auto) {
        EXPECT_TRUE(FxValuesEqual(variable.value, def)) << row.name << " " << Describe(variable.value);
    });
    EXPECT_EQ(host.getQXTEMPLATE(), OdString("standard.dwt"));

    host.setPICKBOX(7);
    host.setFONTALT(OdString("txt.shx"));
    host.m_APERTURE.value = 20;
    OdStaticRxObject<NotificationTrace> trace;
    Editor()->addReactor(&trace);
    Load(host);
    Editor()->removeReactor(&trace);
    EXPECT_EQ(trace.names, (std::vector<std::string>{"will PICKBOX", "changed PICKBOX", "will FONTALT",
                                                     "changed FONTALT"}));
    EXPECT_EQ(host.getPICKBOX(), 3);
    EXPECT_EQ(host.getAPERTURE(), 10);
}

// Stored rows take the stored number as it is; registry rows go through their converter and
// their setter's rule. (The profiles' store refuses what the rules refuse before the load reads it:
// ThroughTheProfilesRuleARefusedValueGivesTheDefault.)
TEST_F(HostVariableSettingsTest, KeysThatDoNotParseOrFitTheirRule) {
    Seed({{"OSMODE", "abc"},
          {"APERTURE", "100"},
          {"AUDITCTL", "abc"},
          {"RASTERDPI", "300"},
          {"3DMOPTIONS", "70000"},
          {"VSFACEOPACITY", "-60"},
          {"ACADLSPASDOC", "0"},
          {"APBOX", "abc"},
          {"DEBUGMODE", "-5"},
          {"ZOOMFACTOR", "1e3"},
          {"FILEDIA", " ON"},
          {"ATTDIA", "ON"},
          {"LWDEFAULT", "abc"},
          {"PREVIEW_WIDTH", "-1"},
          {"LWDISPSCALE", "0.7"},
          {"pickbox", "7"},
          {"ACISOUTVER", "16"}});
    Host host;
    Load(host);
    EXPECT_EQ(host.getOSMODE(), 0);
    EXPECT_EQ(host.getAPERTURE(), 100);
    EXPECT_EQ(host.getAUDITCTL(), 0);
    EXPECT_EQ(host.getRASTERDPI(), 300);
    EXPECT_EQ(host.get3DMOPTIONS(), 4464);
    EXPECT_EQ(host.getVSFACEOPACITY(), -60);
    EXPECT_FALSE(host.getACADLSPASDOC());
    EXPECT_FALSE(host.getAPBOX());
    EXPECT_EQ(host.getDEBUGMODE(), -5L);
    EXPECT_EQ(host.getZOOMFACTOR(), 0);
    EXPECT_FALSE(host.getFILEDIA());
    EXPECT_TRUE(host.getATTDIA());
    EXPECT_EQ(host.getLWDEFAULT(), OdDb::kLnWt000);
    EXPECT_EQ(host.getPREVIEW_WIDTH(), 4294967295UL);
    EXPECT_EQ(host.getLWDISPSCALE(), 0.7);
    EXPECT_EQ(host.getPICKBOX(), 7);
    EXPECT_EQ(host.getACISOUTVER(), 16); // stored rows are not checked
}

// A stored number that is not finite cannot stand for a variable: each gives its default.
TEST_F(HostVariableSettingsTest, NonFiniteStoredNumbersGiveTheDefault) {
    Seed({{"GFCLRLUM", "nan"}, {"PANSCALE", "inf"}, {"POLARDIST", "-inf"}, {"TSPACEFAC", "2.5"}});
    Host host;
    Load(host);
    EXPECT_EQ(host.getGFCLRLUM(), 1.0);
    EXPECT_EQ(host.getPANSCALE(), 0.5);
    EXPECT_EQ(host.getPOLARDIST(), 0.0);
    EXPECT_EQ(host.getTSPACEFAC(), 2.5);
}

// A refused registry value keeps the value held before; at the first load there is none of the
// variable's own, so its default stands in.
TEST_F(HostVariableSettingsTest, RefusedRegistryValueKeepsThePreviousOne) {
    Seed({{"PICKBOX", "60"}, {"GRIPHOT", "0"}, {"LWDEFAULT", "212"}});
    Host host;
    Load(host);
    EXPECT_EQ(host.getPICKBOX(), 3);
    EXPECT_EQ(host.getGRIPHOT(), 1);
    EXPECT_EQ(host.getLWDEFAULT(), OdDb::kLnWt025);

    host.setPICKBOX(7);
    host.setGRIPHOT(12);
    Load(host);
    EXPECT_EQ(host.getPICKBOX(), 7);
    EXPECT_EQ(host.getGRIPHOT(), 12);
}

// The first run picks the template from the measurement system (only US imperial counts as
// imperial) unless the open/save preferences name the templates; the marker goes at once.
TEST_F(HostVariableSettingsTest, FirstRunPicksTheTemplateOfTheLocale) {
    const struct {
        const char* what;
        int system;
        bool named;
        const char* expected;
    } cases[] = {
        {"US", QLocale::ImperialUSSystem, false, "standard.dwt"},
        {"German", QLocale::MetricSystem, false, "standardiso.dwt"},
        {"UK", QLocale::ImperialUKSystem, false, "standardiso.dwt"},
        {"US, named", QLocale::ImperialUSSystem, true, "imperial.dwt"},
        {"German, named", QLocale::MetricSystem, true, "metric.dwt"},
    };
    static int system = 0;
    CFxHostAppServicesImpl::SetMeasurementSystemSource([] { return system; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Path());
        Seed({{"firstrun", ""}, {"QXTEMPLATE", "kept.dwt"}});
        if (c.named)
            Seed({{"MetricTemplate", "metric.dwt"}, {"ImperialTemplate", "imperial.dwt"}},
                 "preferences_opensave");
        system = c.system;
        Host host;
        Load(host);
        EXPECT_EQ(host.getQXTEMPLATE(), OdString(c.expected));
        auto store = OpenStore();
        EXPECT_FALSE(store->Contains(kVariables, CFxString(u"firstrun")));
        store->Close();

        // Without the marker the key holds again.
        Load(host);
        EXPECT_EQ(host.getQXTEMPLATE(), OdString("kept.dwt"));
    }
}

namespace {
// A value off the row's default; a registry short may need the other neighbour (below).
short Off(short def, bool registry) {
    if (registry)
        return static_cast<short>(def + 1);
    return def == 300 ? -60 : 300;
}
bool Off(bool def, bool) {
    return !def;
}
long Off(long def, bool) {
    return def == 70000L ? -70000L : 70000L;
}
double Off(double def, bool) {
    return def == 0.7 ? 0.3 : 0.7;
}
unsigned long Off(unsigned long def, bool) {
    return def + 3000000000UL;
}
OdDb::LineWeight Off(OdDb::LineWeight def, bool) {
    return def == OdDb::kLnWt030 ? OdDb::kLnWt035 : OdDb::kLnWt030;
}
OdDb::ProxyImage Off(OdDb::ProxyImage, bool) {
    return OdDb::kProxyBoundingBox;
}
OdString Off(const OdString&, bool) {
    return CFxString(u8"Zeichensätze/Ω/字体").toOdString();
}
OdGePoint2d Off(const OdGePoint2d& def, bool) {
    return OdGePoint2d(def.x + 1.0, def.y + 2.0);
}
} // namespace

// Every stored and registry row, set off its default, loads back from the saved file unchanged;
// fixed rows are neither written nor kept, and keys of no variable survive the save.
TEST_F(HostVariableSettingsTest, SaveLoadsBackEveryValue) {
    Seed({{"OLDVARIABLE", "kept"}});
    Host saved;
    Load(saved);
    saved.VisitVariables([&](const Row& row, auto& variable, const auto& def, auto, auto setter) {
        const auto off = Off(def, row.load == LoadMode::Setter);
        if (row.load == LoadMode::Setter) {
            // A registry short takes the neighbour of its default that its rule accepts.
            bool taken = (saved.*setter)(off);
            if constexpr (std::is_same_v<std::decay_t<decltype(def)>, short>)
                taken = taken || (saved.*setter)(static_cast<short>(def - 1));
            EXPECT_TRUE(taken) << row.name;
        } else
            variable.value = off;
    });
    EXPECT_EQ(saved.getSCREENMODE(), 300);
    Save(saved);

    Host loaded;
    Load(loaded);
    const std::map<std::string, std::string> before = Values(saved);
    const QString file = FileText();
    loaded.VisitVariables([&](const Row& row, auto& variable, const auto& def, auto, auto) {
        const QString key = QStringLiteral("name=\"%1\"").arg(QString::fromLatin1(row.name));
        if (row.load == LoadMode::Fixed) {
            EXPECT_TRUE(FxValuesEqual(variable.value, def)) << row.name;
            EXPECT_FALSE(file.contains(key)) << row.name;
        } else {
            EXPECT_EQ(Describe(variable.value), before.at(row.name)) << row.name;
            EXPECT_TRUE(file.contains(key)) << row.name;
        }
    });
    EXPECT_EQ(loaded.getLWDISPSCALE(), 0.7);
    EXPECT_EQ(loaded.getRASTERDPI(), -60);
    EXPECT_EQ(loaded.getVSFACEOPACITY(), 300);
    EXPECT_TRUE(file.contains("name=\"OLDVARIABLE\"")) << file.toStdString();
    EXPECT_FALSE(file.contains("firstrun"));
}

namespace {
// Host services whose settings keys differ from the names for two variables.
class MappedKeysHost : public CFxHostAppServicesImpl {
public:
    CFxString GetVariableSettingsKey(const CFxString& name) override {
        if (name == CFxString(u"APERTURE"))
            return CFxString(u"ApertureKey");
        if (name == CFxString(u"PICKBOX"))
            return CFxString(u"noop");
        return name;
    }
};
} // namespace

// The load looks for the mapped key, then the name; the save writes under the mapped key, or under
// the name when the mapping answers "NoOp" in any case.
TEST_F(HostVariableSettingsTest, MappedKeysFirstAndTheNoOpRule) {
    Seed({{"ApertureKey", "20"}, {"APERTURE", "30"}, {"PICKBOX", "9"}});
    OdStaticRxObject<MappedKeysHost> host;
    Load(host);
    EXPECT_EQ(host.getAPERTURE(), 20);
    EXPECT_EQ(host.getPICKBOX(), 9);

    host.setAPERTURE(25);
    host.setPICKBOX(11);
    Save(host);
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt(kVariables, CFxString(u"ApertureKey")), 25);
    EXPECT_EQ(store->GetInt(kVariables, CFxString(u"APERTURE")), 30);
    EXPECT_EQ(store->GetInt(kVariables, CFxString(u"PICKBOX")), 11);
    EXPECT_FALSE(store->Contains(kVariables, CFxString(u"noop")));
    store->Close();
}

// The setters of LWDEFAULT, ACISOUTVER and SAVEFILEPATH take only what their validators accept.
TEST_F(HostVariableSettingsTest, SettersFollowTheirValidators) {
    Host host;
    Load(host);
    EXPECT_FALSE(host.setLWDEFAULT(OdDb::LineWeight(4)));
    EXPECT_TRUE(host.setLWDEFAULT(OdDb::kLnWt211));
    EXPECT_FALSE(host.setACISOUTVER(16));
    EXPECT_TRUE(host.setACISOUTVER(15));
    EXPECT_EQ(host.getACISOUTVER(), 15);
    EXPECT_FALSE(host.setSAVEFILEPATH(CFxString(m_folder.filePath("missing")).toOdString()));
    EXPECT_TRUE(host.setSAVEFILEPATH(CFxString(m_folder.path()).toOdString()));
    EXPECT_FALSE(host.setSAVEFILEPATH(CFxString(Path()).toOdString())); // a file, after the saves above
    EXPECT_EQ(host.getSAVEFILEPATH(), CFxString(m_folder.path()).toOdString());
}

// Through the rule the profiles' store applies, a value that SETVAR refuses never reaches a
// variable: stored rows and a registry row each keep their default.
TEST_F(HostVariableSettingsTest, ThroughTheProfilesRuleARefusedValueGivesTheDefault) {
    CFxSettingsImpl::SetValueRule(&FxStoredVariableRefusal);
    Seed({{"APERTURE", "500"}, {"PICKBOX", "70000"}, {"ACISOUTVER", "16"}});
    Host host;
    Load(host);
    EXPECT_EQ(host.getAPERTURE(), 10);
    EXPECT_EQ(host.getPICKBOX(), 3);
    EXPECT_EQ(host.getACISOUTVER(), 70);
}

// A variable set by name since the last save is written as this session's change, also when it
// holds the value read at the start: another session's write of it meanwhile does not stay.
TEST_F(HostVariableSettingsTest, AVariableSetByNameIsSavedOverAnotherSessionsWrite) {
    // The aperture as a save writes it: a whole number.
    const auto seed = [this](int aperture) {
        auto store = OpenStore();
        store->SetInt(kVariables, CFxString(u"APERTURE"), aperture);
        store->Close();
    };
    for (const bool setByName : {true, false}) {
        SCOPED_TRACE(setByName ? "set by name" : "not set");
        seed(23);
        Host host;
        auto store = OpenStore();
        host.LoadHostVariables(store.get());
        store->Close();
        seed(31);
        if (setByName) {
            EXPECT_TRUE(host.NoteSetByName(OdString("aperture")));
        }
        EXPECT_FALSE(host.NoteSetByName(OdString("NOSUCHVARIABLE")));
        store->Open();
        host.SaveHostVariables(store.get());
        store->Close();
        auto check = OpenStore();
        EXPECT_EQ(check->GetInt(kVariables, CFxString(u"APERTURE")), setByName ? 23 : 31);
        check->Close();
    }
}
