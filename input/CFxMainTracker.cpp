/*
 * Turns mouse and cancel-key events in a drawing view into zooms, selection, grip edits, drags,
 * menus and commands. Update picks one handler per event; several handlers work by building a
 * Chain of values and running it on the active document, while the wheel changes the view
 * directly. Two flags carry state between events: m_selectionChangedByPress lets a left press stop
 * the later Hold from dragging, and m_rightButtonHandled tells the right-button release that the
 * press or hold has already acted. DrawTracker shows coordinates, and CheckRegenAbort asks whether
 * user activity should stop a regeneration.
 */
#include "CFxMainTracker.h"

#include "CFxCommandContext.h"
#include "CFxCommandToken.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxEventFilter.h"
#include "CFxExpressionParser.h"
#include "CFxExpressionParserData.h"
#include "CFxHitTestInfo.h"
#include "CFxHostAppServices.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxMainFrame.h"
#include "CFxModalEventLoop.h"
#include "CFxMouseWheelAccumulator.h"
#include "CFxOverallWindow.h"
#include "CFxSelectionSet.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"
#include "CFxTrackerContext.h"
#include "CFxUI.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserIO.h"
#include "CFxUtils.h"
#include "CFxView.h"
#include "FxMouseHook.h"
#include "FxPersonEscape.h"

#include "OdEdCommand.h"
#include "OdError.h"
#include "OdResBuf.h"

#include <QCoreApplication>
#include <cmath>

namespace {

// Remove flags of the selection set: what leaves the set before a grip edit (erased objects,
// locked and frozen layers, the set's own rules) and before a drag-out (also nested objects).
const int kGripRemoveFlags = 0x71;
const int kDragRemoveFlags = 0x79;
// Commands with this flag keep the current viewport while they run.
const OdInt32 kKeepsViewport = 0x08000000;
const int kNotch = 120;

// Appends items to a chain that ends with the end marker when it is run.
class Chain {
public:
    // The first item becomes the head that is run; later ones are linked behind the current tail,
    // so values reach the command in the order of the calls.
    Chain& Add(OdResBufPtr item) {
        if (m_last.isNull())
            m_first = item;
        else
            m_last->setNext(item.get());
        m_last = item;
        return *this;
    }
    Chain& Text(const char16_t* text) { return Add(OdResBuf::newRb(OdResBuf::kRtString, OdString(text))); }
    Chain& Point(const OdGePoint3d& p) { return Add(OdResBuf::newRb(OdResBuf::kRtPoint3d, p)); }
    Chain& Cancel() { return Add(OdResBuf::newRb(OdResBuf::kRtCancel)); }
    // Runs the chain on the active document, with the view options when asked.
    void Run(bool viewOptions = false) {
        // The end marker is appended here, so a chain is meant for a single Run with nothing added
        // afterwards.
        Add(OdResBuf::newRb(OdResBuf::kRtNone));
        CFxSystemServices* services = GetFxSystemServices();
        if (!services)
            return;
        CFxExpressionParserData options;
        if (viewOptions) {
            for (auto setting :
                 {CFxExpressionParserData::kSuppressSystemOutput,
                  CFxExpressionParserData::kSuppressCommandOutput,
                  CFxExpressionParserData::kSuppressCommandNames, CFxExpressionParserData::kDisableHistory,
                  CFxExpressionParserData::kProhibitSelectionSetModifications,
                  CFxExpressionParserData::kSmartViewModification})
                options.Set(setting, true);
        }
        services->RunCommandChain(&options, m_first);
    }

private:
    OdResBufPtr m_first, m_last;
};

CFxHostAppServices* HostServices(CFxDocument* document) {
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    return database ? dynamic_cast<CFxHostAppServices*>(database->appServices()) : nullptr;
}

CFxUI* UI() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetUI() : nullptr;
}

