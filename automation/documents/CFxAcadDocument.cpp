/*
 * Puts one open drawing behind the automation document interface. A wrapper is built with its
 * selection sets, utility and plot helpers, then SetDocument binds it to a drawing and passes the
 * same pointer on to the helpers. The document members that work on the drawing run inside
 * WithDocument and use m_document without testing it, so new ones must do the same. Database
 * members are generated by a macro and forwarded to the automation object linked to the drawing's
 * database. Current layer, style and layout properties share templates that turn automation
 * objects into object ids and back.
 */
#include "CFxAcadDocument.h"

#include "CFxAcadApplication.h"
#include "CFxAcadPlot.h"
#include "CFxAcadSelectionSet.h"
#include "CFxAcadSelectionSets.h"
#include "CFxAcadUtility.h"
#include "CFxDatabase.h"
#include "CFxDisplayDevice.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxFileData.h"
#include "CFxSystemServices.h"
#include "FxAcadApplicationRegistration.h"
#include "FxAcadGuarded.h"
#include "FxWinWindows.h"
#include "OdDbAuditInfo.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbObjectIterator.h"
#include "OdDbSymbolTables.h"
#include "OdDbHostAppServices.h"
#include "OdEditor.h"
#include "OdRxInit.h"
#include "OdError.h"
#include "OdOxObject.h"
#include "OdOxOleLinkManager.h"

#include <QFileInfo>
#include <QWidget>

#include <type_traits>

namespace {

// Room for the window title, terminator included; one more is kept free.
constexpr int kTitleBuffer = 1024;

// Copies the UTF-16 units as they are. The length counts units, not characters, so a character
// outside the basic plane counts as two and an embedded null does not cut the text. Whoever
// receives the string frees it.
BSTR ToBstr(const QString& text) {
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), static_cast<UINT>(text.size()));
}

// VARIANT_TRUE is -1, so a plain cast of true, which gives 1, would not compare equal to it in a
// client.
VARIANT_BOOL ToVariantBool(bool value) {
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

// The id of a drawing object a client passed, through its ObjectID property; that property's
// failure is returned unchanged.
template <class I> HRESULT ObjectIdOf(I* object, OdDbObjectId& id) {
    LONG_PTR value = 0;
    const HRESULT hr = object->get_ObjectID(&value);
    if (FAILED(hr))
        return hr;
    id = OdOxObjectIdFromLong(value);
    // The property can succeed and still give a value that maps to no object. That null id is
    // refused here, so SetCurrentRecord never passes one to a database setter.
    return id.isNull() ? E_INVALIDARG : S_OK;
}

// The id of a drawing object through its identity interface; E_POINTER for an object without it.
HRESULT IdentityOf(IUnknown* object, OdDbObjectId& id) {
    // Unlike ObjectIdOf, this needs only IUnknown, so one function serves both viewport
    // interfaces. It returns the identity interface's own result and does not test the id for
    // null.
    CComPtr<IOdOxObjectIdentity> identity;
    if (FAILED(object->QueryInterface(IOdOxObjectIdentity::kIid, reinterpret_cast<void**>(&identity))) ||
        !identity)
        return E_POINTER;
    return identity->GetObjectId(&id);
}

// A missing widget becomes a null handle. Callers either test for that or let the window call fail
// and answer E_FAIL.
HWND HandleOf(QWidget* window) {
    return window ? reinterpret_cast<HWND>(static_cast<uintptr_t>(window->winId())) : nullptr;
}

} // namespace

// The three helpers live as long as the wrapper and are created before any drawing is bound. The
// first failure is returned at once, which leaves the later pointers unset; that is why
// SetDocument and FinalRelease test each one.
HRESULT CFxAcadDocument::FinalConstruct() {
    return FxAcadGuarded([&] {
        HRESULT hr = CComObject<CFxAcadSelectionSets>::CreateInstance(&m_selectionSets);
        if (FAILED(hr))
            return hr;
        // CreateInstance hands back an object with a reference count of zero. This reference is
        // the wrapper's own, and FinalRelease gives it back.
        m_selectionSets->AddRef();
        hr = CComObject<CFxAcadUtility>::CreateInstance(&m_utility);
        if (FAILED(hr))
            return hr;
        m_utility->AddRef();
        hr = CComObject<CFxAcadPlot>::CreateInstance(&m_plot);
        if (FAILED(hr))
            return hr;
        m_plot->AddRef();
        return S_OK;
    });
}

