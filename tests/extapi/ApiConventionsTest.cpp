// The conventions of the extension API's answers. Output pointers: an operation given a null
// pointer where it writes its answer answers -5001 and writes nothing, and never crashes; the table
// holds a call through libKVT, as an extension makes it, with null outputs for every operation of
// the operation table that has an output, and a check walks the operation table so that one added
// later cannot go without its row. ERRNO: after every failing call an extension reads a nonzero
// number with kvt_getvar("ERRNO"), the one the call left.
#include "FxSetOperationsFixture.h"
#include "kvt.h"
#include "OdDbDatabase.h"
#include "OdError.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdarg>
#include <functional>
#include <map>
#include <new>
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
// Folds kIsOutput over an operation's parameter types and is true as soon as one of them is a
// writable pointer. For (const char*, int, int64_t*) the first fails as its target is const, the
// second as it is no pointer, and the third makes the result true. The closing false gives an
// operation without parameters, an empty pack, a plain false.
template <typename... Args> constexpr bool HasOutput() {
    return (kIsOutput<Args> || ... || false);
}

// Turns one entry of the operation table into a map initializer. The export name is made a string
// with #, and the parameter types that end the entry go to HasOutput as they stand. The remaining
// arguments are named just to step over them.
#define FX_OUTPUT_ROW(name, kvt, result, n, ...) {#kvt, HasOutput<__VA_ARGS__>()},
// Built from the operation table itself, so a new operation enters the map without an edit here.
// FX_API_OPERATIONS takes two row macros and gets the same one for both. The flag comes from types
// alone: it cannot tell a pointer written through from one taken in, which is why the name sets
// below exist.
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

// Fixture for the rows and for the error tests below. The row calls are lambdas outside the class
// and reach the data through a reference, so the members they use have to be public, while SetUp
// can stay protected as the framework calls it.
class NullOutputsTest : public SetOperationsTest {
protected:
    void SetUp() override {
        // Has to run first: the steps after it use the api, the document and the line that the
        // base fixture provides.
        SetOperationsTest::SetUp();
        api->AttachDocument(document.get());
        // The name is kept in a member because ent points into this vector's storage. Take ent
        // again after any later assignment to entityName, or it may point at freed memory.
        entityName = Name(line);
        ent = entityName.data();
        // Fills set with the name of a selection set holding the one line, so that rows such as
        // kvt_sslength get a real set and the null output is what remains to be refused.
        MakeSet({line}, set);
    }

public:
    std::vector<int64_t> entityName;
    const int64_t* ent = nullptr;
    int64_t set[2] = {0, 0};
    // Two distinct points with z at 0, from (1, 2) to (4, 6), so 3 across and 4 up. They are const
    // because the rows pass them as inputs and share them.
    const double p[3] = {1, 2, 0};
    const double q[3] = {4, 6, 0};
    // A real place to write for the outputs a row is not about. The kvt_entsel row passes a null
    // name with this point and the kvt_entselw row a real name with a null point, so between them
    // both outputs are tried. All rows run on one fixture object, so anything written here stays
    // for the rows after it; no row may count on its value.
    double point[3] = {0, 0, 0};
    kvt_matrix matrix = {};
    int64_t name[2] = {0, 0};
    char text[64] = "";
    char16_t wide[64] = u"";
    // Start as null and are passed by address: &chainA is a valid output even though the chain
    // itself is empty. The narrow exports need the A type and the wide ones the W type.
    kvt_resbufA* chainA = nullptr;
    kvt_resbufW* chainW = nullptr;
};

using Call = std::function<int(CFxAPI&, NullOutputsTest&)>;
// An aggregate filled by position from the braces of ROW and APPENDER_ROW. Changing the order of
// the members or adding a constructor breaks both macros.
struct Row {
    // Made from the first macro argument, and compared as text with the names in the operation
    // table. The compiler does not tie it to the export called in the same row, so keep the two
    // alike when copying a row.
    const char* exportName;
    // Holds a lambda without captures; everything it needs comes in as arguments. This lets the
    // table be a constant built before any fixture exists, with the call made later against the
    // fixture of the running test. The result is converted to int so that exports with different
    // return types fit one signature.
    Call call;
    // The default serves ROW, which leaves this member out; APPENDER_ROW gives -1 as the third
    // value. The null output test also reads it to decide whether ERRNO is to be checked for the
    // row.
    int failure = -5001;
};

