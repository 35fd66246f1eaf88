// The embedded drawing as an OLE object: its title and temporary file, the drawing it holds,
// the container's calls of IOleObject and IViewObject2, and the push back to the container
// after a user's save.
#include "CFxOleObject.h"
#include "FxNamedFile.h"
#include "FxOwnFilesQt.h"

#include "CFxDatabase.h"
#include "CFxDisplayDevice.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxDocument.h"
#include "CFxDocumentFrame.h"
#include "CFxDocumentManager.h"
#include "CFxDrawContext.h"
#include "CFxExport.h"
#include "CFxFileData.h"
#include "CFxProfileManager.h"
#include "CRaDuvuzarer.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "FxNewFileTemplate.h"
#include "FxOleAuto.h"
#include "OdEdCommand.h"
#include "OdEditor.h"
#include "OdRxInit.h"
#include "QDAR_AC_X.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <cstring>

namespace {

CFxSystemServices* Services() {
    return GetFxSystemServices();
}

// A missing service is passed on as null at every step of this chain, here and in the two helpers
// below, so a caller tests just the final pointer.
CFxDocumentManager* DocumentManager() {
    CFxSystemServices* services = Services();
    return services ? services->GetDocumentManager() : nullptr;
}

CFxProfile* CurrentProfile() {
    CFxSystemServices* services = Services();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    return profiles ? profiles->GetCurrentProfile() : nullptr;
}

CFxSystemFiles* SystemFiles() {
    CFxProfile* profile = CurrentProfile();
    return profile ? profile->GetSystemFiles() : nullptr;
}

// The automatic-save folder with its closing separator; the system's temporary folder when the
// profile names none.
QString AutoSaveFolder() {
    CFxSystemFiles* files = SystemFiles();
    QString folder = files ? files->GetAutoSavePath().toQString() : QString();
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // Either separator counts as closing the folder: "C:/Temp" becomes "C:/Temp/", while
    // "C:\Temp\" stays as it is. NewFileName puts the file name straight after it.
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder;
}

// Copies the text as zero-terminated UTF-16 into COM task memory, which the receiver of the string
// frees. "Doc" takes 2 * 3 + 2 = 8 bytes. Returns null when the allocation fails, so the caller
// must test the result.
LPOLESTR TaskString(const QString& text) {
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc(2 * size_t(text.size()) + 2));
    if (copy) {
        std::memcpy(copy, text.utf16(), 2 * size_t(text.size()));
        copy[text.size()] = 0;
    }
    return copy;
}

} // namespace

void* CFxOleObject::operator new(std::size_t size) {
    return OdRxObject::operator new(size);
}

void CFxOleObject::operator delete(void* block) {
    OdRxObject::operator delete(block);
}

// The language calls this form when a constructor throws after the non-throwing new; the block has
// to go back to the allocator it came from.
void CFxOleObject::operator delete(void* block, const std::nothrow_t&) noexcept {
    OdRxObject::operator delete(block);
}

// A caller of the non-throwing form tests for null, so the SDK allocator's exception must not
// leave this noexcept function, where it would end the program.
void* CFxOleObject::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return OdRxObject::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CFxOleObject::~CFxOleObject() {
    m_database.release();
}

// Runs when the last COM reference is gone, before the destructor. The editor is left first, so
// that no notification reaches an object whose holders and storage are already released.
void CFxOleObject::FinalRelease() {
    DetachEditor();
    m_clientSite.Release();
    m_oleAdviseHolder.Release();
    m_dataAdviseHolder.Release();
    m_storage.Release();
}

// --- own operations -------------------------------------------------------------------------

void CFxOleObject::SetDatabase(CFxDatabase* database) {
    // The smart pointer takes a reference of its own and drops the one on the previous drawing, so
    // the caller's own reference may end afterwards.
    m_database = database;
}

CFxDatabase* CFxOleObject::GetDatabase() const {
    return m_database.get();
}

void CFxOleObject::SetPictureSize(int width, int height) {
    m_pictureWidth = width;
    m_pictureHeight = height;
}

void CFxOleObject::AttachEditor() {
    if (OdEditor* editor = odedEditor()) {
        editor->addReactor(this);
        m_attached = true;
    }
}

void CFxOleObject::DetachEditor() {
    OdEditor* editor = odedEditor();
    // The flag makes a repeated call harmless: Close detaches, and FinalRelease then finds nothing
    // left to remove.
    if (editor && m_attached) {
        editor->removeReactor(this);
        m_attached = false;
    }
}

