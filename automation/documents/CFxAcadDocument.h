// The automation object of one open drawing. Its document members work on the kernel document,
// its drawing, the document manager and the document window; its database members are passed on
// unchanged to the automation database object linked to the drawing's database. It owns the
// document's selection-set collection, utility object and plot object, and fires the document
// events. The documents collection makes one per kernel document and binds it with SetDocument.
#pragma once

#include "CComTypeInfoHolder.h"
#include "CFxAcadPlot.h"
#include "CFxAcadSelectionSets.h"
#include "CFxAcadUtility.h"
#include "CFxAcadDocumentEvents.h"
#include "FxAcadGuarded.h"
#include "FxAtlCom.h"
#include "FxAtlConnections.h"
#include "OdError.h"
#include "QDAR_AC_X.h"

class CFxDocument;
class OdDbLayout;
class OdDbObjectId;
template <class T> class OdSmartPtr;

class CFxAcadDocument : public IDispatchImpl<IAcadDocument, &IID_IAcadDocument, &LIBID_QDAR_AC_X,
                                             kQDAR_AC_XMajor, kQDAR_AC_XMinor>,
                        public IRetrieveApplication,
                        public IAcadBaseDatabase,
                        public IConnectionPointContainerImpl<CFxAcadDocument>,
                        public CFxAcadDocumentEvents<CFxAcadDocument>,
                        public CComObjectRootEx<CComMultiThreadModel> {
public:
    BEGIN_COM_MAP(CFxAcadDocument)
    COM_INTERFACE_ENTRY2(IUnknown, IAcadDocument)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadDocument)
    COM_INTERFACE_ENTRY(IAcadDocument)
    COM_INTERFACE_ENTRY(IAcadDatabase)
    COM_INTERFACE_ENTRY(IRetrieveApplication)
    COM_INTERFACE_ENTRY(IAcadBaseDatabase)
    COM_INTERFACE_ENTRY(IConnectionPointContainer)
    END_COM_MAP()

    BEGIN_CONNECTION_POINT_MAP(CFxAcadDocument)
    CONNECTION_POINT_ENTRY(IID__DAcadDocumentEvents)
    END_CONNECTION_POINT_MAP()

    HRESULT FinalConstruct();
    void FinalRelease();

    // Binds the object and its children to the document; null detaches them. While bound, the
    // events part hears the editor.
    void SetDocument(CFxDocument* document);
    CFxDocument* GetDocument() const { return m_document; }
    CFxAcadSelectionSets* GetSelectionSets() const { return m_selectionSets; }
    CFxAcadPlot* GetPlot() const { return m_plot; }

    // IAcadDatabase, as the type library lists it
    FX_MEMBERS_IAcadDatabase(FX_DECLARE_OVERRIDE);

    // IAcadDocument
    HRESULT get_Plot(IAcadPlot** pPlot) override;
    HRESULT get_ActiveLayer(IAcadLayer** pActLayer) override;
    HRESULT put_ActiveLayer(IAcadLayer* pActLayer) override;
    HRESULT get_ActiveLinetype(IAcadLineType** pActLinetype) override;
    HRESULT put_ActiveLinetype(IAcadLineType* pActLinetype) override;
    HRESULT get_ActiveDimStyle(IAcadDimStyle** pActDimStyle) override;
    HRESULT put_ActiveDimStyle(IAcadDimStyle* pActDimStyle) override;
    HRESULT get_ActiveTextStyle(IAcadTextStyle** pActTextStyle) override;
    HRESULT put_ActiveTextStyle(IAcadTextStyle* pActTextStyle) override;
    HRESULT get_ActiveUCS(IAcadUCS** pActUCS) override;
    HRESULT put_ActiveUCS(IAcadUCS* pActUCS) override;
    HRESULT get_ActiveViewport(IAcadViewport** pActView) override;
    HRESULT put_ActiveViewport(IAcadViewport* pActView) override;
    HRESULT get_ActivePViewport(IAcadPViewport** pActView) override;
    HRESULT put_ActivePViewport(IAcadPViewport* pActView) override;
    HRESULT get_ActiveSpace(AcActiveSpace* ActSpace) override;
    HRESULT put_ActiveSpace(AcActiveSpace ActSpace) override;
    HRESULT get_SelectionSets(IAcadSelectionSets** pSelSets) override;
    HRESULT get_ActiveSelectionSet(IAcadSelectionSet** pSelSet) override;
    HRESULT get_FullName(BSTR* FullName) override;
    HRESULT get_Name(BSTR* Name) override;
    HRESULT get_Path(BSTR* Path) override;
    HRESULT get_ObjectSnapMode(VARIANT_BOOL* fSnapMode) override;
    HRESULT put_ObjectSnapMode(VARIANT_BOOL fSnapMode) override;
    HRESULT get_ReadOnly(VARIANT_BOOL* bReadOnly) override;
    HRESULT get_Saved(VARIANT_BOOL* bSaved) override;
    HRESULT get_MSpace(VARIANT_BOOL* Mode) override;
    HRESULT put_MSpace(VARIANT_BOOL Mode) override;
    HRESULT get_Utility(IAcadUtility** pUtil) override;
    HRESULT Open(BSTR FullName, VARIANT Password, IAcadDocument** pDocObj) override;
    HRESULT AuditInfo(VARIANT_BOOL FixErr) override;
    HRESULT Import(BSTR FileName, VARIANT InsertionPoint, double ScaleFactor, IDispatch** pObj) override;
    HRESULT Export(BSTR FileName, BSTR Extension, IAcadSelectionSet* SelectionSet) override;
    HRESULT New(BSTR TemplateFileName, IAcadDocument** pDocObj) override;
    HRESULT Save() override;
    HRESULT SaveAs(BSTR FullFileName, VARIANT SaveAsType, VARIANT vSecurityParams) override;
    HRESULT Wblock(BSTR FileName, IAcadSelectionSet* SelectionSet) override;
    HRESULT PurgeAll() override;
    HRESULT GetVariable(BSTR Name, VARIANT* Value) override;
    HRESULT SetVariable(BSTR Name, VARIANT Value) override;
    HRESULT LoadShapeFile(BSTR FullName) override;
    HRESULT Regen(AcRegenType WhichViewports) override;
    HRESULT get_PickfirstSelectionSet(IDispatch** pSelSet) override;
    HRESULT get_Active(VARIANT_BOOL* pvbActive) override;
    HRESULT Activate() override;
    HRESULT Close(VARIANT SaveChanges, VARIANT FileName) override;
    HRESULT put_WindowState(AcWindowState pWinState) override;
    HRESULT get_WindowState(AcWindowState* pWinState) override;
    HRESULT put_Width(int pWidth) override;
    HRESULT get_Width(int* pWidth) override;
    HRESULT put_Height(int pHeight) override;
    HRESULT get_Height(int* pHeight) override;
    HRESULT put_ActiveLayout(IAcadLayout* pLayout) override;
    HRESULT get_ActiveLayout(IAcadLayout** pLayout) override;
    HRESULT SendCommand(BSTR Command) override;
    HRESULT get_HWND(LONG* HWND) override;
    HRESULT get_WindowTitle(BSTR* Title) override;
    HRESULT get_Application(IAcadApplication** pAppObj) override;
    HRESULT get_Database(IAcadDatabase** pDatabase) override;
    HRESULT StartUndoMark() override;
    HRESULT EndUndoMark() override;

    // IRetrieveApplication
    HRESULT SetApplicationObject(IDispatch* application) override;
    HRESULT GetApplicationObject(IDispatch** application) override;
    // IAcadBaseDatabase
    HRESULT SetDatabase(void* database) override;
    HRESULT GetDatabase(void** database) override;
    HRESULT GetClassID(GUID* clsid) override;

    // The layout of the space the drawing shows: the model tab's while TILEMODE is on, else the
    // active sheet's; open for read or write. Null when it cannot be opened.
    static OdSmartPtr<OdDbLayout> CurrentSpaceLayout(CFxDocument* document, bool forWrite);

