/*
 * Answers a function key by switching a setting or window for the active drawing. Activation calls
 * OnPredefinedShortcut, which needs an open document with a database and then lets Toggle choose
 * the action from the key. F2 to F6 are handled in a switch, F7 to F11 through a table. F3 and the
 * table keys write no variable themselves: they work out the new state and hand it to the status
 * bar's button handler. When Toggle returns true, the drawing's view is called afterwards.
 */
#include "CFxPredefinedShortcut.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxMainFrame.h"
#include "CFxOverallWindow.h"
#include "CFxStatusBarImpl.h"
#include "CFxSystemServices.h"
#include "CFxUtils.h"
#include "FxRunCommand.h"
#include "FxShellAccess.h"

#include <QKeySequence>

#include <iterator>

namespace {

// DYNASNAP bits of polar tracking and of object-snap tracking.
constexpr short kPolarBit = 8;
constexpr short kTrackingBit = 16;
// The object-snap mode whose OSMODE bit suppresses the running snaps.
constexpr int kSuppressedSnapMode = 15;

// The value a two-state variable takes on its key: 0 and 1 swap, anything else stays.
int Flipped(int value) {
    return value == 0 ? 1 : value == 1 ? 0 : value;
}

// Every function key that toggles through a status-bar button: the new state and the button.
struct ButtonKey {
    int key;
    // newState of such a row reads through the host pointer, so the row is skipped while there is
    // no host.
    bool needsHost;
    bool (*newState)(CFxDatabase*, CFxHostAppServicesImpl*);
    void (*press)(CFxStatusBarImpl*, bool);
};
// The newState functions only compute. For the modes of F7 to F9, 0 gives true and other values
// give false. A DYNASNAP of 8 has the polar bit set and the tracking bit clear, so F10 hands over
// false and F11 true.
const ButtonKey kButtonKeys[] = {
    {Qt::Key_F7, false,
     [](CFxDatabase* db, CFxHostAppServicesImpl*) { return Flipped(db->getGRIDMODE()) == 1; },
     [](CFxStatusBarImpl* bar, bool on) { bar->OnGRIDButton(on); }},
    {Qt::Key_F8, false,
     [](CFxDatabase* db, CFxHostAppServicesImpl*) { return Flipped(db->getORTHOMODE()) == 1; },
     [](CFxStatusBarImpl* bar, bool on) { bar->OnORTHOButton(on); }},
    {Qt::Key_F9, false,
     [](CFxDatabase* db, CFxHostAppServicesImpl*) { return Flipped(db->getSNAPMODE()) == 1; },
     [](CFxStatusBarImpl* bar, bool on) { bar->OnSNAPButton(on); }},
    {Qt::Key_F10, true,
     [](CFxDatabase*, CFxHostAppServicesImpl* host) { return !(host->getDYNASNAP() & kPolarBit); },
     [](CFxStatusBarImpl* bar, bool on) { bar->OnPOLARButton(on); }},
    {Qt::Key_F11, true,
     [](CFxDatabase*, CFxHostAppServicesImpl* host) { return !(host->getDYNASNAP() & kTrackingBit); },
     [](CFxStatusBarImpl* bar, bool on) { bar->OnENTTRACKButton(on); }},
};

// F5 walks the isometric planes; the message names the plane the drawing turns to.
struct IsoPlane {
    short next;
    const char* name;
};
// Indexed by the current SNAPISOPAIR, so the order of the rows matters: 0 leads to 1, 1 to 2 and 2
// back to 0.
const IsoPlane kIsoPlanes[] = {
    {1, QT_TRANSLATE_NOOP("CFxPredefinedShortcut", "IsometricPlane Top")},
    {2, QT_TRANSLATE_NOOP("CFxPredefinedShortcut", "IsometricPlane Right")},
    {0, QT_TRANSLATE_NOOP("CFxPredefinedShortcut", "IsometricPlane Left")},
};

CFxMainFrame* MainFrame() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetMainFrame() : nullptr;
}

CFxStatusBarImpl* StatusBar() {
    CFxMainFrame* frame = MainFrame();
    return frame ? dynamic_cast<CFxStatusBarImpl*>(frame->GetFxStatusBar()) : nullptr;
}

} // namespace