// Each row: the export and its call with the output (or, for several, one of them) null; t is the
// fixture with a line in model space (t.ent), a set holding it (t.set), points and buffers.
// clang-format off
#define ROW(kvt, expression) {#kvt, [](CFxAPI& a, NullOutputsTest& t) { (void)a; (void)t; return int(expression); }}
// The chain appenders answer 0 or, on failure, -1 rather than status codes.
#define APPENDER_ROW(kvt, expression) {#kvt, [](CFxAPI& a, NullOutputsTest& t) { (void)a; (void)t; return int(expression); }, -1}
// clang-format on
const Row kRows[] = {
    ROW(kvt_getappdata, kvt_getappdata("key", nullptr, 10)),
    ROW(kvt_getappdataw, kvt_getappdataw(u"key", nullptr, 10)),
    ROW(kvt_invoke, kvt_invoke(nullptr, nullptr)),
    ROW(kvt_invokew, kvt_invokew(nullptr, nullptr)),
    ROW(kvt_evaluatelisp, kvt_evaluatelisp("(+ 1 2)", nullptr)),
    ROW(kvt_evaluatelispw, kvt_evaluatelispw(u"(+ 1 2)", nullptr)),
    ROW(kvt_getsym, kvt_getsym("x", nullptr)),
    ROW(kvt_getsymw, kvt_getsymw(u"x", nullptr)),
    ROW(kvt_getuistring, kvt_getuistring(nullptr, 10)),
    ROW(kvt_getuistringw, kvt_getuistringw(nullptr, 10)),
    ROW(kvt_gettoolbarlist, kvt_gettoolbarlist(nullptr)),
    ROW(kvt_gettoolbarlistw, kvt_gettoolbarlistw(nullptr)),
    ROW(kvt_getmatrixtoolbarlist, kvt_getmatrixtoolbarlist(nullptr)),
    ROW(kvt_getmatrixtoolbarlistw, kvt_getmatrixtoolbarlistw(nullptr)),
    ROW(kvt_ismatrixtoolbarexpanded, kvt_ismatrixtoolbarexpanded("Draw", nullptr)),
    ROW(kvt_ismatrixtoolbarexpandedw, kvt_ismatrixtoolbarexpandedw(u"Draw", nullptr)),
    ROW(kvt_gettoolbardock, kvt_gettoolbardock("Draw", nullptr)),
    ROW(kvt_gettoolbardockw, kvt_gettoolbardockw(u"Draw", nullptr)),
    ROW(kvt_getmatrixdock, kvt_getmatrixdock(nullptr)),
    ROW(kvt_getmatrixdockw, kvt_getmatrixdockw(nullptr)),
    ROW(kvt_toolbarexists, kvt_toolbarexists("Draw", nullptr)),
    ROW(kvt_toolbarexistsw, kvt_toolbarexistsw(u"Draw", nullptr)),
    ROW(kvt_copyresbuf, kvt_copyresbuf(nullptr, nullptr)),
    ROW(kvt_copyresbufw, kvt_copyresbufw(nullptr, nullptr)),
    ROW(kvt_getcommandname, kvt_getcommandname("LINE", nullptr)),
    ROW(kvt_getcommandnamew, kvt_getcommandnamew(u"LINE", nullptr)),
    ROW(kvt_resolvespecialname, kvt_resolvespecialname("Personal", nullptr)),
    ROW(kvt_resolvespecialnamew, kvt_resolvespecialnamew(u"Personal", nullptr)),
    ROW(kvt_getenv, kvt_getenv("", "HOME", "", 10, nullptr)),
    ROW(kvt_getenvw, kvt_getenvw(u"", u"HOME", u"", 10, nullptr)),
    ROW(kvt_getvar, kvt_getvar("ERRNO", nullptr)),
    ROW(kvt_getvarw, kvt_getvarw(u"ERRNO", nullptr)),
    ROW(kvt_cvunit, kvt_cvunit(1.0, "inch", "cm", nullptr)),
    ROW(kvt_cvunitw, kvt_cvunitw(1.0, u"inch", u"cm", nullptr)),
    ROW(kvt_angtos, kvt_angtos(1.0, 0, 2, nullptr, 10)),
    ROW(kvt_angtosw, kvt_angtosw(1.0, 0, 2, nullptr, 10)),
    ROW(kvt_rtos, kvt_rtos(1.5, 2, 2, nullptr, 10)),
    ROW(kvt_rtosw, kvt_rtosw(1.5, 2, 2, nullptr, 10)),
    ROW(kvt_angtof, kvt_angtof("45", 0, nullptr)),
    ROW(kvt_angtofw, kvt_angtofw(u"45", 0, nullptr)),
    ROW(kvt_distof, kvt_distof("1.5", 2, nullptr)),
    ROW(kvt_distofw, kvt_distofw(u"1.5", 2, nullptr)),
    ROW(kvt_readreal, kvt_readreal("1.5", nullptr)),
    ROW(kvt_readrealw, kvt_readrealw(u"1.5", nullptr)),
    ROW(kvt_ssget, kvt_ssget("X", nullptr, nullptr, nullptr, nullptr)),
    ROW(kvt_ssgetw, kvt_ssgetw(u"X", nullptr, nullptr, nullptr, nullptr)),
    ROW(kvt_sslength, kvt_sslength(t.set, nullptr)),
    ROW(kvt_ssadd, kvt_ssadd(t.ent, t.set, nullptr)),
    ROW(kvt_ssname, kvt_ssname(t.set, 0, nullptr)),
    ROW(kvt_ssnamex, kvt_ssnamex(nullptr, t.set, 0, 0)),
    ROW(kvt_ssnamexw, kvt_ssnamexw(nullptr, t.set, 0, 0)),
    ROW(kvt_ssdocumentnumber, kvt_ssdocumentnumber(t.set, nullptr)),
    ROW(kvt_entnext, kvt_entnext(nullptr, nullptr)),
    ROW(kvt_entwalk, kvt_entwalk(1, nullptr)),
    ROW(kvt_entlast, kvt_entlast(nullptr)),
    ROW(kvt_entmakex, kvt_entmakex(nullptr, nullptr)),
    ROW(kvt_entmakexw, kvt_entmakexw(nullptr, nullptr)),
    ROW(kvt_entsel, kvt_entsel("Pick", nullptr, t.point)),
    ROW(kvt_entselw, kvt_entselw(u"Pick", t.name, nullptr)),
    ROW(kvt_nentsel, kvt_nentsel("Pick", nullptr, t.point, t.matrix, &t.chainA)),
    ROW(kvt_nentselw, kvt_nentselw(u"Pick", t.name, t.point, t.matrix, nullptr)),
    ROW(kvt_nentselp, kvt_nentselp("Pick", t.name, nullptr, 0, t.matrix, &t.chainA)),
    ROW(kvt_nentselpw, kvt_nentselpw(u"Pick", t.name, t.point, 0, nullptr, &t.chainW)),
    ROW(kvt_tblobjname, kvt_tblobjname("LAYER", "0", nullptr)),
    ROW(kvt_tblobjnamew, kvt_tblobjnamew(u"LAYER", u"0", nullptr)),
    ROW(kvt_inters, kvt_inters(t.p, t.q, t.q, t.p, 0, nullptr)),
    ROW(kvt_getangle, kvt_getangle(nullptr, "Angle", nullptr)),
    ROW(kvt_getanglew, kvt_getanglew(nullptr, u"Angle", nullptr)),
    ROW(kvt_getcorner, kvt_getcorner(t.p, "Corner", nullptr)),
    ROW(kvt_getcornerw, kvt_getcornerw(t.p, u"Corner", nullptr)),
    ROW(kvt_getdist, kvt_getdist(nullptr, "Distance", nullptr)),
    ROW(kvt_getdistw, kvt_getdistw(nullptr, u"Distance", nullptr)),
    ROW(kvt_getorient, kvt_getorient(nullptr, "Angle", nullptr)),
    ROW(kvt_getorientw, kvt_getorientw(nullptr, u"Angle", nullptr)),
    ROW(kvt_getpoint, kvt_getpoint(nullptr, "Point", nullptr)),
    ROW(kvt_getpointw, kvt_getpointw(nullptr, u"Point", nullptr)),
    ROW(kvt_getint, kvt_getint("Number", nullptr)),
    ROW(kvt_getintw, kvt_getintw(u"Number", nullptr)),
    ROW(kvt_getkword, kvt_getkword("Yes/No", nullptr, 10)),
    ROW(kvt_getkwordw, kvt_getkwordw(u"Yes/No", nullptr, 10)),
    ROW(kvt_getreal, kvt_getreal("Real", nullptr)),
    ROW(kvt_getrealw, kvt_getrealw(u"Real", nullptr)),
    ROW(kvt_getinput, kvt_getinput(nullptr, 10)),
    ROW(kvt_getinputw, kvt_getinputw(nullptr, 10)),
    ROW(kvt_getstring, kvt_getstring(0, "Text", nullptr, 10)),
    ROW(kvt_getstringw, kvt_getstringw(0, u"Text", nullptr, 10)),
    ROW(kvt_findfile, kvt_findfile("acad.pgp", nullptr)),
    ROW(kvt_findfilew, kvt_findfilew(u"acad.pgp", nullptr)),
    ROW(kvt_getfiled, kvt_getfiled("Open", "", "dxf", 0, nullptr)),
    ROW(kvt_getfiledw, kvt_getfiledw(u"Open", u"", u"dxf", 0, nullptr)),
    ROW(kvt_handent, kvt_handent("1", nullptr)),
    ROW(kvt_handentw, kvt_handentw(u"1", nullptr)),
    ROW(kvt_trans, kvt_trans(t.p, nullptr, nullptr, 0, nullptr)),
    ROW(kvt_transw, kvt_transw(t.p, nullptr, nullptr, 0, nullptr)),
    ROW(kvt_grread, kvt_grread(0, nullptr, nullptr, 0)),
    ROW(kvt_grreadw, kvt_grreadw(0, nullptr, nullptr, 0)),
    ROW(kvt_osnap, kvt_osnap(t.p, "end", nullptr)),
    ROW(kvt_osnapw, kvt_osnapw(t.p, u"end", nullptr)),
    ROW(kvt_osnapbyflags, kvt_osnapbyflags(t.p, 1, nullptr)),
    ROW(kvt_osnapmodeflags, kvt_osnapmodeflags("end", nullptr)),
    ROW(kvt_osnapmodeflagsw, kvt_osnapmodeflagsw(u"end", nullptr)),
    ROW(kvt_textbox, kvt_textbox(nullptr, nullptr, t.point)),
    ROW(kvt_textboxw, kvt_textboxw(nullptr, t.point, nullptr)),
    ROW(kvt_getcurr_mousepos, kvt_getcurr_mousepos(nullptr)),
    ROW(kvt_draggen, kvt_draggen(t.set, "Drag", 0, nullptr, nullptr)),
    ROW(kvt_draggenw, kvt_draggenw(t.set, u"Drag", 0, nullptr, nullptr)),
    ROW(kvt_getdocumentlist, kvt_getdocumentlist(nullptr)),
    ROW(kvt_getdocumentlistw, kvt_getdocumentlistw(nullptr)),
    ROW(kvt_colordialog, kvt_colordialog(0, 1, 1, nullptr)),
    ROW(kvt_getviewcolorvalue, kvt_getviewcolorvalue(nullptr)),
    ROW(kvt_getcolorref, kvt_getcolorref(1, nullptr)),
    ROW(kvt_setcolorref, kvt_setcolorref(1, 0xff0000, nullptr)),
    ROW(kvt_getdesktopcolor, kvt_getdesktopcolor(0, nullptr)),
    ROW(kvt_getcurrentdrawing, kvt_getcurrentdrawing(nullptr)),
    ROW(kvt_getcurrentdrawingw, kvt_getcurrentdrawingw(nullptr)),
    ROW(kvt_getcurrentviewport, kvt_getcurrentviewport(nullptr, nullptr)),
    ROW(kvt_gethandle, kvt_gethandle(nullptr, nullptr)),
    ROW(kvt_getcursor, kvt_getcursor(0, nullptr)),
    ROW(kvt_boundingbox, kvt_boundingbox(t.ent, nullptr, t.point)),
    ROW(kvt_setselectsethook, kvt_setselectsethook(nullptr, nullptr)),
    ROW(kvt_gethookentity, kvt_gethookentity(t.ent, nullptr)),
    ROW(kvt_reservedlist, kvt_reservedlist(nullptr)),
    ROW(kvt_reservedlistw, kvt_reservedlistw(nullptr)),
    ROW(kvt_getconfstring, kvt_getconfstring("S", "K", "v", nullptr, 10)),
    ROW(kvt_getconfstringw, kvt_getconfstringw(u"S", u"K", u"v", nullptr, 10)),
    ROW(kvt_copyfile, kvt_copyfile("/nonexistent-a", "/nonexistent-b", 0, nullptr)),
    ROW(kvt_copyfilew, kvt_copyfilew(u"/nonexistent-a", u"/nonexistent-b", 0, nullptr)),
    ROW(kvt_getfilesize, kvt_getfilesize("/", nullptr)),
    ROW(kvt_getfilesizew, kvt_getfilesizew(u"/", nullptr)),
    ROW(kvt_getfiledate,
        kvt_getfiledate("/", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)),
    ROW(kvt_getfiledatew,
        kvt_getfiledatew(u"/", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)),
    ROW(kvt_listdirectory, kvt_listdirectory("/", "*", 0, nullptr)),
    ROW(kvt_listdirectoryw, kvt_listdirectoryw(u"/", u"*", 0, nullptr)),
    ROW(kvt_getfilepath, kvt_getfilepath("/a/b.dxf", nullptr, 10)),
    ROW(kvt_getfilepathw, kvt_getfilepathw(u"/a/b.dxf", nullptr, 10)),
    ROW(kvt_getfilebasename, kvt_getfilebasename("/a/b.dxf", nullptr, 10)),
    ROW(kvt_getfilebasenamew, kvt_getfilebasenamew(u"/a/b.dxf", nullptr, 10)),
    ROW(kvt_getfilesuffix, kvt_getfilesuffix("/a/b.dxf", nullptr, 10)),
    ROW(kvt_getfilesuffixw, kvt_getfilesuffixw(u"/a/b.dxf", nullptr, 10)),
    ROW(kvt_tempfilename, kvt_tempfilename("", "x", "tmp", nullptr, 10)),
    ROW(kvt_tempfilenamew, kvt_tempfilenamew(u"", u"x", u"tmp", nullptr, 10)),
    ROW(kvt_dictremove, kvt_dictremove(nullptr, "KEY", nullptr)),
    ROW(kvt_dictremovew, kvt_dictremovew(nullptr, u"KEY", nullptr)),
    ROW(kvt_namedobjdict, kvt_namedobjdict(nullptr)),
    ROW(kvt_curvegetarea, kvt_curvegetarea(t.ent, nullptr)),
    ROW(kvt_curvegetclosestpointto, kvt_curvegetclosestpointto(t.ent, t.p, 0, nullptr)),
    ROW(kvt_curvegetclosestpointtodir, kvt_curvegetclosestpointtodir(t.ent, t.p, t.q, 0, nullptr)),
    ROW(kvt_curvegetdistatparam, kvt_curvegetdistatparam(t.ent, 0.5, nullptr)),
    ROW(kvt_curvegetdistatpoint, kvt_curvegetdistatpoint(t.ent, t.p, nullptr)),
    ROW(kvt_curvegetendparam, kvt_curvegetendparam(t.ent, nullptr)),
    ROW(kvt_curvegetendpoint, kvt_curvegetendpoint(t.ent, nullptr)),
    ROW(kvt_curvegetstartparam, kvt_curvegetstartparam(t.ent, nullptr)),
    ROW(kvt_curvegetstartpoint, kvt_curvegetstartpoint(t.ent, nullptr)),
    ROW(kvt_curvegetparamatdist, kvt_curvegetparamatdist(t.ent, 1.0, nullptr)),
    ROW(kvt_curvegetpointatdist, kvt_curvegetpointatdist(t.ent, 1.0, nullptr)),
    ROW(kvt_curvegetpointatparam, kvt_curvegetpointatparam(t.ent, 0.5, nullptr)),
    ROW(kvt_curvegetparamatpoint, kvt_curvegetparamatpoint(t.ent, t.p, nullptr)),
    ROW(kvt_curvegetfirstderiv, kvt_curvegetfirstderiv(t.ent, 0.5, nullptr)),
    ROW(kvt_curvegetsecondderiv, kvt_curvegetsecondderiv(t.ent, 0.5, nullptr)),
    ROW(kvt_curveisclosed, kvt_curveisclosed(t.ent, nullptr)),
    ROW(kvt_curveisperiodic, kvt_curveisperiodic(t.ent, nullptr)),
    ROW(kvt_curveisplanar, kvt_curveisplanar(t.ent, nullptr)),
    ROW(kvt_gettranslatedtext, kvt_gettranslatedtext("CKVTWrapper", "Yes", nullptr, 10)),
    ROW(kvt_gettranslatedtextw, kvt_gettranslatedtextw(u"CKVTWrapper", u"Yes", nullptr, 10)),
    ROW(kvt_dialogsopeighteen, kvt_dialogsopeighteen(0, "key", nullptr, 10)),
    ROW(kvt_dialogsopeighteenw, kvt_dialogsopeighteenw(0, u"key", nullptr, 10)),
    ROW(kvt_dialogsoptwentyfive, kvt_dialogsoptwentyfive(0, nullptr, 10)),
    ROW(kvt_dialogsoptwentyfivew, kvt_dialogsoptwentyfivew(0, nullptr, 10)),
    ROW(kvt_newdialog, kvt_newdialog("main", 1, 0, nullptr)),
    ROW(kvt_newdialogw, kvt_newdialogw(u"main", 1, 0, nullptr)),
    ROW(kvt_newpositioneddialog, kvt_newpositioneddialog("main", 1, 0, -1, -1, nullptr)),
    ROW(kvt_newpositioneddialogw, kvt_newpositioneddialogw(u"main", 1, 0, -1, -1, nullptr)),
    ROW(kvt_getliststring, kvt_getliststring(1, "list", nullptr, 10, 0)),
    ROW(kvt_getliststringw, kvt_getliststringw(1, u"list", nullptr, 10, 0)),
    ROW(kvt_getattr, kvt_getattr(1, "key", "label", nullptr, 10)),
    ROW(kvt_getattrw, kvt_getattrw(1, u"key", u"label", nullptr, 10)),
    ROW(kvt_getattrstring, kvt_getattrstring(1, "label", nullptr, 10)),
    ROW(kvt_getattrstringw, kvt_getattrstringw(1, u"label", nullptr, 10)),
    ROW(kvt_gettile, kvt_gettile(1, "key", nullptr, 10)),
    ROW(kvt_gettilew, kvt_gettilew(1, u"key", nullptr, 10)),
    ROW(kvt_gettilekey, kvt_gettilekey(1, nullptr, 10)),
    ROW(kvt_gettilekeyw, kvt_gettilekeyw(1, nullptr, 10)),
    ROW(kvt_getloadedapps, kvt_getloadedapps(0, nullptr)),
    ROW(kvt_getloadedappsw, kvt_getloadedappsw(0, nullptr)),
    ROW(kvt_getplotdevicelist, kvt_getplotdevicelist(nullptr)),
    ROW(kvt_getplotdevicelistw, kvt_getplotdevicelistw(nullptr)),
    ROW(kvt_getplotmedialist, kvt_getplotmedialist("None", nullptr)),
    ROW(kvt_getplotmedialistw, kvt_getplotmedialistw(u"None", nullptr)),
    ROW(kvt_convertfromodresbuf, kvt_convertfromodresbuf(nullptr, nullptr, false, false)),
    ROW(kvt_resbufchaintoodresbuf, kvt_resbufchaintoodresbuf(nullptr, nullptr)),
    ROW(kvt_pushresbuf, kvt_pushresbuf(nullptr, 5003, nullptr)),
    ROW(kvt_converttow_rb, kvt_converttow_rb(static_cast<const kvt_resbufA*>(nullptr), nullptr)),
    ROW(kvt_converttoa_rb, kvt_converttoa_rb(static_cast<const kvt_resbufW*>(nullptr), nullptr)),
    ROW(kvt_setresbufname, kvt_setresbufname(nullptr, t.ent)),
    ROW(kvt_removeresbufbytype, kvt_removeresbufbytype(nullptr, 8)),
    ROW(kvt_odresbuftoresbufchain, kvt_odresbuftoresbufchain(nullptr, nullptr, false, false)),
    ROW(kvt_engineevaluate, kvt_engineevaluate(u"(+ 1 2)", nullptr)),
    ROW(kvt_engineinvoke, kvt_engineinvoke(nullptr, nullptr)),
    ROW(kvt_enginegetsym, kvt_enginegetsym(u"x", nullptr)),
    APPENDER_ROW(kvt_appendstring, kvt_appendstring(1, u"x", nullptr)),
    APPENDER_ROW(kvt_appendlongstring, kvt_appendlongstring(1, u"x", nullptr)),
    APPENDER_ROW(kvt_appendbinary, kvt_appendbinary(310, "x", 1, nullptr)),
    APPENDER_ROW(kvt_appendshort, kvt_appendshort(70, 1, nullptr)),
    APPENDER_ROW(kvt_appendlong, kvt_appendlong(90, 1, nullptr)),
    APPENDER_ROW(kvt_appendreal, kvt_appendreal(40, 1.0, nullptr)),
    APPENDER_ROW(kvt_appendpoint, kvt_appendpoint(10, t.p, nullptr)),
    APPENDER_ROW(kvt_appendname, kvt_appendname(-1, t.ent, nullptr)),
};
#undef ROW
#undef APPENDER_ROW