// 0 none, 1 Shift, 2 Ctrl, 3 both.
int ModifierCode(const CFxHitTestInfo* event) {
    return (event->IsShiftHeld() ? 1 : 0) | (event->IsCtrlHeld() ? 2 : 0);
}

void RunMouseButtonAction(int button, int modifier) {
    if (CFxUI* ui = UI())
        ui->RunMouseButtonAction(button, modifier);
}

bool ShowContextMenu() {
    CFxUI* ui = UI();
    return ui && ui->ShowContextMenu();
}

bool CurrentCommandKeepsViewport(CFxDocument* document) {
    CFxCommandContext* context = document ? document->GetFxCommandContext() : nullptr;
    const CFxCommandToken* token = context ? context->GetCurrentCommandToken() : nullptr;
    const OdEdCommand* command = token ? token->GetCommand() : nullptr;
    return command && (command->flags() & kKeepsViewport) != 0;
}

bool IsCommandActive(CFxDocument* document) {
    CFxCommandContext* context = document ? document->GetFxCommandContext() : nullptr;
    return context ? !context->IsIdle() : document && document->IsCommandActive();
}

// A variable that cannot be read counts as off, so such an error does not leave the event handler.
bool DrawingFlag(CFxDatabase* database, const char16_t* name) {
    try {
        return database && database->getSysVar(OdString(name))->getBool();
    } catch (const OdError&) {
        return false;
    }
}

CFxInputPointManagerImpl* ManagerOf(CFxTrackerContext* context) {
    return context ? dynamic_cast<CFxInputPointManagerImpl*>(context->GetInputPointManager()) : nullptr;
}

// While a request waits for input the left button belongs to it: presses select nothing, move no
// grip and drag nothing out.
bool IsTrackingBlocked(CFxTrackerContext* context, const CFxHitTestInfo* event) {
    CFxInputPointManager* manager = context ? context->GetInputPointManager() : nullptr;
    return event->IsTrackingBlocked() || (manager && manager->IsPending());
}

} // namespace

CFxMainTracker::CFxMainTracker(CFxDocument* document) : CFxTracker("CFxMainTracker"), m_document(document) {}

CFxDocument* CFxMainTracker::EventDocument(const CFxHitTestInfo* event) const {
    return event && event->GetDocument() ? event->GetDocument() : m_document;
}

double CFxMainTracker::WheelZoomFactor(int delta, int zoomFactor, bool reversed) {
    const double t = zoomFactor / 300.0;
    CFxMouseWheelAccumulator* wheel = CFxMouseWheelAccumulator::instance();
    int a = wheel->getAccumulatedDelta(reversed ? -delta : delta, CFxMouseWheelAccumulator::eDrawingView);
    double factor = 1.0;
    while (std::abs(a) >= kNotch) {
        if (a > 0) {
            factor *= 1.0 / (1.0 - t);
            a -= kNotch;
        } else {
            factor *= 1.0 - t;
            a += kNotch;
        }
    }
    // The rest below a notch goes back to the accumulator, so that fine wheel steps add up to a
    // notch over several events.
    wheel->setAccumulatedDelta(a, CFxMouseWheelAccumulator::eDrawingView);
    return factor;
}

// Button codes are bits to match against the hook's flags: 1 left, 2 right, 4 middle. With flags
// 5, left and middle events are armed and right ones are not. An event without a button gives 0
// and is not armed.
bool CFxMainTracker::IsMouseHookArmed(CFxTrackerContext* context, const CFxHitTestInfo* event) const {
    if (IsTrackingBlocked(context, event) || event->IsPickBlocked())
        return false;
    const FxMouseHookState hook = FxQueryMouseHook();
    if (!hook.installed)
        return false;
    using B = CFxHitTestInfo;
    int button = 0;
    if (event->IsButtonPressed(B::kLeftButton) || event->IsButtonReleased(B::kLeftButton))
        button = 1;
    if (event->IsButtonPressed(B::kMiddleButton) || event->IsButtonReleased(B::kMiddleButton))
        button = 4;
    if (event->IsButtonPressed(B::kRightButton) || event->IsButtonReleased(B::kRightButton))
        button = 2;
    return (button & hook.flags) != 0;
}

