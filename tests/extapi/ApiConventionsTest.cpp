// The conventions of the extension API's answers. Output pointers: an operation given a null
// pointer where it writes its answer answers -5001 and writes nothing, and never crashes; the table
// holds a call with null outputs for every operation of the operation table that has an output,
// and a check walks the operation table so that one added later cannot go without its row. ERRNO:
// after a failing call an extension reads the number the call left with kvt_getvar("ERRNO").
#include "FxSetOperationsFixture.h"
#include "OdDbDatabase.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdarg>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>

using namespace fxapitest;

namespace {

// A parameter the operation writes through: a pointer to something not const (a matrix decays to
// a pointer to its rows). The va_list of the variadic forms and callbacks are no outputs. The
// compiler's va_list carries attributes that type traits drop: nothing to warn about here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#pragma GCC diagnostic ignored "-Wignored-attributes"
template <typename T, typename Target = std::remove_pointer_t<std::decay_t<T>>>
constexpr bool kIsOutput = !std::is_same_v<T, va_list> && std::is_pointer_v<std::decay_t<T>> &&
                           !std::is_const_v<Target> && !std::is_function_v<Target>;
template <typename... Args> constexpr bool HasOutput() {
    return (kIsOutput<Args> || ... || false);
}

#define FX_OUTPUT_ROW(name, kvt, result, n, ...) {#kvt, HasOutput<__VA_ARGS__>()},
const std::map<std::string, bool> kOperationHasOutput = {FX_API_OPERATIONS(FX_OUTPUT_ROW, FX_OUTPUT_ROW)};
#undef FX_OUTPUT_ROW
#pragma GCC diagnostic pop

// Writable pointers that are inputs: what is released or freed, a handle given back, a window or
// module handle, the value a LISP function is to answer, the flags of an extended registration
// with the LISP engine (null for a plain one).
const std::set<std::string> kPointerInputs = {
    "kvt_relrb",
    "kvt_relrbw",
    "kvt_strfree",
    "kvt_strfreew",
    "kvt_free",
    "kvt_deleteimagetracker",
    "kvt_enginesetresult",
    "kvt_registermodelessdialog",
    "kvt_unregistermodelessdialog",
    "kvt_pushresourcehandle",
    "kvt_engineregisterfunction",
};
// Operations with an output but no status to answer; called with null all the same (nothing may
// crash).
const std::set<std::string> kNoStatus = {"kvt_polar"};

class NullOutputsTest : public SetOperationsTest {
protected:
    void SetUp() override {
        SetOperationsTest::SetUp();
        api->AttachDocument(document.get());
        entityName = Name(line);
        ent = entityName.data();
        MakeSet({line}, set);
    }

public:
    std::vector<int64_t> entityName;
    const int64_t* ent = nullptr;
    int64_t set[2] = {0, 0};
    const double p[3] = {1, 2, 0};
    const double q[3] = {4, 6, 0};
    double point[3] = {0, 0, 0};
    kvt_matrix matrix = {};
    int64_t name[2] = {0, 0};
    char text[64] = "";
    char16_t wide[64] = u"";
    kvt_resbufA* chainA = nullptr;
    kvt_resbufW* chainW = nullptr;
};

using Call = std::function<int(CFxAPI&, NullOutputsTest&)>;
struct Row {
    const char* exportName;
    Call call;
    int failure = -5001;
};

// Each row: the export and its call with the output (or, for several, one of them) null; t is the
// fixture with a line in model space (t.ent), a set holding it (t.set), points and buffers.
// clang-format off
#define ROW(kvt, expression) {#kvt, [](CFxAPI& a, NullOutputsTest& t) { (void)t; return int(expression); }}
// The chain appenders answer 0 or, on failure, -1 rather than status codes.
#define APPENDER_ROW(kvt, expression) {#kvt, [](CFxAPI& a, NullOutputsTest& t) { (void)t; return int(expression); }, -1}
// clang-format on
const Row kRows[] = {
    ROW(kvt_getappdata, a.GetAppDataA("key", nullptr, 10)),
    ROW(kvt_getappdataw, a.GetAppDataW(u"key", nullptr, 10)),
    ROW(kvt_invoke, a.InvokeA(nullptr, nullptr)),
    ROW(kvt_invokew, a.InvokeW(nullptr, nullptr)),
    ROW(kvt_evaluatelisp, a.EvaluateLispA("(+ 1 2)", nullptr)),
    ROW(kvt_evaluatelispw, a.EvaluateLispW(u"(+ 1 2)", nullptr)),
    ROW(kvt_getsym, a.GetSymA("x", nullptr)),
    ROW(kvt_getsymw, a.GetSymW(u"x", nullptr)),
    ROW(kvt_getuistring, a.GetUIStringA(nullptr, 10)),
    ROW(kvt_getuistringw, a.GetUIStringW(nullptr, 10)),
    ROW(kvt_gettoolbarlist, a.GetToolbarListA(nullptr)),
    ROW(kvt_gettoolbarlistw, a.GetToolbarListW(nullptr)),
    ROW(kvt_getmatrixtoolbarlist, a.GetMatrixToolbarListA(nullptr)),
    ROW(kvt_getmatrixtoolbarlistw, a.GetMatrixToolbarListW(nullptr)),
    ROW(kvt_ismatrixtoolbarexpanded, a.IsMatrixToolbarExpandedA("Draw", nullptr)),
    ROW(kvt_ismatrixtoolbarexpandedw, a.IsMatrixToolbarExpandedW(u"Draw", nullptr)),
    ROW(kvt_gettoolbardock, a.GetToolbarDockA("Draw", nullptr)),
    ROW(kvt_gettoolbardockw, a.GetToolbarDockW(u"Draw", nullptr)),
    ROW(kvt_getmatrixdock, a.GetMatrixDockA(nullptr)),
    ROW(kvt_getmatrixdockw, a.GetMatrixDockW(nullptr)),
    ROW(kvt_toolbarexists, a.ToolbarExistsA("Draw", nullptr)),
    ROW(kvt_toolbarexistsw, a.ToolbarExistsW(u"Draw", nullptr)),
    ROW(kvt_copyresbuf, a.CopyResbufA(nullptr, nullptr)),
    ROW(kvt_copyresbufw, a.CopyResbufW(nullptr, nullptr)),
    ROW(kvt_getcommandname, a.GetCommandNameA("LINE", nullptr)),
    ROW(kvt_getcommandnamew, a.GetCommandNameW(u"LINE", nullptr)),
    ROW(kvt_resolvespecialname, a.ResolveSpecialNameA("Personal", nullptr)),
    ROW(kvt_resolvespecialnamew, a.ResolveSpecialNameW(u"Personal", nullptr)),
    ROW(kvt_getenv, a.GetEnvA("", "HOME", "", 10, nullptr)),
    ROW(kvt_getenvw, a.GetEnvW(u"", u"HOME", u"", 10, nullptr)),
    ROW(kvt_getvar, a.GetVarA("ERRNO", nullptr)),
    ROW(kvt_getvarw, a.GetVarW(u"ERRNO", nullptr)),
    ROW(kvt_cvunit, a.CvUnitA(1.0, "inch", "cm", nullptr)),
    ROW(kvt_cvunitw, a.CvUnitW(1.0, u"inch", u"cm", nullptr)),
    ROW(kvt_angtos, a.AngToSA(1.0, 0, 2, nullptr, 10)),
    ROW(kvt_angtosw, a.AngToSW(1.0, 0, 2, nullptr, 10)),
    ROW(kvt_rtos, a.RToSA(1.5, 2, 2, nullptr, 10)),
    ROW(kvt_rtosw, a.RToSW(1.5, 2, 2, nullptr, 10)),
    ROW(kvt_angtof, a.AngToFA("45", 0, nullptr)),
    ROW(kvt_angtofw, a.AngToFW(u"45", 0, nullptr)),
    ROW(kvt_distof, a.DistOfA("1.5", 2, nullptr)),
    ROW(kvt_distofw, a.DistOfW(u"1.5", 2, nullptr)),
    ROW(kvt_readreal, a.ReadRealA("1.5", nullptr)),
    ROW(kvt_readrealw, a.ReadRealW(u"1.5", nullptr)),
    ROW(kvt_ssget, a.SsGetA("X", nullptr, nullptr, nullptr, nullptr)),
    ROW(kvt_ssgetw, a.SsGetW(u"X", nullptr, nullptr, nullptr, nullptr)),
    ROW(kvt_sslength, a.SsLength(t.set, nullptr)),
    ROW(kvt_ssadd, a.SsAdd(t.ent, t.set, nullptr)),
    ROW(kvt_ssname, a.SsName(t.set, 0, nullptr)),
    ROW(kvt_ssnamex, a.SsNameXA(nullptr, t.set, 0, 0)),
    ROW(kvt_ssnamexw, a.SsNameXW(nullptr, t.set, 0, 0)),
    ROW(kvt_ssdocumentnumber, a.SsDocumentNumber(t.set, nullptr)),
    ROW(kvt_entnext, a.EntNext(nullptr, nullptr)),
    ROW(kvt_entwalk, a.EntWalk(1, nullptr)),
    ROW(kvt_entlast, a.EntLast(nullptr)),
    ROW(kvt_entmakex, a.EntMakeXA(nullptr, nullptr)),
    ROW(kvt_entmakexw, a.EntMakeXW(nullptr, nullptr)),
    ROW(kvt_entsel, a.EntSelA("Pick", nullptr, t.point)),
    ROW(kvt_entselw, a.EntSelW(u"Pick", t.name, nullptr)),
    ROW(kvt_nentsel, a.NEntSelA("Pick", nullptr, t.point, t.matrix, &t.chainA)),
    ROW(kvt_nentselw, a.NEntSelW(u"Pick", t.name, t.point, t.matrix, nullptr)),
    ROW(kvt_nentselp, a.NEntSelPA("Pick", t.name, nullptr, 0, t.matrix, &t.chainA)),
    ROW(kvt_nentselpw, a.NEntSelPW(u"Pick", t.name, t.point, 0, nullptr, &t.chainW)),
    ROW(kvt_tblobjname, a.TblObjNameA("LAYER", "0", nullptr)),
    ROW(kvt_tblobjnamew, a.TblObjNameW(u"LAYER", u"0", nullptr)),
    ROW(kvt_inters, a.Inters(t.p, t.q, t.q, t.p, 0, nullptr)),
    ROW(kvt_getangle, a.GetAngleA(nullptr, "Angle", nullptr)),
    ROW(kvt_getanglew, a.GetAngleW(nullptr, u"Angle", nullptr)),
    ROW(kvt_getcorner, a.GetCornerA(t.p, "Corner", nullptr)),
    ROW(kvt_getcornerw, a.GetCornerW(t.p, u"Corner", nullptr)),
    ROW(kvt_getdist, a.GetDistA(nullptr, "Distance", nullptr)),
    ROW(kvt_getdistw, a.GetDistW(nullptr, u"Distance", nullptr)),
    ROW(kvt_getorient, a.GetOrientA(nullptr, "Angle", nullptr)),
    ROW(kvt_getorientw, a.GetOrientW(nullptr, u"Angle", nullptr)),
    ROW(kvt_getpoint, a.GetPointA(nullptr, "Point", nullptr)),
    ROW(kvt_getpointw, a.GetPointW(nullptr, u"Point", nullptr)),
    ROW(kvt_getint, a.GetIntA("Number", nullptr)),
    ROW(kvt_getintw, a.GetIntW(u"Number", nullptr)),
    ROW(kvt_getkword, a.GetKwordA("Yes/No", nullptr, 10)),
    ROW(kvt_getkwordw, a.GetKwordW(u"Yes/No", nullptr, 10)),
    ROW(kvt_getreal, a.GetRealA("Real", nullptr)),
    ROW(kvt_getrealw, a.GetRealW(u"Real", nullptr)),
    ROW(kvt_getinput, a.GetInputA(nullptr, 10)),
    ROW(kvt_getinputw, a.GetInputW(nullptr, 10)),
    ROW(kvt_getstring, a.GetStringA(0, "Text", nullptr, 10)),
    ROW(kvt_getstringw, a.GetStringW(0, u"Text", nullptr, 10)),
    ROW(kvt_findfile, a.FindFileA("acad.pgp", nullptr)),
    ROW(kvt_findfilew, a.FindFileW(u"acad.pgp", nullptr)),
    ROW(kvt_getfiled, a.GetFiledA("Open", "", "dxf", 0, nullptr)),
    ROW(kvt_getfiledw, a.GetFiledW(u"Open", u"", u"dxf", 0, nullptr)),
    ROW(kvt_handent, a.HandEntA("1", nullptr)),
    ROW(kvt_handentw, a.HandEntW(u"1", nullptr)),
    ROW(kvt_trans, a.TransA(t.p, nullptr, nullptr, 0, nullptr)),
    ROW(kvt_transw, a.TransW(t.p, nullptr, nullptr, 0, nullptr)),
    ROW(kvt_grread, a.GrReadA(0, nullptr, nullptr, 0)),
    ROW(kvt_grreadw, a.GrReadW(0, nullptr, nullptr, 0)),
    ROW(kvt_osnap, a.OsnapA(t.p, "end", nullptr)),
    ROW(kvt_osnapw, a.OsnapW(t.p, u"end", nullptr)),
    ROW(kvt_osnapbyflags, a.OsnapByFlags(t.p, 1, nullptr)),
    ROW(kvt_osnapmodeflags, a.OsnapModeFlagsA("end", nullptr)),
    ROW(kvt_osnapmodeflagsw, a.OsnapModeFlagsW(u"end", nullptr)),
    ROW(kvt_textbox, a.TextBoxA(nullptr, nullptr, t.point)),
    ROW(kvt_textboxw, a.TextBoxW(nullptr, t.point, nullptr)),
    ROW(kvt_getcurr_mousepos, a.GetCurrMousePos(nullptr)),
    ROW(kvt_draggen, a.DragGenA(t.set, "Drag", 0, nullptr, nullptr)),
    ROW(kvt_draggenw, a.DragGenW(t.set, u"Drag", 0, nullptr, nullptr)),
    ROW(kvt_getdocumentlist, a.GetDocumentListA(nullptr)),
    ROW(kvt_getdocumentlistw, a.GetDocumentListW(nullptr)),
    ROW(kvt_colordialog, a.ColorDialog(0, 1, 1, nullptr)),
    ROW(kvt_getviewcolorvalue, a.GetViewColorValue(nullptr)),
    ROW(kvt_getcolorref, a.GetColorRef(1, nullptr)),
    ROW(kvt_setcolorref, a.SetColorRef(1, 0xff0000, nullptr)),
    ROW(kvt_getdesktopcolor, a.GetDesktopColor(0, nullptr)),
    ROW(kvt_getcurrentdrawing, a.GetCurrentDrawingA(nullptr)),
    ROW(kvt_getcurrentdrawingw, a.GetCurrentDrawingW(nullptr)),
    ROW(kvt_getcurrentviewport, a.GetCurrentViewport(nullptr, nullptr)),
    ROW(kvt_gethandle, a.GetHandle(nullptr, nullptr)),
    ROW(kvt_getcursor, a.ReservedDocumentByNumber(0, nullptr)),
    ROW(kvt_boundingbox, a.BoundingBox(t.ent, nullptr, t.point)),
    ROW(kvt_setselectsethook, a.SetSelectSetHook(nullptr, nullptr)),
    ROW(kvt_gethookentity, a.GetHookEntity(t.ent, nullptr)),
    ROW(kvt_reservedlist, a.ReservedListA(nullptr)),
    ROW(kvt_reservedlistw, a.ReservedListW(nullptr)),
    ROW(kvt_getconfstring, a.GetConfStringA("S", "K", "v", nullptr, 10)),
    ROW(kvt_getconfstringw, a.GetConfStringW(u"S", u"K", u"v", nullptr, 10)),
    ROW(kvt_copyfile, a.CopyFileA("/nonexistent-a", "/nonexistent-b", 0, nullptr)),
    ROW(kvt_copyfilew, a.CopyFileW(u"/nonexistent-a", u"/nonexistent-b", 0, nullptr)),
    ROW(kvt_getfilesize, a.GetFileSizeA("/", nullptr)),
    ROW(kvt_getfilesizew, a.GetFileSizeW(u"/", nullptr)),
    ROW(kvt_getfiledate,
        a.GetFileDateA("/", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)),
    ROW(kvt_getfiledatew,
        a.GetFileDateW(u"/", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)),
    ROW(kvt_listdirectory, a.ListDirectoryA("/", "*", 0, nullptr)),
    ROW(kvt_listdirectoryw, a.ListDirectoryW(u"/", u"*", 0, nullptr)),
    ROW(kvt_getfilepath, a.GetFilePathA("/a/b.dxf", nullptr, 10)),
    ROW(kvt_getfilepathw, a.GetFilePathW(u"/a/b.dxf", nullptr, 10)),
    ROW(kvt_getfilebasename, a.GetFileBaseNameA("/a/b.dxf", nullptr, 10)),
    ROW(kvt_getfilebasenamew, a.GetFileBaseNameW(u"/a/b.dxf", nullptr, 10)),
    ROW(kvt_getfilesuffix, a.GetFileSuffixA("/a/b.dxf", nullptr, 10)),
    ROW(kvt_getfilesuffixw, a.GetFileSuffixW(u"/a/b.dxf", nullptr, 10)),
    ROW(kvt_tempfilename, a.TempFileNameA("", "x", "tmp", nullptr, 10)),
    ROW(kvt_tempfilenamew, a.TempFileNameW(u"", u"x", u"tmp", nullptr, 10)),
    ROW(kvt_dictremove, a.DictRemoveA(nullptr, "KEY", nullptr)),
    ROW(kvt_dictremovew, a.DictRemoveW(nullptr, u"KEY", nullptr)),
    ROW(kvt_namedobjdict, a.NamedObjDict(nullptr)),
    ROW(kvt_curvegetarea, a.CurveGetArea(t.ent, nullptr)),
    ROW(kvt_curvegetclosestpointto, a.CurveGetClosestPointTo(t.ent, t.p, 0, nullptr)),
    ROW(kvt_curvegetclosestpointtodir, a.CurveGetClosestPointToDir(t.ent, t.p, t.q, 0, nullptr)),
    ROW(kvt_curvegetdistatparam, a.CurveGetDistAtParam(t.ent, 0.5, nullptr)),
    ROW(kvt_curvegetdistatpoint, a.CurveGetDistAtPoint(t.ent, t.p, nullptr)),
    ROW(kvt_curvegetendparam, a.CurveGetEndParam(t.ent, nullptr)),
    ROW(kvt_curvegetendpoint, a.CurveGetEndPoint(t.ent, nullptr)),
    ROW(kvt_curvegetstartparam, a.CurveGetStartParam(t.ent, nullptr)),
    ROW(kvt_curvegetstartpoint, a.CurveGetStartPoint(t.ent, nullptr)),
    ROW(kvt_curvegetparamatdist, a.CurveGetParamAtDist(t.ent, 1.0, nullptr)),
    ROW(kvt_curvegetpointatdist, a.CurveGetPointAtDist(t.ent, 1.0, nullptr)),
    ROW(kvt_curvegetpointatparam, a.CurveGetPointAtParam(t.ent, 0.5, nullptr)),
    ROW(kvt_curvegetparamatpoint, a.CurveGetParamAtPoint(t.ent, t.p, nullptr)),
    ROW(kvt_curvegetfirstderiv, a.CurveGetFirstDeriv(t.ent, 0.5, nullptr)),
    ROW(kvt_curvegetsecondderiv, a.CurveGetSecondDeriv(t.ent, 0.5, nullptr)),
    ROW(kvt_curveisclosed, a.CurveIsClosed(t.ent, nullptr)),
    ROW(kvt_curveisperiodic, a.CurveIsPeriodic(t.ent, nullptr)),
    ROW(kvt_curveisplanar, a.CurveIsPlanar(t.ent, nullptr)),
    ROW(kvt_gettranslatedtext, a.GetTranslatedTextA("CKVTWrapper", "Yes", nullptr, 10)),
    ROW(kvt_gettranslatedtextw, a.GetTranslatedTextW(u"CKVTWrapper", u"Yes", nullptr, 10)),
    ROW(kvt_dialogsopeighteen, a.DialogsOpEighteenA(0, "key", nullptr, 10)),
    ROW(kvt_dialogsopeighteenw, a.DialogsOpEighteenW(0, u"key", nullptr, 10)),
    ROW(kvt_dialogsoptwentyfive, a.DialogsOpTwentyFiveA(0, nullptr, 10)),
    ROW(kvt_dialogsoptwentyfivew, a.DialogsOpTwentyFiveW(0, nullptr, 10)),
    ROW(kvt_newdialog, a.NewDialogA("main", 1, 0, nullptr)),
    ROW(kvt_newdialogw, a.NewDialogW(u"main", 1, 0, nullptr)),
    ROW(kvt_newpositioneddialog, a.NewPositionedDialogA("main", 1, 0, -1, -1, nullptr)),
    ROW(kvt_newpositioneddialogw, a.NewPositionedDialogW(u"main", 1, 0, -1, -1, nullptr)),
    ROW(kvt_getliststring, a.GetListStringA(1, "list", nullptr, 10, 0)),
    ROW(kvt_getliststringw, a.GetListStringW(1, u"list", nullptr, 10, 0)),
    ROW(kvt_getattr, a.GetAttrA(1, "key", "label", nullptr, 10)),
    ROW(kvt_getattrw, a.GetAttrW(1, u"key", u"label", nullptr, 10)),
    ROW(kvt_getattrstring, a.GetAttrStringA(1, "label", nullptr, 10)),
    ROW(kvt_getattrstringw, a.GetAttrStringW(1, u"label", nullptr, 10)),
    ROW(kvt_gettile, a.GetTileA(1, "key", nullptr, 10)),
    ROW(kvt_gettilew, a.GetTileW(1, u"key", nullptr, 10)),
    ROW(kvt_gettilekey, a.GetTileKeyA(1, nullptr, 10)),
    ROW(kvt_gettilekeyw, a.GetTileKeyW(1, nullptr, 10)),
    ROW(kvt_getloadedapps, a.GetLoadedAppsA(0, nullptr)),
    ROW(kvt_getloadedappsw, a.GetLoadedAppsW(0, nullptr)),
    ROW(kvt_getplotdevicelist, a.GetPlotDeviceListA(nullptr)),
    ROW(kvt_getplotdevicelistw, a.GetPlotDeviceListW(nullptr)),
    ROW(kvt_getplotmedialist, a.GetPlotMediaListA("None", nullptr)),
    ROW(kvt_getplotmedialistw, a.GetPlotMediaListW(u"None", nullptr)),
    ROW(kvt_convertfromodresbuf, a.ConvertFromOdResBuf(nullptr, nullptr, false, false)),
    ROW(kvt_resbufchaintoodresbuf, a.ResbufChainToOdResBuf(nullptr, nullptr)),
    ROW(kvt_pushresbuf, a.PushResbuf(nullptr, 5003, nullptr)),
    ROW(kvt_converttow_rb, a.ConvertToW(static_cast<const kvt_resbufA*>(nullptr), nullptr)),
    ROW(kvt_converttoa_rb, a.ConvertToA(static_cast<const kvt_resbufW*>(nullptr), nullptr)),
    ROW(kvt_setresbufname, a.SetResbufName(nullptr, t.ent)),
    ROW(kvt_removeresbufbytype, a.RemoveResbufByType(nullptr, 8)),
    ROW(kvt_odresbuftoresbufchain, a.OdResBufToResbufChain(nullptr, nullptr, false, false)),
    ROW(kvt_engineevaluate, a.EngineEvaluate(u"(+ 1 2)", nullptr)),
    ROW(kvt_engineinvoke, a.EngineInvoke(nullptr, nullptr)),
    ROW(kvt_enginegetsym, a.EngineGetSym(u"x", nullptr)),
    APPENDER_ROW(kvt_appendstring, a.AppendString(1, u"x", nullptr)),
    APPENDER_ROW(kvt_appendlongstring, a.AppendLongString(1, u"x", nullptr)),
    APPENDER_ROW(kvt_appendbinary, a.AppendBinary(310, "x", 1, nullptr)),
    APPENDER_ROW(kvt_appendshort, a.AppendShort(70, 1, nullptr)),
    APPENDER_ROW(kvt_appendlong, a.AppendLong(90, 1, nullptr)),
    APPENDER_ROW(kvt_appendreal, a.AppendReal(40, 1.0, nullptr)),
    APPENDER_ROW(kvt_appendpoint, a.AppendPoint(10, t.p, nullptr)),
    APPENDER_ROW(kvt_appendname, a.AppendName(-1, t.ent, nullptr)),
};
#undef ROW
#undef APPENDER_ROW

TEST_F(NullOutputsTest, EveryOperationWithAnOutputHasARow) {
    std::set<std::string> rows;
    for (const Row& row : kRows)
        EXPECT_TRUE(rows.insert(row.exportName).second) << row.exportName << " has two rows";
    for (const auto& [exportName, hasOutput] : kOperationHasOutput) {
        if (!hasOutput || kPointerInputs.count(exportName) || kNoStatus.count(exportName))
            continue;
        EXPECT_TRUE(rows.count(exportName)) << exportName << " writes through a pointer but has no row";
    }
    for (const std::string& exportName : rows)
        EXPECT_TRUE(kOperationHasOutput.count(exportName) && kOperationHasOutput.at(exportName))
            << exportName << " is no operation with an output";
}

TEST_F(NullOutputsTest, NullOutputAnswersMinus5001) {
    for (const Row& row : kRows)
        EXPECT_EQ(row.call(*api, *this), row.failure) << row.exportName;
    // No status to answer, but nothing crashes either.
    api->Polar(p, 1.0, 2.0, nullptr);
}

// The test extension, plain C against kvt.h and linked with libKVT.so, walks failing calls and
// reads ERRNO after each as any extension would.
TEST_F(NullOutputsTest, ErrnoReadsWhatTheFailingCallLeft) {
    ASSERT_EQ(FXAPI(), api.get());
    void* probe = dlopen(FX_KVTPROBE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(probe) << dlerror();
    auto table = reinterpret_cast<int (*)()>(dlsym(probe, "kvtprobe_errno_table"));
    auto report = static_cast<const char*>(dlsym(probe, "kvtprobe_errno_report"));
    ASSERT_TRUE(table && report);
    EXPECT_EQ(table(), 0) << report;
    dlclose(probe);
}

} // namespace