CFxString CFxOleObject::GetFileName() const {
    return m_tempFile;
}

// For an automatic name with the base "Drawing1" and process 4711 the first candidate is
// "Drawing1_4711.dwg" in the automatic-save folder. The process id keeps two running programs from
// starting at the same name.
CFxString CFxOleObject::NewFileName(CFxString& baseName, bool make) const {
    baseName = CFxString(QFileInfo(CFxFileData::GetAutoName().toQString()).baseName());
    const QString first = QStringLiteral("%1%2_%3.%4")
                              .arg(AutoSaveFolder(), baseName.toQString())
                              .arg(QCoreApplication::applicationPid())
                              .arg(QStringLiteral("dwg"));
    // The folder may be the shared temporary one: a name is free only when nothing at all is
    // there, and anything there (a link another user planted, a file) makes the next name taken.
    const FxNameAt names = FxNumberedNames(FxLocalName(first));
    const std::string name = make ? FxReserveNamedFile(FxNamedFileKind::kEmbeddedDrawing, names)
                                  : FxFirstFreeName(FxNamedFileKind::kEmbeddedDrawing, names);
    // With no name to be had, the first candidate is returned although it was neither found free
    // nor reserved. WriteScratchFile therefore checks that the file is this run's own before it
    // writes.
    return CFxString(name.empty() ? first : QFile::decodeName(name.c_str()));
}

// Replaces the base name along with the file name, and so the title too. Load keeps both old
// values and puts them back when the new content cannot be used.
CFxString CFxOleObject::MakeTempFileName() {
    m_tempFile = NewFileName(m_baseName, false);
    return m_tempFile;
}

void CFxOleObject::DeleteTempFile() {
    const QString name = m_tempFile.toQString();
    // A name with no file behind it is kept: it may have been picked for a new drawing that has
    // not been saved yet.
    if (name.isEmpty() || !QFile::exists(name))
        return;
    FxRemoveOwnFile(name);
    m_tempFile = CFxString();
}

// With the base name "Drawing1" and the container object "Report" the title is "Drawing1 in
// Report"; before the container names itself it is just "Drawing1".
CFxString CFxOleObject::GetTitle() const {
    QString title = m_baseName.toQString();
    if (!m_containerObject.toQString().isEmpty())
        title += QStringLiteral(" in ") + m_containerObject.toQString();
    return CFxString(title);
}

CFxDocument* CFxOleObject::GetDocument() const {
    CFxDocumentManager* manager = DocumentManager();
    // The document is looked up by its drawing on each call and never stored, so a document closed
    // in the meantime leaves no stale pointer here.
    return manager && m_database ? manager->GetDocumentByDatabase(m_database.get()) : nullptr;
}

void CFxOleObject::ApplyFileData(CFxDatabase* database) const {
    CFxFileData* data = database ? database->GetFileData() : nullptr;
    if (!data)
        return;
    data->Lock(false);
    // The drawing carries the title as its file name, not a path. The file that a save really goes
    // to comes from GetFileName.
    data->SetFilename(GetTitle());
    data->SetType(-1);
    data->SetReadOnly(false);
}

void CFxOleObject::UpdateTitle() {
    if (!m_database)
        return;
    ApplyFileData(m_database.get());
    CFxDocument* document = GetDocument();
    // Null for a drawing loaded without a window; neither branch below then applies, and the title
    // lives in the file data alone.
    QWidget* window = document ? document->GetDocumentWindow() : nullptr;
    // A document window titles itself from the drawing's file data, which now holds the title.
    if (auto* frame = dynamic_cast<CFxDocumentFrame*>(window))
        frame->RefreshTitle();
    else if (window)
        window->setWindowTitle(GetTitle().toQString());
}

CFxString CFxOleObject::SourcePath(bool fromTemplate) const {
    if (!fromTemplate)
        return m_tempFile;
    // The profile's template comes first; when it names none, the folder and file of the last
    // new-file template are joined. The result is then looked up through the services, or returned
    // as it stands without them.
    CFxSystemFiles* files = SystemFiles();
    CFxString name = files ? files->GetSmartNewTemplateFile() : CFxString();
    if (name.toQString().isEmpty()) {
        CFxString folder;
        CFxString file;
        GetLastNewFileTemplatePath(CurrentProfile(), folder, file);
        if (!file.toQString().isEmpty())
            name = CFxString(folder.toQString() + file.toQString());
    }
    CFxSystemServices* services = Services();
    return services ? services->FindFile(name, false, nullptr, 0) : name;
}