void CFxMainTracker::SendMouseHook(CFxTrackerContext* context, int button) {
    CFxInputPointManager* manager = context ? context->GetInputPointManager() : nullptr;
    CFxView* view = context ? context->GetView() : nullptr;
    if (!manager || !view)
        return;
    const OdGePoint3d point = manager->GetPrimaryPoint();
    Chain()
        .Text(u"._MOUSEHOOK ")
        .Add(OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(button)))
        .Point(point)
        .Point(view->worldToEye() * point)
        .Run();
}

void CFxMainTracker::Update(CFxTrackerContext* context, CFxHitTestInfo* event) {
    if (!event)
        return;
    // Settled before a handler runs, since the handlers can start commands that change what is
    // waiting for input.
    const bool hookArmed = IsMouseHookArmed(context, event);
    using B = CFxHitTestInfo;
    // The first match wins, so order matters. A left press with Ctrl held skips LeftPress and is
    // tested against the later branches.
    if (event->IsWheelEvent())
        WheelZoom(event);
    else if (event->IsButtonPressed(B::kLeftButton) && !event->IsCtrlHeld())
        LeftPress(context, event, hookArmed);
    else if (event->IsButtonReleased(B::kLeftButton))
        return;
    else if (event->IsCancelKey())
        Cancel(event);
    else if (event->IsButtonPressed(B::kMiddleButton))
        MiddlePress(context, event, hookArmed);
    else if (event->IsDoubleClicked(B::kMiddleButton))
        Chain().Text(u"'._ZOOM").Text(u"_FIT").Run(true);
    else if (event->IsButtonReleased(B::kMiddleButton))
        return;
    else if (event->IsButtonPressed(B::kRightButton))
        RightPress(context, event);
    else if (event->IsButtonReleased(B::kRightButton))
        RightRelease(context, event, hookArmed);
    else if (event->IsDoubleClicked(B::kLeftButton))
        LeftDoubleClick(context, event);
    else if (event->IsContinuousEvent())
        Hold(context, event);
}

void CFxMainTracker::WheelZoom(CFxHitTestInfo* event) {
    CFxDocument* document = EventDocument(event);
    if (!document)
        return;
    CFxOverallWindow* window = CFxOverallWindow::FromWidget(document->GetOverallWindowWidget());
    CFxView* view = window ? window->GetFxViewForZoomPan() : document->GetActiveFxView();
    if (!view)
        return;
    // The view change is bracketed by this call and EndInteractivity; a return added between them
    // would leave the bracket open.
    view->BeginInteractivity();
    CFxDatabase* database = document->GetFxDatabase();
    // Outside a command the zoom starts its own undo record; while a command runs, none is started
    // here.
    if (database && !IsCommandActive(document))
        database->StartUndoRecord(CFxString(u"INTELLIZOOM"));
    CFxHostAppServices* host = HostServices(document);
    // A factor outside its valid range (a host without the variables) zooms by the default.
    const int stored = host ? host->getZOOMFACTOR() : 0;
    const int zoomFactor = stored >= 3 && stored <= 100 ? stored : 60;
    const bool reversed = host && host->getZOOMWHEEL() == 1;
    const double factor = WheelZoomFactor(event->GetWheelDelta(), zoomFactor, reversed);
    // The point under the cursor, on the plane through the target, is kept under the cursor.
    const OdGePoint3d before = view->ScreenToWorld(event->GetScreenX(), event->GetScreenY());
    // Zooming shifts the world point under the cursor, and the pan takes that shift back. Seen
    // from above with the target at 0 and factor 1.25, a cursor at x 10 reads 8 afterwards; the
    // difference is -2, so the view pans by +2 and the cursor is at 10 again.
    view->Zoom(factor);
    const OdGePoint3d after = view->ScreenToWorld(event->GetScreenX(), event->GetScreenY());
    view->Pan(-(view->worldToEye() * (after - before)));
    view->EndInteractivity();
    if (window)
        window->CommitViewChange();
}

