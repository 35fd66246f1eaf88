/*
 * Lets containers create embedded drawings through a class object registered with COM, and turns a
 * copied drawing into clipboard formats. CreateInstance lists each new object in m_objects with
 * one counted reference, which RemoveObject or Uninitialize gives back; the object FillMimeData
 * makes is temporary and stays off that list. RevokeOleServer undoes RegisterOleServer in a fixed
 * order: the clipboard first, then the served drawings, then the registration. The mutex guards
 * the reference count alone.
 */
#include "CFxOleServerImpl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxOleCopyStorages.h"
#include "CFxOleMime.h"
#include "CFxOleObject.h"
#include "CFxSystemServices.h"
#include "FxAtlCom.h"
#include "FxClassObjects.h"
#include "FxOle.h"
#include "FxStorage.h"
#include "QDAR_AC_X.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMutexLocker>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace {

// The registration cookie and the registered class object, while it is
// registered.
DWORD g_cookie = 0;
// Not a counted reference: the registration keeps the object alive, so this pointer is cleared
// before the class object is revoked.
CFxOleServerImpl* g_server = nullptr;

const QString kEmbedSource = QStringLiteral("Embed Source");
const QString kObjectDescriptor = QStringLiteral("Object Descriptor");
const QString kWindowsMetafile = QStringLiteral("Windows Metafile");
const QString kEnhancedMetafile = QStringLiteral("Enhanced Metafile");
const QString kClassName = QStringLiteral("TARVEKQT.Document");

// The fixed fields add up to this: size 4, class id 16, aspect 4, extent 8, point 8, status 4 and
// two name offsets of 4 each, 52 in all.
constexpr quint32 kDescriptorHeaderSize = 52;
constexpr quint32 kDescriptorStatus = 0x20;

CFxDocumentManager* DocumentManager() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetDocumentManager() : nullptr;
}

void AppendUInt32(QByteArray& bytes, quint32 value) {
    char buffer[4];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 4);
}

// Writes UTF-16 code units in little-endian order and a two-byte terminator, so a name takes 2 *
// (length + 1) bytes.
void AppendName(QByteArray& bytes, const QString& name) {
    for (QChar c : name) {
        char buffer[2];
        qToLittleEndian(c.unicode(), buffer);
        bytes.append(buffer, 2);
    }
    bytes.append(2, '\0');
}

// The object-descriptor record: the class, the aspect and the two names after a
// 52-byte header.
QByteArray ObjectDescriptor() {
    // The 17 characters of the class name and the terminator make 36 bytes, so the whole record is
    // 52 + 2 * 36 = 124 bytes.
    const quint32 nameBytes = 2 * quint32(kClassName.size() + 1);
    QByteArray bytes;
    AppendUInt32(bytes, kDescriptorHeaderSize + 2 * nameBytes);
    // The id is written field by field because its first three fields are integers that need
    // little-endian order, while Data4 is a plain byte array.
    const CLSID& clsid = CLSID_AcadDocument;
    AppendUInt32(bytes, clsid.Data1);
    char word[2];
    qToLittleEndian(clsid.Data2, word);
    bytes.append(word, 2);
    qToLittleEndian(clsid.Data3, word);
    bytes.append(word, 2);
    bytes.append(reinterpret_cast<const char*>(clsid.Data4), 8);
    AppendUInt32(bytes, DVASPECT_CONTENT);
    AppendUInt32(bytes, 0); // sizel
    AppendUInt32(bytes, 0);
    AppendUInt32(bytes, 0); // pointl
    AppendUInt32(bytes, 0);
    AppendUInt32(bytes, kDescriptorStatus);
    // Offsets count from the start of the record: the first name lies at 52 and the second at 52 +
    // 36 = 88. They hold only while the names follow the header directly and in this order.
    AppendUInt32(bytes, kDescriptorHeaderSize);
    AppendUInt32(bytes, kDescriptorHeaderSize + nameBytes);
    AppendName(bytes, kClassName);
    AppendName(bytes, kClassName);
    return bytes;
}

// A storage in a temporary compound file that the copied drawing is saved into.
IStorage* SaveToTemporaryStorage(IOleObject* object) {
    IStorage* storage = nullptr;
    // With no file name given, the system picks a temporary one, and the file is deleted at the
    // storage's last release. The caller therefore owns the returned reference and decides how
    // long the file exists.
    const DWORD mode = STGM_DELETEONRELEASE | STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
    if (FAILED(StgCreateDocfile(nullptr, mode, 0, &storage)) || !storage)
        return nullptr;
    storage->SetClass(CLSID_AcadDocument);
    IPersistStorage* persist = nullptr;
    if (SUCCEEDED(object->QueryInterface(uuidof<IPersistStorage>(), reinterpret_cast<void**>(&persist)))) {
        OleSave(persist, storage, FALSE);
        persist->Release();
    }
    return storage;
}