// The order matters: unbinding passes null to the helpers through SetDocument, so it has to happen
// while they are still held. A client may keep a helper alive longer with its own reference, and
// that helper then no longer points at the drawing.
void CFxAcadDocument::FinalRelease() {
    // A wrapper that is still bound leaves the editor before it goes.
    if (m_document)
        SetDocument(nullptr);
    if (m_selectionSets)
        m_selectionSets->Release();
    if (m_utility)
        m_utility->Release();
    if (m_plot)
        m_plot->Release();
    m_selectionSets = nullptr;
    m_utility = nullptr;
    m_plot = nullptr;
}

// Binds the wrapper to a drawing, or unbinds it with null. The reactor step comes before the test
// for an unchanged document on purpose: if no editor existed at the first binding, binding the
// same drawing again still attaches the reactor.
void CFxAcadDocument::SetDocument(CFxDocument* document) {
    // The wrapper is one reactor of the editor while it is bound, however often it is bound again:
    // a second entry would outlive the wrapper and be called after it is gone.
    FxAcadGuarded([&] {
        OdEditor* editor = odedEditor();
        if (document && !m_reactorAttached && editor) {
            editor->addReactor(AsEditorReactor());
            m_reactorAttached = true;
        } else if (!document && m_reactorAttached) {
            // Without an editor there is no list to leave, but the flag is cleared all the same,
            // so a later binding can attach again.
            if (editor)
                editor->removeReactor(AsEditorReactor());
            m_reactorAttached = false;
        }
        return S_OK;
    });
    // The helpers already hold this drawing, so they are not told again.
    if (document == m_document)
        return;
    m_document = document;
    if (m_selectionSets)
        m_selectionSets->SetDocument(document);
    if (m_utility)
        m_utility->SetDocument(document);
    if (m_plot)
        m_plot->SetDocument(document);
}

// Goes from the current space to its block table record and from there to the layout that record
// belongs to. The result is null without a document, a database or a readable space record, so
// callers test it before use. Only the layout is opened for writing when forWrite is set; the
// space record is just read.
OdDbLayoutPtr CFxAcadDocument::CurrentSpaceLayout(CFxDocument* document, bool forWrite) {
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    if (!database)
        return OdDbLayoutPtr();
    // TILEMODE on means model space is current, off means paper space.
    const OdDbObjectId spaceId =
        database->getTILEMODE() ? database->getModelSpaceId() : database->getPaperSpaceId();
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(spaceId.openObject());
    if (space.isNull())
        return OdDbLayoutPtr();
    return OdDbLayout::cast(space->getLayoutId().openObject(forWrite ? OdDb::kForWrite : OdDb::kForRead));
}

// --- Database members: passed on to the automation database object of the drawing ---

HRESULT CFxAcadDocument::LinkedDatabase(IAcadDatabase** database) {
    *database = nullptr;
    // The output is already null at this point, so each failure below leaves the caller's pointer
    // empty. A drawing that has no automation object linked to it answers E_FAIL; none is created
    // here.
    CFxDatabase* drawing = m_document ? m_document->GetFxDatabase() : nullptr;
    IUnknown* linked = drawing ? OdOxGetOleLinkManager()->GetLinkedObject(drawing) : nullptr;
    if (!linked)
        return E_FAIL;
    // The linked pointer is only borrowed and is not released here. The reference the caller must
    // release is the one QueryInterface adds.
    if (FAILED(linked->QueryInterface(IID_IAcadDatabase, reinterpret_cast<void**>(database))) || !*database)
        return E_FAIL;
    return S_OK;
}

// Calls one IAcadDatabase member, given as a member pointer, on the linked database object. The
// link is looked up again on each call, so nothing is cached that could go stale when the wrapper
// is bound to another drawing. Any failure to find the object is reported as E_FAIL, while the
// member's own result is returned unchanged.
template <class Member, class... Args>
HRESULT CFxAcadDocument::ForwardToDatabase(Member member, Args... args) {
    return FxAcadGuarded([&] {
        CComPtr<IAcadDatabase> linked;
        if (FAILED(LinkedDatabase(&linked)))
            return E_FAIL;
        return (linked.p->*member)(args...);
    });
}

// Defines one forwarding method per entry of the member list. The params come with their
// parentheses and form the signature; the args are the bare names, also in parentheses.
#define FX_FORWARD_DATABASE_MEMBER(name, params, args)                                                       \
    HRESULT CFxAcadDocument::name params {                                                                   \
        return ForwardToDatabase(&IAcadDatabase::name FX_UNPAREN_ARGS args);                                 \
    }