void CFxMainTracker::LeftPress(CFxTrackerContext* context, CFxHitTestInfo* event, bool hookArmed) {
    // The event's own document is required here, without falling back on the tracker's, and a
    // press outside the active document is ignored.
    CFxDocument* document = event->GetDocument();
    if (!document || document != ACTIVE_DOCUMENT())
        return;
    CFxSelectionSet* set = document->GetFxSelectionSet();
    // Shift turns picks into toggles unless the set is in remove mode, which takes precedence. The
    // mode is set on each press, so a press without Shift ends toggling.
    if (set)
        set->SetToggleMode(!set->IsRemoveMode() && event->IsShiftHeld());

    // A press in another model-space viewport of a sheet only makes it current.
    CFxView* active = document->GetActiveFxView();
    CFxView* under = context ? context->GetViewAt(event->GetScreenX(), event->GetScreenY()) : nullptr;
    if (active && under && active != under && !active->IsPaperSpace() && !under->IsPaperSpace() &&
        !CurrentCommandKeepsViewport(document)) {
        // This comes before the test for a waiting request, so a press can change the viewport
        // even while a point is being asked for.
        try {
            if (CFxDatabase* database = document->GetFxDatabase())
                database->setSysVar(
                    OdString(u"CVPORT"),
                    OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(under->GetViewportNumber())).get());
        } catch (const OdError&) {
            // A viewport the drawing refuses to make current stays as it is.
        }
        return;
    }
    // A press on the paper outside the viewport worked in picks nothing: its point would be taken
    // through the viewport, at a place the viewport does not show.
    if (active && under && active != under && !active->IsPaperSpace() && under->IsPaperSpace())
        return;
    CFxHostAppServices* host = HostServices(document);
    // With PICKFIRST on, an armed hook gets no left press and the press goes on to grips and
    // selection; a missing host counts as PICKFIRST off.
    if (hookArmed && !(host && host->getPICKFIRST())) {
        SendMouseHook(context, CFxHitTestInfo::kLeftButton);
        return;
    }
    if (IsTrackingBlocked(context, event) || event->IsPickBlocked())
        return;
    CFxInputPointManagerImpl* manager = ManagerOf(context);
    OdGePoint3d grip;
    // A hot grip claims the press: even when Shift is held or the set ends up empty, nothing is
    // selected.
    if (manager && manager->GetGripPoint(grip)) {
        CFxUserIO* io = document->GetFxUserIO();
        if (io)
            io->FireEndQuiescentState();
        if (!event->IsShiftHeld() && set) {
            set->RemoveByFlags(kGripRemoveFlags, io, false);
            if (set->GetCount() > 0) {
                // Asked again because the removal above can take out the object that owned the hot
                // grip, and the main selection set then clears the grip point. The remaining
                // objects are moved without one.
                if (manager->GetGripPoint(grip))
                    Chain().Text(u"._SNAPGRIP ").Point(grip).Run();
                else
                    Chain().Text(u"._GRIP_MOVE ").Run();
            }
        }
        // Reached whether or not Shift was held or members remained, so this notice stays paired
        // with FireEndQuiescentState above.
        if (io)
            io->FireBeginQuiescentState();
        return;
    }
    if (event->IsSelectionBlocked())
        return;
    // Cleared before the pick and set again if the member total changes, for example from 2 to 3.
    // Hold then refuses to drag, so the press that selects an object does not also drag it out.
    m_selectionChangedByPress = false;
    const unsigned before = set ? set->GetTotal() : 0;
    CFxInputPointManager* points =
        context ? context->GetInputPointManager() : document->GetFxInputPointManager();
    // Objects are picked where the cursor is, not at the grid point that SNAPMODE would take.
    Chain().Text(u"._MAINSELECT ").Point(points ? points->GetPickPoint() : OdGePoint3d()).Run();
    // Fetched again, since the command may have given the document another set.
    CFxSelectionSet* after = document->GetFxSelectionSet();
    if (after && after->GetTotal() != before)
        m_selectionChangedByPress = true;
    event->Acknowledge();
}