void CFxOleObject::OpenDocument(bool fromTemplate) {
    // The name must be picked before the document is made, because GetTitle builds the new
    // document's title from the base name set here.
    if (fromTemplate)
        MakeTempFileName();
    CFxDocumentManager* manager = DocumentManager();
    if (!manager)
        return;
    CFxDocument* document = manager->NewDocument(SourcePath(fromTemplate), 0, OdString(), GetTitle());
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    // On failure the object keeps the drawing it had.
    if (!database)
        return;
    ApplyFileData(database);
    SetDatabase(database);
}

void CFxOleObject::LoadDatabase(bool fromTemplate) {
    OdDbDatabasePtr loaded = CFxDatabase::LoadFile(SourcePath(fromTemplate), nullptr, CFxString());
    auto* database = dynamic_cast<CFxDatabase*>(loaded.get());
    // A file that gives no drawing leaves m_database as it was. Load depends on this: it compares
    // the pointer before and after to tell whether the content was a drawing.
    if (!database)
        return;
    ApplyFileData(database);
    SetDatabase(database);
}

// --- reactor ----------------------------------------------------------------------------------

void CFxOleObject::saveComplete(OdDbDatabase* database, const OdString& fileName) {
    // Writing the drawing for the container's storage is not a user's save, so it must not set the
    // flag. The null test keeps an empty notification from matching an object that has no drawing.
    if (!m_writingStorage && database && database == m_database.get())
        m_savedByUser = true;
    // The temporary file as the editor saved it is the object's own, removed when it closes.
    if (database && database == m_database.get() && CFxString(fileName) == m_tempFile)
        FxNoteOwnFile(m_tempFile.toQString());
}

void CFxOleObject::commandEnded(OdEdCommand* command, OdEdCommandContext*) {
    if (!command || !m_savedByUser)
        return;
    // The command stack keeps global names without the "_" that marks a typed global name.
    QString name = CFxString(command->globalName()).toQString();
    // Both spellings meet in one form: "SAVE" becomes "_SAVE", and "_SAVE" is left alone.
    if (!name.startsWith(QLatin1Char('_')))
        name.prepend(QLatin1Char('_'));
    if (name != QLatin1String("_SAVE"))
        return;
    // A local reference keeps the site alive even if the container replaces it during the call.
    CComPtr<IOleClientSite> site = m_clientSite;
    // The container answers SaveObject by calling Save on this object. The flag has to be set
    // around that call, so that Save copies the temporary file the editor has just written and
    // does not write the drawing anew.
    m_savingToContainer = true;
    if (site)
        site->SaveObject();
    m_savingToContainer = false;
    m_savedByUser = false;
}

// --- IViewObject2 -----------------------------------------------------------------------------

HRESULT CFxOleObject::Draw(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC, const RECTL*, const RECTL*,
                           BOOL (*)(ULONG_PTR), ULONG_PTR) {
    return S_OK;
}

HRESULT CFxOleObject::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) {
    return E_NOTIMPL;
}

HRESULT CFxOleObject::Freeze(DWORD, LONG, void*, DWORD*) {
    return E_NOTIMPL;
}

HRESULT CFxOleObject::Unfreeze(DWORD) {
    return E_NOTIMPL;
}

HRESULT CFxOleObject::SetAdvise(DWORD, DWORD, IAdviseSink*) {
    return E_NOTIMPL;
}

HRESULT CFxOleObject::GetAdvise(DWORD*, DWORD*, IAdviseSink**) {
    return E_NOTIMPL;
}

HRESULT CFxOleObject::GetExtent(DWORD, LONG, DVTARGETDEVICE*, SIZEL*) {
    return E_NOTIMPL;
}

// --- IOleObject -------------------------------------------------------------------------------

HRESULT CFxOleObject::SetClientSite(IOleClientSite* site) {
    m_clientSite = site;
    return S_OK;
}

HRESULT CFxOleObject::GetClientSite(IOleClientSite** site) {
    if (!site)
        return E_POINTER;
    return m_clientSite.CopyTo(site);
}

