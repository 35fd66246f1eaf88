// The document object's file, variable and command members on a real drawing: the save types,
// the save events, security settings from an object, closing with and without saving, the
// variable types both ways with their narrowing, writing a selection to a new drawing, shape
// files and command text.

#include "AutomationDocumentFixture.h"
#include "CFxAcadDocument.h"
#include "CFxAcadSecurityParams.h"
#include "CFxAcadSelectionSet.h"
#include "CFxAcadSelectionSets.h"
#include "CFxFileData.h"
#include "CFxSelectionSet.h"
#include "CFxSetVarValidator.h"
#include "FxAcadApplicationRegistration.h"
#include "FxDispTestAids.h"
#include "FxSafeArray.h"
#include "OdDbBlockReference.h"
#include "OdDbFileAccess.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbSymbolTables.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdOxObject.h"
#include "OdRxInit.h"
#include "OdSysVarInfo.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fxautotest;

namespace {

// Drives one COM document object bound to the fixture's drawing and checks the HRESULTs, the files
// left in a temporary folder, the events fired and the state of the database. SetUp binds the
// object and connects a recording sink before a test acts, and TearDown takes this apart again
// before the drawing goes. Variable access runs through an entry put into the system variable
// dictionary, whose getter and setter are plain functions and so trade values with the tests
// through two globals. System services, the active document and the dictionary are shared state,
// so what a test changes there has to be put back.
VARIANT Missing() {
    VARIANT value;
    VariantInit(&value);
    // COM marks an omitted optional argument with VT_ERROR and this code, which differs from an
    // empty VARIANT.
    value.vt = VT_ERROR;
    value.scode = DISP_E_PARAMNOTFOUND;
    return value;
}
VARIANT Int(LONG number) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = number;
    return value;
}
VARIANT Short(SHORT number) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I2;
    value.iVal = number;
    return value;
}
// Takes the raw VARIANT_BOOL, not a bool, so that a test can also pass a value such as 5, which is
// neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0).
VARIANT Bool(VARIANT_BOOL flag) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BOOL;
    value.boolVal = flag;
    return value;
}

