// The automation class of the coclass AcadApplication: the root object through
// which clients drive the main window, load add-on applications, create other
// automation objects by ProgID and hear the application events. Every instance
// works on the same live program; one of them is the process-wide object.
#pragma once

#include "CComTypeInfoHolder.h"
#include "CFxAcadApplicationEvents.h"
#include "CFxAcadDocumentLookup.h"
#include "FxAcadApplicationRegistration.h"
#include "FxAtlCom.h"
#include "FxAtlConnections.h"
#include "QDAR_AC_X.h"

#include <QString>

#include <functional>

class CFxDocument;
class CFxView;

class CFxAcadApplication : public IDispatchImpl<IAcadApplication2, &IID_IAcadApplication2, &LIBID_QDAR_AC_X,
                                                kQDAR_AC_XMajor, kQDAR_AC_XMinor>,
                           public IRetrieveHostAppServices,
                           public IConnectionPointContainerImpl<CFxAcadApplication>,
                           public CFxAcadApplicationEvents<CFxAcadApplication>,
                           public CComObjectRootEx<CComMultiThreadModel>,
                           public CComCoClass<CFxAcadApplication, &CLSID_AcadApplication> {
public:
    BEGIN_COM_MAP(CFxAcadApplication)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadApplication2)
    COM_INTERFACE_ENTRY(IAcadApplication)
    COM_INTERFACE_ENTRY(IAcadApplication2)
    COM_INTERFACE_ENTRY(IRetrieveHostAppServices)
    COM_INTERFACE_ENTRY(IConnectionPointContainer)
    END_COM_MAP()

    BEGIN_CONNECTION_POINT_MAP(CFxAcadApplication)
    CONNECTION_POINT_ENTRY(IID__DAcadApplicationEvents)
    END_CONNECTION_POINT_MAP()

    HRESULT FinalConstruct();
    void FinalRelease();

    // How a ProgID becomes a class (the registry by default); tests watch the
    // sequence of names asked.
    using ProgIdLookup = std::function<HRESULT(const QString& progId, CLSID* clsid)>;
    static void SetProgIdLookup(ProgIdLookup lookup);

    // The process-wide application object as IAcadApplication (the Application of every child);
    // E_FAIL while there is none.
    static HRESULT GetProcessApplication(IAcadApplication** application);
    // A child's final release: the application object whose field still holds the child (its
    // owner, and only its owner) forgets it without a release, and makes a new one when asked.
    static void ForgetChild(IDispatch* child);

    // IAcadApplication
    HRESULT get_Visible(VARIANT_BOOL* visible) override;
    HRESULT put_Visible(VARIANT_BOOL visible) override;
    HRESULT get_Name(BSTR* name) override;
    HRESULT get_Caption(BSTR* caption) override;
    HRESULT get_Application(IAcadApplication** application) override;
    HRESULT get_ActiveDocument(IAcadDocument** document) override;
    HRESULT put_ActiveDocument(IAcadDocument* document) override;
    HRESULT get_FullName(BSTR* fullName) override;
    HRESULT get_Height(int* height) override;
    HRESULT put_Height(int height) override;
    HRESULT get_WindowLeft(int* left) override;
    HRESULT put_WindowLeft(int left) override;
    HRESULT get_Path(BSTR* path) override;
    HRESULT get_LocaleId(LONG* lcid) override;
    HRESULT get_WindowTop(int* top) override;
    HRESULT put_WindowTop(int top) override;
    HRESULT get_Version(BSTR* version) override;
    HRESULT get_Width(int* width) override;
    HRESULT put_Width(int width) override;
    HRESULT get_Preferences(IAcadPreferences** preferences) override;
    HRESULT get_StatusId(IDispatch* viewport, VARIANT_BOOL* status) override;
    HRESULT ListArx(VARIANT* list) override;
    HRESULT LoadArx(BSTR name) override;
    HRESULT GetInterfaceObject(BSTR progId, IDispatch** object) override;
    HRESULT UnloadArx(BSTR name) override;
    HRESULT Update() override;
    HRESULT Quit() override;
    HRESULT Zoom(int type, VARIANT params) override;
    HRESULT get_VBE(IDispatch** vbe) override;
    HRESULT get_MenuGroups(IAcadMenuGroups** menuGroups) override;
    HRESULT get_MenuBar(IAcadMenuBar** menuBar) override;
    HRESULT LoadDVB(BSTR name) override;
    HRESULT UnloadDVB(BSTR name) override;
    HRESULT get_Documents(IAcadDocuments** documents) override;
    HRESULT Eval(BSTR expression) override;
    HRESULT get_WindowState(AcWindowState* state) override;
    HRESULT put_WindowState(AcWindowState state) override;
    HRESULT RunMacro(BSTR macroPath) override;
    HRESULT ZoomExtents() override;
    HRESULT ZoomAll() override;
    HRESULT ZoomCenter(VARIANT center, double magnify) override;
    HRESULT ZoomScaled(double scale, AcZoomScaleType scaleType) override;
    HRESULT ZoomWindow(VARIANT lowerLeft, VARIANT upperRight) override;
    HRESULT ZoomPickWindow() override;
    HRESULT GetAcadState(IDispatch** state) override;
    HRESULT ZoomPrevious() override;
    HRESULT get_HWND(LONG* hwnd) override;
    // IAcadApplication2
    HRESULT ListDrx(VARIANT* list) override;
    HRESULT SetShadeMode(AcShadeMode shadeMode) override;
    // IRetrieveHostAppServices
    HRESULT GetHostAppServices(void** services) override;

private:
    // The documents collection's lookups; null without a collection.
    CFxAcadDocumentLookup* DocumentLookup() const;
    // The frame of the ActiveDocument members: E_INVALIDARG without the argument, E_FAIL without
    // the lookups, then body(lookup) runs guarded.
    template <class Body> HRESULT WithDocumentLookup(const void* argument, Body body);
    // The field of a child made by a factory, and the child's getter: the field refilled on
    // demand, then queried for iid.
    CComPtr<IDispatch>& ChildField(FxAcadChild child);
    HRESULT GetChild(FxAcadChild child, REFIID iid, void** out);
    // A string member of the active document object; S_OK and the out value untouched without one.
    template <class Getter> HRESULT ActiveDocumentString(Getter getter, BSTR* out);
    // The kernel document and view the zooms change; S_FALSE when there is no active document or
    // view.
    HRESULT GetActiveView(CFxDocument** document, CFxView** view);
    // Runs a zoom on the active view and redraws the document; S_FALSE without a view.
    template <class Body> HRESULT WithActiveView(Body body);

    bool m_reactorAttached = false;
    // The application's own children, each holding one reference; a child without a factory stays
    // null.
    CComPtr<IAcadDocuments> m_documents;
    CComPtr<IDispatch> m_preferences;
    CComPtr<IDispatch> m_menuBar;
    CComPtr<IDispatch> m_menuGroups;
};