// Compares the table of rows with the operation table in both directions, without calling any
// export. Say an operation with an int64_t* parameter is added: its map entry is true, it stands
// in neither exception set, and this test fails until it gets a row or is listed as an exception.
TEST_F(NullOutputsTest, EveryOperationWithAnOutputHasARow) {
    std::set<std::string> rows;
    // The insertion reports false in second when the name is already there, so a row pasted twice
    // under one name is noticed here instead of vanishing in the set.
    for (const Row& row : kRows)
        EXPECT_TRUE(rows.insert(row.exportName).second) << row.exportName << " has two rows";
    for (const auto& [exportName, hasOutput] : kOperationHasOutput) {
        // Three reasons to need no row: no writable pointer among the parameters, pointers that
        // are inputs, or no status to compare. A name belongs in one of the exception sets only if
        // its pointers truly fit that set's description, since listing it takes it out of this
        // check.
        if (!hasOutput || kPointerInputs.count(exportName) || kNoStatus.count(exportName))
            continue;
        EXPECT_TRUE(rows.count(exportName)) << exportName << " writes through a pointer but has no row";
    }
    // The other direction catches rows left behind when an operation is renamed, removed or loses
    // its output. count comes before at, which would throw for an unknown name and end the test
    // before the remaining rows are looked at.
    for (const std::string& exportName : rows)
        EXPECT_TRUE(kOperationHasOutput.count(exportName) && kOperationHasOutput.at(exportName))
            << exportName << " is no operation with an output";
}