CFxPredefinedShortcut::CFxPredefinedShortcut(int key, QWidget* parent, const char* member,
                                             const char* ambiguousMember, Qt::ShortcutContext context)
    : QShortcut(QKeySequence(key), parent, member, ambiguousMember, context), m_key(key),
      m_runCommand(FxRunShellCommand) {
    // This slot runs in addition to a member the caller passes, which the base class connects.
    connect(this, &QShortcut::activated, this, &CFxPredefinedShortcut::OnPredefinedShortcut);
    setObjectName(NameOfKey(key));
}

CFxPredefinedShortcut::~CFxPredefinedShortcut() = default;

QString CFxPredefinedShortcut::NameOfKey(int key) {
    // Portable text does not change with the user's language, so the name can serve as a lookup
    // key.
    return QKeySequence(key).toString(QKeySequence::PortableText);
}

void CFxPredefinedShortcut::OnPredefinedShortcut() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    if (!documents || documents->GetDocumentCount() == 0)
        return;
    CFxDocument* document = documents->GetActiveDocument();
    if (!document || !document->GetFxDatabase())
        return;
    if (!Toggle(document))
        return;
    if (CFxOverallWindow* view = CFxOverallWindow::FromWidget(document->GetViewWidget()))
        view->View(0, 0);
}

bool CFxPredefinedShortcut::Toggle(CFxDocument* document) {
    // Relies on the caller's checks for the services and the database; the host may still be null,
    // so the cases that use it test it.
    CFxSystemServices* services = GetFxSystemServices();
    CFxHostAppServicesImpl* host = services->GetHostAppServices();
    CFxDatabase* database = document->GetFxDatabase();
    switch (m_key) {
    case Qt::Key_F2:
        if (CFxMainFrame* frame = MainFrame())
            frame->ShowTextWindow(!frame->IsCommandWindowFocused());
        return true;
    case Qt::Key_F3: {
        if (!host)
            return true;
        const int modes = host->getOSMODE();
        if (modes == 0) {
            // No snap mode is chosen: open the object-snap settings instead.
            if (m_runCommand)
                m_runCommand(false, document, BuildResbufChain(1000, u"^P'_+DRAFTINGOPTIONS 0", 5000));
            return false;
        }
        // A set bit means the running snaps are suppressed: the exclusive or clears it, the masked
        // result is 0 and the button gets true. A clear bit gives false.
        const int suppressed = CFxUtils::ConvertToOSMODE(kSuppressedSnapMode);
        if (CFxStatusBarImpl* bar = StatusBar())
            bar->OnENTSNAPButton(!((modes ^ suppressed) & suppressed));
        return true;
    }
    case Qt::Key_F4:
        if (host)
            host->setTABMODE(short(Flipped(host->getTABMODE())));
        return true;
    case Qt::Key_F5: {
        // At 0 it prints the message for the top plane and stores 1; a value outside the table is
        // written back unchanged, without a message.
        const short plane = database->getSNAPISOPAIR();
        if (plane >= 0 && plane < short(std::size(kIsoPlanes))) {
            services->PrintWithPrompt(FxStateEcho(tr(kIsoPlanes[plane].name)), document);
            database->setSNAPISOPAIR(kIsoPlanes[plane].next);
        } else {
            database->setSNAPISOPAIR(plane);
        }
        return true;
    }
    case Qt::Key_F6:
        if (host) {
            const short coords = host->getCOORDS();
            // Steps from 0 to 1 to 2 and round again, as (2 + 1) % 3 is 0. Other values stay as
            // they are.
            host->setCOORDS(coords >= 0 && coords <= 2 ? short((coords + 1) % 3) : coords);
        }
        return true;
    default:
        break;
    }
    for (const ButtonKey& button : kButtonKeys) {
        if (button.key != m_key)
            continue;
        CFxStatusBarImpl* bar = StatusBar();
        // Without a status bar the key changes nothing, since the switch goes through its handler.
        if (bar && (host || !button.needsHost))
            button.press(bar, button.newState(database, host));
        return true;
    }
    return true;
}