// The drawing's picture as an enhanced metafile; an empty medium when there is
// none.
STGMEDIUM RenderPicture(IOleObject* object) {
    STGMEDIUM medium;
    IDataObject* data = nullptr;
    if (FAILED(object->QueryInterface(uuidof<IDataObject>(), reinterpret_cast<void**>(&data))))
        return medium;
    FORMATETC format;
    format.cfFormat = CF_ENHMETAFILE;
    format.dwAspect = DVASPECT_CONTENT;
    format.lindex = -1;
    format.tymed = TYMED_ENHMF;
    if (FAILED(data->GetData(&format, &medium)))
        medium = STGMEDIUM();
    data->Release();
    return medium;
}

QByteArray WindowsMetafileBytes(HENHMETAFILE metafile) {
    // The first call has no buffer and only asks for the size; a null metafile counts as size 0
    // and gives an empty array.
    const UINT size = metafile ? GetWinMetaFileBits(metafile, 0, nullptr, MM_ANISOTROPIC, nullptr) : 0;
    if (size >= UINT(std::numeric_limits<int>::max()))
        return QByteArray();
    QByteArray bytes(int(size), '\0');
    if (size && GetWinMetaFileBits(metafile, size, reinterpret_cast<BYTE*>(bytes.data()), MM_ANISOTROPIC,
                                   nullptr) != size)
        return QByteArray();
    return bytes;
}

// The enhanced metafile's bytes and one zero byte. False when the bytes could
// not be had whole; the format is then left out.
bool EnhancedMetafileBytes(HENHMETAFILE metafile, QByteArray& bytes) {
    const UINT size = metafile ? GetEnhMetaFileBits(metafile, 0, nullptr) : 0;
    bytes.clear();
    if (!size)
        return true;
    // This bound also keeps size + 1 below within the range of int.
    if (size >= UINT(std::numeric_limits<int>::max()))
        return false;
    bytes = QByteArray(int(size) + 1, '\0');
    if (bytes.size() != int(size) + 1)
        return false;
    return GetEnhMetaFileBits(metafile, size, reinterpret_cast<BYTE*>(bytes.data())) == size;
}

} // namespace

CFxOleServerImpl::CFxOleServerImpl() = default;

CFxOleServerImpl::~CFxOleServerImpl() {
    delete m_mime;
}

HRESULT CFxOleServerImpl::QueryInterface(REFIID iid, void** object) {
    return CComClassFactory::QueryClassObject(this, iid, object);
}

ULONG CFxOleServerImpl::AddRef() {
    QMutexLocker lock(&m_lock);
    return ULONG(++m_count);
}

ULONG CFxOleServerImpl::Release() {
    LONG count = 0;
    {
        QMutexLocker lock(&m_lock);
        // The result is copied out so that the deletion happens after the lock is gone; the mutex
        // is a member and must not be destroyed while held.
        count = --m_count;
    }
    if (count == 0)
        delete this;
    return ULONG(count);
}

// A new embedded drawing, listed before the container asks it for an interface.
// An interface it lacks takes it off the list again, so it does not linger
// until revocation.
HRESULT CFxOleServerImpl::CreateInstance(IUnknown* /*outer*/, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    CComObject<CFxOleObject>* created = nullptr;
    const HRESULT creation = CComObject<CFxOleObject>::CreateInstance(&created);
    if (FAILED(creation) || !created)
        return FAILED(creation) ? creation : E_OUTOFMEMORY;
    // The new object starts with a count of zero, so the list's reference is what keeps it alive
    // during the query. After success the container holds a second one.
    AddObject(created);
    const HRESULT hr = created->QueryInterface(iid, object);
    if (FAILED(hr)) {
        *object = nullptr;
        RemoveObject(created);
    }
    return hr;
}

HRESULT CFxOleServerImpl::LockServer(BOOL /*lock*/) {
    return S_OK;
}

void CFxOleServerImpl::DocumentToBeDestroyed(CFxDocument* document) {
    // A null document gives a null database, for which FindObject finds nothing.
    CFxOleObject* object = FindObject(document ? document->GetFxDatabase() : nullptr);
    if (!object)
        return;
    IOleObject* held = object;
    held->AddRef(); // keeps it alive while it closes
    // The database is taken away before closing, so the object no longer refers to it when the
    // document goes.
    object->SetDatabase(nullptr);
    held->Close(OLECLOSE_NOSAVE);
    // If closing has already taken the object off the list, this finds no entry and releases
    // nothing twice.
    RemoveObject(object);
    held->Release();
}

void CFxOleServerImpl::Initialize() {
    if (CFxDocumentManager* manager = DocumentManager())
        manager->AddReactor(this);
    // A repeated call keeps the existing converter instead of leaking it.
    if (!m_mime)
        m_mime = new CFxOleMime;
}