HRESULT CFxOleObject::SetHostNames(LPCOLESTR containerApp, LPCOLESTR containerObject) {
    // A null name becomes an empty one, which makes GetTitle leave out the " in " part.
    m_containerApp = CFxString(containerApp ? QString::fromUtf16(containerApp) : QString());
    m_containerObject = CFxString(containerObject ? QString::fromUtf16(containerObject) : QString());
    UpdateTitle();
    return S_OK;
}

HRESULT CFxOleObject::Close(DWORD) {
    // The document's closing asks the object to close again: that inner close only detaches, so
    // the container hears of the close once.
    if (m_closing) {
        DetachEditor();
        return S_OK;
    }
    m_closing = true;
    IOleObject* self = this;
    self->AddRef(); // the class object may drop its reference while the object closes
    // Detached before the document closes, so that a save or command ending during the close is no
    // longer pushed to the container.
    DetachEditor();
    if (CComPtr<IOleClientSite> site = m_clientSite)
        site->OnShowWindow(FALSE);
    if (CComPtr<IOleAdviseHolder> holder = m_oleAdviseHolder)
        holder->SendOnClose();
    CFxDocumentManager* manager = DocumentManager();
    if (CFxDocument* document = manager ? GetDocument() : nullptr)
        manager->CloseDocument(document);
    // Comes after the document's closing, since the open verb may have opened the document from
    // this very file.
    DeleteTempFile();
    CFxSystemServices* services = Services();
    if (CFxOleServer* server = services ? services->GetOleServer() : nullptr)
        server->RemoveObject(this);
    m_closing = false;
    // This may destroy the object, so no member may be touched after it; the closing flag is
    // cleared before for that reason.
    self->Release();
    return S_OK;
}

HRESULT CFxOleObject::SetMoniker(DWORD, IMoniker*) {
    if (!m_clientSite)
        return E_FAIL;
    // The arguments are ignored: the site is asked for the object's full moniker, and only for one
    // that already exists. Without one no rename is announced, and the call still succeeds.
    CComPtr<IMoniker> moniker;
    if (SUCCEEDED(m_clientSite->GetMoniker(OLEGETMONIKER_ONLYIFTHERE, OLEWHICHMK_OBJFULL, &moniker)) &&
        moniker && m_oleAdviseHolder)
        m_oleAdviseHolder->SendOnRename(moniker);
    return S_OK;
}

HRESULT CFxOleObject::GetMoniker(DWORD, DWORD, IMoniker**) {
    return E_NOTIMPL;
}

HRESULT CFxOleObject::InitFromData(IDataObject*, BOOL, DWORD) {
    return E_NOTIMPL;
}

HRESULT CFxOleObject::GetClipboardData(DWORD, IDataObject**) {
    return E_NOTIMPL;
}

HRESULT CFxOleObject::DoVerb(LONG verb, MSG*, IOleClientSite* activeSite, LONG, HWND, const RECT*) {
    // Without an active site the verb still does its document work; only the site calls are left out.
    CComPtr<IOleClientSite> site = activeSite;
    switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_OPEN:
        if (CFxDocument* open = GetDocument()) {
            // Already open in a window: that window comes forward, no second document is made.
            if (CFxDocumentManager* manager = DocumentManager())
                manager->SetActiveDocument(open);
        } else {
            // Opens the temporary file that Load filled from the container's storage.
            OpenDocument(false);
        }
        if (site)
            site->OnShowWindow(TRUE);
        return S_OK;
    case OLEIVERB_SHOW:
        // Unlike the open verb, this one starts from the template and picks a new temporary file
        // name.
        OpenDocument(true);
        if (site) {
            site->RequestNewObjectLayout();
            site->OnShowWindow(TRUE);
        }
        return S_OK;
    case OLEIVERB_HIDE:
        if (site) {
            site->SaveObject();
            site->OnShowWindow(FALSE);
        }
        return S_OK;
    default:
        return E_NOTIMPL;
    }
}

HRESULT CFxOleObject::EnumVerbs(IEnumOLEVERB** verbs) {
    if (!verbs)
        return E_POINTER;
    return OleRegEnumVerbs(CLSID_AcadDocument, verbs);
}

HRESULT CFxOleObject::Update() {
    // Nothing is rendered here: GetData makes the picture anew on each request, so the listeners
    // are just told to ask again.
    if (m_dataAdviseHolder)
        m_dataAdviseHolder->SendOnDataChange(static_cast<IDataObject*>(this), 0, 0);
    return S_OK;
}