// Strips the parentheses and puts a comma in front, so args of (a, b) turn the call into
// ForwardToDatabase(&IAcadDatabase::name, a, b).
#define FX_UNPAREN_ARGS(...) , __VA_ARGS__
// Each database member of the type library, passed on with its own arguments.
FX_MEMBERS_IAcadDatabase(FX_FORWARD_DATABASE_MEMBER)
#undef FX_FORWARD_DATABASE_MEMBER
#undef FX_UNPAREN_ARGS

    // --- Document members ---

    template <class I>
    HRESULT CFxAcadDocument::HandOut(const OdDbObjectId& id, I** out) {
    // The interface asked for follows from the type of the output pointer, so a getter chooses it
    // by its signature alone and the id and the pointer cannot disagree.
    return FxAutomationObjectOf(id, uuidof<I>(), reinterpret_cast<void**>(out));
}

// QueryInterface adds the client's reference, and the wrapper keeps its own. Each call therefore
// returns the same helper object, as get_SelectionSets and get_Utility do with theirs.
HRESULT CFxAcadDocument::get_Plot(IAcadPlot** pPlot) {
    return WithDocument([&]() -> HRESULT {
        if (!pPlot)
            return E_INVALIDARG;
        return m_plot->QueryInterface(IID_IAcadPlot, reinterpret_cast<void**>(pPlot));
    });
}

HRESULT CFxAcadDocument::get_SelectionSets(IAcadSelectionSets** pSelSets) {
    return WithDocument([&]() -> HRESULT {
        if (!pSelSets)
            return E_INVALIDARG;
        return m_selectionSets->QueryInterface(IID_IAcadSelectionSets, reinterpret_cast<void**>(pSelSets));
    });
}

HRESULT CFxAcadDocument::get_Utility(IAcadUtility** pUtil) {
    return WithDocument([&]() -> HRESULT {
        if (!pUtil)
            return E_INVALIDARG;
        return m_utility->QueryInterface(IID_IAcadUtility, reinterpret_cast<void**>(pUtil));
    });
}

// Shared body of the getters for current records: get reads an id from the database, and HandOut
// turns it into an automation object. An id that may legitimately be null needs its own getter, as
// in get_ActiveUCS.
template <class I, class Get> HRESULT CFxAcadDocument::GetCurrentRecord(I** out, Get get) {
    return WithDocument([&]() -> HRESULT {
        if (!out)
            return E_INVALIDARG;
        return HandOut(get(m_document->GetFxDatabase()), out);
    });
}

// Counterpart of GetCurrentRecord. A null object, a failing ObjectID property or a null id ends
// the call before the database is touched. The setter returns nothing, so once it has run without
// an exception the member answers S_OK.
template <class I, class Set> HRESULT CFxAcadDocument::SetCurrentRecord(I* record, Set set) {
    return WithDocument([&]() -> HRESULT {
        if (!record)
            return E_INVALIDARG;
        OdDbObjectId id;
        const HRESULT hr = ObjectIdOf(record, id);
        if (FAILED(hr))
            return hr;
        set(m_document->GetFxDatabase(), id);
        return S_OK;
    });
}

HRESULT CFxAcadDocument::get_ActiveLayer(IAcadLayer** pActLayer) {
    return GetCurrentRecord(pActLayer, [](CFxDatabase* database) { return database->getCLAYER(); });
}

HRESULT CFxAcadDocument::put_ActiveLayer(IAcadLayer* pActLayer) {
    // A frozen layer may be refused with a message on the command line; the
    // member still succeeds.
    return SetCurrentRecord(pActLayer,
                            [](CFxDatabase* database, const OdDbObjectId& id) { database->setCLAYER(id); });
}

HRESULT CFxAcadDocument::get_ActiveLinetype(IAcadLineType** pActLinetype) {
    return GetCurrentRecord(pActLinetype, [](CFxDatabase* database) { return database->getCELTYPE(); });
}

HRESULT CFxAcadDocument::put_ActiveLinetype(IAcadLineType* pActLinetype) {
    return SetCurrentRecord(pActLinetype,
                            [](CFxDatabase* database, const OdDbObjectId& id) { database->setCELTYPE(id); });
}

HRESULT CFxAcadDocument::get_ActiveDimStyle(IAcadDimStyle** pActDimStyle) {
    return GetCurrentRecord(pActDimStyle, [](CFxDatabase* database) { return database->getDIMSTYLE(); });
}

HRESULT CFxAcadDocument::put_ActiveDimStyle(IAcadDimStyle* pActDimStyle) {
    return SetCurrentRecord(pActDimStyle,
                            [](CFxDatabase* database, const OdDbObjectId& id) { database->setDIMSTYLE(id); });
}

HRESULT CFxAcadDocument::get_ActiveTextStyle(IAcadTextStyle** pActTextStyle) {
    return WithDocument([&]() -> HRESULT {
        if (!pActTextStyle)
            return E_INVALIDARG;
        // Reading this property can change the drawing: when no current text style is set, the
        // standard one is made current first, so that there is a record to hand out.
        CFxDatabase* database = m_document->GetFxDatabase();
        if (database->getTEXTSTYLE().isNull())
            database->setTEXTSTYLE(database->getTextStyleStandardId());
        return HandOut(database->getTEXTSTYLE(), pActTextStyle);
    });
}