// Runs the calls of the table one after the other in a single test. The checks are EXPECT, so a
// wrong answer is reported under its export name and the rows after it still run; a crash would
// end the whole run.
TEST_F(NullOutputsTest, NullOutputAnswersMinus5001AndSetsErrno) {
    // The rows call C exports that take no wrapper argument. This makes sure that the wrapper
    // FXAPI() finds is the fixture's own, whose document and database the checks look at;
    // otherwise the answers would say nothing about it.
    ASSERT_EQ(FXAPI(), api.get());
    for (const Row& row : kRows) {
        EXPECT_EQ(row.call(*api, *this), row.failure) << row.exportName;
        // The appenders answer -1 and leave ERRNO to the appender they share.
        if (row.failure == -5001) {
            // Asks for a nonzero number and not for a particular one, as the cause recorded may
            // differ from export to export. It reads the database directly; the probe test below
            // takes the extension's way through kvt_getvar.
            EXPECT_NE(db->getERRNO(), 0) << row.exportName << " left ERRNO at 0";
        }
    }
    // No status to answer, but nothing crashes either.
    api->Polar(p, 1.0, 2.0, nullptr);
}

// The test extension, plain C against kvt.h and linked with libKVT.so, walks failing calls and
// reads ERRNO after each as any extension would.
TEST_F(NullOutputsTest, ErrnoReadsWhatTheFailingCallLeft) {
    ASSERT_EQ(FXAPI(), api.get());
    // RTLD_NOW binds the probe's functions while loading, so an export missing from the library
    // shows up here with the text of dlerror and not in the middle of the walk. RTLD_LOCAL keeps
    // the probe's own symbols from serving libraries loaded later.
    void* probe = dlopen(FX_KVTPROBE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(probe) << dlerror();
    // dlsym answers a void pointer, which static_cast cannot turn into a function pointer; hence
    // reinterpret_cast here and static_cast for the data below.
    auto table = reinterpret_cast<int (*)()>(dlsym(probe, "kvtprobe_errno_table"));
    // The symbol is the text itself and not a pointer to it, so its address is used directly as a
    // C string. It can be looked up before the walk, since the characters are read only when the
    // message is printed.
    auto report = static_cast<const char*>(dlsym(probe, "kvtprobe_errno_report"));
    // Both lookups have to succeed before the next line, which calls through one and may print the
    // other.
    ASSERT_TRUE(table && report);
    // The probe answers 0 when it has nothing to complain about; for any other number its report
    // becomes the failure message.
    EXPECT_EQ(table(), 0) << report;
    // Comes last because table and report both point into the loaded library and are invalid once
    // it is unloaded. The check above is an EXPECT, so this line is reached after a failure too.
    dlclose(probe);
}

// An error the program raises inside an operation reaches the extension as a failure with the
// general error number and a line naming the export, never as an exception in its C code.
class ThrowingWrapper : public RecordingWrapper {
public:
    using RecordingWrapper::RecordingWrapper;
    // Stands for the exports that answer a status: the export has to turn this exception into
    // KVT_ERROR.
    int EntLast(int64_t*) override { throw OdError(eInvalidInput); }
    // Covers two differences at once: an export that answers a pointer, whose failure is null, and
    // an exception that is no OdError and gets a wording of its own.
    kvt_resbufW* DictNextW(const int64_t*, int) override { throw std::bad_alloc(); }
    // Stands for the appenders, whose failure value is -1 and not a status code.
    int AppendString(int, const kvt_wchar*, kvt_resbufW**) override { throw OdError(eInvalidInput); }
    // Receives the line an export writes after catching an exception and keeps it for comparison.
    // It answers 5100, so the report itself counts as delivered. The text must not be null, as a
    // string is built from it.
    int PromptW(const kvt_wchar* text) override {
        said += std::u16string(text);
        return 5100;
    }
    // Collects the lines of all calls in the order they came, without separators of its own; the
    // line breaks in the expected text belong to the messages.
    std::u16string said;
};

// Puts a wrapper that throws in place of the fixture's and calls three exports with different
// kinds of answer: a status, a pointer and an appender's number. For each, the failure value and
// the reported line are checked.
TEST_F(NullOutputsTest, AnErrorInsideAnOperationIsAFailureNamedOnTheCommandLine) {
    ThrowingWrapper thrower(document.get());
    thrower.AttachDocument(document.get());
    // FXAPI() finds the wrapper through this pointer of the document, so replacing it sends the C
    // exports to the thrower. The assertion after it confirms the switch before anything is
    // called.
    document->api = &thrower;
    ASSERT_EQ(FXAPI(), &thrower);
    int64_t entity[2] = {};
    EXPECT_EQ(kvt_entlast(entity), KVT_ERROR);
    EXPECT_EQ(db->getERRNO(), KVT_ERRNO_FAILED);
    const int64_t dictionary[2] = {1, 1};
    // The call before left KVT_ERRNO_FAILED behind. Without this reset the same number after
    // kvt_dictnextw would not show that this call had set it.
    db->setERRNO(0);
    EXPECT_EQ(kvt_dictnextw(dictionary, 1), nullptr);
    EXPECT_EQ(db->getERRNO(), KVT_ERRNO_FAILED);
    // The output has to be a real address here: a null one is answered with -1 as well, so the
    // result could not tell whether the override had been reached.
    kvt_resbufW* chain = nullptr;
    EXPECT_EQ(kvt_appendstring(1, u"text", &chain), -1) << "the appenders keep their failure value";
    // Fixes the whole text, so a missing, doubled or reordered report fails too. The lines carry
    // the names of the exports, such as kvt_dictnextw, and not those of the wrapper's methods, and
    // bad_alloc is told apart from OdError.
    EXPECT_EQ(thrower.said, u"\nThe extension call kvt_entlast failed: an error of the program."
                            u"\nThe extension call kvt_dictnextw failed: out of memory."
                            u"\nThe extension call kvt_appendstring failed: an error of the program.");
    // The thrower is a local that dies at the closing brace while the document lives on in the
    // fixture, so the document has to point at the fixture's wrapper again before that.
    document->api = api.get();
}

} // namespace
