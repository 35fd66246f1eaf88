// One drawing embedded in an OLE container. The object holds the drawing: loaded without a
// window from a template or from the container's storage, or opened in a document window of
// the program on the container's open verb. The drawing goes into the container's storage as
// a DWG file ("Content") with the picture size ("Extent"), and the current layout is rendered
// into metafile pictures for the container. A user's "_SAVE" of the open drawing pushes it back
// into the container at once.
#pragma once

#include "CFxEditorReactor.h"
#include "CFxOleServer.h"
#include "CFxString.h"
#include "FxAtlBase.h"
#include "FxAtlCom.h"
#include "FxOle.h"
#include "FxStorage.h"

#include <QByteArray>

class QIODevice;

#include <new>

class CFxDatabase;
class CFxDocument;

class CFxOleObject : public CFxEditorReactor,
                     public IViewObject2,
                     public IOleObject,
                     public IDataObject,
                     public IPersistStorage,
                     public CComObjectRootEx<CComMultiThreadModel>,
                     public CFxOleServedObject {
public:
    BEGIN_COM_MAP(CFxOleObject)
    COM_INTERFACE_ENTRY(IViewObject2)
    COM_INTERFACE_ENTRY(IOleObject)
    COM_INTERFACE_ENTRY(IDataObject)
    COM_INTERFACE_ENTRY(IPersistStorage)
    END_COM_MAP()

    CFxOleObject() = default;
    ~CFxOleObject() override;

    // The reactor part is an SDK object, kept in SDK memory; the COM creation asks without throwing.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block);
    static void operator delete(void* block, const std::nothrow_t&) noexcept;
    HRESULT FinalConstruct() { return S_OK; }
    void FinalRelease();

    // The COM object's life is the reference count of its COM interfaces; the drawing SDK's
    // counting of the reactor part does nothing.
    void addRef() override {}
    void release() override {}

    // Reactor notifications.
    void saveComplete(OdDbDatabase* database, const OdString& actualName) override;
    void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;

    // IViewObject2.
    HRESULT Draw(DWORD drawAspect, LONG lindex, void* aspect, DVTARGETDEVICE* target, HDC targetDc,
                 HDC drawDc, const RECTL* bounds, const RECTL* metafileBounds, BOOL (*keepDrawing)(ULONG_PTR),
                 ULONG_PTR keepDrawingArgument) override;
    HRESULT GetColorSet(DWORD drawAspect, LONG lindex, void* aspect, DVTARGETDEVICE* target, HDC targetDc,
                        LOGPALETTE** colorSet) override;
    HRESULT Freeze(DWORD drawAspect, LONG lindex, void* aspect, DWORD* freeze) override;
    HRESULT Unfreeze(DWORD freeze) override;
    HRESULT SetAdvise(DWORD aspects, DWORD advf, IAdviseSink* sink) override;
    HRESULT GetAdvise(DWORD* aspects, DWORD* advf, IAdviseSink** sink) override;
    HRESULT GetExtent(DWORD drawAspect, LONG lindex, DVTARGETDEVICE* target, SIZEL* size) override;

    // IOleObject.
    HRESULT SetClientSite(IOleClientSite* site) override;
    HRESULT GetClientSite(IOleClientSite** site) override;
    HRESULT SetHostNames(LPCOLESTR containerApp, LPCOLESTR containerObject) override;
    HRESULT Close(DWORD saveOption) override;
    HRESULT SetMoniker(DWORD whichMoniker, IMoniker* moniker) override;
    HRESULT GetMoniker(DWORD assign, DWORD whichMoniker, IMoniker** moniker) override;
    HRESULT InitFromData(IDataObject* data, BOOL creation, DWORD reserved) override;
    HRESULT GetClipboardData(DWORD reserved, IDataObject** data) override;
    HRESULT DoVerb(LONG verb, MSG* message, IOleClientSite* activeSite, LONG lindex, HWND parent,
                   const RECT* position) override;
    HRESULT EnumVerbs(IEnumOLEVERB** verbs) override;
    HRESULT Update() override;
    HRESULT IsUpToDate() override;
    HRESULT GetUserClassID(CLSID* clsid) override;
    HRESULT GetUserType(DWORD formOfType, LPOLESTR* userType) override;
    HRESULT SetExtent(DWORD drawAspect, SIZEL* size) override;
    HRESULT GetExtent(DWORD drawAspect, SIZEL* size) override;
    HRESULT Advise(IAdviseSink* sink, DWORD* connection) override;
    HRESULT Unadvise(DWORD connection) override;
    HRESULT EnumAdvise(IEnumSTATDATA** advises) override;
    HRESULT GetMiscStatus(DWORD aspect, DWORD* status) override;
    HRESULT SetColorScheme(LOGPALETTE* palette) override;

    // IDataObject.
    HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT QueryGetData(FORMATETC* format) override;
    HRESULT GetCanonicalFormatEtc(FORMATETC* formatIn, FORMATETC* formatOut) override;
    HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    HRESULT DAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) override;
    HRESULT DUnadvise(DWORD connection) override;
    HRESULT EnumDAdvise(IEnumSTATDATA** advises) override;

    // IPersistStorage.
    HRESULT GetClassID(CLSID* clsid) override;
    HRESULT IsDirty() override;
    HRESULT InitNew(IStorage* storage) override;
    HRESULT Load(IStorage* storage) override;
    HRESULT Save(IStorage* storage, BOOL sameAsLoad) override;
    HRESULT SaveCompleted(IStorage* newStorage) override;
    HRESULT HandsOffStorage() override;

    // Own operations.
    void SetDatabase(CFxDatabase* database);
    CFxDatabase* GetDatabase() const;
    void SetPictureSize(int width, int height);
    void AttachEditor();
    void DetachEditor();
    // The drawing's temporary file; a save of the served drawing from the user interface goes there.
    CFxString GetFileName() const override;
    // A new temporary file name "<automatic-save folder><base name>_<process id>.dwg" (or with "_<n>"
    // before ".dwg" when anything is at that name), kept and returned. The file is not made.
    CFxString MakeTempFileName();
    void DeleteTempFile();
    // The base name, followed by " in " and the container object's name when it has one.
    CFxString GetTitle() const;
    CFxDocument* GetDocument() const;
    void UpdateTitle();
    void OpenDocument(bool fromTemplate);
    void LoadDatabase(bool fromTemplate);

    int GetPictureWidth() const { return m_pictureWidth; }
    int GetPictureHeight() const { return m_pictureHeight; }
    bool IsAttached() const { return m_attached; }
    IStorage* GetKeptStorage() const { return m_storage; }