void CFxOleServerImpl::Uninitialize() {
    if (CFxDocumentManager* manager = DocumentManager())
        manager->RemoveReactor(this);
    std::vector<CFxOleObject*> objects;
    // The list is emptied before any object is let go, so a RemoveObject call arriving meanwhile
    // finds no entry: it can neither disturb this loop nor release the reference a second time.
    objects.swap(m_objects);
    for (CFxOleObject* object : objects) {
        object->DetachEditor();
        object->SetDatabase(nullptr);
        static_cast<IOleObject*>(object)->Release();
    }
    delete m_mime;
    m_mime = nullptr;
    // The clipboard has rendered the latest copy by now.
    CFxOleCopyStorages::ReleaseAll();
}

// Takes the list's reference. Duplicates are not checked: an object added twice holds two entries
// and needs two removals.
void CFxOleServerImpl::AddObject(CFxOleObject* object) {
    if (!object)
        return;
    static_cast<IOleObject*>(object)->AddRef();
    m_objects.push_back(object);
    object->AttachEditor();
}

void CFxOleServerImpl::RemoveObject(CFxOleServedObject* served) {
    // The downcast is unchecked, so whatever is passed must really be a CFxOleObject.
    auto* object = static_cast<CFxOleObject*>(served);
    if (!object)
        return;
    object->DetachEditor();
    object->SetDatabase(nullptr);
    const auto it = std::find(m_objects.begin(), m_objects.end(), object);
    if (it == m_objects.end())
        return;
    // The entry goes before the reference, since that release may destroy the object and the list
    // must not keep a dangling pointer.
    m_objects.erase(it);
    static_cast<IOleObject*>(object)->Release();
}

CFxOleObject* CFxOleServerImpl::FindObject(OdDbDatabase* database) const {
    // Without this test a null argument would match any listed object whose database has been
    // taken away.
    if (!database)
        return nullptr;
    for (CFxOleObject* object : m_objects) {
        if (static_cast<OdDbDatabase*>(object->GetDatabase()) == database)
            return object;
    }
    return nullptr;
}

bool CFxOleServerImpl::HasObjects() const {
    return !m_objects.empty();
}

// Builds a temporary object around the database and derives each format from it. A missing storage
// or picture does not stop the others; the result is false when there is no MIME data, no object,
// or no complete enhanced metafile.
bool CFxOleServerImpl::FillMimeData(QMimeData* mimeData, OdSmartPtr<CFxDatabase> database, int width,
                                    int height) {
    if (!mimeData)
        return false;
    CComObject<CFxOleObject>* object = nullptr;
    if (FAILED(CComObject<CFxOleObject>::CreateInstance(&object)) || !object)
        return false;
    object->AddRef();
    object->SetDatabase(database.get());
    object->SetPictureSize(width, height);

    if (IStorage* storage = SaveToTemporaryStorage(object))
        mimeData->setData(kEmbedSource, CFxOleCopyStorages::Keep(storage));
    mimeData->setData(kObjectDescriptor, ObjectDescriptor());
    STGMEDIUM picture = RenderPicture(object);
    // The object can go now: what follows reads only the picture held in the medium.
    object->Release();

    // The handle is meaningful only when the medium says it carries an enhanced metafile.
    const HENHMETAFILE metafile = picture.tymed == TYMED_ENHMF ? picture.hEnhMetaFile : nullptr;
    mimeData->setData(kWindowsMetafile, WindowsMetafileBytes(metafile));
    QByteArray enhanced;
    const bool whole = EnhancedMetafileBytes(metafile, enhanced);
    if (whole)
        mimeData->setData(kEnhancedMetafile, enhanced);
    // Frees the metafile, so it has to follow both conversions.
    ReleaseStgMedium(&picture);
    return whole;
}

CFxOleServerImpl* RegisterOleServer() {
    auto* server = new CFxOleServerImpl;
    // COM's reference keeps the class object; without one the object is ours to delete.
    server->AddRef();
    DWORD cookie = 0;
    const HRESULT hr = CoRegisterClassObject(CLSID_AcadDocument, static_cast<IClassFactory*>(server),
                                             CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    if (FAILED(hr)) {
        // The count drops from 1 to 0 here and the object deletes itself.
        server->Release();
        return nullptr;
    }
    g_cookie = cookie;
    server->Initialize();
    // COM holds its own reference by now, so giving this one up leaves the registration as the
    // owner.
    server->Release();
    g_server = server;
    return server;
}

void RevokeOleServer() {
    // Lets the clipboard render what it offers while the converter and the copied
    // storage still exist.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
        if (data && !data->formats().isEmpty()) {
            QEvent event(QEvent::Clipboard);
            // Sending, unlike posting, finishes the handling before the server is taken down, and
            // allows the event to live on the stack.
            QCoreApplication::sendEvent(clipboard, &event);
        }
    }
    if (g_server)
        g_server->Uninitialize();
    g_server = nullptr;
    // Revoking may drop the last reference and delete the server, so it comes after Uninitialize.
    // A zero cookie means nothing is registered, which makes a second call skip this step.
    if (g_cookie)
        CoRevokeClassObject(g_cookie);
    g_cookie = 0;
}