// Looks from the innermost event loop outwards and lets the first one of this document decide.
// Without such a loop no answer was taken, and Cancel runs its cancel chain.
bool CFxMainTracker::AnswerTaken(CFxDocument* document) {
    const CFxEventFilter* filter = CFxEventFilter::GetInstance();
    if (!filter)
        return false;
    const std::vector<CFxModalEventLoop*>& loops = filter->GetLoops();
    for (auto loop = loops.rbegin(); loop != loops.rend(); ++loop)
        if ((*loop)->GetDocument() == document)
            return (*loop)->IsDone();
    return false;
}

// Entries typed after the request took its answer and before Escape (Enter and Escape typed at once
// with it) wait for the command's next request. Escape gives them up, as it gives up what a poll
// held: the command it ends would otherwise leave them to the next prompt (an Enter that repeats
// the command just cancelled).
void CFxMainTracker::DropTypedAhead(CFxDocument* document) {
    // The walk starts behind the current parser, whose own buffer is left alone.
    CFxInputPointManager* points = document->GetFxInputPointManager();
    CFxExpressionParser* parser = points ? points->GetParameterParser() : nullptr;
    for (CFxExpressionParser* next = parser ? parser->GetNextParser() : nullptr; next;
         next = next->GetNextParser())
        next->ClearBuffer();
}

void CFxMainTracker::Cancel(CFxHitTestInfo* event) {
    CFxDocument* document = EventDocument(event);
    CFxSystemServices* services = GetFxSystemServices();
    if (!document || !services)
        return;
    CFxCommandContext* context = document->GetFxCommandContext();
    if (context)
        context->SetRepeatFlag(false);
    // Counted as the person's Escape, as one polled during long work is: a script whose command
    // this cancels stops as the person chose, without failing.
    FxNoteEscapePressed();
    // A request that waits takes the cancel as its answer; a running command is ended by it. One
    // that took its answer already (Enter and Escape typed at once) leaves it to the command,
    // whose next poll or request takes it.
    if (AnswerTaken(document)) {
        FxKeepEscapeForCommand();
        DropTypedAhead(document);
    } else
        Chain().Cancel().Run();
    // Tested after the cancel chain has run, so a command that has ended by then counts as gone
    // and the notice is printed.
    if (context && context->IsIdle()) {
        const QString text = QCoreApplication::translate("CFxMainTracker", "Cancel");
        services->Print(CFxUtils::quoteString(CFxString(text), true), document);
        if (CFxUserIO* io = document->GetFxUserIO()) {
            io->FireEndQuiescentState();
            io->FireBeginQuiescentState();
        }
    }
    if (document->IsEntitySelectionActive())
        return;
    if (CFxSelectionSet* set = document->GetFxSelectionSet()) {
        // Clear drops the members and grips; OnSelectionEnded then lets the base class finish and
        // tells the input point manager of the change.
        set->Clear();
        set->OnSelectionEnded();
    }
}