// Six bytes are the length of a DWG version tag such as AC1015. A file that cannot be opened gives
// "(none)", which equals no expected tag and reads well in a failure message.
std::string Head(const QString& path, int bytes = 6) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "(none)";
    return file.read(bytes).toStdString();
}
// A file that cannot be read and an empty one both give an empty string, so a caller has to look
// for text that must be there.
std::string Content(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// A variable of the test's own in the variable dictionary: its getter answers the value the test
// puts in `current`, its setter keeps what it was handed.
OdResBufPtr g_current;
// Null means that the setter has not run since the last release, which is how the tests show that
// a refused value never got as far as the setter.
OdResBufPtr g_handed;
// Answers a copy, so that whatever the caller does with the buffer leaves g_current as the test
// set it. With g_current null it answers null, which GetVariable has to report as E_FAIL.
OdResBufPtr GetTestVariable(const OdDbDatabase*) {
    if (g_current.isNull())
        return OdResBufPtr();
    OdResBufPtr copy = OdResBuf::newRb();
    copy->copyFrom(g_current);
    return copy;
}
// Copied because the tests look at the value after SetVariable has returned, when the caller's
// buffer may be gone.
void SetTestVariable(OdDbDatabase*, const OdResBuf* value) {
    g_handed = OdResBuf::newRb();
    g_handed->copyFrom(value);
}

// System services whose document manager keeps the documents it was asked to close.
class ClosingServices : public fxinputtest::PrintingServices {
public:
    class ClosingManager : public FxFakeDocumentManager {
    public:
        // Notes the pointer and leaves the document alive, so a test can bind the object to the
        // same document again and close it several times.
        void CloseDocument(CFxDocument* document) override { closed.push_back(document); }
        std::vector<CFxDocument*> closed;
    };
    // The manager is a member and lives as long as these services. A test that installs a local
    // instance must put the fixture's services back before it returns.
    CFxDocumentManager* GetDocumentManager() override { return &closing; }
    ClosingManager closing;
};

class DocumentFilesTest : public AutomationDocumentTest {
protected:
    void SetUp() override {
        AutomationDocumentTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // CreateInstance hands out an object with a reference count of zero. The AddRef that
        // follows gives the fixture its one reference, which TearDown releases.
        ASSERT_EQ(CComObject<CFxAcadDocument>::CreateInstance(&object), S_OK);
        object->AddRef();
        object->SetDocument(document.get());
        sink = RecordingSink::Create(IID__DAcadDocumentEvents);
        CComPtr<IConnectionPoint> point;
        ASSERT_EQ(object->FindConnectionPoint(IID__DAcadDocumentEvents, &point.p), S_OK);
        DWORD cookie = 0;
        ASSERT_EQ(point->Advise(sink, &cookie), S_OK);
        // The globals outlive a single test, so they are emptied here in case an earlier one left
        // a value behind.
        g_current.release();
        g_handed.release();
    }
    void TearDown() override {
        // Put back here as well as in the tests, so the cleanup below never runs against services
        // that were local to a test.
        SetFxSystemServices(&services);
        // The saved drawing lets go of its file before the folder goes.
        db->GetFileData()->Lock(false);
        // The dictionary belongs to the system registry, not to the drawing, so an entry left in
        // it would still be there for the next test.
        RemoveTestVariable();
        // Unbinds the object while the document still exists. Its members then fail with E_FAIL
        // instead of reaching a drawing that the base class is about to take down.
        object->SetDocument(nullptr);
        object->Release();
        sink->Release();
        AutomationDocumentTest::TearDown();
    }
    QString Path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
    // The BSTR is a copy of the UTF-16 text, so the path passed in may be a temporary.
    CComBSTR Name(const QString& path) const {
        return CComBSTR(reinterpret_cast<const OLECHAR*>(path.utf16()));
    }
    // Reduces each recorded call to its id and its one string argument. A call with another number
    // or type of arguments becomes "?", so a wrongly shaped event shows up in the comparison: a
    // save of x.dwg must read {1, path}, {2, path}.
    std::vector<std::pair<DISPID, std::string>> Heard() const {
        std::vector<std::pair<DISPID, std::string>> events;
        for (const RecordingSink::Call& call : sink->calls)
            events.emplace_back(call.id, call.args.size() == 1 && call.args[0].vt == VT_BSTR
                                             ? CFxString(call.args[0].bstrVal).toUtf8()
                                             : std::string("?"));
        return events;
    }
    // Without a setter the entry stands for a read-only variable. Adding it puts the shared getter
    // in place, so g_current decides both the type and the value that the object sees.
    void AddTestVariable(bool settable) {
        OdSmartPtr<OdSysVarInfo> entry = OdRxObjectImpl<OdSysVarInfo>::createObject();
        entry->getFn = &GetTestVariable;
        entry->setFn = settable ? &SetTestVariable : nullptr;
        Dictionary()->putAt(OdString("FXTESTVAR"), entry);
    }
    void RemoveTestVariable() { Dictionary()->remove(OdString("FXTESTVAR")); }
    static OdRxDictionaryPtr Dictionary() {
        return OdRxDictionary::cast(odrxSysRegistry()->getAt(OdString(ODDB_SYSVARDICT_KEY)));
    }
    // The member gets a bare VARIANT pointer and cannot be relied on to free what is in it.
    // Clearing first keeps a string or array of an earlier call from leaking, and keeps an old
    // value from passing for a new one.
    HRESULT GetVariable(const char16_t* name, CComVariant& value) {
        value.Clear();
        return object->GetVariable(CComBSTR(name), &value);
    }
    // Sets the modified flag by hand after adding a line, so the tests hold whether or not AddLine
    // raises it. Close saves nothing when the flag is 0.
    void MarkModified() {
        AddLine(0, 0, 10, 10);
        db->setDBMOD(1);
    }

    // Deleted with its contents when the fixture object is destroyed, which comes after TearDown;
    // a file still held at that point could keep the folder from going.
    QTemporaryDir folder;
    CComObject<CFxAcadDocument>* object = nullptr;
    RecordingSink* sink = nullptr;
};

using Events = std::vector<std::pair<DISPID, std::string>>;

TEST_F(DocumentFilesTest, SaveAsTypesChooseFormatAndVersion) {
    // The loaded version differs from the default on purpose: a missing type writes AC1015, while
    // the native type 48 and the unknown type -1 write the loaded AC1018. With equal versions the
    // rows could not tell the two rules apart.
    OdDbFileAccess::setVersions(db.get(), OdDb::vAC18);
    struct {
        const char* name;
        // A number, a text or nothing. The text "25" is converted to the number and selects DXF,
        // although that row's file name ends in .dwg: a type that names a format outranks the
        // suffix.
        VARIANT type;
        const char* head;    // the first bytes of a drawing file, or "0" for DXF
        const char* version; // the DXF file's version
    } cases[] = {
        {"missing.dwg", Missing(), "AC1015", nullptr},
        {"r2007.dxf", Int(37), "  0\r\nSECTION", "AC1021"},
        {"native.dwg", Int(48), "AC1018", nullptr},
        {"unknown.dwg", Int(-1), "AC1018", nullptr},
        // DXF R9 is older than any this program writes: the oldest it writes is used.
        {"r9.dxf", Int(-5), "  0\r\nSECTION", "AC1012"},
        {"r14.dwg", Int(8), "AC1014", nullptr},
        {"text.dwg", Bstr(u"25"), "  0\r\nSECTION", "AC1018"},
        // A type that names no format leaves the choice to the name's suffix, in any case.
        {"missing.dxf", Missing(), "  0\r\nSECTION", "AC1015"},
        {"missing.DXF", Missing(), "  0\r\nSECTION", "AC1015"},
        {"missing.dwt", Missing(), "AC1015", nullptr},
        {"unknown.dxf", Int(-1), "  0\r\nSECTION", "AC1018"},
        {"native.dxf", Int(48), "  0\r\nSECTION", "AC1018"},
        {"dxf", Missing(), "AC1015", nullptr},
    };
    // The rows save the same drawing one after another, so a save must not change what native
    // means: missing.dwg is written as AC1015 first, and native.dwg still comes out as AC1018.
    for (auto& c : cases) {
        const QString path = Path(c.name);
        EXPECT_EQ(object->SaveAs(Name(path), c.type, Missing()), S_OK) << c.name;
        const std::string text = Content(path);
        // In DXF the version stands as a header variable somewhere in the text and has to be
        // searched for, while a DWG file begins with it.
        if (c.version) {
            EXPECT_NE(text.find("$ACADVER"), std::string::npos) << c.name << " is DXF";
            EXPECT_NE(text.find(c.version), std::string::npos) << c.name;
        } else {
            EXPECT_EQ(Head(path), c.head) << c.name;
        }
        // Frees the BSTR of the text row; for the numeric and missing types there is nothing to
        // free.
        VariantClear(&c.type);
    }
    // A text that is no number cannot be converted to a save type, and the call must fail before a
    // file is created.
    CComVariant text(u"twelve");
    EXPECT_EQ(object->SaveAs(Name(Path("bad.dwg")), text, Missing()), DISP_E_TYPEMISMATCH);
    EXPECT_FALSE(QFile::exists(Path("bad.dwg")));
}

TEST_F(DocumentFilesTest, SaveAsFiresBothEventsAlsoWhenTheWriteFails) {
    const QString good = Path("good.dxf");
    MarkModified();
    EXPECT_EQ(object->SaveAs(Name(good), Int(37), Missing()), S_OK);
    EXPECT_EQ(db->getDBMOD(), 0) << "a drawing just saved is not modified";
    // The parent folders do not exist, so the write itself fails after the arguments have been
    // accepted.
    const QString unwritable = Path("no/such/folder/x.dwg");
    MarkModified();
    EXPECT_EQ(object->SaveAs(Name(unwritable), Missing(), Missing()), E_FAIL)
        << "a save the drawing declines is reported";
    EXPECT_NE(db->getDBMOD(), 0) << "and leaves the drawing modified";
    // The failed save reports the same pair as the good one, so a listener that reacts to the
    // first event can count on the second. The id alone does not tell it whether the file was
    // written.
    EXPECT_EQ(Heard(), (Events{{1, good.toStdString()},
                               {2, good.toStdString()},
                               {1, unwritable.toStdString()},
                               {2, unwritable.toStdString()}}));
    sink->calls.clear();
    MarkModified();
    // Success also shows that the failed SaveAs did not leave its path behind as the drawing's
    // name, since a save to that path would fail again.
    EXPECT_EQ(object->Save(), S_OK) << "saved under the drawing's last name";
    EXPECT_EQ(db->getDBMOD(), 0);
    EXPECT_TRUE(Heard().empty()) << "Save fires no event";
}

TEST_F(DocumentFilesTest, SecurityParametersComeFromTheObjectOfTheActiveDrawing) {
    // The active drawing holds the settings the object hands on.
    CFxDatabaseImplPtr activeDb(static_cast<CFxDatabaseImpl*>(host.createDatabase().get()));
    // A second document over its own database, so that settings which turn up in db can only have
    // come from the active drawing by way of the parameter object.
    AutomationDocument active(activeDb.get());
    FxSecurityRecord settings;
    settings.params.nFlags = OdSecurityParams::kEncryptData;
    settings.params.password = OdString("secret");
    settings.signature.comment = OdString("signed");
    CFxAcadSecurityParams::Write(activeDb.get(), settings);
    services.manager.active = &active;

    CComPtr<IDispatch> params;
    ASSERT_EQ(
        CFxAcadSecurityParams::CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&params.p)),
        S_OK);
    // Borrows the pointer held by params without adding a reference. It must therefore not be
    // cleared, because that would release a reference it does not own.
    VARIANT given;
    VariantInit(&given);
    given.vt = VT_DISPATCH;
    given.pdispVal = params;
    OdSecurityParams before;
    EXPECT_FALSE(db->securityParams(before));

    CComVariant text(u"secret");
    EXPECT_EQ(object->SaveAs(Name(Path("text.dwg")), Missing(), text), E_INVALIDARG);
    // The document object itself serves as an IDispatch that is valid but holds no security
    // settings, so the refusal must rest on what the object is and not just on VT_DISPATCH.
    CComPtr<IDispatch> notParams;
    object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&notParams.p));
    VARIANT other;
    VariantInit(&other);
    other.vt = VT_DISPATCH;
    other.pdispVal = notParams;
    EXPECT_EQ(object->SaveAs(Name(Path("other.dwg")), Missing(), other), E_INVALIDARG);
    EXPECT_TRUE(sink->calls.empty()) << "nothing saved, no event";
    EXPECT_FALSE(QFile::exists(Path("text.dwg")));
    EXPECT_FALSE(db->securityParams(before)) << "untouched";

    EXPECT_EQ(object->SaveAs(Name(Path("secret.dwg")), Missing(), given), S_OK);
    FxSecurityRecord applied;
    ASSERT_TRUE(CFxAcadSecurityParams::Read(db.get(), applied));
    EXPECT_EQ(applied.params.password, OdString("secret"));
    // The test never set an algorithm, yet the applied record has to carry this one.
    EXPECT_EQ(applied.params.nAlgId, 0x6801u);
    EXPECT_EQ(applied.signature.comment, OdString("signed"));
    // The version tag stays readable at the start of a file saved with encryption, and a missing
    // type still gives AC1015.
    EXPECT_EQ(Head(Path("secret.dwg")), "AC1015");

    // A drawing without settings makes the object fail, and the save with it.
    services.manager.active = document.get();
    // The save above applied both the signature and the parameters to this drawing. Both are
    // emptied, so that the object, which now looks at this drawing as the active one, finds no
    // settings.
    odDbSetSecuritySignature(db.get(), OdSecuritySignature());
    db->setSecurityParams(OdSecurityParams(), true);
    EXPECT_EQ(object->SaveAs(Name(Path("none.dwg")), Missing(), given), E_FAIL);
    EXPECT_FALSE(QFile::exists(Path("none.dwg")));
}

