#pragma once
// The process-wide application object with its documents collection and its other children over
// the document of AutomationDocumentTest; the test announces the document's creation and
// destruction to the collections itself, as the document manager does.

#include "AutomationDocumentFixture.h"
#include "CFxAcadApplication.h"
#include "CFxAcadDocuments.h"
#include "CFxAcadMenuBar.h"
#include "CFxAcadMenuGroups.h"
#include "CFxAcadPreferences.h"
#include "CFxDocumentManagerReactor.h"
#include "FxAcadApplicationRegistration.h"
#include "OdRxSystemServices.h"

#include <vector>

namespace fxautotest {

inline VARIANT Index(LONG position) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = position;
    return value;
}

inline CComPtr<IUnknown> IdentityOf(IUnknown* object) {
    CComPtr<IUnknown> identity;
    if (object)
        object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity.p));
    return identity;
}

class AutomationApplicationTest : public AutomationDocumentTest {
protected:
    void SetUp() override {
        AutomationDocumentTest::SetUp();
        OdRxSystemServices::setModuleFolders({OdString(FX_BIN_DIR)});
        SetFxAcadDocumentsFactory(&CFxAcadDocuments::Create);
        SetFxAcadChildFactory(FxAcadChild::Preferences, &CFxAcadPreferences::Create);
        SetFxAcadChildFactory(FxAcadChild::MenuBar, &CFxAcadMenuBar::Create);
        SetFxAcadChildFactory(FxAcadChild::MenuGroups, &CFxAcadMenuGroups::Create);
        RegisterAcadApplication();
        ASSERT_NE(GetFxAcadApplication(), nullptr);
        ASSERT_EQ(GetFxAcadApplication()->get_Documents(&documents.p), S_OK);
    }
    void TearDown() override {
        documents.Release();
        RevokeAcadApplication();
        SetFxAcadDocumentsFactory(nullptr);
        for (FxAcadChild child : {FxAcadChild::Preferences, FxAcadChild::MenuBar, FxAcadChild::MenuGroups})
            SetFxAcadChildFactory(child, nullptr);
        OdRxSystemServices::setModuleFolders({});
        AutomationDocumentTest::TearDown();
    }
    // Tells every collection of the manager that the document was made or is going.
    void Announce(bool created, CFxDocument* which = nullptr) {
        CFxDocument* target = which ? which : document.get();
        for (CFxDocumentManagerReactor* reactor :
             std::vector<CFxDocumentManagerReactor*>(services.manager.reactors))
            created ? reactor->DocumentCreated(target) : reactor->DocumentDestroyed(target, CFxString("a.dxf"));
    }
    CFxAcadApplication* application() { return GetFxAcadApplication(); }

    CComPtr<IAcadDocuments> documents;
};

} // namespace fxautotest
