#pragma once
// The hit-test information of a document's drawing views, filled from the view widget's events:
// mouse moves, presses, releases, double-clicks, the wheel, keys and drags of geometry. It knows
// its document from the start; once uninitialised it takes no more events.

#include "CFxHitTestInfo.h"

class QEvent;
class QMimeData;

class CFxHitTestInfoImpl : public CFxHitTestInfo {
public:
    void SetDocument(CFxDocument* document) { m_document = document; }
    // Forgets the document and the current event: later events are dropped.
    void Uninit();

    // Takes an input event of the view widget; false (and the record unchanged) for any other
    // event.
    bool SetFromEvent(const QEvent* event);
    // The hold timer fired: a continuous event at the last position with the buttons still held.
    void SetContinuousEvent();
    // A program event (the begin or end of a request): nothing is pressed, released or typed.
    void SetProgramEvent();

    // The cursor point where the held button went down: the base point of a drag-out.
    const OdGePoint3d& GetCountinuousEventPoint() const { return m_continuousPoint; }
    void SetContinuousEventPoint(const OdGePoint3d& point) { m_continuousPoint = point; }
    // A tracker took the current key: the command line is to leave it alone.
    bool GetSkipKeyboardInput() const { return m_skipKeyboard; }
    // Whether the event carried a position (pointer, wheel, drag and continuous events).
    bool HasPosition() const;
    // The drawing point under the pointer changed without a pointer event (the view moved under
    // it): the coordinates shown follow at the next drawing of the trackers.
    void RefreshCoordinates() { m_coordinatesRefresh = true; }

    // Reads geometry-drag data; false (and data untouched) when the data is not in that form or
    // is damaged.
    static bool ReadDragData(const QMimeData* mime, FxGeometryDragData& data);

private:
    void StartEvent(EventKind kind);
    void SetModifiers(int modifiers);
    void SetPosition(int x, int y);

    OdGePoint3d m_continuousPoint;
};