HRESULT CFxAcadDocument::put_ActiveTextStyle(IAcadTextStyle* pActTextStyle) {
    return SetCurrentRecord(
        pActTextStyle, [](CFxDatabase* database, const OdDbObjectId& id) { database->setTEXTSTYLE(id); });
}

HRESULT CFxAcadDocument::get_ActiveUCS(IAcadUCS** pActUCS) {
    return WithDocument([&]() -> HRESULT {
        if (!pActUCS)
            return E_INVALIDARG;
        *pActUCS = nullptr;
        const OdDbObjectId ucs = m_document->GetFxDatabase()->getUCSNAME();
        // Having no named coordinate system is a normal state, not an error: the client gets S_OK
        // and a null object and has to test for it.
        return ucs.isNull() ? S_OK : HandOut(ucs, pActUCS);
    });
}

HRESULT CFxAcadDocument::put_ActiveUCS(IAcadUCS* pActUCS) {
    return SetCurrentRecord(
        pActUCS, [](CFxDatabase* database, const OdDbObjectId& id) { database->setCurrentUCS(id); });
}

// Serves both viewport properties. Both read the active viewport of the current space's layout and
// differ only in the interface requested for it.
template <class I> HRESULT CFxAcadDocument::GetActiveViewportAs(I** out) {
    return WithDocument([&]() -> HRESULT {
        if (!out)
            return E_INVALIDARG;
        *out = nullptr;
        OdDbLayoutPtr layout = CurrentSpaceLayout(m_document, false);
        if (layout.isNull())
            return E_FAIL;
        return HandOut(layout->activeViewportId(), out);
    });
}

HRESULT CFxAcadDocument::get_ActiveViewport(IAcadViewport** pActView) {
    return GetActiveViewportAs(pActView);
}

// Both viewport setters end here. The viewport table is used only when the interface is
// IAcadViewport and the current layout is the model one; each other combination, such as an
// IAcadPViewport or an IAcadViewport while paper space is current, sets the id in the layout.
template <class I> HRESULT CFxAcadDocument::SetActiveViewportAs(I* viewport) {
    return WithDocument([&]() -> HRESULT {
        if (!viewport)
            return E_INVALIDARG;
        OdDbObjectId id;
        const HRESULT hr = IdentityOf(viewport, id);
        if (FAILED(hr))
            return hr;
        // Opened for writing because the layout branch below changes it. The current space decides
        // which layout this is, not the viewport that was passed.
        OdDbLayoutPtr layout = CurrentSpaceLayout(m_document, true);
        if (layout.isNull())
            return E_FAIL;
        CFxDatabase* database = m_document->GetFxDatabase();
        // A model-space viewport is made current in the viewport table, a paper-space one in its layout.
        if (std::is_same<I, IAcadViewport>::value &&
            layout->getBlockTableRecordId() == database->getModelSpaceId()) {
            OdDbViewportTablePtr table =
                OdDbViewportTable::cast(database->getViewportTableId().openObject(OdDb::kForWrite));
            if (table.isNull())
                return E_FAIL;
            table->SetActiveViewport(id);
        } else
            layout->setActiveViewportId(id);
        return S_OK;
    });
}

HRESULT CFxAcadDocument::put_ActiveViewport(IAcadViewport* pActView) {
    return SetActiveViewportAs(pActView);
}

HRESULT CFxAcadDocument::get_ActivePViewport(IAcadPViewport** pActView) {
    return GetActiveViewportAs(pActView);
}

HRESULT CFxAcadDocument::put_ActivePViewport(IAcadPViewport* pActView) {
    return SetActiveViewportAs(pActView);
}

HRESULT CFxAcadDocument::get_ActiveSpace(AcActiveSpace* ActSpace) {
    return WithDocument([&]() -> HRESULT {
        if (!ActSpace)
            return E_INVALIDARG;
        *ActSpace = m_document->GetFxDatabase()->getTILEMODE() ? acModelSpace : acPaperSpace;
        return S_OK;
    });
}

HRESULT CFxAcadDocument::put_ActiveSpace(AcActiveSpace ActSpace) {
    return WithDocument([&]() -> HRESULT {
        if (ActSpace != acModelSpace && ActSpace != acPaperSpace)
            return E_INVALIDARG;
        // The comparison gives true for model space and false for paper space, the reverse of the
        // mapping in get_ActiveSpace. Other values were refused above, as they would otherwise
        // silently select paper space.
        m_document->GetFxDatabase()->setTILEMODE(ActSpace == acModelSpace);
        return S_OK;
    });
}