private:
    // "<folder><base name>_<process id>.dwg" from a new automatic name, or the next numbered name
    // when anything is at it; base name gets the name's base. With make, the file is made at once,
    // empty, exclusively and never through a link, as this run's own.
    CFxString NewFileName(CFxString& baseName, bool make) const;
    void ApplyFileData(CFxDatabase* database) const;
    CFxString SourcePath(bool fromTemplate) const;
    // The pixel size of the drawing's document view; false without a document.
    bool DocumentPixelSize(int& width, int& height) const;
    // The drawing written as a DWG file of its own, named in scratchName; false on failure.
    bool WriteScratchFile(QString& scratchName);
    // Makes the stream and copies the whole of source into it, a piece at a time.
    HRESULT WriteStream(IStorage* storage, const OLECHAR* name, QIODevice& source);
    HRESULT ReadStream(IStorage* storage, const OLECHAR* name, QByteArray& bytes, bool& statOk);
    static qint64 CopyStreamToFile(IStream* stream, const QString& fileName);
    HRESULT RenderPicture(FORMATETC* format, STGMEDIUM* medium);

    bool m_attached = false;
    CFxString m_containerApp;
    CFxString m_containerObject;
    CFxString m_tempFile;
    CFxString m_baseName;
    OdSmartPtr<CFxDatabase> m_database;
    bool m_savingToContainer = false;
    bool m_writingStorage = false;
    bool m_savedByUser = false;
    bool m_dirty = false;
    int32_t m_pictureWidth = 0;
    int32_t m_pictureHeight = 0;
    CComPtr<IOleClientSite> m_clientSite;
    CComPtr<IOleAdviseHolder> m_oleAdviseHolder;
    CComPtr<IDataAdviseHolder> m_dataAdviseHolder;
    CComPtr<IStorage> m_storage;
    // A close in progress: a close that the closing of the document starts again only detaches.
    bool m_closing = false;
};
