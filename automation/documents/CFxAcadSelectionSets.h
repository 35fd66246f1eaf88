// The selection sets of one document for automation clients. The sets live in the document's
// selection-set registry, which extensions share, so Count and Item see the sets that extensions
// registered too. The collection caches the automation object of each kernel set it handed out;
// an object leaves the cache when it is destroyed, so the cache never holds a dead object.
#pragma once

#include "CComTypeInfoHolder.h"
#include "CFxString.h"
#include "FxAtlCom.h"
#include "QDAR_AC_X.h"

#include <map>

class CFxAcadSelectionSet;
class CFxDocument;
class CFxSelectionSet;
class CKVTSelectionSets;

class CFxAcadSelectionSets : public CComObjectRootEx<CComMultiThreadModel>,
                             public IDispatchImpl<IAcadSelectionSets, &IID_IAcadSelectionSets,
                                                  &LIBID_QDAR_AC_X, kQDAR_AC_XMajor, kQDAR_AC_XMinor> {
public:
    BEGIN_COM_MAP(CFxAcadSelectionSets)
    COM_INTERFACE_ENTRY(IAcadSelectionSets)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    ~CFxAcadSelectionSets();

    // Binds the collection and every set object it made to the document (null unbinds them).
    void SetDocument(CFxDocument* document);
    CFxDocument* GetDocument() const { return m_document; }
    // The cached automation object of the kernel set, or null.
    CFxAcadSelectionSet* FindSelectionSet(CFxSelectionSet* set) const;
    // Called by a set object as it is destroyed.
    void Forget(CFxAcadSelectionSet* object);
    // Called by a set object as its kernel set is deleted.
    void ForgetName(CFxSelectionSet* set) { m_names.erase(set); }

    // IAcadSelectionSets
    HRESULT Item(VARIANT Index, IAcadSelectionSet** pSet) override;
    HRESULT get_Count(LONG* pVal) override;
    HRESULT get__NewEnum(IUnknown** pVal) override;
    HRESULT get_Application(IAcadApplication** pAppObj) override;
    HRESULT Add(BSTR Name, IAcadSelectionSet** pSet) override;

private:
    CKVTSelectionSets* Registry() const;
    // The frame of Item and Add: E_INVALIDARG without out, which is cleared, E_FAIL without the
    // document's registry; then body(registry) runs guarded.
    template <class Body> HRESULT WithRegistry(IAcadSelectionSet** out, Body body);
    // A new set object over the kernel set, cached; with one reference for the caller.
    HRESULT MakeObject(CFxSelectionSet* set, const CFxString& name, IAcadSelectionSet** out);

    // The name given at Add, kept while the kernel set lives, so that the object made again
    // after every client let go of the first answers the same name.
    CFxString NameOf(CFxSelectionSet* set, CKVTSelectionSets* registry);
    CFxSelectionSet* SetNamed(const CFxString& name, CKVTSelectionSets* registry);

    CFxDocument* m_document = nullptr;
    std::map<CFxSelectionSet*, CFxAcadSelectionSet*> m_cache;
    std::map<CFxSelectionSet*, CFxString> m_names;
};
