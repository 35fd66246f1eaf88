// The automation database object of the SDK's automation module: the drawing object model of one
// drawing database for automation clients (model and paper space, the tables, the layouts,
// objects by handle or id, elevations and limits). The program links one to every drawing
// database it constructs; a document object passes its database members on to it.
#pragma once

#include "CComTypeInfoHolder.h"
#include "FxAtlCom.h"
#include "QDAR_AC_X.h"

class OdDbDatabase;
class OdDbObjectId;

class OdOxDatabase : public IDispatchImpl<IAcadDatabase, &IID_IAcadDatabase, &LIBID_QDAR_AC_X, kQDAR_AC_XMajor,
                                          kQDAR_AC_XMinor>,
                     public IAcadBaseDatabase,
                     public IRetrieveApplication,
                     public CComObjectRootEx<CComMultiThreadModel> {
public:
    BEGIN_COM_MAP(OdOxDatabase)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadDatabase)
    COM_INTERFACE_ENTRY(IAcadDatabase)
    COM_INTERFACE_ENTRY(IAcadBaseDatabase)
    COM_INTERFACE_ENTRY(IRetrieveApplication)
    END_COM_MAP()

    // The class of the object: the class id that drawing databases report.
    static const CLSID kClassId;
    static HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object);

    // IAcadBaseDatabase: the drawing the object serves, held without a reference (the drawing
    // lets go of the object before it goes).
    HRESULT SetDatabase(void* database) override;
    HRESULT GetDatabase(void** database) override;
    HRESULT GetClassID(GUID* clsid) override;
    // IRetrieveApplication: the application object its drawing objects report, held without a
    // reference (the application outlives the drawings it serves).
    HRESULT SetApplicationObject(IDispatch* application) override;
    HRESULT GetApplicationObject(IDispatch** application) override;

    // IAcadDatabase, as the type library lists it
    FX_MEMBERS_IAcadDatabase(FX_DECLARE_OVERRIDE);

private:
    // The automation object of a drawing object as interface I; E_FAIL without a drawing or
    // object.
    template <class I> HRESULT HandOut(const OdDbObjectId& id, I** out);
    template <class Body> HRESULT WithDatabase(Body body);

    OdDbDatabase* m_database = nullptr;
    IDispatch* m_application = nullptr;
};