HRESULT CFxAcadDocument::get_ActiveSelectionSet(IAcadSelectionSet** pSelSet) {
    return WithDocument([&]() -> HRESULT {
        if (!pSelSet)
            return E_INVALIDARG;
        *pSelSet = nullptr;
        // Looks for the automation object that already wraps the drawing's selection set. None is
        // made here, so the call fails until the collection holds one.
        CFxAcadSelectionSet* cached = m_selectionSets->FindSelectionSet(m_document->GetFxSelectionSet());
        if (!cached)
            return E_FAIL;
        return cached->QueryInterface(IID_IAcadSelectionSet, reinterpret_cast<void**>(pSelSet));
    });
}

// Makes a new wrapper around the drawing's selection set on each call, so two reads give two
// objects over the same set. It is not entered in the SelectionSets collection here.
HRESULT CFxAcadDocument::get_PickfirstSelectionSet(IDispatch** pSelSet) {
    return WithDocument([&]() -> HRESULT {
        if (!pSelSet)
            return E_INVALIDARG;
        *pSelSet = nullptr;
        CComObject<CFxAcadSelectionSet>* object = nullptr;
        const HRESULT hr = CComObject<CFxAcadSelectionSet>::CreateInstance(&object);
        if (FAILED(hr))
            return hr;
        // The new object starts with no references. This one keeps it alive during setup and frees
        // it if the query below fails; on success the client's reference remains.
        CComPtr<IUnknown> keep(object->GetUnknown());
        object->SetSelectionSet(m_document, m_document->GetFxSelectionSet());
        return object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(pSelSet));
    });
}

// Reads the drawing's file name and lets shape cut out the part a property wants. A drawing
// without file data is treated as having an empty name, so the client gets an empty string and
// S_OK instead of an error.
template <class Shape> HRESULT CFxAcadDocument::FileNameProperty(BSTR* out, Shape shape) {
    return WithDocument([&]() -> HRESULT {
        if (!out)
            return E_INVALIDARG;
        CFxFileData* file = m_document->GetFxDatabase()->GetFileData();
        *out = ToBstr(shape(file ? QString(file->GetFilename()) : QString()));
        return S_OK;
    });
}

HRESULT CFxAcadDocument::get_FullName(BSTR* FullName) {
    return FileNameProperty(FullName, [](const QString& name) { return name; });
}

// For a file name of /work/plan.dwg this gives plan.dwg.
HRESULT CFxAcadDocument::get_Name(BSTR* Name) {
    return FileNameProperty(Name, [](const QString& name) { return QFileInfo(name).fileName(); });
}

// The folder that holds the drawing's file, without the file name (FullName has both).
HRESULT CFxAcadDocument::get_Path(BSTR* Path) {
    return FileNameProperty(Path, [](const QString& name) { return QFileInfo(name).absoluteFilePath(); });
}

// Reads true only when OSMODE is exactly 1, the value put_ObjectSnapMode writes for true. Any
// other value, 4 for example, reads as false.
HRESULT CFxAcadDocument::get_ObjectSnapMode(VARIANT_BOOL* fSnapMode) {
    return WithDocument([&]() -> HRESULT {
        if (!fSnapMode)
            return E_INVALIDARG;
        OdDbHostAppServices* host = m_document->GetFxDatabase()->appServices();
        if (!host)
            return E_FAIL;
        *fSnapMode = ToVariantBool(host->getOSMODE() == 1);
        return S_OK;
    });
}

HRESULT CFxAcadDocument::put_ObjectSnapMode(VARIANT_BOOL fSnapMode) {
    return WithDocument([&]() -> HRESULT {
        OdDbHostAppServices* host = m_document->GetFxDatabase()->appServices();
        if (!host)
            return E_FAIL;
        // Only VARIANT_TRUE, which is -1, counts as true; a client that passes 1 gets 0 stored.
        // AuditInfo and put_MSpace compare their flags in the same way.
        host->setOSMODE(fSnapMode == VARIANT_TRUE ? 1 : 0);
        return S_OK;
    });
}

HRESULT CFxAcadDocument::get_ReadOnly(VARIANT_BOOL* bReadOnly) {
    return WithDocument([&]() -> HRESULT {
        if (!bReadOnly)
            return E_INVALIDARG;
        // A drawing without file data counts as writable.
        CFxFileData* file = m_document->GetFxDatabase()->GetFileData();
        *bReadOnly = ToVariantBool(file && file->IsReadOnly());
        return S_OK;
    });
}

