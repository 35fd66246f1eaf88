/*
 * Runs the password dialog, shows an embedded OLE object through an OLE host, and passes clipboard
 * requests to a hook. The host and the hook are file-wide pointers set from outside; without a
 * host the built-in default serves, and without a hook copying fails. Activation writes the
 * compound document into a global memory block and gives the host that block together with the
 * container's names and the parent window.
 */
#include "CFxInteractionServices.h"

#include "CDaZedPassword.h"
#include "CFxMessageBox.h"
#include "CFxOleHost.h"

#include "CRaDuvuzarer.h"

#include "OdDbDatabase.h"
#include "OdDbOle2Frame.h"
#include "OdFlatMemStream.h"
#include "OdRxObjectImpl.h"

#include <QApplication>
#include <QFileInfo>

#include <memory>

namespace {

CFxOleHost g_defaultOleHost;
CFxOleHost* g_oleHost = nullptr;
CFxInteractionServices::FillMimeDataHook g_fillMimeData = nullptr;

// Unlocks and frees a global memory block.
struct BlockRelease {
    void operator()(FxGlobalBlock* block) const {
        // GlobalUnlock answers nonzero while locks remain, so the loop drops them all before the
        // block is freed.
        while (GlobalUnlock(block)) {
        }
        GlobalFree(block);
    }
};

// Uninitialises OLE when the activation ends, however it ends.
class OleSession {
public:
    // Expects a host whose Initialize has already succeeded; the constructor does not call it.
    explicit OleSession(CFxOleHost& host) : m_host(host) {}
    ~OleSession() { m_host.Uninitialize(); }
    OleSession(const OleSession&) = delete;
    OleSession& operator=(const OleSession&) = delete;

private:
    CFxOleHost& m_host;
};

void WarnServerNotRegistered() {
    CFxMessageBox::warning(
        FxBox::OleServerMissing, QApplication::activeWindow(), QCoreApplication::applicationName(),
        QCoreApplication::translate("CFxSystemServicesImpl", "Failed to launch server application."),
        QMessageBox::Ok);
}

CFxString DrawingFileName(const OdDbObject& object) {
    const OdDbDatabase* database = object.database();
    // Only the last part of the path is used: /plans/house.dwg gives house.dwg. An object outside
    // a database gives an empty name.
    return database ? CFxString(QFileInfo(CFxString(database->getFilename()).toQString()).fileName())
                    : CFxString();
}

} // namespace

bool CFxInteractionServices::GetPassword(const CFxString& drawingName, OdString& password) {
    CDaZedPassword dialog(drawingName.toQString());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    password = CFxString(dialog.GetPassword()).toOdString();
    return true;
}

bool CFxInteractionServices::ActivateOleItem(const OdDbObjectId& id, QWidget* mainWindow) {
    const OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    if (object.isNull())
        return false;
    const OdDbOle2FramePtr frame = object;
    const OdOleItemHandlerPtr handler = frame->getItemHandler();
    const OdUInt32 size = handler->getCompoundDocumentDataSize();

    CFxOleHost& host = GetOleHost();
    // The session object does not exist yet, so a failed Initialize is not paired with an
    // Uninitialize.
    if (FAILED(host.Initialize()))
        return true;
    // Declared before the block and the stream and therefore destroyed after them: the block is
    // freed while OLE is still initialised.
    const OleSession session(host);

    // The block is checked before the compound document is written into it.
    const std::unique_ptr<FxGlobalBlock, BlockRelease> block(GlobalAlloc(GMEM_MOVEABLE, size));
    void* data = block ? GlobalLock(block.get()) : nullptr;
    if (!data)
        return true;
    OdStaticRxObject<OdFlatMemStream> stream;
    // The stream writes straight into the locked block, starting at position 0, so the block must
    // stay locked while item.data is in use.
    stream.init(data, size, 0);
    handler->getCompoundDocument(&stream);

    CFxOleHost::Item item;
    // The item only borrows the block and its data. Both are released when this method returns, so
    // a host that needs the bytes for longer must copy them.
    item.block = block.get();
    item.data = static_cast<const OdUInt8*>(data);
    item.size = size;
    item.containerApplication = CFxString(CRaDuvuzarer().getProgramName());
    item.containerObject = DrawingFileName(*frame);
    item.frameId = id;
    item.parentWindow = mainWindow;
    if (host.ShowInServer(item) == REGDB_E_CLASSNOTREG)
        WarnServerNotRegistered();
    return true;
}

bool CFxInteractionServices::CopySelectionToClipboard(CFxOleServer* server, QMimeData* mimeData,
                                                      OdSmartPtr<CFxDatabase>& drawing, std::int32_t first,
                                                      std::int32_t second) {
    if (!server || !g_fillMimeData)
        return false;
    return g_fillMimeData(server, mimeData, drawing, first, second);
}

void CFxInteractionServices::SetOleHost(CFxOleHost* host) {
    // Only the pointer is stored, so the host must stay alive until another one or null replaces
    // it.
    g_oleHost = host;
}

CFxOleHost& CFxInteractionServices::GetOleHost() {
    return g_oleHost ? *g_oleHost : g_defaultOleHost;
}

void CFxInteractionServices::SetFillMimeDataHook(FillMimeDataHook hook) {
    g_fillMimeData = hook;
}

CFxInteractionServices::FillMimeDataHook CFxInteractionServices::GetFillMimeDataHook() {
    return g_fillMimeData;
}
