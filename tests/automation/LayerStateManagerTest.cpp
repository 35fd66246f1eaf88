/*
 * Checks a COM class from the client's side: its ProgID is looked up in a private registry, an
 * instance is made through the class object registered in the process, and its members are called
 * both through the vtable and by name through IDispatch. Calls by name need the registered type
 * library while vtable calls do not, and one test removes the library to show the difference. The
 * fixture has to prepare registry, library and class object before an instance is asked for, and
 * it drops the class's cached type information around each test.
 */
#include "CFxAcadLayerStateManager.h"
#include "FxClassObjects.h"
#include "FxDispTestAids.h"
#include "FxRegistry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A private registry with the type library and the class's ProgID entered,
// and the class object registered in this process.
class LayerStateManagerTest : public ::testing::Test {
protected:
    // The storage folder is set first, because the library and the ProgID are then entered in the
    // registry kept there.
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        FxRegistry::SetStorageFolder(m_folder.path());
        const QString module = m_folder.filePath("TARVEKQT");
        FxSetModuleTypeLibrary(module, FxTypeLibrary_QDAR_AC_X());
        ASSERT_EQ(S_OK, RegisterTypeLib(FxTypeLibrary_QDAR_AC_X(), module, m_folder.path()));
        {
            FxRegistry registry;
            const QString key = "HKEY_CLASSES_ROOT\\QDAR_AC_X.AcadLayerStateManager";
            registry.CreateKey(key + "\\CLSID");
            registry.SetValue(key + "\\CLSID", QString(), "{4A3E944F-4C05-4F59-AFA8-48DDD42F80AB}");
            ASSERT_EQ(ERROR_SUCCESS, registry.Save());
        }
        CComPtr<IUnknown> factory;
        ASSERT_EQ(S_OK, CFxAcadLayerStateManager::CreateClassObject(&factory.p));
        ASSERT_EQ(S_OK, CoRegisterClassObject(CLSID_AcadLayerStateManager, factory, CLSCTX_INPROC_SERVER,
                                              REGCLS_MULTIPLEUSE, &m_cookie));
        // The type information holder is static, so without this reset a library loaded by an
        // earlier test could still be in use here.
        CFxAcadLayerStateManager::_tih.Reset();
    }
    void TearDown() override {
        CoRevokeClassObject(m_cookie);
        CFxAcadLayerStateManager::_tih.Reset();
        FxRegistry::SetStorageFolder(QString());
    }

    // Deletes the folder when the fixture is destroyed, which comes after TearDown has pointed the
    // registry away from it.
    QTemporaryDir m_folder;
    DWORD m_cookie = 0;
};

} // namespace

TEST_F(LayerStateManagerTest, CreatedByProgIdAndEveryMemberIsNotImplemented) {
    CLSID clsid;
    ASSERT_EQ(S_OK, CLSIDFromProgID(u"QDAR_AC_X.AcadLayerStateManager", &clsid));
    EXPECT_EQ(CLSID_AcadLayerStateManager, clsid);
    EXPECT_EQ(CO_E_CLASSSTRING, CLSIDFromProgID(u"QDAR_AC_X.NoSuchClass", &clsid));
    CComPtr<IAcadLayerStateManager> manager;
    ASSERT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IAcadLayerStateManager,
                                     reinterpret_cast<void**>(&manager.p)));

    AcLayerStateMask mask = acLsFrozen;
    EXPECT_EQ(E_NOTIMPL, manager->get_Mask(nullptr, &mask));
    EXPECT_EQ(acLsFrozen, mask) << "the out value stays unwritten";
    EXPECT_EQ(E_NOTIMPL, manager->Save(CComBSTR(u"state"), acLsAll));
    EXPECT_EQ(E_NOTIMPL, manager->Restore(CComBSTR(u"state")));

    const FxDispResult save = DispCall(manager, "save", u"state", static_cast<int>(acLsAll));
    EXPECT_EQ(E_NOTIMPL, save.hr) << "names compare without regard to case";
    EXPECT_EQ(DISP_E_BADPARAMCOUNT, DispCall(manager, "Save", u"state").hr);
    EXPECT_EQ(DISP_E_UNKNOWNNAME, DispCall(manager, "Frobnicate").hr);
    const FxDispResult badMask = DispCall(manager, "Save", u"state", u"lots");
    EXPECT_EQ(DISP_E_TYPEMISMATCH, badMask.hr);
    EXPECT_EQ(0u, badMask.argError) << "the mask, the last argument, is rgvarg[0]";
}

TEST_F(LayerStateManagerTest, AggregatedFormKeepsTheOuterIdentity) {
    CComPtr<IUnknown> outer;
    CComObject<CFxAcadLayerStateManager>* plain = nullptr;
    ASSERT_EQ(S_OK, CComObject<CFxAcadLayerStateManager>::CreateInstance(&plain));
    // CreateInstance returns the object with a reference count of zero; this assignment takes the
    // first reference.
    outer = plain->GetUnknown();
    CComPtr<IUnknown> inner;
    // An aggregated object has to be asked for IUnknown first: that pointer is the inner object's
    // own, and interfaces reached through it pass identity questions on to outer.
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_AcadLayerStateManager, outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                     reinterpret_cast<void**>(&inner.p)));
    CComQIPtr<IAcadLayerStateManager> manager(inner.p);
    ASSERT_TRUE(manager);
    CComPtr<IUnknown> identity;
    manager->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity.p));
    EXPECT_EQ(outer.p, identity.p);
    void* none = nullptr;
    EXPECT_EQ(CLASS_E_NOAGGREGATION,
              CoCreateInstance(CLSID_AcadLayerStateManager, outer, CLSCTX_INPROC_SERVER,
                               IID_IAcadLayerStateManager, &none));
}

TEST_F(LayerStateManagerTest, WithoutTheLibraryOnlyIDispatchFails) {
    // Removes version 3.5 for locale 0x409, US English. The class object stays registered, so
    // creation still works.
    ASSERT_EQ(S_OK, UnRegisterTypeLib(LIBID_QDAR_AC_X, 3, 5, 0x409));
    CComPtr<IAcadLayerStateManager> manager;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_AcadLayerStateManager, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IAcadLayerStateManager, reinterpret_cast<void**>(&manager.p)));
    EXPECT_EQ(TYPE_E_LIBNOTREGISTERED, DispCall(manager, "Save", u"state", 1).hr);
    EXPECT_EQ(E_NOTIMPL, manager->Delete(nullptr)) << "the vtable side keeps working";
}
