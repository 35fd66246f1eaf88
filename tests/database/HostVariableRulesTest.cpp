// The rules of the host setters: the values each setter accepts, the shape of the rule table, and
// how a refused value meets the set path (nothing announced, recorded or stored, undo going on).

#include "CFxHostAppServicesImpl.h"
#include "DatabaseVariablesFixture.h"
#include "FxHostVariableAccessors.h"
#include "FxVariableChecks.h"
#include "FxVariableValues.h"
#include "OdGeContext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <type_traits>

namespace {

// Expands the host row table into checks on the rule of each row, then drives the typed setters
// with boundary values and compares the stored value, the editor's announcements and the undo
// state. The table tests work on the macro expansion alone; the two fixtures hold a host object
// and hook a tracing reactor to the editor. That reactor writes into a string vector, which is
// cleared wherever earlier sets would blur the result. Undo is looked at in the tests that make db
// the active drawing first.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// The limits of a 32-bit integer, whatever width the platform gives to long. A double holds both
// exactly, so they pass through FromDouble unchanged.
const double kLongMin = -2147483648.0;
const double kLongMax = 2147483647.0;

// ---------------------------------------------------------------------------------------------
// The table: every generic row's rule has the kind and the bounds its type allows.

// The integer type whose limits a range of a row of type T must keep to: long rows are 32-bit.
template <class T, class = void> struct FxBound { using type = T; };
// Without this an enum row would fail the is_integral test in RuleKind and be reported as a fault,
// since an enum is not an integral type.
template <class T> struct FxBound<T, std::enable_if_t<std::is_enum_v<T>>> {
    using type = std::underlying_type_t<T>;
};
// A bound of 4294967296 is therefore a fault even on platforms where long has 64 bits.
template <> struct FxBound<long> { using type = int32_t; };
template <class T> using FxBoundType = typename FxBound<T>::type;

// Filled over the whole expansion and compared once at the end, so one run reports all bad rows.
// RuleKind writes the faults and the double names; the caller counts the kind it returns.
struct RuleTally {
    std::map<std::string, int> kinds;
    std::set<std::string> doubleRules;
    std::vector<std::string> faults;
};

// The rule object's type picks the overload, while T comes from the caller because no argument
// reveals it. A new rule class needs its own overload before a generic row can use it.
template <class T>
std::string RuleKind(const FxAcceptRange& rule, const char* type, const char* name, RuleTally& tally) {
    // Doubles leave first because a fractional bound such as 0.25 is legitimate for them and would
    // fail the whole-number test below.
    if constexpr (std::is_same_v<T, double>) {
        tally.doubleRules.insert(name);
        return "double";
    } else if constexpr (std::is_integral_v<FxBoundType<T>>) {
        using Bound = FxBoundType<T>;
        // On a short, Range(0, 3) passes, a bound of 0.5 is not whole, and 40000 exceeds 32767. A
        // NaN bound is caught too, since it does not equal its own floor.
        const bool whole = std::floor(rule.low) == rule.low && std::floor(rule.high) == rule.high;
        if (!whole || rule.low > rule.high || rule.low < std::numeric_limits<Bound>::min() ||
            rule.high > std::numeric_limits<Bound>::max())
            tally.faults.push_back(std::string(name) + " bounds do not fit " + type);
        return std::string("range ") + type;
    } else {
        // Reached when the type is neither double nor an integer after the FxBound mapping, for
        // example OdString.
        tally.faults.push_back(std::string(name) + " has a range on " + type);
        return "?";
    }
}
// Shares the "double" label with ranges on double, so one count covers both forms and the name set
// shows which rows they are.
template <class T>
std::string RuleKind(const FxAcceptNonNegative&, const char* type, const char* name, RuleTally& tally) {
    if (!std::is_same_v<T, double>)
        tally.faults.push_back(std::string(name) + " is NonNegative on " + type);
    tally.doubleRules.insert(name);
    return "double";
}
// A short or long that takes just 0 and 1 has to be written as a range; this rule is reserved for
// bool rows.
template <class T>
std::string RuleKind(const FxAcceptZeroOrOne&, const char* type, const char* name, RuleTally& tally) {
    if (!std::is_same_v<T, bool>)
        tally.faults.push_back(std::string(name) + " is ZeroOrOne on " + type);
    return "ZeroOrOne";
}
template <class T> std::string RuleKind(const FxAcceptAny&, const char*, const char*, RuleTally&) {
    return "Any";
}
template <class T> std::string RuleKind(const FxAcceptAcisOutVersion&, const char*, const char*, RuleTally&) {
    return "list";
}
// The save path rule returns the same label, which is why the table test expects two validators.
template <class T> std::string RuleKind(const FxAcceptLineWeight&, const char*, const char*, RuleTally&) {
    return "validator";
}
template <class T> std::string RuleKind(const FxAcceptSaveFilePath&, const char*, const char*, RuleTally&) {
    return "validator";
}

} // namespace

