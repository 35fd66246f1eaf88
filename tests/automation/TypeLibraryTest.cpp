/*
 * Checks the tables that describe the automation interfaces, and the late-bound calls that run on
 * them. The first two tests read only the tables: how many entries they hold, and which names and
 * DISPIDs. The later ones put small stack objects behind FxDispInvoke, which picks a member by
 * DISPID and call kind, checks the arguments against the table and calls the object's vtable. Call
 * resolves a member's name to its DISPID through IdOf, much as a script client would. The object
 * travels as void*, so each test must first turn it into a pointer to the very interface its table
 * describes.
 */
#include "QDAR_AC_X.h"

#include "CComTypeInfoHolder.h"
#include "FxAtlBase.h"
#include "FxSafeArray.h"

#include <gtest/gtest.h>

#include <QSet>

#include <map>

TEST(TypeLibraryTest, DeclaresEveryDispatchInterfaceAndClassOnce) {
    const FxTypeLibrary library = FxTypeLibrary_QDAR_AC_X();
    // The counts in this test are exact on purpose: adding or dropping an interface, class or
    // member has to be matched here.
    EXPECT_EQ(133, library.interfaces.size());
    // A set keeps one copy of equal names, so an interface listed twice leaves it smaller than the
    // list.
    QSet<QString> names;
    for (const FxTypeLibInterface& entry : library.interfaces)
        names.insert(entry.name);
    EXPECT_EQ(library.interfaces.size(), names.size()) << "no interface is listed twice";
    EXPECT_EQ(18u, sizeof(kClasses_QDAR_AC_X) / sizeof(kClasses_QDAR_AC_X[0]));
    EXPECT_FALSE(names.contains("IAcadBaseDatabase")) << "the SDK's vtable interfaces are not in the library";
    for (const char* name : {"IAcadApplication", "IAcadDocument", "_DAcadDocumentEvents",
                             "IAcadPreferencesUser", "IVstaIntegration", "IAcadHelix", "IAcadObject"})
        EXPECT_TRUE(names.contains(name)) << name;
    EXPECT_EQ(IID_IAcadApplication2,
              (IID{0x7EF5BF1E, 0x1FF9, 0x404B, {0x9F, 0x66, 0x92, 0x05, 0x97, 0xC6, 0x9B, 0x91}}));
    EXPECT_EQ(kDispatch_IAcadDatabase.count, 29u);
    // Inherited members are repeated in the derived table: 29 of the database plus 61 of its own
    // make 90 entries, so a lookup needs only one table.
    EXPECT_EQ(kDispatch_IAcadDocument.count, 29u + 61u) << "a document answers its database members too";
    EXPECT_EQ(kDispatch_IAcadApplication2.count, kDispatch_IAcadApplication.count + 2);
    EXPECT_EQ(kDispatch__DAcadDocumentEvents.count, 28u);
    EXPECT_EQ(kDispatch__DAcadApplicationEvents.count, 23u);
    EXPECT_EQ(DISPID_DAcadApplicationEvents_BeginOpen, 21);
}

// A property's get and put share one DISPID; two names never do, and no
// member is declared twice.
TEST(TypeLibraryTest, DispatchTablesKeepOneIdPerName) {
    for (const FxTypeLibInterface& entry : FxTypeLibrary_QDAR_AC_X().interfaces) {
        // An entry without a dispatch table has no late-bound members to compare.
        if (!entry.dispatch)
            continue;
        // Both containers start afresh for each interface, because a DISPID has a meaning only
        // within its own interface.
        std::map<DISPID, QString> nameOf;
        QSet<QString> seen;
        for (size_t m = 0; m < entry.dispatch->count; ++m) {
            const FxDispMember& member = entry.dispatch->members[m];
            const QString name = QString::fromUtf16(member.name);
            // The kind is part of the key, so a get and a put of one name give two keys, such as
            // Name2 and Name4, while the same name and kind declared again gives an equal key.
            const QString key = name + QString::number(member.kind);
            EXPECT_FALSE(seen.contains(key))
                << qPrintable(entry.name) << " declares " << qPrintable(name) << " twice";
            seen.insert(key);
            // The lookup comes before the store below. A DISPID seen for the first time passes,
            // and a later member with that DISPID is compared with the name stored for it.
            auto known = nameOf.find(member.id);
            if (known != nameOf.end()) {
                EXPECT_EQ(known->second, name) << qPrintable(entry.name) << " DISPID " << member.id;
            }
            nameOf[member.id] = name;
            // Optional parameters are counted among all parameters, so their count can at most
            // equal the total.
            EXPECT_LE(member.optionalCount, member.paramCount);
        }
    }
}