// DBMOD is zero while the drawing has no unsaved changes, so any nonzero value reads as not saved.
HRESULT CFxAcadDocument::get_Saved(VARIANT_BOOL* bSaved) {
    return WithDocument([&]() -> HRESULT {
        if (!bSaved)
            return E_INVALIDARG;
        *bSaved = ToVariantBool(m_document->GetFxDatabase()->getDBMOD() == 0);
        return S_OK;
    });
}

// The overall viewport stands for the sheet itself. When another viewport is active, the user is
// working in model space through it, and the property is true.
HRESULT CFxAcadDocument::get_MSpace(VARIANT_BOOL* Mode) {
    return WithDocument([&]() -> HRESULT {
        if (!Mode)
            return E_INVALIDARG;
        OdDbLayoutPtr layout = CurrentSpaceLayout(m_document, false);
        if (layout.isNull())
            return E_FAIL;
        *Mode = ToVariantBool(layout->activeViewportId() != layout->overallVportId());
        return S_OK;
    });
}

HRESULT CFxAcadDocument::put_MSpace(VARIANT_BOOL Mode) {
    return WithDocument([&]() -> HRESULT {
        OdDbLayoutPtr layout = CurrentSpaceLayout(m_document, true);
        if (layout.isNull())
            return E_FAIL;
        const bool paperMode = layout->activeViewportId() == layout->overallVportId();
        const bool toModel = Mode == VARIANT_TRUE;
        // The flags differ exactly when nothing has to change: true is asked for while a model
        // viewport is already active, or false while the sheet is. Only equal flags go on.
        if (toModel != paperMode)
            return S_OK;
        OdDbObjectIteratorPtr viewports = oddbNewViewportsActivityIterator(layout.get());
        viewports->step();
        if (viewports->done())
            return E_FAIL;
        layout->setActiveViewportId(viewports->objectId());
        return S_OK;
    });
}

// Goes through the process-wide application object, so it needs no bound drawing itself. The
// temporary application reference is released on return.
HRESULT CFxAcadDocument::DocumentsCollection(IAcadDocuments** documents) {
    CComPtr<IAcadApplication> application;
    const HRESULT hr = get_Application(&application);
    if (FAILED(hr))
        return hr;
    return application->get_Documents(documents);
}

// Opens a second drawing through the application's collection and leaves this wrapper bound to its
// own. The document always opens for writing, as this member has no read-only argument. The output
// pointer is not tested here but passed on as it came.
HRESULT CFxAcadDocument::Open(BSTR FullName, VARIANT Password, IAcadDocument** pDocObj) {
    return WithDocument([&]() -> HRESULT {
        CComPtr<IAcadDocuments> documents;
        HRESULT hr = DocumentsCollection(&documents);
        if (FAILED(hr))
            return hr;
        VARIANT readOnly;
        VariantInit(&readOnly);
        readOnly.vt = VT_BOOL;
        readOnly.boolVal = VARIANT_FALSE;
        hr = documents->Open(FullName, readOnly, Password, pDocObj);
        if (FAILED(hr))
            return hr;
        // This redraws the drawing the member was called on, not the one just opened, and a
        // drawing without a display device skips it.
        if (CFxDisplayDevice* device = m_document->GetFxDisplayDevice())
            device->Redraw();
        return hr;
    });
}

// What the audit finds is not part of the result: a drawing with errors answers S_OK as well,
// whether they were fixed or not.
HRESULT CFxAcadDocument::AuditInfo(VARIANT_BOOL FixErr) {
    return WithDocument([&]() -> HRESULT {
        OdDbAuditInfo audit;
        audit.setFixErrors(FixErr == VARIANT_TRUE);
        audit.setPrintDest(OdAuditInfo::kBoth);
        m_document->GetFxDatabase()->auditDatabase(&audit);
        return S_OK;
    });
}

HRESULT CFxAcadDocument::New(BSTR TemplateFileName, IAcadDocument** pDocObj) {
    return WithDocument([&]() -> HRESULT {
        CComPtr<IAcadDocuments> documents;
        const HRESULT hr = DocumentsCollection(&documents);
        if (FAILED(hr))
            return hr;
        VARIANT name;
        VariantInit(&name);
        name.vt = VT_BSTR;
        // The VARIANT only borrows the caller's string, so it must not be cleared here:
        // VariantClear would free a string that belongs to the caller.
        name.bstrVal = TemplateFileName;
        return documents->Add(name, pDocObj);
    });
}

// An unknown value is refused even when there is nothing to draw on, while a valid one without a
// display device succeeds and does nothing. A null view tells the device to regenerate all views;
// that path returns without the Redraw the single-view path makes.
HRESULT CFxAcadDocument::Regen(AcRegenType WhichViewports) {
    return WithDocument([&]() -> HRESULT {
        if (WhichViewports != acActiveViewport && WhichViewports != acAllViewports)
            return E_INVALIDARG;
        CFxDisplayDevice* device = m_document->GetFxDisplayDevice();
        if (!device)
            return S_OK;
        if (WhichViewports == acAllViewports) {
            device->Regen(nullptr);
            return S_OK;
        }
        device->Regen(m_document->GetActiveFxView());
        device->Redraw();
        return S_OK;
    });
}