HRESULT CFxOleObject::IsUpToDate() {
    if (!m_database)
        return E_FAIL;
    // S_FALSE, for a drawing with unsaved changes, is a success code too: a caller must compare
    // with S_OK.
    return m_database->getDBMOD() != 0 ? S_FALSE : S_OK;
}

HRESULT CFxOleObject::GetUserClassID(CLSID* clsid) {
    if (!clsid)
        return E_POINTER;
    *clsid = CLSID_AcadDocument;
    return S_OK;
}

HRESULT CFxOleObject::GetUserType(DWORD formOfType, LPOLESTR* userType) {
    if (!userType)
        return E_POINTER;
    const QString product = CRaDuvuzarer().getProgramName();
    const QString full = product + QStringLiteral(" Document");
    QString text;
    switch (formOfType) {
    case USERCLASSTYPE_FULL:
        text = full;
        break;
    case USERCLASSTYPE_SHORT: {
        CFxDocument* document = GetDocument();
        QWidget* window = document ? document->GetDocumentWindow() : nullptr;
        // The title as the window shows it, without the modification mark's placeholder.
        text = window ? window->windowTitle().remove(QStringLiteral("[*]")) : full;
        break;
    }
    case USERCLASSTYPE_APPNAME:
        text = product;
        break;
    default:
        return S_OK;
    }
    *userType = TaskString(text);
    return *userType ? S_OK : E_OUTOFMEMORY;
}

HRESULT CFxOleObject::SetExtent(DWORD, SIZEL*) {
    return S_OK;
}

// When it returns false, width and height are left untouched; RenderPicture relies on this to fall
// back to the stored picture size. A device without a draw context gives 0 by 0 and true, which
// RenderPicture refuses.
bool CFxOleObject::DocumentPixelSize(int& width, int& height) const {
    CFxDocument* document = GetDocument();
    CFxDisplayDevice* device = document ? document->GetFxDisplayDevice() : nullptr;
    if (!device)
        return false;
    if (auto* impl = dynamic_cast<CFxDisplayDeviceImpl*>(device)) {
        width = impl->GetWidth();
        height = impl->GetHeight();
    } else {
        CFxDrawContext* context = device->GetDrawContext();
        width = context ? context->GetWidth() : 0;
        height = context ? context->GetHeight() : 0;
    }
    return true;
}

HRESULT CFxOleObject::GetExtent(DWORD drawAspect, SIZEL* size) {
    if (!m_database)
        return OLE_E_BLANK;
    if (drawAspect != DVASPECT_CONTENT)
        return E_FAIL;
    if (!size)
        return E_POINTER;
    int dpiX = 0;
    int dpiY = 0;
    CFxExport::GetScreen(dpiX, dpiY);
    // Without a document view the size falls back to dpiX pixels each way: at 96 dpi on both axes
    // that is one inch, 2540 by 2540.
    int width = dpiX;
    int height = dpiX;
    if (!DocumentPixelSize(width, height))
        width = height = dpiX;
    // Pixels become hundredths of a millimetre, 2540 to the inch: 1920 pixels at 96 dpi give 2540
    // * 1920 / 96 = 50800. MulDiv keeps the product in 64 bits and rounds the quotient.
    size->cx = MulDiv(2540, width, dpiX);
    size->cy = MulDiv(2540, height, dpiY);
    return S_OK;
}

HRESULT CFxOleObject::Advise(IAdviseSink* sink, DWORD* connection) {
    // Cleared first, so that the caller holds no stray connection number if the holder cannot be
    // made. The holder itself is created at the first request.
    if (connection)
        *connection = 0;
    if (!m_oleAdviseHolder && FAILED(CreateOleAdviseHolder(&m_oleAdviseHolder)))
        return E_OUTOFMEMORY;
    return m_oleAdviseHolder->Advise(sink, connection);
}

HRESULT CFxOleObject::Unadvise(DWORD connection) {
    // Only the given connection ends; the others stay with the holder.
    return m_oleAdviseHolder ? m_oleAdviseHolder->Unadvise(connection) : S_OK;
}

HRESULT CFxOleObject::EnumAdvise(IEnumSTATDATA**) {
    return E_NOTIMPL;
}

HRESULT CFxOleObject::GetMiscStatus(DWORD aspect, DWORD* status) {
    return OleRegGetMiscStatus(CLSID_AcadDocument, aspect, status);
}

HRESULT CFxOleObject::SetColorScheme(LOGPALETTE*) {
    return E_NOTIMPL;
}