namespace {

// An object on the stack that serves only the vtable side of I.
template <class I> class CVtableOnly : public I {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // There is no counting: the object lives as long as its scope, and Release must not delete
    // something that sits on the stack.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    // The IDispatch members all refuse. A call that succeeds in these tests has therefore gone
    // through the table to the vtable, not through the object's own Invoke.
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
};

// The vtable side of two interfaces, recording what the late-bound calls pass.
class CToolbarItem : public CVtableOnly<IAcadToolbarItem> {
public:
    HRESULT get_Application(IAcadApplication**) override { return E_NOTIMPL; }
    HRESULT get_Parent(IAcadToolbar**) override { return E_NOTIMPL; }
    HRESULT get_Name(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_Name(BSTR) override { return E_NOTIMPL; }
    HRESULT get_TagString(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_TagString(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Type(AcToolbarItemType* type) override {
        *type = acToolbarFlyout;
        return S_OK;
    }
    HRESULT get_Flyout(IAcadToolbar**) override { return E_NOTIMPL; }
    HRESULT get_Macro(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_Macro(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Index(int*) override { return E_NOTIMPL; }
    HRESULT get_HelpString(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_HelpString(BSTR) override { return E_NOTIMPL; }
    // The two texts differ so that swapped out parameters would show. Both strings are allocated
    // here and belong to the caller.
    HRESULT GetBitmaps(BSTR* small, BSTR* large) override {
        *small = SysAllocString(u"small.png");
        *large = SysAllocString(u"large.png");
        return S_OK;
    }
    HRESULT SetBitmaps(BSTR, BSTR) override { return E_NOTIMPL; }
    HRESULT AttachToolbarToFlyout(BSTR, BSTR) override { return E_NOTIMPL; }
    HRESULT Delete() override { return E_NOTIMPL; }
};

class CIntegration : public CVtableOnly<IVstaIntegration> {
public:
    HRESULT Load(IAcadApplication*, BSTR) override { return E_NOTIMPL; }
    HRESULT Unload() override { return E_NOTIMPL; }
    HRESULT StartMacroRecording() override { return E_NOTIMPL; }
    // Derives the element count from the upper bound, which fits arrays that start at 0: three
    // elements have the upper bound 2 and give 3. The initial -1 makes an unreadable array count
    // as 0.
    HRESULT EmitCommands(SAFEARRAY* commands) override {
        LONG upper = -1;
        SafeArrayGetUBound(commands, 1, &upper);
        emitted = upper + 1;
        return S_OK;
    }
    HRESULT StopMacroRecording() override { return E_NOTIMPL; }
    // Hands over a new array of two strings that the caller must destroy.
    HRESULT GetMacros(SAFEARRAY** macros) override {
        *macros = SafeArrayCreateVector(VT_BSTR, 0, 2);
        return S_OK;
    }
    HRESULT ExecuteMacro(BSTR) override { return E_NOTIMPL; }
    HRESULT EditMacro(BSTR) override { return E_NOTIMPL; }
    HRESULT SetContext(BSTR, BSTR, BSTR) override { return E_NOTIMPL; }
    HRESULT SetupHost(LONG) override { return E_NOTIMPL; }
    HRESULT BuildShortcutPaths() override { return E_NOTIMPL; }
    HRESULT CreateShortcuts() override { return E_NOTIMPL; }
    HRESULT CleanShortcuts() override { return E_NOTIMPL; }
    LONG emitted = 0;
};

// Returns the DISPID of the first entry with this name. A property's get and put share one DISPID,
// so it doesn't matter which of them is met first. An unknown name gives DISPID_UNKNOWN.
DISPID IdOf(const FxDispInterface& dispatch, const char16_t* name) {
    for (size_t m = 0; m < dispatch.count; ++m)
        if (std::u16string(dispatch.members[m].name) == name)
            return dispatch.members[m].id;
    return DISPID_UNKNOWN;
}

// Invokes the member `name` (of the kind `flags`) of a dispatch description.
HRESULT Call(const FxDispInterface& dispatch, void* object, const char16_t* name, uint16_t flags,
             DISPPARAMS* params, VARIANT* result = nullptr, UINT* argError = nullptr) {
    return FxDispInvoke(dispatch, object, IdOf(dispatch, name), flags, params, result, argError);
}

} // namespace

TEST(TypeLibraryTest, OutParametersTakeTheCallersReferencesOfTheirExactType) {
    CToolbarItem item;
    // The conversion to the interface happens here, before the pointer becomes a void* and its
    // type is lost.
    IAcadToolbarItem* object = &item;
    BSTR small = nullptr;
    BSTR large = nullptr;
    VARIANT args[2];
    args[1].vt = args[0].vt = VT_BYREF | VT_BSTR;
    args[1].pbstrVal = &small; // first parameter, last in the list
    args[0].pbstrVal = &large;
    DISPPARAMS params{args, nullptr, 2, 0};
    ASSERT_EQ(S_OK, Call(kDispatch_IAcadToolbarItem, object, u"GetBitmaps", DISPATCH_METHOD, &params));
    EXPECT_EQ(std::u16string(u"small.png"), small);
    EXPECT_EQ(std::u16string(u"large.png"), large);
    // The callee allocated these strings, so the test frees them.
    SysFreeString(small);
    SysFreeString(large);

    args[0].vt = VT_BSTR; // a value where a reference is wanted
    args[0].bstrVal = nullptr;
    // Starts at a value no argument index here can have, so the 0 expected below must have been
    // written by the call. It is an index into args, where 0 is the last parameter.
    UINT argError = 99;
    EXPECT_EQ(DISP_E_TYPEMISMATCH, Call(kDispatch_IAcadToolbarItem, object, u"GetBitmaps", DISPATCH_METHOD,
                                        &params, nullptr, &argError));
    EXPECT_EQ(0u, argError);
    args[0].vt = VT_BYREF | VT_BSTR;
    args[0].pbstrVal = nullptr; // a null reference
    EXPECT_EQ(DISP_E_TYPEMISMATCH, Call(kDispatch_IAcadToolbarItem, object, u"GetBitmaps", DISPATCH_METHOD,
                                        &params, nullptr, nullptr));

    VARIANT type;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    ASSERT_EQ(S_OK, Call(kDispatch_IAcadToolbarItem, object, u"Type", DISPATCH_PROPERTYGET, &none, &type));
    EXPECT_EQ(VT_I4, type.vt) << "an enumeration travels as a 32-bit integer";
    EXPECT_EQ(acToolbarFlyout, type.lVal);
}

TEST(TypeLibraryTest, ArrayParametersAndResultsKeepTheirElementType) {
    CIntegration integration;
    IVstaIntegration* object = &integration;
    CComVariant commands;
    commands.vt = VT_ARRAY | VT_BSTR;
    commands.parray = SafeArrayCreateVector(VT_BSTR, 0, 3);
    DISPPARAMS params{&commands, nullptr, 1, 0};
    ASSERT_EQ(S_OK, Call(kDispatch_IVstaIntegration, object, u"EmitCommands", DISPATCH_METHOD, &params));
    EXPECT_EQ(3, integration.emitted);

    // The shape is right and only the element type is wrong. The elements are not converted to
    // strings.
    CComVariant numbers;
    numbers.vt = VT_ARRAY | VT_I4;
    numbers.parray = SafeArrayCreateVector(VT_I4, 0, 1);
    params.rgvarg = &numbers;
    EXPECT_EQ(DISP_E_TYPEMISMATCH,
              Call(kDispatch_IVstaIntegration, object, u"EmitCommands", DISPATCH_METHOD, &params));
    // A single text is not taken as an array of one element.
    CComVariant text(u"SAVE");
    params.rgvarg = &text;
    EXPECT_EQ(DISP_E_TYPEMISMATCH,
              Call(kDispatch_IVstaIntegration, object, u"EmitCommands", DISPATCH_METHOD, &params));

    VARIANT macros;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    ASSERT_EQ(S_OK, Call(kDispatch_IVstaIntegration, object, u"GetMacros", DISPATCH_METHOD, &none, &macros));
    EXPECT_EQ(VT_ARRAY | VT_BSTR, macros.vt);
    VariantClear(&macros);
}

namespace {

// A drawing object: the late-bound side of a derived interface reaches the
// member its base declares.
class CDictionary : public CVtableOnly<IAcadDictionary> {
public:
    HRESULT get_Handle(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_ObjectName(BSTR*) override { return E_NOTIMPL; }
    HRESULT Delete() override { return E_NOTIMPL; }
    // The value needs 33 bits. Cut to 32 bits it would be 0x23456789, so the comparison in the
    // test catches a result that was narrowed on the way.
    HRESULT get_ObjectID(LONG_PTR* id) override {
        *id = 0x123456789LL;
        return S_OK;
    }
};

} // namespace

TEST(TypeLibraryTest, DerivedInterfacesAnswerTheirBasesMembers) {
    CDictionary dictionary;
    VARIANT id;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // The DISPID goes straight to FxDispInvoke without a name lookup, so the dictionary's own
    // table must hold the base's member. The cast has to come before the conversion to void*.
    ASSERT_EQ(S_OK, FxDispInvoke(kDispatch_IAcadDictionary, static_cast<IAcadDictionary*>(&dictionary), 0x405,
                                 DISPATCH_PROPERTYGET, &none, &id, nullptr));
    EXPECT_EQ(VT_I8, id.vt) << "object ids are pointer-sized";
    EXPECT_EQ(0x123456789LL, id.llVal);
}