private:
    // The automation database object linked to the drawing's database, with a reference.
    HRESULT LinkedDatabase(IAcadDatabase** database);
    template <class Member, class... Args> HRESULT ForwardToDatabase(Member member, Args... args);
    // The drawing object of the id as the interface I, into out; E_FAIL when the SDK gives none.
    // Runs a member that needs the bound document: E_FAIL without one, before any other check;
    // an error of the kernel or the drawing SDK becomes E_FAIL.
    template <class Body> HRESULT WithDocument(Body body);
    // A file-name property: the drawing's file name ("" when it has none) as shape gives it.
    template <class Shape> HRESULT FileNameProperty(BSTR* out, Shape shape);
    template <class I> HRESULT HandOut(const OdDbObjectId& id, I** out);
    // The current record properties (layer, line type, styles, UCS, layout): read through get(database)
    // and handed out; set from the client's object through set(database, id).
    template <class I, class Get> HRESULT GetCurrentRecord(I** out, Get get);
    template <class I, class Set> HRESULT SetCurrentRecord(I* record, Set set);
    // The current space's active viewport, as a model-space or a paper-space viewport.
    template <class I> HRESULT GetActiveViewportAs(I** out);
    // Makes the client's viewport the current space's active one.
    template <class I> HRESULT SetActiveViewportAs(I* viewport);
    // PurgeAll: not served yet.
    HRESULT NotServed() const { return m_document ? E_NOTIMPL : E_FAIL; }
    // The application's documents collection, for Open and New.
    HRESULT DocumentsCollection(IAcadDocuments** documents);
    // Resizes the document window, keeping its place in its parent.
    HRESULT ResizeWindow(int width, int height);

    CFxDocument* m_document = nullptr;
    bool m_reactorAttached = false;
    CComObject<CFxAcadSelectionSets>* m_selectionSets = nullptr;
    CComObject<CFxAcadUtility>* m_utility = nullptr;
    CComObject<CFxAcadPlot>* m_plot = nullptr;
};

template <class Body> HRESULT CFxAcadDocument::WithDocument(Body body) {
    if (!m_document)
        return E_FAIL;
    return FxAcadGuarded(body);
}