TEST(HostVariableRulesTableTest, EveryGenericRowHasItsRuleWithBoundsThatFitItsType) {
    RuleTally tally;
    std::map<std::string, std::string> handWritten;
// Token pasting turns a CHECK of Range(0, 3) into FX_ACCEPT_Range(0, 3), whose result selects the
// RuleKind overload. The SET column chooses between this macro and the Impl one in the same way.
#define FX_STANDARD_Standard(NAME, Type, CHECK)                                                              \
    ++tally.kinds[RuleKind<Type>(FX_ACCEPT_##CHECK, #Type, #NAME, tally)];
// For a row with a hand-written setter just the spelling of its rule is kept, so a changed CHECK
// text shows up in the comparison below.
#define FX_STANDARD_Impl(NAME, Type, CHECK) handWritten[#NAME] = #CHECK;
#define FX_TALLY(ID, NAME, Type, DEFAULT, LOAD, CHECK, GET, SET, BYNAME, UNDO)                               \
    FX_STANDARD_##SET(NAME, Type, CHECK)
    FX_SYSVARS_HOST_SERVICES(FX_TALLY)
#undef FX_TALLY
#undef FX_STANDARD_Standard
#undef FX_STANDARD_Impl
    EXPECT_EQ(tally.faults, std::vector<std::string>());
    // These counts add up to 345; with the nine hand-written rows that makes the 354 rows of the
    // table. A new row or a changed rule must be reflected here.
    EXPECT_EQ(tally.kinds, (std::map<std::string, int>{{"range short", 208},
                                                       {"range long", 16},
                                                       {"range OdDb::ProxyImage", 1},
                                                       {"Any", 94},
                                                       {"ZeroOrOne", 14},
                                                       {"double", 9},
                                                       {"list", 1},
                                                       {"validator", 2}}));
    // Twelve rows are of type double. The three not listed, GFCLRLUM, R12SaveDeviation and
    // DGNIMPORTMAX, take any value and so count under "Any".
    EXPECT_EQ(tally.doubleRules,
              (std::set<std::string>{"LWDISPSCALE", "HPGAPTOL", "TSPACEFAC", "POLARANG", "PANSCALE",
                                     "POLARDIST", "ZINSCALE", "ZOUTSCALE", "CDATE"}));
    EXPECT_EQ(handWritten, (std::map<std::string, std::string>{{"DCTCUST", "Any"},
                                                               {"DCTMAIN", "Any"},
                                                               {"DIMFIT", "Range(0, 3)"},
                                                               {"FONTMAP", "Any"},
                                                               {"MTEXTED", "Any"},
                                                               {"OSNAPHATCH", "ZeroOrOne"},
                                                               {"SELECTBOX", "Any"},
                                                               {"REFEDITNAME", "Any"},
                                                               {"ACTDB", "Any"}}));
}

// The registry variables are loaded through their setters from their defaults up, so a default
// outside its own rule would leave the variable at zero.
TEST(HostVariableRulesTableTest, EveryDefaultPassesItsOwnRule) {
// The default is cast to the row's type before the check, so the rule judges the value a setter
// would receive and not the literal as written in the table.
#define FX_DEFAULT_PASSES(ID, NAME, Type, DEFAULT, LOAD, CHECK, GET, SET, BYNAME, UNDO)                      \
    EXPECT_TRUE((FX_ACCEPT_##CHECK(static_cast<Type>(DEFAULT)))) << #NAME;
    FX_SYSVARS_HOST_SERVICES(FX_DEFAULT_PASSES)
#undef FX_DEFAULT_PASSES
}

// Comparisons with NaN are false, so a rule phrased as "refuse if below or above" would let NaN
// in; the rules must demand a comparison that holds. Negative zero equals zero and so meets a
// lower bound of 0.
TEST(HostVariableRulesTableTest, DoubleRulesRefuseNaNAndTakeNegativeZero) {
    EXPECT_FALSE(FxAcceptNonNegative{}(kNaN));
    // The extra parentheses keep the comma between the braces from splitting the macro's argument.
    EXPECT_FALSE((FxAcceptRange{0.0, 5000.0}(kNaN)));
    EXPECT_FALSE(IsInRange(kNaN, -1.0, 1.0));
    EXPECT_TRUE(FxAcceptNonNegative{}(-0.0));
    EXPECT_TRUE((FxAcceptRange{0.0, 360.0}(-0.0)));
}

// ---------------------------------------------------------------------------------------------
// The boundary table: each setter stores the values it accepts and leaves everything as it was
// for the values it refuses.

namespace {

// Values are written as double whatever the variable's type, which lets one case serve several
// variables; FromDouble converts them. An empty refused list just skips the refusal loop.
struct BoundaryCase {
    const char* names; // one or more variables of the same rule, separated by spaces
    std::vector<double> accepted;
    std::vector<double> refused;
};

// GoogleTest uses this operator to print the parameter of a case; without it the struct would be
// shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const BoundaryCase& c) {
    return out << c.names;
}

// Enum values go through the underlying integer, so numbers without an enumerator can still reach
// a setter. NaN may be listed for double variables only, because converting it to an integer is
// undefined.
template <class T> T FromDouble(double value) {
    if constexpr (std::is_same_v<T, bool>)
        return value != 0.0;
    else if constexpr (std::is_enum_v<T>)
        return static_cast<T>(static_cast<std::underlying_type_t<T>>(value));
    else
        return static_cast<T>(value);
}
// A value other than the one given, to start from.
template <class T> T Other(T value) {
    // Gives 1, or 2 when the value is 1 itself. The result may break the variable's rule, as
    // callers write it straight into the field: ZOOMFACTOR starts from 1 although it accepts 3 to
    // 100.
    if constexpr (std::is_same_v<T, bool>)
        return !value;
    else
        return value == T(1) ? T(2) : T(1);
}

// GoogleTest builds a new fixture for each case, so every case starts with a fresh host, while the
// names inside one case share it.
class HostVariableBoundaryTest : public DatabaseVariablesTest,
                                 public ::testing::WithParamInterface<BoundaryCase> {
protected:
    void SetUp() override {
        DatabaseVariablesTest::SetUp();
        InstallHostVariableImpls();
    }
    // Sets the variable by its typed setter after writing a different starting value into it.
    void Check(const std::string& name) {
        const BoundaryCase& c = GetParam();
        std::vector<std::string> trace;
        // Lives on the stack, so it has to be removed from the editor before Check returns;
        // otherwise the editor would keep a pointer to a dead object.
        OdStaticRxObject<FxTraceEditorReactor> reactor(trace);
        editor()->addReactor(&reactor);
        bool found = false;
        // The visitor has no lookup by name, so all rows pass through and the others return at
        // once. The comparison is exact: mixed-case names such as AcisSaveAsMode must be spelled
        // as in the table.
        host.VisitVariables([&](const auto& row, auto& variable, const auto&, auto, auto setter) {
            if (name != row.name)
                return;
            found = true;
            using T = typename std::decay_t<decltype(variable)>::ValueType;
            // The generic lambda is compiled for every row, including strings and points, for
            // which FromDouble would not compile.
            if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
                for (double v : c.accepted) {
                    const T value = FromDouble<T>(v);
                    // Written past the setter, so it triggers no rule and no announcement. It
                    // makes the following set a real change; an equal value would announce nothing
                    // and fail the trace check.
                    variable.value = Other(value);
                    trace.clear();
                    (host.*setter)(value);
                    EXPECT_TRUE(FxValuesEqual(variable.value, value)) << name << " accepts " << v;
                    EXPECT_EQ(trace, (std::vector<std::string>{"editor will " + name + " (no drawing)",
                                                               "editor changed " + name + " (no drawing)"}));
                }
                for (double v : c.refused) {
                    const T value = FromDouble<T>(v);
                    // Must differ from the refused value, or the setter would stop at its equality
                    // test and the rule would not be exercised.
                    const T before = Other(value);
                    variable.value = before;
                    trace.clear();
                    (host.*setter)(value);
                    EXPECT_TRUE(FxValuesEqual(variable.value, before)) << name << " refuses " << v;
                    // Catches a setter that sends the "will" line and refuses only afterwards,
                    // which the value check alone would miss.
                    EXPECT_TRUE(trace.empty()) << name << " refuses " << v;
                }
            } else {
                ADD_FAILURE() << name << " holds no number";
            }
        });
        // A misspelt name matches no row, runs no checks and would otherwise pass silently.
        EXPECT_TRUE(found) << name;
        editor()->removeReactor(&reactor);
    }
    OdStaticRxObject<CFxHostAppServicesImpl> host;
};

TEST_P(HostVariableBoundaryTest, StoresWhatItAcceptsAndNothingElse) {
    std::istringstream names(GetParam().names);
    for (std::string name; names >> name;)
        Check(name);
}

// Most cases pair a limit with its neighbour outside: PICKBOX takes 50 and refuses 51. ACISOUTVER
// refuses 16 between 15 and 18, and LWDEFAULT refuses 26 next to 25, since their rules have gaps.
// For PICKADD, 4294967297 is 2^32 + 1: where long has 64 bits, a check that cut it to 32 bits
// would see 1 and accept it.
const BoundaryCase kBoundaries[] = {
    // The SDK's registry variables.
    {"PICKBOX", {0, 50}, {51, -1}},
    {"GRIPHOVER GRIPCOLOR GRIPDYNCOLOR GRIPHOT GRIPSIZE", {1, 255}, {0, 256, -1}},
    {"OSMODE GRIPOBJLIMIT", {32767, 0}, {-1, -32768}},
    {"XFADECTL", {90, 0}, {91, -1}},
    {"PICKSTYLE", {3}, {4}},
    {"COORDS DRAGMODE PLINETYPE THUMBSIZE", {2, 0}, {3, -1}},
    {"GRIPTIPS HPASSOC LOGFILEMODE FIELDDISPLAY AcisSaveAsMode UCSVIEW GRIPBLOCK GRIPS SAVEFIDELITY "
     "PUBLISHHATCH OPENPARTIAL",
     {0, 1},
     {2, -1}},
    {"PROXYSHOW", {2, 0}, {3, -1, kLongMin}},
    {"LWDEFAULT", {25, 211, -3}, {26, 212, -4}},
    {"LWDISPSCALE", {0.1, 1.0}, {0.09, 1.01, -0.0, kNaN}},
    {"R12SaveAccuracy", {-5, -32768, 32767}, {}},
    {"PREVIEW_WIDTH PREVIEW_HEIGHT MAXHATCHDENSITY", {0, 4294967295.0}, {}},
    {"R12SaveDeviation DGNIMPORTMAX", {-1e300, 0, 1e300}, {}},
    {"ATTREQ PICKFIRST DxfTextAdjustAlignment", {0, 1}, {}},
    // 3DMSENSITIVITY to DTEXTED.
    {"3DMSENSITIVITY", {0, 100}, {101, -1}},
    {"3DMVELOCITY CURSORSIZE", {1, 100}, {0, 101}},
    {"APERTURE", {1, 50}, {0, 51}},
    {"3DMOPTIONS AFLAGS", {31}, {32, -1}},
    {"BGRIPOBJSIZE BPARAMETERSIZE CROSSINGAREACOLOR", {255, 1}, {0, 256}},
    {"ACISOUTVER", {15, 18, 20, 21, 30, 31, 40, 50, 60, 70}, {16, 0, 71, -15}},
    {"BACKGROUNDPLOT DEMANDLOAD", {3}, {4, -1}},
    {"CURSORMODE DTEXTED", {2}, {3}},
    {"ARLINEDISP COPYMODE DBLCLKEDIT", {1}, {2, -1}},
    {"CMDINPUTHISTORYMAX", {0, -1}, {}},
    {"DEVOPTIONS", {kLongMin, kLongMax}, {}},
    {"ACADLSPASDOC APBOX AUTONEW", {0, 1}, {}},
    // DRAGP1 to PREVIEWFILTER.
    {"DTTOOLAREA DTTOOLAREASTYLE", {0}, {1, -1}},
    {"DXFPREC", {1, 16}, {0, 17}},
    {"DYNASNAPSIZE", {1, 20}, {0, 21}},
    {"GRIDMAJOR", {1, 100}, {0, 101}},
    {"DYNMODE", {-3, 3}, {-4, 4}},
    {"POLYSIDES", {3, 1024}, {2, 1025}},
    {"MAXSORT", {0, 32767}, {-1, -32768}},
    {"MENUECHO", {16}, {17}},
    {"GRIDDISPLAY LOCKUI POLARMODE", {15}, {16}},
    {"DYNASNAP PREVIEWFILTER", {63}, {64}},
    {"DYNDIGRIP", {31}, {32}},
    {"HIGHLIGHT QXMULTISEL PLOTOFFSET", {1}, {2, -1}},
    {"PICKADD PLQUIET OSNAPOVERRIDE", {1, 0}, {2, -1, 4294967297.0}},
    {"OSOPTIONS LAYERFILTERALERT", {3}, {4, -1}},
    {"EXPERT", {5}, {6}},
    {"OPENFILTERINDEX", {6}, {7}},
    {"LANGUAGE", {20}, {21}},
    {"INSUNITSDEFSOURCE INSUNITSDEFTARGET", {20}, {21}},
    {"DRAGP1 DRAGP2", {-32768, 32767}, {}},
    {"HPOBJWARNING OSNAPZ", {kLongMin, kLongMax}, {}},
    {"HPGAPTOL", {0, 5000, -0.0}, {-0.0001, 5000.0001, kNaN}},
    {"PANSCALE POLARDIST", {0, 1e300, -0.0}, {-0.5, kNaN}},
    {"GFCLRLUM", {-1e300, 1e300}, {}},
    {"IMAGEHLT ISAVEBAK MSTOPONERR", {0, 1}, {}},
    // PREVIEWEFFECT to WINDOWAREACOLOR.
    {"PREVIEWEFFECT", {0, 3}, {4, -1}},
    {"TABMODE TOOLTIPS WHIPARC", {1}, {2, -1}},
    {"RASTERDPI", {100, 32767}, {99, -1}},
    {"RCLICKCONTEXTMENUTIME", {100, 10000}, {99, 10001}},
    {"SSMPOLLTIME", {20, 600}, {19, 601}},
    {"WINDOWAREACOLOR", {1, 255}, {0, 256}},
    {"TSPACETYPE", {1, 2}, {0, 3}},
    {"VSINTERSECTIONLTYPE", {1, 11}, {0, 12}},
    {"VSOBSCUREDLTYPE", {0, 11}, {12, -1}},
    {"VSEDGEJITTER", {-3, 3}, {-4, 4}},
    {"VSEDGEOVERHANG VSFACEHIGHLIGHT VSFACEOPACITY", {-100, 100}, {-101, 101}},
    {"SAVETIME", {600, 0}, {601, -1}},
    {"SAVEFILTERINDEX", {26}, {27}},
    {"PSTYLEPOLICY", {1}, {2}},
    {"RE_INIT", {16}, {17}},
    {"UCSAXISANG VSHIDEPRECISION", {-32768, 32767}, {}},
    {"TREEMAX", {kLongMin, kLongMax}, {}},
    {"TSPACEFAC", {0.25, 4}, {0.2499, 4.0001, kNaN}},
    {"SDI RTDISPLAY", {0, 1}, {}},
    // WMFFOREGND to LASTAPPLOADFOLDER.
    {"ZOOMFACTOR", {3, 100}, {2, 101, -5}},
    {"XLOADCTL XREFNOTIFY OPMSTATE", {2}, {3, -1}},
    {"ERSTATE VSSTATE WMFFOREGND", {1}, {2, -1}},
    {"BLOCKEDITOR PFACEVMAX SCREENMODE", {-32768, 32767}, {}},
    {"DEBUGMODE MEMORYSIZE", {kLongMin, kLongMax}, {}},
    {"ZINSCALE ZOUTSCALE CDATE", {0, -0.0, 1e9}, {-0.001, kNaN}},
    {"POLARANG", {0, 360}, {360.001, -0.001, kNaN}},
    {"PAGESETUPMANAGER", {0, 1}, {}},
};

// "GRIPHOVER GRIPCOLOR ..." becomes "_GRIPHOVER"; with a single name find returns npos and substr
// keeps it whole. GoogleTest needs unique names, so no two cases may begin with the same variable.
std::string BoundaryName(const ::testing::TestParamInfo<BoundaryCase>& info) {
    std::string name = info.param.names;
    name = name.substr(0, name.find(' '));
    return "_" + name; // some names start with a digit
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Rules, HostVariableBoundaryTest, ::testing::ValuesIn(kBoundaries), BoundaryName);

// ---------------------------------------------------------------------------------------------
// The rules inside the set protocol.

class HostVariableRulesTest : public DatabaseVariablesTest {
protected:
    void SetUp() override {
        DatabaseVariablesTest::SetUp();
        InstallHostVariableImpls();
        editor()->addReactor(&reactor);
    }
    void TearDown() override {
        // Undone in reverse: the reactor leaves while the editor is still up, and the active
        // pointer is cleared before the base class tears down the database it refers to.
        editor()->removeReactor(&reactor);
        environment.active = nullptr;
        DatabaseVariablesTest::TearDown();
    }
    // Compared against the whole trace, so a test also proves that nothing else was announced.
    std::vector<std::string> Announced(const std::string& name) const {
        return {"editor will " + name + " (no drawing)", "editor changed " + name + " (no drawing)"};
    }

    OdStaticRxObject<CFxHostAppServicesImpl> host;
    // Declared before the reactor, whose initializer binds to it; members are built in declaration
    // order.
    std::vector<std::string> trace;
    OdStaticRxObject<FxTraceEditorReactor> reactor{trace};
};

// A value loaded outside the rule stays until a different allowed value is set: the unchanged
// test comes before the rule.
TEST_F(HostVariableRulesTest, ALoadedValueOutsideTheRuleStaysUntilAnAllowedOneIsSet) {
    environment.active = db.get();
    // Written directly, because the rule takes just 0 and the setter would refuse 2.
    host.m_DTTOOLAREA.value = 2;
    host.setDTTOOLAREA(2);
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(db->hasUndo());
    // 1 differs from the stored 2, so it gets past the equality test and is refused by the rule.
    // The 2 stays although it breaks the same rule.
    host.setDTTOOLAREA(1);
    EXPECT_EQ(host.getDTTOOLAREA(), 2);
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(db->hasUndo());
    host.setDTTOOLAREA(0);
    EXPECT_EQ(host.getDTTOOLAREA(), 0);
    EXPECT_EQ(trace, Announced("DTTOOLAREA"));
    EXPECT_TRUE(db->hasUndo());
}

TEST_F(HostVariableRulesTest, SaveFilePathTakesExistingFoldersOnly) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString first = temp.filePath("first");
    const QString second = temp.filePath("second");
    const QString file = temp.filePath("plain.txt");
    ASSERT_TRUE(QDir().mkpath(first) && QDir().mkpath(second));
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement.
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    const auto path = [](const QString& text) { return CFxString(text).toOdString(); };

    host.setSAVEFILEPATH(path(first));
    EXPECT_EQ(host.getSAVEFILEPATH(), path(first));
    host.setSAVEFILEPATH(path(file));
    host.setSAVEFILEPATH(path(temp.filePath("missing")));
    EXPECT_EQ(host.getSAVEFILEPATH(), path(first));
    // An empty path is accepted and stored as empty, although it names no folder.
    host.setSAVEFILEPATH(OdString());
    EXPECT_EQ(host.getSAVEFILEPATH(), OdString());

    // The stored path set again after its folder is gone: unchanged, so nothing is sent.
    host.setSAVEFILEPATH(path(first));
    ASSERT_TRUE(QDir(first).removeRecursively());
    trace.clear();
    host.setSAVEFILEPATH(path(first));
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(host.getSAVEFILEPATH(), path(first));

    // Undo to a folder that is gone keeps the newer path, and the rest of the step is undone.
    environment.active = db.get();
    // The starting value bypasses the setter, so the undo step below holds just the two sets that
    // follow.
    host.m_ZOOMFACTOR.value = 60;
    db->startUndoRecord();
    host.setZOOMFACTOR(80);
    host.setSAVEFILEPATH(path(second));
    ASSERT_EQ(host.getSAVEFILEPATH(), path(second));
    db->startUndoRecord();
    // Undo sends the old values through the setters. The old path is the deleted first folder, so
    // it is refused and the second stays, while 60 is valid for ZOOMFACTOR and comes back.
    db->undo();
    EXPECT_EQ(host.getSAVEFILEPATH(), path(second));
    EXPECT_EQ(host.getZOOMFACTOR(), 60);
}

TEST_F(HostVariableRulesTest, UndoingAChangeRecordsTheValueItReplacesForRedo) {
    environment.active = db.get();
    host.m_ZOOMFACTOR.value = 60;
    db->startUndoRecord();
    host.setZOOMFACTOR(80);
    db->startUndoRecord();
    // Drops the lines of the set to 80, leaving the pair that undo itself causes when it sets 60.
    trace.clear();
    db->undo();
    EXPECT_EQ(host.getZOOMFACTOR(), 60);
    EXPECT_EQ(trace, Announced("ZOOMFACTOR"));
    db->redo();
    EXPECT_EQ(host.getZOOMFACTOR(), 80);
}

TEST_F(HostVariableRulesTest, ScreenSizeWithinTheToleranceIsUnchanged) {
    environment.active = db.get();
    host.m_SCREENSIZE.value = OdGePoint2d(800.0, 600.0);
    // A tenth of the tolerance the geometry library uses for equal points, so the shifted point
    // counts as the same one.
    const double tiny = OdGeContext::gTol.equalPoint() / 10.0;
    host.setSCREENSIZE(OdGePoint2d(800.0 + tiny, 600.0));
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(db->hasUndo());
    EXPECT_EQ(host.m_SCREENSIZE.value, OdGePoint2d(800.0, 600.0));
    host.setSCREENSIZE(OdGePoint2d(1024.0, 768.0));
    EXPECT_EQ(trace, Announced("SCREENSIZE"));
    EXPECT_EQ(host.m_SCREENSIZE.value, OdGePoint2d(1024.0, 768.0));
    EXPECT_TRUE(db->hasUndo());
}

// Computed and read-only-by-name variables still check, announce and store through their setters.
TEST_F(HostVariableRulesTest, ComputedAndReadOnlyVariablesStoreThroughTheirSetters) {
    OdTimeStamp now;
    now.setDate(3, 5, 2024);
    now.setTime(14, 7, 9, 120);
    environment.localNow = now;
    // The setter stores 1.0 in the field, yet the getter ignores the field and computes from
    // localNow. March 5, 2024 gives 20240305, 14:07:09 gives .140709, and 120 milliseconds add the
    // final 12.
    host.setCDATE(1.0);
    EXPECT_EQ(host.m_CDATE.value, 1.0);
    EXPECT_EQ(trace, Announced("CDATE"));
    EXPECT_EQ(host.getCDATE(), 20240305.14070912);

    // The field starts empty, so without this value setting an empty string would be no change and
    // nothing would be announced.
    host.m_ACADVER.value = OdString("17.0");
    trace.clear();
    host.setACADVER(OdString());
    EXPECT_EQ(host.getACADVER(), OdString());
    EXPECT_EQ(trace, Announced("ACADVER"));
}

// Every printed line lands in LASTPROMPT; printing must not make a drawing that is only viewed
// ask to be saved, nor leave undo steps behind. The change is still announced.
TEST_F(HostVariableRulesTest, LastPromptNeitherRecordsUndoNorMarksTheDrawingModified) {
    environment.active = db.get();
    // Compared with its own earlier value and not with zero, so the test does not depend on what
    // the fixture did to the drawing.
    const short modifiedBefore = db->getDBMOD();
    host.setLASTPROMPT(OdString("Command: LINE"));
    EXPECT_EQ(host.getLASTPROMPT(), OdString("Command: LINE"));
    EXPECT_EQ(trace, Announced("LASTPROMPT"));
    EXPECT_FALSE(db->hasUndo());
    EXPECT_EQ(db->getDBMOD(), modifiedBefore);
}

TEST_F(HostVariableRulesTest, NamesAreAnnouncedAsTheyAreWritten) {
    // 16 is stored and 17 is refused, so RE_INIT adds one pair of lines, followed by the
    // mixed-case pair of R12SaveAccuracy.
    host.setRE_INIT(16);
    host.setRE_INIT(17);
    host.setR12SaveAccuracy(-5);
    EXPECT_EQ(host.getRE_INIT(), 16);
    std::vector<std::string> expected = Announced("RE_INIT");
    for (const std::string& line : Announced("R12SaveAccuracy"))
        expected.push_back(line);
    EXPECT_EQ(trace, expected);
}

// The SDK's own field of a registry variable follows every accepted value and no refused one.
TEST_F(HostVariableRulesTest, TheSdkFieldFollowsOnlyAcceptedValues) {
    // The qualified calls through this reference skip the virtual override and read the value the
    // SDK base class holds, which can then be compared with the host's own.
    const OdDbHostAppServices& sdk = host;
    environment.active = db.get();
    host.setPICKBOX(10);
    EXPECT_EQ(host.getPICKBOX(), 10);
    EXPECT_EQ(sdk.OdDbHostAppServices::getPICKBOX(), 10);
    db->startUndoRecord();
    host.setPICKBOX(60);
    EXPECT_EQ(host.getPICKBOX(), 10);
    EXPECT_EQ(sdk.OdDbHostAppServices::getPICKBOX(), 10);
    // SELECTBOX has a rule of its own that takes any value. Setting 60 leaves PICKBOX at 10 and,
    // as the final trace shows, announces nothing.
    host.setSELECTBOX(60);
    EXPECT_EQ(host.getPICKBOX(), 10);
    host.setGRIPSIZE(0);
    host.setLWDISPSCALE(0.09);
    EXPECT_EQ(sdk.OdDbHostAppServices::getGRIPSIZE(), 0); // never set: the field starts at zero
    EXPECT_EQ(sdk.OdDbHostAppServices::getLWDISPSCALE(), 0.0);
    EXPECT_EQ(trace, Announced("PICKBOX"));
}