void CFxMainTracker::MiddlePress(CFxTrackerContext* context, CFxHitTestInfo* event, bool hookArmed) {
    if (hookArmed) {
        SendMouseHook(context, CFxHitTestInfo::kMiddleButton);
        return;
    }
    // Modifiers go before the pan setting: Shift or Ctrl with the middle button runs its assigned
    // action even when MBUTTONPAN is on.
    const int modifier = ModifierCode(event);
    if (modifier != 0) {
        RunMouseButtonAction(3, modifier);
        return;
    }
    CFxHostAppServices* host = HostServices(EventDocument(event));
    if (host && host->getMBUTTONPAN() == 0) {
        RunMouseButtonAction(3, 0);
        return;
    }
    CFxView* view = context ? context->GetView() : nullptr;
    // A view that forbids panning starts no pan, yet the press is still acknowledged.
    if (!view || !view->IsNoPan())
        Chain().Text(u"'._PAN").Run(true);
    event->Acknowledge();
}

void CFxMainTracker::RightPress(CFxTrackerContext* context, CFxHitTestInfo* event) {
    // Each press starts afresh; this also clears a flag left over when RightRelease returned early
    // for the mouse hook.
    m_rightButtonHandled = false;
    const int modifier = ModifierCode(event);
    if (modifier != 0) {
        m_rightButtonHandled = true;
        RunMouseButtonAction(2, modifier);
    }
    // Stopping the timer keeps a button that has already run its action from going on to Hold.
    if (m_rightButtonHandled)
        if (CFxInputPointManagerImpl* manager = ManagerOf(context))
            manager->StopContinuousEventTimer();
}

void CFxMainTracker::RightRelease(CFxTrackerContext* context, CFxHitTestInfo* event, bool hookArmed) {
    if (hookArmed) {
        SendMouseHook(context, CFxHitTestInfo::kRightButton);
        return;
    }
    if (!m_rightButtonHandled) {
        CFxHostAppServices* host = HostServices(EventDocument(event));
        // The default 11 is binary 1011, with neither 0x20 nor 0x10 set, so without host services
        // a right click asks for the context menu.
        const int menu = host ? host->getSHORTCUTMENU() : 11;
        if (menu & 0x20) {
            // Right clicks are left to the drawing aids.
        } else if (menu & 0x10) {
            // With bit 0x10 a short click enters a space, and the menu is left to Hold for a
            // button kept down.
            Chain().Text(u" ").Run();
        } else if (!ShowContextMenu()) {
            RunMouseButtonAction(2, 0);
        }
    }
    m_rightButtonHandled = false;
}

void CFxMainTracker::LeftDoubleClick(CFxTrackerContext* context, CFxHitTestInfo* event) {
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxView* active = document ? document->GetActiveFxView() : nullptr;
    CFxView* under = context ? context->GetViewAt(event->GetScreenX(), event->GetScreenY()) : nullptr;
    // A change between paper and model space takes a double click; two model-space viewports need
    // nothing here, since LeftPress switches those on a single press.
    if (active && under && active != under) {
        const OdInt16 number = OdInt16(under->GetViewportNumber());
        if (under->IsPaperSpace()) {
            // The two cancels end what is running before the viewport is set. The return below
            // keeps this double click from also starting an edit.
            if (!CurrentCommandKeepsViewport(document))
                Chain()
                    .Cancel()
                    .Cancel()
                    .Text(u"CVPORT")
                    .Add(OdResBuf::newRb(OdResBuf::kRtInt16, number))
                    .Run();
            return;
        }
        // MODELMODE comes before CVPORT, so paper space is left before the viewport is made
        // current. Control then goes on to the double-click edit.
        if (active->IsPaperSpace() && !CurrentCommandKeepsViewport(document))
            Chain()
                .Cancel()
                .Cancel()
                .Text(u"._MODELMODE")
                .Text(u"CVPORT")
                .Add(OdResBuf::newRb(OdResBuf::kRtInt16, number))
                .Run();
    }
    CFxHostAppServices* host = HostServices(document);
    if (host && host->getDBLCLKEDIT() != 0)
        if (CFxUI* ui = UI())
            ui->RunDoubleClickAction();
}

