// The host variable rows, the objects built from them and the set path every standard setter runs.

#include "FxHostVariableSet.h"
#include "CFxHostAppServicesImpl.h"
#include "DatabaseVariablesFixture.h"
#include "FxHostVariableAccessors.h"
#include "FxVariableChecks.h"
#include "FxVariableValues.h"
#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <set>

namespace {
// Turns the macro table into plain records and checks them against fixed counts, id ranges and a
// written-out name order. It then builds a host object, visits its variables to check their zero
// start, and follows one set of each value type through the equality test, the rule, the
// announcements, storage and undo. The expected figures are literals, so a change to the table has
// to be repeated here. environment.active decides which drawing receives the undo records. Tests
// that swap a process-wide entry, such as the registered editor or a class constructor, put it
// back before they assert anything.
struct TableRow {
    int id;
    QString name;
    std::string type;
    std::string load;
    std::string byName;
    bool negativeDefault;
};

std::vector<TableRow> HostRows() {
    std::vector<TableRow> rows;
// Stringizing works even for 3DMSENSITIVITY, which is no C++ identifier. The sign is read from the
// first character of the default's text, so -3 counts as negative while a named constant does not,
// whatever its value.
#define FX_ROW(ID, NAME, Type, DEFAULT, LOAD, CHECK, GET, SET, BYNAME, UNDO)                                 \
    rows.push_back({ID, QStringLiteral(#NAME), #Type, #LOAD, #BYNAME, std::string(#DEFAULT)[0] == '-'});
    FX_SYSVARS_HOST_SERVICES(FX_ROW)
#undef FX_ROW
    return rows;
}
} // namespace

TEST(HostVariableTableTest, RowsCountsAndOrder) {
    const std::vector<TableRow> rows = HostRows();
    // Stops the test at once on a wrong row count, since the totals further down would then all
    // fail as well.
    ASSERT_EQ(rows.size(), 354u);

    std::map<std::string, int> byType, byLoad;
    // Names are folded to upper case before they are inserted, so two rows that differ only in
    // case count as duplicates.
    std::set<QString> folded;
    std::vector<int> negative;
    int readOnly = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TableRow& row = rows[i];
        ++byType[row.type];
        ++byLoad[row.load];
        EXPECT_TRUE(folded.insert(row.name.toUpper()).second) << "name twice: " << row.name.toStdString();
        if (row.negativeDefault)
            negative.push_back(row.id);
        if (row.byName == "RO") {
            ++readOnly;
            // The span 4383 to 4436 holds 54 numbers and 4408 is unused, so the 53 read-only rows
            // expected below fill it completely: each id in the span is read-only.
            EXPECT_TRUE(row.id >= 4383 && row.id <= 4436) << row.id;
        }
        // Worked through at the edges: 4381 is Stored, 4383 and 4429 are Fixed, 4430 is Stored
        // again, and 4489 is Setter. The Fixed span covers 47 numbers less the unused 4408, which
        // gives the 46 counted below.
        const std::string expectedLoad = row.id >= 4489                     ? "Setter"
                                         : row.id >= 4383 && row.id <= 4429 ? "Fixed"
                                                                            : "Stored";
        EXPECT_EQ(row.load, expectedLoad) << row.id;
        // Registry rows first, then the own rows; each family ascending.
        if (i > 0 && !(rows[i - 1].id >= 4489 && row.id < 4489)) {
            // Ids may drop just where a registry row is followed by an own row. Anywhere else a
            // drop or a repeated id fails here.
            EXPECT_GT(row.id, rows[i - 1].id);
        }
        // This id and 4408 are gaps that must stay empty. The own rows run from 4131 to 4436,
        // which is 306 numbers, and fill 304 of them.
        EXPECT_NE(row.id, 4382);
        EXPECT_NE(row.id, 4408);
    }
    // Both maps add up to 354, so a row that moves from one load kind or type to another changes
    // two counts at once.
    EXPECT_EQ(byLoad, (std::map<std::string, int>{{"Stored", 258}, {"Fixed", 46}, {"Setter", 50}}));
    EXPECT_EQ(byType, (std::map<std::string, int>{{"short", 225},
                                                  {"OdString", 59},
                                                  {"bool", 28},
                                                  {"long", 24},
                                                  {"double", 12},
                                                  {"unsigned long", 3},
                                                  {"OdDb::LineWeight", 1},
                                                  {"OdDb::ProxyImage", 1},
                                                  {"OdGePoint2d", 1}}));
    EXPECT_EQ(readOnly, 53);
    // Filled in table order, so the list must be ascending here too.
    EXPECT_EQ(negative, (std::vector<int>{4336, 4337, 4341, 4342, 4385}));
}

// The by-name registration walks the own host rows, then the registry rows, in these orders; the
// table must agree so that one expansion serves both.
static const char kRegistrationOrder[] =
    "3DMSENSITIVITY 3DMVELOCITY 3DMOPTIONS ACADLSPASDOC ACISOUTVER AFLAGS APERTURE APBOX ARLINEDISP "
    "AUDITCTL AUTONEW AUTONEWNAME BACKGROUNDPLOT BACTIONCOLOR BDEPENDENCYHIGHLIGHT BGRIPOBJCOLOR "
    "BGRIPOBJSIZE BIGFONTALT BLOCKEDITLOCK BPARAMETERCOLOR BPARAMETERFONT BPARAMETERSIZE "
    "BTMARKDISPLAY BVMODE CALCINPUT CHAMMODE CENTERMT CMDDIA COMPASS COPYMODE CROSSINGAREACOLOR "
    "CURSORSIZE CMDINPUTHISTORYMAX CURSORMODE DEFAULTLIGHTING DEFAULTLIGHTINGTYPE DEVOPTIONS "
    "DBLCLKEDIT DCTCUST DCTMAIN DEFPLSTYLE DEFLPLSTYLE DEFPLSTYLETABLE DEMANDLOAD DIMFIT DTEXTED "
    "DRAGP1 DRAGP2 DTTOOLAREA DTTOOLAREASTYLE DXFPREC DYNASNAP DYNASNAPPOLARMODE DYNASNAPSIZE "
    "DYNDIGRIP DYNDIVIS DYNMODE DYNPICOORDS DYNPIFORMAT DYNPIVIS DYNPROMPT DYNTOOLTIPS EXPERT "
    "EDGEMODE EXPLMODE FACETRATIO QXTEMPLATE FONTMAP FULLPLOTPATH QXMULTISEL GFANG GFCLR1 GFCLR2 "
    "GFCLRLUM GFCLRSTATE GFNAME GFSHIFT GTAUTO GTDEFAULT GTLOCATION GRIDDISPLAY GRIDMAJOR "
    "HIDEPRECISION HIGHLIGHT HPGAPTOL HPOBJWARNING HPORIGINMODE HPSEPARATE IMPLIEDFACE INETLOCATION "
    "INIFILENAME INPUTHISTORYMODE INSUNITSDEFSOURCE INSUNITSDEFTARGET INTELLIGENTUPDATE IMAGEHLT "
    "ISAVEPERCENT ISAVEBAK LAYERFILTERALERT LAYOUTREGENCTL LANGUAGE LISPINIT LWUNITS LOGFILEPATH "
    "LOCKUI MAXSORT MBUTTONPAN MEASUREINIT MENUCTL MENUECHO MODEMACRO MTEXTED MSTOPONERR MTEXTFIXED "
    "MTJIGSTRING NOMUTT OFFSETGAPTYPE OLEHIDE OLEQUALITY OPENFILTERINDEX OSNAPCOORD OSNAPNODELEGACY "
    "OSNAPOVERRIDE OSNAPHATCH OSNAPZ OSOPTIONS PALETTEOPAQUE PANSCALE PAPERUPDATE PEDITACCEPT "
    "PICKADD PICKAUTO PICKDRAG PLOTROTMODE PLOTOFFSET PLOTTER PLQUIET POLARDIST POLARMODE POLYSIDES "
    "PREVIEWFILTER PREVIEWEFFECT PROJMODE PROXYWEBSEARCH PROXYNOTICE PSQUALITY PSPROLOG PSTYLEPOLICY "
    "PUBLISHALLSHEETS RASTERDPI RASTERTHRESHOLD RASTERPREVIEW RCLICKCONTEXTMENUTIME RENDERENGINE "
    "RE_INIT RECOVERYMODE REMEMBERFOLDERS REPORTERROR RTDISPLAY SAVEFILEPATH SAVEFILTERINDEX "
    "SAVETIME SDI SELECTBOX SELECTIONPREVIEW SELECTIONAREA SELECTIONAREAOPACITY SHAPEALT SHPNAME "
    "SHOWLAYERUSAGE SHOWHYPERLINKCURSOR SIGWARN SNAPTYPE SHORTCUTMENU SOLIDCHECK SPACESWITCH STARTUP "
    "SSLOCATE SSMAUTOOPEN SSMPOLLTIME SSMSHEETSTATUS STANDARDSVIOLATION SUNSTATUS TABLEINDICATOR "
    "TABMODE TASKBAR TBCUSTOMIZE TEMPOVERRIDES TEXTEVAL TOOLTIPS TOOLTIPMERGE TRACKPATH TRAYICONS "
    "TRAYNOTIFY TRAYTIMEOUT TREEMAX TRIMMODE TSPACEFAC TSPACETYPE UCSAXISANG UCSDETECT UCSORTHO "
    "UNDOZOOMPANGROUPING VSBACKGROUNDS VSEDGECOLOR VSEDGEJITTER VSEDGEOVERHANG VSEDGES VSEDGESMOOTH "
    "VSFACECOLORMODE VSFACEHIGHLIGHT VSFACEOPACITY VSFACESTYLE VSHALOGAP VSHIDEPRECISION "
    "VSINTERSECTIONCOLOR VSINTERSECTIONEDGES VSINTERSECTIONLTYPE VSISOONTOP VSLIGHTINGQUALITY "
    "VSMATERIALMODE VSMONOCOLOR VSOBSCUREDCOLOR VSOBSCUREDEDGES VSOBSCUREDLTYPE VSSHADOWS "
    "VSSILHEDGES VSSILHWIDTH VTDURATION VTENABLE VTFPS WHIPARC WHIPTHREAD WINDOWAREACOLOR WMFFOREGND "
    "WMFBKGND XLOADCTL XLOADPATH XREFCTL XREFTYPE XREFNOTIFY ZINSCALE ZOOMFACTOR ZOOMWHEEL ZOUTSCALE "
    "DEBUGMODE PAGESETUPMANAGER POLARANG POLARADDANG CMDLNTEXT INITGETFLAG ACADPREFIX ACADVER ACTDB "
    "BLOCKEDITOR CDATE CLEANSCREENSTATE CPROFILE ENTERPRISEMENU ERSTATE QXVERSION FULLOPEN "
    "LASTPROMPT LIGHTLISTSTATE LOCALE MEMORYSIZE MYDOCUMENTSPREFIX OPMSTATE PFACEVMAX PLATFORM "
    "POPUPS REFEDITNAME ROAMABLEROOTPREFIX SAVEFILE SAVENAME SCREENSIZE SCREENBOXES SCREENMODE "
    "SSFOUND TEMPPREFIX VPMAXIMIZEDSTATE ADCSTATE APSTATE ASSISTSTATE CLISTATE DASHBOARDSTATE "
    "DRSTATE MATSTATE MSMSTATE PRODUCT PROGRAM QCSTATE RENDERPREFSSTATE SSMSTATE SUNPROPERTIESSTATE "
    "TPSTATE VSSTATE LASTATTACHFOLDER LASTOPENFOLDER LASTINSERTFOLDER LASTSHAPEFOLDER "
    "LASTSCRIPTFOLDER LASTLISPFOLDER LASTAPPLOADFOLDER "
    "ATTREQ ATTDIA BLIPMODE DELOBJ FILEDIA COORDS DRAGMODE OSMODE PICKFIRST PICKBOX PICKSTYLE "
    "LWDISPSCALE LWDEFAULT FONTALT PLINETYPE SAVEROUNDTRIP PROXYSHOW TEXTFILL PREVIEW_WIDTH "
    "PREVIEW_HEIGHT GRIPHOVER GRIPOBJLIMIT GRIPTIPS HPASSOC LOCALROOTPREFIX LOGFILEMODE "
    "MAXHATCHDENSITY FIELDDISPLAY R12SaveDeviation R12SaveAccuracy AcisSaveAsMode UCSVIEW "
    "SAVEDWGCHECKSUM GRIPBLOCK GRIPCOLOR GRIPDYNCOLOR GRIPHOT GRIPS GRIPSIZE SAVEFIDELITY DWFOSNAP "
    "DGNOSNAP THUMBSIZE PUBLISHHATCH OPENPARTIAL DGNIMPORTMAX PDFOSNAP XFADECTL PLINECACHE "
    "DxfTextAdjustAlignment ";

TEST(HostVariableTableTest, OrderIsTheRegistrationOrder) {
    std::string names;
// The remaining columns are swallowed by the variadic part. Each name is followed by a space,
// which is why the expected string ends with one.
#define FX_NAME(ID, NAME, ...) names += #NAME " ";
    // The own rows are expanded before the registry rows here, whereas FX_SYSVARS_HOST_SERVICES,
    // used by HostRows, yields the registry rows first.
    FX_SYSVARS_HOST(FX_NAME)
    FX_SYSVARS_REGISTRY(FX_NAME)
#undef FX_NAME
    EXPECT_EQ(names, kRegistrationOrder);
}

class HostVariableObjectsTest : public DatabaseVariablesTest {
protected:
    void SetUp() override {
        DatabaseVariablesTest::SetUp();
        InstallHostVariableImpls();
    }
    OdStaticRxObject<CFxHostAppServicesImpl> host;
};

// Every object starts at its type's zero (empty strings, the origin), its three dictionary fields
// stay null through sets, and reference counting does nothing to it. The visitor walks the own
// rows, then the registry rows, ascending.
TEST_F(HostVariableObjectsTest, ObjectsStartAtZeroAndIgnoreReferences) {
    // An ordinary counted object would delete itself when its count falls to zero. This one is a
    // member of host, so deletion would be fatal; the visit below still reads it after both calls.
    host.m_PICKSTYLE.release();
    host.m_PICKSTYLE.release();
    host.m_FONTALT.addRef();
    // Sets a value and then the empty string again, so the setter has really run twice while the
    // variable is back at its zero for the check below.
    host.setFONTALT(OdString("txt.shx"));
    host.setFONTALT(OdString());
    std::vector<int> ids;
    host.VisitVariables(
        [&](const CFxHostAppServicesImpl::VariableRow& row, auto& variable, const auto&, auto, auto) {
            ids.push_back(row.id);
            using T = typename std::decay_t<decltype(variable)>::ValueType;
            // T{} is the zero of each row's own type: false, 0, an empty string or the origin.
            EXPECT_TRUE(FxValuesEqual(variable.value, T{})) << row.name;
            EXPECT_EQ(variable.getFn, nullptr) << row.name;
            EXPECT_EQ(variable.setFn, nullptr) << row.name;
            EXPECT_EQ(variable.mapFn, nullptr) << row.name;
        });
    ASSERT_EQ(ids.size(), 354u);
    EXPECT_EQ(ids.front(), 4131);
    // Index 303 is the last of the 304 own rows and index 304 the first of the 50 registry rows,
    // so these two lines pin the seam between the families.
    EXPECT_EQ(ids[303], 4436);
    EXPECT_EQ(ids[304], 4489);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(host.getSCREENSIZE(), OdGePoint2d(0.0, 0.0));
}

TEST_F(HostVariableObjectsTest, StringGetterHandsOutACopy) {
    host.setLASTOPENFOLDER(OdString("/drawings"));
    OdString copy = host.getLASTOPENFOLDER();
    copy += OdString("/more");
    EXPECT_EQ(host.getLASTOPENFOLDER(), OdString("/drawings"));
    // Reads the field as well as the getter, so a change that reached the stored string could not
    // be hidden by what the getter returns.
    EXPECT_EQ(host.m_LASTOPENFOLDER.value, OdString("/drawings"));
}

// One row per value type: an equal value and a refused one change and announce nothing; an
// accepted one announces with no database before and after the store, with or without a drawing.
// A registry variable's SDK field follows every accepted change.
class HostSetPathTest : public HostVariableObjectsTest {
protected:
    // Callers name T explicitly, because a nullptr or a lambda argument gives the compiler nothing
    // to deduce it from. The value held on entry is set again at the end, so it has to satisfy the
    // variable's own rule.
    template <class T>
    void Check(const char* name, bool (CFxHostAppServicesImpl::*set)(T),
               T (CFxHostAppServicesImpl::*get)() const, T changed, const T* refused,
               std::function<T()> sdkField) {
        SCOPED_TRACE(name);
        std::vector<std::string> trace;
        OdStaticRxObject<FxTraceEditorReactor> reactor(trace);
        editor()->addReactor(&reactor);
        const T before = (host.*get)();
        // The setter returns true when the value is in place afterwards, even if nothing had to
        // change; false is kept for a refusal.
        EXPECT_TRUE((host.*set)(before));
        if (refused) {
            EXPECT_FALSE((host.*set)(*refused));
        }
        // Covers both calls above: neither the equal value nor the refused one may have reached
        // the editor.
        EXPECT_TRUE(trace.empty());
        EXPECT_TRUE(FxValuesEqual((host.*get)(), before));

        // The first pass sets the new value with a drawing active and the second sets the old one
        // back with none. Both are real changes, so both must announce, and the announcements must
        // be the same with and without a drawing.
        for (OdDbDatabase* active :
             {static_cast<OdDbDatabase*>(db.get()), static_cast<OdDbDatabase*>(nullptr)}) {
            environment.active = active;
            trace.clear();
            const T target = active ? changed : before;
            EXPECT_TRUE((host.*set)(target));
            const std::string n(name);
            EXPECT_EQ(trace, (std::vector<std::string>{"editor will " + n + " (no drawing)",
                                                       "editor changed " + n + " (no drawing)"}));
            EXPECT_TRUE(FxValuesEqual((host.*get)(), target));
            // A std::function made from nullptr tests false, which skips this for variables the
            // SDK keeps no field for.
            if (sdkField) {
                EXPECT_TRUE(FxValuesEqual(sdkField(), target));
            }
        }
        environment.active = nullptr;
        editor()->removeReactor(&reactor);
    }
};

TEST_F(HostSetPathTest, EveryValueType) {
    typedef CFxHostAppServicesImpl H;
    OdDbHostAppServices& sdk = host;
    // One past the upper limit of 50. The refused values are named variables because Check takes a
    // pointer, where nullptr means there is no refused value to try.
    const short pickbox = 51;
    const long pickadd = 2;
    Check<bool>("ATTDIA", &H::setATTDIA, &H::getATTDIA, true, nullptr,
                [&] { return sdk.OdDbHostAppServices::getATTDIA(); });
    Check<short>("PICKBOX", &H::setPICKBOX, &H::getPICKBOX, 50, &pickbox,
                 [&] { return sdk.OdDbHostAppServices::getPICKBOX(); });
    Check<long>("PICKADD", &H::setPICKADD, &H::getPICKADD, 1, &pickadd, nullptr);
    Check<unsigned long>("PREVIEW_WIDTH", &H::setPREVIEW_WIDTH, &H::getPREVIEW_WIDTH, 180UL, nullptr,
                         [&] { return sdk.OdDbHostAppServices::getPREVIEW_WIDTH(); });
    // 1 lies between the valid weights 0 and 5, so the rule has to know the list of weights and
    // not just its limits.
    const OdDb::LineWeight noWeight = OdDb::LineWeight(1);
    Check<OdDb::LineWeight>("LWDEFAULT", &H::setLWDEFAULT, &H::getLWDEFAULT, OdDb::LineWeight(25), &noWeight,
                            [&] { return sdk.OdDbHostAppServices::getLWDEFAULT(); });
    Check<OdDb::ProxyImage>("PROXYSHOW", &H::setPROXYSHOW, &H::getPROXYSHOW, OdDb::ProxyImage(1), nullptr,
                            [&] { return sdk.OdDbHostAppServices::getPROXYSHOW(); });
    host.m_LWDISPSCALE.value = 1.0; // the objects start at zero, outside LWDISPSCALE's rule
    // Just below the lower limit of 0.1.
    const double thinner = 0.09;
    Check<double>("LWDISPSCALE", &H::setLWDISPSCALE, &H::getLWDISPSCALE, 0.55, &thinner,
                  [&] { return sdk.OdDbHostAppServices::getLWDISPSCALE(); });
    Check<OdString>("FONTALT", &H::setFONTALT, &H::getFONTALT, OdString("simplex.shx"), nullptr,
                    [&] { return sdk.OdDbHostAppServices::getFONTALT(); });
    Check<OdString>("LASTOPENFOLDER", &H::setLASTOPENFOLDER, &H::getLASTOPENFOLDER, OdString("/d"), nullptr,
                    nullptr);
}

// The record goes into the drawing active at the time; undoing it sets the old value back through
// the setter, which records the counterpart for redo.
TEST_F(HostSetPathTest, UndoAndRedoInTheActiveDrawing) {
    environment.active = db.get();
    // Both sets fall between this marker and the next, so they form one step: a single undo
    // reverts the pair and a single redo brings it back.
    db->startUndoRecord();
    host.setPICKSTYLE(3);
    host.setLASTOPENFOLDER(OdString("/work/drawings"));
    db->startUndoRecord();
    db->undo();
    // 0 and the empty string are the values the objects started with, not defaults loaded from
    // anywhere.
    EXPECT_EQ(host.getPICKSTYLE(), 0);
    EXPECT_EQ(host.getLASTOPENFOLDER(), OdString());
    db->redo();
    EXPECT_EQ(host.getPICKSTYLE(), 3);
    EXPECT_EQ(host.getLASTOPENFOLDER(), OdString("/work/drawings"));
}

TEST_F(HostSetPathTest, AnUnrecordedScopeLeavesTheActiveDrawingAlone) {
    environment.active = db.get();
    db->startUndoRecord();
    {
        // Works through its lifetime, so it needs a name: an unnamed temporary would end before
        // the next statement and the set would be recorded. The braces end it before the PICKSTYLE
        // set.
        FxUnrecordedHostVariableScope unrecorded;
        host.setLASTOPENFOLDER(OdString("/work/drawings"));
    }
    EXPECT_EQ(host.getLASTOPENFOLDER(), OdString("/work/drawings"));
    EXPECT_FALSE(db->hasUndo());
    host.setPICKSTYLE(3);
    EXPECT_TRUE(db->hasUndo()) << "sets after the scope record again";
    environment.active = nullptr;
}

TEST_F(HostSetPathTest, AnEditorOfAnotherClassChangesNothing) {
    // Derives from OdEditor but is not the class the setter works with, so looking up the editor
    // succeeds and the class check is what fails.
    struct OtherEditor : OdEditor {
        void addReactor(OdRxEventReactor*) override {}
        void removeReactor(OdRxEventReactor*) override {}
    };
    // With a drawing active, a record written before the error would show up in the hasUndo check
    // at the end.
    environment.active = db.get();
    // The smart pointer keeps the real editor alive while the registry entry points to the
    // substitute.
    OdRxObjectPtr real = odrxSysRegistry()->getAt(OdString("OdEditor"));
    OdStaticRxObject<OtherEditor> other;
    odrxSysRegistry()->putAt(OdString("OdEditor"), &other);
    // FxErrorOf hands the error back as a code, so the two lines that restore the registry and the
    // active drawing run whether or not the set fails.
    const OdResult result = FxErrorOf([&] { host.setPICKSTYLE(2); });
    odrxSysRegistry()->putAt(OdString("OdEditor"), real.get());
    environment.active = nullptr;
    EXPECT_EQ(result, eNotThatKindOfClass);
    // The error has to come before anything is written: the host's value, the SDK's field and the
    // undo data are all as they were.
    EXPECT_EQ(host.getPICKSTYLE(), 0);
    OdDbHostAppServices& sdk = host;
    EXPECT_EQ(sdk.OdDbHostAppServices::getPICKSTYLE(), 0);
    EXPECT_FALSE(db->hasUndo());
}

TEST(HostVariableChecksTest, NamedValidators) {
    // The negative values -3 to -1 are accepted beside real weights. Of the refused ones, -4 and
    // 212 lie just outside the ends, while 1 and 4 fall into gaps inside the range.
    for (int weight : {-3, -2, -1, 0, 5, 106, 211})
        EXPECT_TRUE(IsValidLineWeight(OdDb::LineWeight(weight))) << weight;
    for (int weight : {-4, 1, 4, 212, 25000})
        EXPECT_FALSE(IsValidLineWeight(OdDb::LineWeight(weight))) << weight;
    EXPECT_TRUE(IsValidAcisOutVersion(70));
    EXPECT_TRUE(IsValidAcisOutVersion(15));
    EXPECT_FALSE(IsValidAcisOutVersion(71));
    EXPECT_FALSE(IsValidAcisOutVersion(0));

    // Removes the folder and the file in it when it goes out of scope, so the test leaves nothing
    // on disk.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("plain.txt"));
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_TRUE(IsValidSaveFilePath(CFxString(folder.path()).toOdString()));
    EXPECT_TRUE(IsValidSaveFilePath(OdString())) << "the working folder";
    EXPECT_FALSE(IsValidSaveFilePath(CFxString(file).toOdString())) << "a file is no folder";
    EXPECT_FALSE(IsValidSaveFilePath(CFxString(folder.filePath(QStringLiteral("missing"))).toOdString()));
}

namespace {
// Creates a plain OdRxObject, which is a valid object but no hatch pattern manager.
OdRxObjectPtr MakeAnotherKind() {
    return OdRxObjectImpl<OdRxObject>::createObject();
}
} // namespace

// The manager's class making something else fails the construction with the class error; the
// object never becomes current and nothing of it is left behind.
TEST_F(HostVariableObjectsTest, PatternManagerOfAnotherKindFailsTheConstruction) {
    OdRxClass* managerClass = OdHatchPatternManager::desc();
    // The constructor is stored in the class descriptor, which the whole process shares. It is
    // saved here and put back before the checks, so later tests get real managers again.
    const OdPseudoConstructorType real = managerClass->constructor();
    managerClass->setConstructor(&MakeAnotherKind);
    // Built inside the lambda so that the exception from its constructor is turned into a code.
    // C++ runs no destructor for an object whose constructor throws, so nothing could reset the
    // current host afterwards.
    const OdResult code = FxErrorOf([] { OdStaticRxObject<CFxHostAppServicesImpl> failing; });
    managerClass->setConstructor(real);
    EXPECT_EQ(code, eNotThatKindOfClass);
    // The fixture's host was built earlier and is still the current one, which shows that the
    // failed object did not take its place.
    EXPECT_EQ(CFxHostAppServicesImpl::Current(), &host);
}