TEST_F(DocumentFilesTest, CloseSavesOnlyWhatWasAskedAndDetaches) {
    ClosingServices closingServices;
    closingServices.closing.documents = {document.get()};
    closingServices.closing.active = document.get();
    SetFxSystemServices(&closingServices);
    // A reference into the manager, so it shows each later close. Over the test the size goes 1,
    // 2, 3 and stays at 3 when the last save fails.
    const std::vector<CFxDocument*>& closed = closingServices.closing.closed;
    // Unmodified: no save, even when asked.
    db->setDBMOD(0);
    EXPECT_EQ(object->Close(Bool(VARIANT_TRUE), Bstr(u"unused.dwg")), S_OK);
    EXPECT_TRUE(sink->calls.empty());
    EXPECT_EQ(closed, std::vector<CFxDocument*>{document.get()});
    // The fake manager has left the document alive, so these failures come from the object having
    // let go of it and not from the document being gone.
    BSTR name = nullptr;
    EXPECT_EQ(object->get_Name(&name), E_FAIL) << "detached";
    CComPtr<IAcadModelSpace> space;
    EXPECT_EQ(object->get_ModelSpace(&space), E_FAIL);
    EXPECT_EQ(object->Close(Missing(), Missing()), E_FAIL);

    // Modified, with a file name: saved through SaveAs in the loaded version, then closed.
    object->SetDocument(document.get());
    // SaveAs without a type would write AC1015. Expecting AC1021 below shows that Close passes on
    // the loaded version and does not fall back to that default.
    OdDbFileAccess::setVersions(db.get(), OdDb::vAC21);
    MarkModified();
    const QString kept = Path("x.dwg");
    VARIANT keptName = Bstr(reinterpret_cast<const char16_t*>(kept.utf16()));
    EXPECT_EQ(object->Close(Bool(VARIANT_TRUE), keptName), S_OK);
    VariantClear(&keptName);
    EXPECT_EQ(Heard(), (Events{{1, kept.toStdString()}, {2, kept.toStdString()}}));
    EXPECT_EQ(Head(kept), "AC1021");
    EXPECT_EQ(closed.size(), 2u);

    // Modified, no save asked: the changes are dropped without a file.
    object->SetDocument(document.get());
    MarkModified();
    sink->calls.clear();
    // The whole listing is compared, so a file under any name in the folder would be noticed, not
    // just one under an expected name.
    const QStringList before = QDir(folder.path()).entryList(QDir::Files);
    EXPECT_EQ(object->Close(Missing(), Missing()), S_OK);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before);
    EXPECT_EQ(closed.size(), 3u);

    // A requested save that fails keeps the document open.
    object->SetDocument(document.get());
    MarkModified();
    // The folder does not exist, so the save fails. Close must then return before it reaches the
    // manager, and the object must stay bound, or the user's changes would be lost.
    VARIANT badName = Bstr(u"/no/such/folder/y.dwg");
    EXPECT_EQ(object->Close(Bool(VARIANT_TRUE), badName), E_FAIL);
    VariantClear(&badName);
    EXPECT_EQ(closed.size(), 3u);
    EXPECT_EQ(object->GetDocument(), document.get());
    SetFxSystemServices(&services);
}