void CFxMainTracker::Hold(CFxTrackerContext* context, CFxHitTestInfo* event) {
    if (event->IsButtonHeld(CFxHitTestInfo::kRightButton)) {
        CFxHostAppServices* host = HostServices(EventDocument(event));
        if (!host || !(host->getSHORTCUTMENU() & 0x10))
            return;
        // Set before the menu opens, so a release that arrives while it is open enters no space.
        // If the fallback action runs instead, the flag stays set for that release.
        m_rightButtonHandled = true;
        if (ShowContextMenu())
            m_rightButtonHandled = false;
        else
            RunMouseButtonAction(2, 0);
        return;
    }
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxSelectionSet* set = document ? document->GetFxSelectionSet() : nullptr;
    CFxInputPointManagerImpl* manager = ManagerOf(context);
    OdGePoint3d grip;
    // A drag starts from a press that left the selection unchanged, with the button still down,
    // members in the set, no waiting request and no hot grip.
    if (m_selectionChangedByPress || !event->IsButtonHeld(CFxHitTestInfo::kLeftButton) ||
        IsTrackingBlocked(context, event) || !set || set->GetCount() == 0 || !manager ||
        manager->GetGripPoint(grip))
        return;
    CFxDatabase* database = document->GetFxDatabase();
    // The manager's primary point is the base only when SNAPMODE and GRIDMODE are both on; with
    // either off, the drag starts from the continuous event's own point.
    const bool snapped = DrawingFlag(database, u"SNAPMODE") && DrawingFlag(database, u"GRIDMODE");
    const OdGePoint3d base =
        snapped ? manager->GetPrimaryPoint() : manager->GetHitTestInfoImpl()->GetCountinuousEventPoint();
    StartGeometryDrag(base);
}

void CFxMainTracker::FinalUpdate(CFxTrackerContext*, CFxHitTestInfo* event) {
    if (event && !event->GetDragData().IsEmpty())
        event->Acknowledge();
}

void CFxMainTracker::DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const {
    if (!event || !event->IsCoordinatesRefresh() || !context)
        return;
    CFxInputPointManager* manager = context->GetInputPointManager();
    CFxDocument* document = EventDocument(event);
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    CFxStatusBar* bar = frame ? frame->GetFxStatusBar() : nullptr;
    CFxHostAppServices* host = HostServices(document);
    if (!manager || !bar || !host)
        return;
    const OdGePoint3d p = manager->GetRubberLinePoint();
    OdGePoint3d u = p;
    CFxDatabase* database = document->GetFxDatabase();
    // Without a units formatter u stays equal to p, so the point is shown unconverted.
    if (CFxUnitsFormatter* units = database ? database->GetUnitsFormatter() : nullptr)
        units->PointToUCS(u, p);
    const int coords = host->getCOORDS();
    OdGePoint3d base;
    // COORDS 0 refreshes the display while the left button is held, 2 passes the base point along
    // for a relative display, and 2 without a base point falls through to the plain display of 1.
    if (coords == 0) {
        if (event->IsButtonHeld(CFxHitTestInfo::kLeftButton))
            bar->ShowCoordinates(u, false, nullptr);
    } else if (coords == 2 && manager->GetBasePoint(base)) {
        bar->ShowCoordinates(p, true, &base);
    } else if (coords == 1 || coords == 2) {
        bar->ShowCoordinates(u, false, nullptr);
    }
}

bool CFxMainTracker::CheckRegenAbort(const CFxInputPointManager*) const {
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxOverallWindow* window =
        document ? CFxOverallWindow::FromWidget(document->GetOverallWindowWidget()) : nullptr;
    CFxUI* ui = UI();
    if (!window || !ui)
        return false;
    // Another set of activity checks applies while the scene is being updated than at other times;
    // the UI's answer is returned unchanged.
    if (window->IsSceneUpdatingActive())
        return ui->CheckUserActivity(false, true, false, false);
    return ui->CheckUserActivity(true, false, true, true);
}