HRESULT CFxAcadDocument::get_Active(VARIANT_BOOL* pvbActive) {
    return WithDocument([&]() -> HRESULT {
        if (!pvbActive)
            return E_INVALIDARG;
        *pvbActive = ToVariantBool(ACTIVE_DOCUMENT() == m_document);
        return S_OK;
    });
}

// Succeeds even when there is no document manager to carry it out, so a client that needs
// certainty has to read Active afterwards.
HRESULT CFxAcadDocument::Activate() {
    return WithDocument([&]() -> HRESULT {
        CFxSystemServices* services = GetFxSystemServices();
        CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
        if (manager)
            manager->SetActiveDocument(m_document);
        return S_OK;
    });
}

// The state is turned into a show command before the window is looked up, so a bad value answers
// E_INVALIDARG even for a drawing without a window.
HRESULT CFxAcadDocument::put_WindowState(AcWindowState pWinState) {
    return WithDocument([&]() -> HRESULT {
        int command = 0;
        switch (pWinState) {
        case acNorm:
            command = SW_SHOWNORMAL;
            break;
        case acMin:
            command = SW_SHOWMINIMIZED;
            break;
        case acMax:
            command = SW_SHOWMAXIMIZED;
            break;
        default:
            // No show command fits another value.
            return E_INVALIDARG;
        }
        HWND window = HandleOf(m_document->GetDocumentWindow());
        if (!window)
            return E_FAIL;
        ShowWindow(window, command);
        return S_OK;
    });
}

HRESULT CFxAcadDocument::get_WindowState(AcWindowState* pWinState) {
    return WithDocument([&]() -> HRESULT {
        if (!pWinState)
            return E_INVALIDARG;
        WINDOWPLACEMENT placement;
        if (!GetWindowPlacement(HandleOf(m_document->GetDocumentWindow()), &placement))
            return E_FAIL;
        switch (placement.showCmd) {
        case 0:
        case 2:
        case 6:
        case 7:
            *pWinState = acMin;
            break;
        case 3:
            *pWinState = acMax;
            break;
        default:
            *pWinState = acNorm;
        }
        return S_OK;
    });
}

// Changes one side or both; a negative side keeps its present size. put_Width(800) arrives as
// (800, -1) and keeps the height, and put_Width(-5) changes neither side. It uses m_document
// untested, so it may only be called from inside WithDocument.
HRESULT CFxAcadDocument::ResizeWindow(int width, int height) {
    HWND window = HandleOf(m_document->GetDocumentWindow());
    RECT rect;
    if (!GetWindowRect(window, &rect))
        return E_FAIL;
    // The rectangle is in screen coordinates, while a child window is placed in its parent's.
    POINT origin{rect.left, rect.top};
    // Without this step a child window would jump by its parent's offset on each resize. With the
    // window at screen x 300 and the parent's client area starting at 200, MoveWindow must get
    // 100.
    if (HWND parent = GetParent(window))
        ScreenToClient(parent, &origin);
    MoveWindow(window, origin.x, origin.y, width < 0 ? rect.right - rect.left : width,
               height < 0 ? rect.bottom - rect.top : height, TRUE);
    return S_OK;
}

HRESULT CFxAcadDocument::put_Width(int pWidth) {
    return WithDocument([&]() -> HRESULT { return ResizeWindow(pWidth, -1); });
}

// Measures the whole window, frame included, which is the same rectangle ResizeWindow sets, so a
// written width reads back in the same terms.
HRESULT CFxAcadDocument::get_Width(int* pWidth) {
    return WithDocument([&]() -> HRESULT {
        if (!pWidth)
            return E_INVALIDARG;
        RECT rect;
        if (!GetWindowRect(HandleOf(m_document->GetDocumentWindow()), &rect))
            return E_FAIL;
        *pWidth = rect.right - rect.left;
        return S_OK;
    });
}

HRESULT CFxAcadDocument::put_Height(int pHeight) {
    return WithDocument([&]() -> HRESULT { return ResizeWindow(-1, pHeight); });
}

HRESULT CFxAcadDocument::get_Height(int* pHeight) {
    return WithDocument([&]() -> HRESULT {
        if (!pHeight)
            return E_INVALIDARG;
        RECT rect;
        if (!GetWindowRect(HandleOf(m_document->GetDocumentWindow()), &rect))
            return E_FAIL;
        *pHeight = rect.bottom - rect.top;
        return S_OK;
    });
}