// Close(true, name) of a modified drawing writes what the name says: DXF for ".dxf" in any case,
// DWG otherwise, in the version the drawing was loaded in.
TEST_F(DocumentFilesTest, CloseWithANameWritesWhatTheNameSays) {
    ClosingServices closingServices;
    closingServices.closing.documents = {document.get()};
    closingServices.closing.active = document.get();
    SetFxSystemServices(&closingServices);
    OdDbFileAccess::setVersions(db.get(), OdDb::vAC21);
    // The last suffix decides: closed.dxf.dwg is written as DWG although .dxf occurs in its name,
    // and .dwt counts as DWG too.
    const struct {
        const char* name;
        bool dxf;
    } cases[] = {
        {"closed.dxf", true},  {"CLOSED2.DXF", true},     {"closed.dwg", false},
        {"closed.dwt", false}, {"closed.dxf.dwg", false},
    };
    for (const auto& c : cases) {
        // Each successful Close detaches the object, so it has to be bound again, and the drawing
        // marked modified again, or the next round would write nothing.
        object->SetDocument(document.get());
        MarkModified();
        const QString path = Path(c.name);
        VARIANT name = Bstr(reinterpret_cast<const char16_t*>(path.utf16()));
        EXPECT_EQ(object->Close(Bool(VARIANT_TRUE), name), S_OK) << c.name;
        VariantClear(&name);
        const std::string text = Content(path);
        if (c.dxf) {
            // With a start position of 0, rfind can match at offset 0 and nowhere else, so this
            // checks how the text begins.
            EXPECT_EQ(text.rfind("  0\nSECTION", 0), 0u) << c.name << " is ASCII DXF";
            EXPECT_NE(text.find("AC1021"), std::string::npos) << c.name << " in the loaded version";
        } else {
            EXPECT_EQ(Head(path), "AC1021") << c.name;
        }
        // Lets go of the file just written before the next round saves the same drawing under
        // another name.
        db->GetFileData()->Lock(false);
    }
    SetFxSystemServices(&services);
}

