#pragma once
// The current input event of a document's drawing views as trackers see it: what kind of event it
// is, which buttons went down, up or are held, the modifier keys, the key text, the window
// position, the document, and the data of geometry being dragged into a view. The render library
// fills it from the view widget's events; trackers only read it, acknowledge it, or mark a key
// as taken.

#include "CFxString.h"
#include "OdGePoint3d.h"

#include <cstdint>
#include <vector>

class CFxDocument;

// Geometry dragged into a view from a drawing view (this process or another): the addresses that
// name the source drawing and its objects are kept as numbers and only ever compared.
struct FxGeometryDragData {
    std::uint64_t sourceDatabase = 0;
    std::vector<std::uint64_t> objectIds;
    CFxString fileName;
    OdGePoint3d basePoint;
    // The addresses were written by this process; from any other they name nothing here.
    bool fromThisProcess = false;
    bool IsEmpty() const { return sourceDatabase == 0; }
};

class CFxHitTestInfo {
public:
    enum EventKind {
        kNoEvent,
        kPointerEvent,
        kKeyEvent,
        kWheelEvent,
        // Produced by the input point manager when a button is held still for a while.
        kContinuousEvent,
        kDragEvent,
        // A program event such as the begin or end of an input request.
        kProgramEvent,
    };
    // The bit values also serve as button masks.
    enum Button { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };

    virtual ~CFxHitTestInfo() = default;

    EventKind GetEventKind() const { return m_kind; }
    bool IsPointerEvent() const { return m_kind == kPointerEvent; }
    bool IsKeyEvent() const { return m_kind == kKeyEvent; }
    bool IsWheelEvent() const { return m_kind == kWheelEvent; }
    bool IsContinuousEvent() const { return m_kind == kContinuousEvent; }
    // One notch of a wheel is 120.
    int GetWheelDelta() const { return m_wheelDelta; }

    bool IsButtonPressed(Button button) const { return (m_pressed & button) != 0; }
    bool IsButtonReleased(Button button) const { return (m_released & button) != 0; }
    bool IsDoubleClicked(Button button) const { return (m_doubleClicked & button) != 0; }
    bool IsButtonHeld(Button button) const { return (m_held & button) != 0; }
    int GetHeldButtons() const { return m_held; }
    bool IsShiftHeld() const { return m_shift; }
    bool IsCtrlHeld() const { return m_ctrl; }
    // Escape.
    bool IsCancelKey() const { return m_kind == kKeyEvent && m_cancelKey; }
    const CFxString& GetKeyText() const { return m_keyText; }

    // The position in view-widget pixels.
    int GetScreenX() const { return m_x; }
    int GetScreenY() const { return m_y; }
    void GetScreenPosition(int& x, int& y) const {
        x = m_x;
        y = m_y;
    }
    CFxDocument* GetDocument() const { return m_document; }

    // True when the cursor moved (or a button changed) and position displays should follow.
    bool IsCoordinatesRefresh() const { return m_coordinatesRefresh; }
    // While tracking is blocked a left press does nothing and no hold starts a drag; while picking
    // is blocked a left press selects nothing. Set by whoever owns the block (grips, snaps).
    bool IsTrackingBlocked() const { return m_trackingBlocked; }
    bool IsPickBlocked() const { return m_pickBlocked; }
    bool IsSelectionBlocked() const { return m_selectionBlocked; }
    void SetTrackingBlocked(bool blocked) { m_trackingBlocked = blocked; }
    void SetPickBlocked(bool blocked) { m_pickBlocked = blocked; }
    void SetSelectionBlocked(bool blocked) { m_selectionBlocked = blocked; }

    // A tracker that acted on the event says so; the widget then takes the event.
    void Acknowledge() { m_acknowledged = true; }
    bool IsAcknowledged() const { return m_acknowledged; }
    // A tracker takes the current key event for itself: the command line then leaves it alone.
    void PrepareEvent() {
        if (m_kind == kKeyEvent)
            m_skipKeyboard = true;
    }

    const FxGeometryDragData& GetDragData() const { return m_dragData; }

protected:
    EventKind m_kind = kNoEvent;
    int m_wheelDelta = 0;
    int m_pressed = 0;
    int m_released = 0;
    int m_doubleClicked = 0;
    int m_held = 0;
    bool m_shift = false;
    bool m_ctrl = false;
    bool m_cancelKey = false;
    CFxString m_keyText;
    int m_x = 0;
    int m_y = 0;
    CFxDocument* m_document = nullptr;
    bool m_coordinatesRefresh = false;
    bool m_trackingBlocked = false;
    bool m_pickBlocked = false;
    bool m_selectionBlocked = false;
    bool m_acknowledged = false;
    bool m_skipKeyboard = false;
    FxGeometryDragData m_dragData;
};