HRESULT CFxAcadDocument::put_ActiveLayout(IAcadLayout* pLayout) {
    return SetCurrentRecord(
        pLayout, [](CFxDatabase* database, const OdDbObjectId& id) { database->setCurrentLayout(id); });
}

HRESULT CFxAcadDocument::get_ActiveLayout(IAcadLayout** pLayout) {
    return WithDocument([&]() -> HRESULT {
        if (!pLayout)
            return E_INVALIDARG;
        *pLayout = nullptr;
        return HandOut(m_document->GetFxDatabase()->currentLayoutId(), pLayout);
    });
}

HRESULT CFxAcadDocument::get_HWND(LONG* hwnd) {
    return WithDocument([&]() -> HRESULT {
        if (!hwnd)
            return E_INVALIDARG;
        QWidget* window = m_document->GetDocumentWindow();
        if (!window)
            return E_FAIL;
        // Handles are 64-bit here; the property carries the low 32 bits.
        *hwnd = static_cast<LONG>(window->winId());
        return S_OK;
    });
}

HRESULT CFxAcadDocument::get_WindowTitle(BSTR* Title) {
    return WithDocument([&]() -> HRESULT {
        if (!Title)
            return E_INVALIDARG;
        HWND window = HandleOf(m_document->GetDocumentWindow());
        if (!window)
            return E_FAIL;
        char16_t buffer[kTitleBuffer];
        // The count passed is 1023 and includes the terminator, so a longer title is cut to 1022
        // characters. A length of zero gives an empty string, not a failure.
        const int length = GetWindowTextW(window, buffer, kTitleBuffer - 1);
        *Title = SysAllocStringLen(buffer, static_cast<UINT>(length));
        return S_OK;
    });
}

// Runs outside WithDocument because the application does not depend on a drawing, so it can answer
// for an unbound wrapper too.
HRESULT CFxAcadDocument::get_Application(IAcadApplication** pAppObj) {
    if (!pAppObj)
        return E_INVALIDARG;
    return CFxAcadApplication::GetProcessApplication(pAppObj);
}

// Asks this object itself for the database interface instead of handing out the linked object.
// Calls made through the document's own database members still reach that object by way of
// ForwardToDatabase.
HRESULT CFxAcadDocument::get_Database(IAcadDatabase** pDatabase) {
    return WithDocument([&]() -> HRESULT {
        if (!pDatabase)
            return E_INVALIDARG;
        return GetUnknown()->QueryInterface(IID_IAcadDatabase, reinterpret_cast<void**>(pDatabase));
    });
}

// The undo record is started before the database is switched, and the switch stays on after the
// call returns. A client has to pair this with EndUndoMark, which turns it off again.
HRESULT CFxAcadDocument::StartUndoMark() {
    return WithDocument([&]() -> HRESULT {
        CFxDatabase* database = m_document->GetFxDatabase();
        database->startUndoRecord();
        database->blockUndoRecording(true);
        return S_OK;
    });
}

HRESULT CFxAcadDocument::EndUndoMark() {
    return WithDocument([&]() -> HRESULT {
        m_document->GetFxDatabase()->blockUndoRecording(false);
        return S_OK;
    });
}

// --- Interfaces of the drawing objects' automation layer ---

HRESULT CFxAcadDocument::SetApplicationObject(IDispatch*) {
    // Accepted and ignored: GetApplicationObject takes the application from the process, so there
    // is nothing to store.
    return S_OK;
}

HRESULT CFxAcadDocument::GetApplicationObject(IDispatch** application) {
    if (!application)
        return E_INVALIDARG;
    *application = nullptr;
    CFxAcadApplication* object = GetFxAcadApplication();
    if (!object)
        return E_FAIL;
    return object->GetUnknown()->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(application));
}

HRESULT CFxAcadDocument::SetDatabase(void*) {
    // The database follows from the drawing bound by SetDocument, so a pointer set from outside is
    // ignored and the caller still gets S_OK.
    return S_OK;
}

HRESULT CFxAcadDocument::GetDatabase(void** database) {
    // This member does not go through WithDocument, so it tests the binding itself. The cast to
    // OdDbDatabase* below matters because the pointer leaves as void*: the receiver can only cast
    // it back to the exact type it was stored as. No reference is added for the caller.
    if (!m_document)
        return E_FAIL;
    if (!database)
        return E_INVALIDARG;
    *database = static_cast<OdDbDatabase*>(m_document->GetFxDatabase());
    return S_OK;
}

HRESULT CFxAcadDocument::GetClassID(GUID* clsid) {
    if (!clsid)
        return E_INVALIDARG;
    *clsid = CLSID_AcadDocument;
    return S_OK;
}