TEST_F(DocumentFilesTest, VariablesReadByTheirResultType) {
    AddTestVariable(true);
    // The type of the stored value decides the VARIANT type. The 8-bit -3 comes back as a VT_I2
    // like the 16-bit values, and both kinds of point become an array of doubles.
    const struct {
        const char* what;
        OdResBufPtr value;
        VARTYPE vt;
        double number; // the numeric value, or the first coordinate
    } cases[] = {
        {"boolean on", OdResBuf::newRb(290, true), VT_BOOL, -1},
        {"8-bit negative", OdResBuf::newRb(280, OdInt16(-3)), VT_I2, -3},
        {"16-bit", OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(-300)), VT_I2, -300},
        {"32-bit", OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(70000)), VT_I4, 70000},
        {"angle", OdResBuf::newRb(OdResBuf::kRtAngle, 1.5), VT_R8, 1.5},
        {"2D point", OdResBuf::newRb(OdResBuf::kRtPoint2d, OdGePoint2d(4, 5)), VT_ARRAY | VT_R8, 4},
        {"3D point", OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(7, 8, 9)), VT_ARRAY | VT_R8, 7},
    };
    for (const auto& c : cases) {
        g_current = c.value;
        CComVariant value;
        ASSERT_EQ(GetVariable(u"FXTESTVAR", value), S_OK) << c.what;
        EXPECT_EQ(value.vt, c.vt) << c.what;
        if (c.vt == VT_BOOL)
            EXPECT_EQ(value.boolVal, VARIANT_TRUE) << c.what;
        else if (c.vt == VT_I2)
            EXPECT_EQ(value.iVal, c.number) << c.what;
        else if (c.vt == VT_I4)
            EXPECT_EQ(value.lVal, c.number) << c.what;
        else if (c.vt == VT_R8)
            EXPECT_EQ(value.dblVal, c.number) << c.what;
        else {
            // The upper bound is inclusive: a 2D point has the bound 1 and so 1 + 1 = 2 elements,
            // a 3D point has the bound 2 and so 3. Starting at -1 makes a failed query count as no
            // elements.
            LONG upper = -1, first = 0;
            SafeArrayGetUBound(value.parray, 1, &upper);
            double x = 0;
            SafeArrayGetElement(value.parray, &first, &x);
            EXPECT_EQ(upper + 1, c.value->restype() == OdResBuf::kRtPoint2d ? 2 : 3) << c.what;
            EXPECT_EQ(x, c.number) << c.what;
        }
    }
    g_current = OdResBuf::newRb(OdResBuf::kRtEntName);
    CComVariant value;
    EXPECT_EQ(GetVariable(u"FXTESTVAR", value), E_FAIL) << "a type without a VARIANT form";
    g_current.release();
    EXPECT_EQ(GetVariable(u"FXTESTVAR", value), E_FAIL) << "no value";

    // The drawing's own variables.
    ASSERT_EQ(GetVariable(u"CLAYER", value), S_OK);
    EXPECT_EQ(CFxString(value.bstrVal).toUtf8(), "0");
    EXPECT_EQ(GetVariable(u"NOSUCHVARIABLE", value), E_FAIL);
    // The name is a good one, so the error can only come from the null result pointer.
    EXPECT_EQ(object->GetVariable(CComBSTR(u"CLAYER"), nullptr), E_INVALIDARG);
}

TEST_F(DocumentFilesTest, VariablesSetNarrowedToTheSmallestTypeThatHoldsThem) {
    AddTestVariable(true);
    // For the 16-bit variable, 4 and -7 fit eight signed bits and arrive as 280, while 200 is
    // above 127 and stays 5003. For the 32-bit one, 1000 becomes 5003, but 40000 is above 32767
    // and stays 5010. A boolean arrives as 5003 with 1 or 0 even where the current value is a
    // string, and a 2D point arrives as the 3D type 5009.
    struct {
        const char* what;
        OdResBufPtr current;
        VARIANT given;
        int restype; // what the setter is handed
        double number;
    } cases[] = {
        {"16-bit 4", OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(0)), Short(4), 280, 4},
        {"16-bit 200 stays 16-bit", OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(0)), Short(200), 5003, 200},
        {"text to 16-bit", OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(0)), Bstr(u"-7"), 280, -7},
        {"32-bit 70000", OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(0)), Int(70000), 5010, 70000},
        {"32-bit 40000 keeps its value", OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(0)), Int(40000), 5010,
         40000},
        {"32-bit 1000", OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(0)), Int(1000), 5003, 1000},
        {"boolean true", OdResBuf::newRb(OdResBuf::kRtString, "x"), Bool(VARIANT_TRUE), 5003, 1},
        {"boolean other than -1", OdResBuf::newRb(OdResBuf::kRtString, "x"), Bool(5), 5003, 1},
        {"boolean false", OdResBuf::newRb(OdResBuf::kRtString, "x"), Bool(VARIANT_FALSE), 5003, 0},
        {"real from integer", OdResBuf::newRb(OdResBuf::kRtDouble, 0.0), Int(3), 5001, 3},
        {"2D point", OdResBuf::newRb(OdResBuf::kRtPoint2d, OdGePoint2d()), Point(1, 2, 0), 5009, 1},
    };
    for (auto& c : cases) {
        g_current = c.current;
        // Emptied for each row, so a value left from the row before cannot pass for this one.
        g_handed.release();
        EXPECT_EQ(object->SetVariable(CComBSTR(u"FXTESTVAR"), c.given), S_OK) << c.what;
        ASSERT_FALSE(g_handed.isNull()) << c.what;
        EXPECT_EQ(g_handed->restype(), c.restype) << c.what;
        // The integer results are read as doubles too, so one expected column serves all rows; for
        // a point the x coordinate stands in for the whole.
        const double number = g_handed->restype() == 5009 ? g_handed->getPoint3d().x : g_handed->getDouble();
        EXPECT_EQ(number, c.number) << c.what;
        VariantClear(&c.given);
    }

    // A value of a type no variable takes.
    g_current = OdResBuf::newRb(OdResBuf::kRtString, "x");
    g_handed.release();
    // Only the type tag is set, because the refusal has to rest on the type and not on the value.
    CComVariant date;
    date.vt = VT_DATE;
    EXPECT_EQ(object->SetVariable(CComBSTR(u"FXTESTVAR"), date), E_FAIL);
    // A value the validator refuses.
    g_current = OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(0));
    // The validator is reached through static functions and would outlast this test, so it is
    // destroyed right after the one call that needs it.
    CFxSetVarValidator::CreateValidator();
    VARIANT word = Bstr(u"many");
    EXPECT_EQ(object->SetVariable(CComBSTR(u"FXTESTVAR"), word), E_FAIL);
    CFxSetVarValidator::DestroyValidator();
    VariantClear(&word);
    // Still null since the release above: neither the date nor the refused text reached the
    // setter.
    EXPECT_TRUE(g_handed.isNull());
    EXPECT_EQ(object->SetVariable(CComBSTR(u"NOSUCHVARIABLE"), Int(1)), E_FAIL);

    // A variable without a setter answers S_OK and stays as it was.
    RemoveTestVariable();
    AddTestVariable(false);
    EXPECT_EQ(object->SetVariable(CComBSTR(u"FXTESTVAR"), Int(1)), S_OK);
    EXPECT_TRUE(g_handed.isNull());
}

TEST_F(DocumentFilesTest, DrawingVariableRoundTrip) {
    // Set through the object and read from the database, so the check does not depend on
    // GetVariable undoing a mistake made by SetVariable.
    EXPECT_EQ(object->SetVariable(CComBSTR(u"ORTHOMODE"), Bool(VARIANT_TRUE)), S_OK);
    EXPECT_TRUE(db->getORTHOMODE());
    EXPECT_EQ(object->SetVariable(CComBSTR(u"INSBASE"), Point(1, 2, 3)), S_OK);
    CComVariant value;
    ASSERT_EQ(GetVariable(u"INSBASE", value), S_OK);
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(SafeArrayToPoint3d(value, x, y, z), S_OK);
    EXPECT_EQ(OdGePoint3d(x, y, z), OdGePoint3d(1, 2, 3));
}

TEST_F(DocumentFilesTest, WblockWritesTheSelectionByTheNamesSuffix) {
    const OdDbObjectId a = AddLine(0, 0, 1, 1);
    AddLine(5, 5, 6, 6);
    CComObject<CFxAcadSelectionSets>* sets = nullptr;
    ASSERT_EQ(CComObject<CFxAcadSelectionSets>::CreateInstance(&sets), S_OK);
    // The new collection starts with a reference count of zero. This pointer takes the reference
    // that keeps it alive to the end of the test.
    CComPtr<IUnknown> keep(sets->GetUnknown());
    sets->SetDocument(document.get());
    CComPtr<IAcadSelectionSet> set;
    ASSERT_EQ(sets->Add(CComBSTR(u"out"), &set), S_OK);
    CComPtr<IAcadEntity> entity;
    ASSERT_EQ(FxAutomationObjectOf(a, IID_IAcadEntity, reinterpret_cast<void**>(&entity.p)), S_OK);
    VARIANT one;
    VariantInit(&one);
    one.vt = VT_ARRAY | VT_DISPATCH;
    one.parray = SafeArrayCreateVector(VT_DISPATCH, 0, 1);
    LONG index = 0;
    // The array takes its own reference to the entity. Clearing the VARIANT later gives that one
    // back and leaves the entity pointer valid.
    SafeArrayPutElement(one.parray, &index, static_cast<IDispatch*>(entity.p));
    ASSERT_EQ(set->AddItems(one), S_OK);
    VariantClear(&one);

    const QString dxf = Path("X.Dxf");
    EXPECT_EQ(object->Wblock(Name(dxf), set), S_OK);
    const std::string text = Content(dxf);
    EXPECT_NE(text.find("$ACADVER"), std::string::npos) << "DXF by the suffix, in any case";
    // Looks for LINE alone on its line, so longer names such as LWPOLYLINE do not count. Two lines
    // were drawn and one was selected, so the count separates a selection from the whole drawing.
    const auto lines = [](const std::string& s) {
        size_t n = 0;
        for (size_t at = s.find("\nLINE\n"); at != std::string::npos; at = s.find("\nLINE\n", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(lines(text), 1u) << "only the selected line";
    EXPECT_EQ(object->Wblock(Name(Path("x.dwg")), set), S_OK);
    EXPECT_EQ(Head(Path("x.dwg")), "AC1024");
    EXPECT_EQ(object->Wblock(Name(Path("partdxf")), set), S_OK);
    EXPECT_EQ(Head(Path("partdxf")), "AC1024") << "a name that only ends in the letters is no DXF name";

    // A line of another drawing: the client cannot add it, and a wblock of a set that holds one
    // (put in by the kernel) fails and leaves the old target whole.
    CFxDatabaseImplPtr otherDb(static_cast<CFxDatabaseImpl*>(host.createDatabase().get()));
    OdDbBlockTableRecordPtr otherSpace =
        OdDbBlockTableRecord::cast(otherDb->getModelSpaceId().openObject(OdDb::kForWrite));
    const OdDbObjectId foreign = otherSpace->appendOdDbEntity(OdDbLine::createObject());
    CComPtr<IAcadEntity> stranger;
    ASSERT_EQ(FxAutomationObjectOf(foreign, IID_IAcadEntity, reinterpret_cast<void**>(&stranger.p)), S_OK);
    // VariantClear left the VARIANT empty, so its type has to be set again before it takes a new
    // array.
    one.vt = VT_ARRAY | VT_DISPATCH;
    one.parray = SafeArrayCreateVector(VT_DISPATCH, 0, 1);
    SafeArrayPutElement(one.parray, &index, static_cast<IDispatch*>(stranger.p));
    EXPECT_EQ(set->AddItems(one), E_INVALIDARG);
    VariantClear(&one);
    LONG count = 0;
    EXPECT_EQ(set->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1) << "nothing of the other drawing was added";
    // The COM member has just refused the foreign line, so the test reaches past it to the
    // kernel's selection set to build the mixed set that the following calls must refuse.
    auto* kernelSet = dynamic_cast<CFxAcadSelectionSet*>(set.p);
    ASSERT_NE(kernelSet, nullptr);
    kernelSet->GetSelectionSet()->Append(foreign, false);
    EXPECT_EQ(set->Erase(), E_INVALIDARG) << "a set with another drawing's entity erases nothing";
    // The line of this drawing is in the same set and must survive: Erase checks the whole set
    // before it erases anything.
    EXPECT_FALSE(a.openObject()->isErased());
    EXPECT_EQ(object->Wblock(Name(dxf), set), E_FAIL);
    EXPECT_EQ(Content(dxf), text);
    // The three are X.Dxf, x.dwg and partdxf. A partly written file left by the failed call would
    // make four.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3) << "no leftovers";
    EXPECT_EQ(object->Wblock(Name(dxf), nullptr), E_INVALIDARG);
    EXPECT_EQ(object->Wblock(Name(QString()), set), E_FAIL) << "no file name";
    sets->SetDocument(nullptr);
}

TEST_F(DocumentFilesTest, PurgeAllErasesOnlyTheRecordsNothingUses) {
    OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite));
    for (const char* name : {"UNUSED", "USED"}) {
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
        layer->setName(OdString(name));
        layers->add(layer);
    }
    // The table is open for writing and has to be let go before the purge and the lookups below
    // open it again.
    layers.release();
    OdDbObjectId line = AddLine(0, 0, 10, 10);
    OdDbEntity::cast(line.openObject(OdDb::kForWrite))->setLayer(OdString("USED"));
    // Opens the table anew on each call, so the answer shows the state after the purge.
    const auto has = [&](const char* name) {
        OdDbLayerTablePtr table = OdDbLayerTable::cast(db->getLayerTableId().openObject());
        return table->has(OdString(name));
    };

    EXPECT_EQ(object->PurgeAll(), S_OK);
    EXPECT_FALSE(has("UNUSED"));
    EXPECT_TRUE(has("USED")) << "a line lies on it";
    EXPECT_TRUE(has("0")) << "built in";
}

TEST_F(DocumentFilesTest, ShapeFilesAreFoundBeforeAStyleIsAdded) {
    auto styles = [&] {
        int n = 0;
        OdDbTextStyleTablePtr table = OdDbTextStyleTable::cast(db->getTextStyleTableId().openObject());
        for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
            ++n;
        return n;
    };
    const int before = styles();
    // A file that is not there and an empty name are both refused before the style table is
    // touched, which the unchanged count confirms.
    EXPECT_EQ(object->LoadShapeFile(Name(Path("nosuch.shx"))), E_INVALIDARG);
    EXPECT_EQ(object->LoadShapeFile(CComBSTR(u"")), E_INVALIDARG);
    EXPECT_EQ(styles(), before);

    const QString shapes = Path("symbols.shx");
    QFile file(shapes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // This signature line is all the file holds, so loading it cannot depend on any shape
    // definitions.
    file.write("AutoCAD-86 shapes 1.0\r\n");
    // Closing flushes the text to disk, so that the load finds it there.
    file.close();
    EXPECT_EQ(object->LoadShapeFile(Name(shapes)), S_OK);
    EXPECT_EQ(object->LoadShapeFile(Name(shapes)), S_OK) << "again: a second style";
    EXPECT_EQ(styles(), before + 2);
    OdDbTextStyleTablePtr table = OdDbTextStyleTable::cast(db->getTextStyleTableId().openObject());
    // With false the iterator starts at the end of the table, so its first record is the style
    // added last.
    OdDbSymbolTableIteratorPtr it = table->newIterator(false);
    OdDbTextStyleTableRecordPtr last = OdDbTextStyleTableRecord::cast(it->getRecord());
    ASSERT_FALSE(last.isNull());
    EXPECT_TRUE(last->isShapeFile());
    EXPECT_EQ(last->fileName(), OdString(shapes.toUtf8().constData()));
    // The record and its table are let go before the saves below go through the same tables.
    last.release();
    table.release();
    // The nameless styles go into drawing files of both kinds.
    EXPECT_EQ(object->SaveAs(Name(Path("shapes.dwg")), Missing(), Missing()), S_OK);
    EXPECT_EQ(object->SaveAs(Name(Path("shapes.dxf")), Int(37), Missing()), S_OK);
}

TEST_F(DocumentFilesTest, UnboundObjectFailsFirst) {
    // The arguments below are mostly null. GetVariable with a null result pointer gives
    // E_INVALIDARG on a bound object, so E_FAIL here shows that the missing document is checked
    // before the arguments.
    object->SetDocument(nullptr);
    CComVariant value, text(u"x");
    EXPECT_EQ(object->Save(), E_FAIL);
    EXPECT_EQ(object->SaveAs(nullptr, Missing(), text), E_FAIL);
    EXPECT_EQ(object->GetVariable(nullptr, nullptr), E_FAIL);
    EXPECT_EQ(object->SetVariable(nullptr, value), E_FAIL);
    EXPECT_EQ(object->Wblock(nullptr, nullptr), E_FAIL);
    EXPECT_EQ(object->LoadShapeFile(nullptr), E_FAIL);
    EXPECT_EQ(object->SendCommand(nullptr), E_FAIL);
    EXPECT_EQ(object->Close(Missing(), Missing()), E_FAIL);
    EXPECT_EQ(object->PurgeAll(), E_FAIL);
}

} // namespace

namespace {

TEST_F(DocumentFilesTest, SecurityParametersFollowTheActiveDrawing) {
    CComPtr<IAcadSecurityParams> params;
    ASSERT_EQ(CFxAcadSecurityParams::CreateInstance(nullptr, IID_IAcadSecurityParams,
                                                    reinterpret_cast<void**>(&params.p)),
              S_OK);
    // No record on the drawing: every member fails, and nothing is made up.
    LONG action = 7;
    // A failed call must leave the out value alone, hence the 7, and a failed put must not create
    // a record on the drawing.
    EXPECT_EQ(params->put_Action(1), E_FAIL);
    EXPECT_EQ(params->get_Action(&action), E_FAIL);
    EXPECT_EQ(action, 7);
    // The null pointer is reported ahead of the missing record, which by itself would give E_FAIL.
    EXPECT_EQ(params->get_Password(nullptr), E_INVALIDARG);
    OdSecurityParams none;
    EXPECT_FALSE(db->securityParams(none));

    FxSecurityRecord record;
    record.params.nFlags = OdSecurityParams::kEncryptData;
    record.params.password = OdString("first");
    CFxAcadSecurityParams::Write(db.get(), record);
    // The object keeps no settings of its own: a put changes the record of the active drawing, and
    // the local record stays as it was.
    EXPECT_EQ(params->put_Password(CComBSTR(u"changed")), S_OK);
    EXPECT_EQ(params->put_TimeServer(CComBSTR(u"time.example")), S_OK);
    BSTR text = nullptr;
    ASSERT_EQ(params->get_Password(&text), S_OK);
    EXPECT_EQ(CFxString(text).toUtf8(), "changed");
    // Each successful get hands over a new BSTR that the caller has to free before the variable is
    // used again.
    SysFreeString(text);
    ASSERT_EQ(params->get_Algorithm(&action), S_OK);
    EXPECT_EQ(action, ACADSECURITYPARAMS_ALGID_RC4);

    // Another drawing made active answers its own record.
    CFxDatabaseImplPtr otherDb(static_cast<CFxDatabaseImpl*>(host.createDatabase().get()));
    AutomationDocument other(otherDb.get());
    // Reusing the local record is sound because the time server was put on the first drawing and
    // not into this copy, so the second drawing gets none.
    record.params.password = OdString("other");
    CFxAcadSecurityParams::Write(otherDb.get(), record);
    services.manager.active = &other;
    ASSERT_EQ(params->get_Password(&text), S_OK);
    EXPECT_EQ(CFxString(text).toUtf8(), "other");
    SysFreeString(text);
    ASSERT_EQ(params->get_TimeServer(&text), S_OK);
    EXPECT_EQ(CFxString(text).toUtf8(), "") << "the first drawing's time server stays with it";
    SysFreeString(text);
    services.manager.active = nullptr;
    EXPECT_EQ(params->get_Password(&text), E_FAIL) << "no active drawing";
    // Makes the fixture's own document the active one again before the local document goes.
    services.manager.active = document.get();
}

} // namespace

namespace {

TEST_F(DocumentFilesTest, ExportWritesAnImageOfTheDrawingArea) {
    AddLine(0, 0, 10, 10);
    // The size of the view is the size of the image, so 200 by 120 must come back from the file.
    document->view.resize(200, 120);
    const QString png = Path("view.png");
    EXPECT_EQ(object->Export(Name(png), CComBSTR(u"PNG"), nullptr), S_OK);
    const QImage image(png);
    ASSERT_FALSE(image.isNull()) << "a PNG file";
    EXPECT_EQ(image.size(), QSize(200, 120));
    // The background is white, so one pixel of another colour is enough to show that something was
    // drawn. Both loops stop at the first one.
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y)
        for (int x = 0; x < image.width() && !drawn; ++x)
            drawn = image.pixelColor(x, y) != Qt::white;
    EXPECT_TRUE(drawn) << "the line is drawn";

    // An unknown format and an empty name are faults in the arguments and give E_INVALIDARG,
    // whereas a view without an area is a failure of the export itself and gives E_FAIL.
    EXPECT_EQ(object->Export(Name(Path("view.xyz")), CComBSTR(u"xyz"), nullptr), E_INVALIDARG);
    EXPECT_EQ(object->Export(CComBSTR(u""), CComBSTR(u"png"), nullptr), E_INVALIDARG);
    document->view.resize(0, 0);
    EXPECT_EQ(object->Export(Name(Path("empty.png")), CComBSTR(u"png"), nullptr), E_FAIL) << "no area";
    EXPECT_FALSE(QFile::exists(Path("empty.png")));
}

TEST_F(DocumentFilesTest, ImportPlacesTheFileAsAScaledBlock) {
    // A drawing with one line, written as DXF.
    CFxDatabaseImplPtr sourceDb(static_cast<CFxDatabaseImpl*>(host.createDatabase().get()));
    OdDbBlockTableRecordPtr sourceSpace =
        OdDbBlockTableRecord::cast(sourceDb->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(3, 4, 0));
    sourceSpace->appendOdDbEntity(line);
    const QString source = Path("parts.dxf");
    CFxFileData target;
    target.SetType(CFxFileData::kDxf);
    target.SetDwgVersion(OdDb::vAC21);
    target.SetFilename(CFxString(source));
    ASSERT_TRUE(sourceDb->Save(&target, true));
    // Lets go of the file just written, so that the import can open it.
    sourceDb->GetFileData()->Lock(false);

    EXPECT_EQ(object->Import(Name(source), Point(5, 5, 0), 2.0, nullptr), S_OK);
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    const std::vector<OdDbObjectId> entities = space->entityIds();
    ASSERT_EQ(entities.size(), 1u);
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(entities[0].openObject());
    ASSERT_FALSE(reference.isNull());
    EXPECT_EQ(reference->xScale(), 2.0);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
    // The block takes the file's name without its folder and suffix: parts.dxf becomes parts.
    EXPECT_EQ(block->getName(), OdString("parts"));
    EXPECT_EQ(block->entityIds().size(), 1u);

    // The two failures differ in kind: a .txt name is refused as an argument, while missing.dxf
    // has a suffix that is accepted and fails when there is no file to read.
    EXPECT_EQ(object->Import(Name(Path("notes.txt")), Point(0, 0, 0), 1.0, nullptr), E_INVALIDARG);
    EXPECT_EQ(object->Import(Name(Path("missing.dxf")), Point(0, 0, 0), 1.0, nullptr), E_FAIL)
        << "a failed import is reported";
    CComVariant notAPoint(true);
    EXPECT_EQ(object->Import(Name(source), notAPoint, 1.0, nullptr), E_INVALIDARG);
    // Still the one reference from the good import, so none of the three failed calls left
    // anything in model space.
    EXPECT_EQ(space->entityIds().size(), 1u);
}

} // namespace
