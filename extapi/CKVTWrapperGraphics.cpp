// Temporary graphics, dragging, redraws and the views and viewports of documents.
#include "CKVTWrapper.h"
#include "OdDbBlockTableRecord.h"

#include "CFxDatabase.h"
#include "CFxDisplayDevice.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxGsModel.h"
#include "CFxHostAppServices.h"
#include "CFxInputPointManager.h"
#include "CFxKVTDragGenTracker.h"
#include "CFxKeywordsResolver.h"
#include "CFxPickboxCursor.h"
#include "CFxSelectionSet.h"
#include "CFxSystemServices.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserIO.h"
#include "CFxUserImageTracker.h"
#include "CFxView.h"
#include "FxApiPeriphery.h"
#include "OdAbstractViewPE.h"
#include "OdDbEntity.h"
#include "OdDbLayout.h"
#include "OdError.h"
#include "OdGeExtents3d.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// DragGenW compares the status of a point request with this value and passes it on when the typed
// text turns out to be one of the keywords.
constexpr int kRtKeyword = -5005;
constexpr int kRtString = 5005;
constexpr int kColorItem = 5003;
constexpr int kPoint2d = 5002;
constexpr int kPoint3d = 5009;
// Chains from extensions are walked at most this far: a chain that loops never ends.
constexpr int kMaxChainItems = 1000000;

bool IsPointItem(const kvt_resbufW& item) {
    return item.restype == kPoint2d || item.restype == kPoint3d;
}

// Null when there are no system services, so callers must test the result before they look for
// documents or add reactors.
CFxDocumentManager* DocumentManager() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetDocumentManager() : nullptr;
}

// The two numbers that each redraw mode hands to the graphics model (highlight to set, to drop).
struct RedrawFlags {
    int set;
    int clear;
};

// Mode 3, for example, gives {2, 0}: the graphics model is told to set 2 and drop nothing, and
// mode 4 gives {0, 2}, its reverse. Modes 1 and 2 pair up in the same way with the value 1. A mode
// outside 1 to 4 gives {0, 0}, which still reaches the model but asks for no change of highlight.
RedrawFlags FlagsOfMode(int mode) {
    switch (mode) {
    case 1:
        return {0, 1};
    case 2:
        return {1, 0};
    case 3:
        return {2, 0};
    case 4:
        return {0, 2};
    default:
        return {0, 0};
    }
}

// Where temporary vectors go: the document's point manager, with the units formatter of its input
// that turns user coordinates into world ones. No manager without a drawing, input or manager.
struct VectorTarget {
    CFxInputPointManager* manager = nullptr;
    CFxUnitsFormatter* units = nullptr;

    // Starts from a copy of the input, so without a formatter the user coordinates come back
    // unchanged as world ones.
    OdGePoint3d World(const OdGePoint3d& ucs) const {
        OdGePoint3d world = ucs;
        if (units)
            units->PointFromUCS(world, ucs);
        return world;
    }
};

// Gathers all the preconditions of GrDraw and GrVecsW in one place, so both test only the manager
// of the result. The formatter may still be null in a usable target; World copes with that.
VectorTarget VectorTargetOf(CKVTWrapper& api) {
    CFxDocument* document = api.GetDocument();
    CFxUserIO* input = api.GetUserIO();
    CFxInputPointManager* manager = document ? document->GetFxInputPointManager() : nullptr;
    if (!api.GetDatabaseIfAny() || !input || !manager)
        return {};
    return {manager, input->GetUnitsFormatter()};
}

} // namespace

// Bit 1 of DEVOPTIONS switches the whole operation off: the temporary vectors then stay as well.
// Otherwise the vectors are dropped before the repaint, because a repaint that came first would
// show them once more. A document without a display device redraws itself instead.
void CKVTWrapper::RedrawDisplay() {
    CFxHostAppServices* host = FxApiHostServices();
    if (!m_document || !host || (host->getDEVOPTIONS() & 1) != 0)
        return;
    if (CFxInputPointManager* manager = m_document->GetFxInputPointManager())
        manager->ClearGrVecs();
    if (CFxDisplayDevice* device = m_document->GetFxDisplayDevice())
        device->Redraw();
    else
        m_document->Redraw();
}

// Redraws one entity in the given mode, or the whole display when the name resolves to no object
// or the mode is 0. Both of those cases count as success; kRtError is left for a wrapper without a
// drawing.
int CKVTWrapper::Redraw(const int64_t* entity, int mode) {
    ClearError();
    CFxDatabase* drawing = GetDatabaseIfAny();
    if (!drawing)
        return kRtError;
    OdDbObjectId id;
    if (GetObjectId(entity, id) != kRtNorm || mode == 0) {
        RedrawDisplay();
        return kRtNorm;
    }
    const RedrawFlags flags = FlagsOfMode(mode);
    const OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    // An id can be valid and its object still fail to open, as with an erased one. The model then
    // gets a null id instead of the id of something it cannot read, along with the same flags.
    if (CFxGsModel* model = drawing->GetGsModel())
        model->RedrawEntity(object.isNull() ? OdDbObjectId() : id, flags.set, flags.clear, -1);
    return kRtNorm;
}

// Needs only a drawing to succeed: a document without a display device has nothing to regenerate
// and still gives kRtNorm.
int CKVTWrapper::RegenView() {
    ClearError();
    if (!GetDatabaseIfAny())
        return kRtError;
    if (CFxDisplayDevice* device = m_document->GetFxDisplayDevice())
        device->Regen(nullptr);
    return kRtNorm;
}

// Adds one temporary vector to the document's point manager. The vector stays there until it is
// cleared, for instance by RedrawDisplay. Both ends are given in user coordinates and stored in
// world ones.
int CKVTWrapper::GrDraw(const double* from, const double* to, int color, int highlight) {
    ClearError();
    const VectorTarget target = VectorTargetOf(*this);
    if (!target.manager)
        return kRtError;
    auto toWorld = [&](const double* point) {
        OdGePoint3d ucs;
        GetPoint3D(point, ucs);
        return target.World(ucs);
    };
    target.manager->AddGrVecsVector(m_document->GetActiveFxView(), color, toWorld(from), toWorld(to),
                                    highlight);
    return kRtNorm;
}

// Converts the chain, lets GrVecsW do the work and frees the wide copy whatever the status. The
// caller keeps its own chain. A null chain stays null and so draws nothing.
int CKVTWrapper::GrVecsA(const kvt_resbufA* chain, const kvt_matrix matrix) {
    kvt_resbufW* wide = chain ? ConvertToW(chain) : nullptr;
    const int status = GrVecsW(wide, matrix);
    FreeResbufChainW(wide);
    return status;
}

// Reads the chain as a run of items in which points pair up into separate vectors, not into a
// polyline: points A, B, C, D give A-B and C-D. A point left without a partner at the end draws
// nothing. An item of another kind stops the walk with kRtError, but the vectors added before it
// remain.
int CKVTWrapper::GrVecsW(const kvt_resbufW* chain, const kvt_matrix matrix) {
    ClearError();
    const VectorTarget target = VectorTargetOf(*this);
    if (!target.manager)
        return kRtError;
    // Stays the identity when no matrix is given, so the points then go through the same path
    // unchanged.
    OdGeMatrix3d transform;
    if (matrix)
        GetMatrix3D(matrix, transform);
    // The matrix works on the user coordinates, and the result is turned into world ones
    // afterwards. Swapping the two steps would move the vectors whenever the user coordinate
    // system is not the world one.
    auto toWorld = [&](const OdGePoint3d& point) { return target.World(transform * point); };
    CFxInputPointManager* manager = target.manager;
    // The color holds until the next color item and is read when a vector is completed, not when
    // it is started. With the chain point A, color 3, point B, the vector A-B is drawn in 3, not
    // in 7.
    int color = 7;
    bool open = false;
    OdGePoint3d start;
    int walked = 0;
    for (const kvt_resbufW* item = chain; item; item = item->next) {
        // Counts color items too, so a looping chain without any points also ends: item 1000001 is
        // refused.
        if (++walked > kMaxChainItems)
            return kRtError;
        if (item->restype == kColorItem) {
            color = item->value.shortValue;
            continue;
        }
        if (!IsPointItem(*item))
            return kRtError;
        const OdGePoint3d point(item->value.point[0], item->value.point[1], item->value.point[2]);
        if (!open) {
            start = point;
            open = true;
            continue;
        }
        manager->AddGrVecsVector(m_document->GetActiveFxView(), color, toWorld(start), toWorld(point), 0);
        open = false;
    }
    return kRtNorm;
}

int CKVTWrapper::GrTextA(const char* text, int box, int highlight) {
    const CFxString wide = AnsiArgToString(text);
    return GrTextW(wide.c_str(), box, highlight);
}

int CKVTWrapper::GrTextW(const char16_t*, int, int) {
    ClearError();
    return kRtError;
}

// Reads the point manager's primary point in world coordinates and hands it back in user ones. The
// caller's array is written only after the conversion has succeeded, so it keeps its old content
// on failure.
int CKVTWrapper::GetCurrMousePos(double* point) {
    ClearError();
    CFxDatabase* drawing = GetDatabaseIfAny();
    CFxInputPointManager* manager = m_document ? m_document->GetFxInputPointManager() : nullptr;
    if (!drawing || !manager || !point)
        return kRtError;
    const OdGePoint3d world = manager->GetPrimaryPoint();
    OdGePoint3d ucs;
    const int converted = WorldToUcs(*drawing, world, ucs);
    if (converted != kRtNorm)
        return converted;
    GetPointKVT(ucs, point);
    return kRtNorm;
}

int CKVTWrapper::DragGenA(const int64_t* set, const char* prompt, int cursor, kvt_drag_callback callback,
                          double* point) {
    const CFxString wide = AnsiArgToString(prompt);
    return DragGenW(set, wide.c_str(), cursor, callback, point);
}

// Asks the user for a point while a tracker drags the selection set through the extension's
// callback. The call returns once the request for the point has ended. The set must be registered
// with this wrapper and the callback given, or no request is started.
int CKVTWrapper::DragGenW(const int64_t* set, const char16_t* prompt, int cursor, kvt_drag_callback callback,
                          double* point) {
    if (!point)
        return RefuseNull();
    ClearError();
    CFxUserIO* input = GetUserIO();
    if (!GetDatabaseIfAny() || !input || InputHeldElsewhere())
        return kRtError;
    CFxSelectionSet* registered = m_selectionSets.Lookup(set);
    if (!registered || !callback)
        return kRtError;

    // The tracker and the pickbox are locals whose addresses go into the list, so they must
    // outlive the GetPoint call below. The list must not be kept beyond it.
    CFxKVTDragGenTracker tracker(registered, callback);
    CFxPickboxCursor pickbox;
    std::vector<CFxTracker*> trackers{&tracker};
    // Cursor 1 asks the tracker for a regeneration, cursor 2 adds the pickbox to the trackers, and
    // any other value leaves the plain cursor.
    if (cursor == 1)
        tracker.RequestRegen();
    else if (cursor == 2)
        trackers.push_back(&pickbox);

    const CFxString shown = PrepareRequestPrompt(prompt ? CFxString(prompt) : CFxString());
    OdGePoint3d picked;
    int status =
        input->GetPoint(shown, nullptr, nullptr, &picked, nullptr, CFxString(), false, &trackers, nullptr);
    // The point is written before the status is judged, so the caller's array changes even on
    // cancel. It then holds the origin if the request never set a point.
    if (point)
        GetPointKVT(picked, point);

    // The tracker's own failure comes before the status of the request: even a picked point is
    // reported as kRtCancel when the tracker ended in error.
    if (tracker.GetResult() == kRtError)
        return kRtCancel;
    // The request gives one status for typed words, and the text is looked up here to tell them
    // apart. A match with a current keyword gives kRtKeyword; other text gives kRtString, and so
    // does a missing resolver.
    if (status == kRtKeyword) {
        CFxKeywordsResolver* keywords = input->GetKeywordsResolver();
        CFxString keyword;
        std::vector<int> indices;
        const bool isKeyword = keywords && keywords->FindKeyword(input->GetInputText(), keyword, indices);
        return isKeyword ? kRtKeyword : kRtString;
    }
    // Narrows whatever else the request may return, so that callers see only the documented kinds
    // of outcome: a point, a keyword, a string, a cancel or an error.
    if (status != kRtNorm && status != kRtCancel && status != kRtError)
        status = kRtError;
    return status;
}

int CKVTWrapper::GrPolylineA(int mode, const kvt_resbufA* chain) {
    kvt_resbufW* wide = chain ? ConvertToW(chain) : nullptr;
    const int status = GrPolylineW(mode, wide);
    FreeResbufChainW(wide);
    return status;
}

// Sets the rubber band from a chain of up to two points in user coordinates. Unlike GrVecsW it
// accepts no color items. An empty chain is valid and passes the mode with no points. The points
// are gathered first, so a refused chain leaves the current drag mode as it was.
int CKVTWrapper::GrPolylineW(int mode, const kvt_resbufW* chain) {
    ClearError();
    CFxUserIO* input = GetUserIO();
    CFxInputPointManager* manager = m_document ? m_document->GetFxInputPointManager() : nullptr;
    if (!GetDatabaseIfAny() || !input || !manager)
        return kRtError;
    CFxUnitsFormatter* units = input->GetUnitsFormatter();
    std::vector<OdGePoint3d> points;
    for (const kvt_resbufW* item = chain; item; item = item->next) {
        // The rubber band has two points at most: a longer chain is refused whole.
        if (!IsPointItem(*item) || points.size() == 2)
            return kRtError;
        const OdGePoint3d ucs(item->value.point[0], item->value.point[1], item->value.point[2]);
        OdGePoint3d world = ucs;
        // Without a formatter the coordinates are used as they are, but a conversion that fails
        // refuses the whole chain.
        if (units && units->PointFromUCS(world, ucs) != kRtNorm)
            return kRtError;
        points.push_back(world);
    }
    if (!m_document->GetActiveFxView())
        return kRtError;
    // The pointers lead into the local vector and hold only during this call. Their absence tells
    // the manager how many points were given: one point passes an address and a null.
    return manager->SetDragMode(mode, points.size() > 0 ? &points[0] : nullptr,
                                points.size() > 1 ? &points[1] : nullptr);
}

// Ends what GrPolylineW set up by asking for mode -1 without points. It needs the same active
// view, although it passes no coordinates.
int CKVTWrapper::GrClear() {
    ClearError();
    CFxInputPointManager* manager = m_document ? m_document->GetFxInputPointManager() : nullptr;
    if (!GetDatabaseIfAny() || !manager || !m_document->GetActiveFxView())
        return kRtError;
    return manager->SetDragMode(-1, nullptr, nullptr);
}

// Sets the camera of a numbered document's active view. All arguments are checked before the view
// is touched. Numbers no camera could use set KVT_ERRNO_BAD_VALUE, while a document or view that
// cannot be reached gives just kRtError.
int CKVTWrapper::Set3dView(int documentNumber, int viewIndex, const double* direction, const double* up,
                           const double* point, double height) {
    if (!direction || !up || !point)
        return RefuseNull();
    ClearError();
    OdGeVector3d viewDirection, upVector;
    OdGePoint3d at;
    if (GetPoint3D(direction, viewDirection) != kRtNorm || GetPoint3D(up, upVector) != kRtNorm ||
        GetPoint3D(point, at) != kRtNorm)
        return kRtError;
    // A view needs a direction, an up vector and a height it can take; it is never set only in part.
    const auto finite = [](double x, double y, double z) {
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
    };
    // The comparison with zero alone would let an infinite height through, and the length tests
    // say nothing reliable about vectors with a NaN in them, so finiteness is tested for each
    // number.
    if (!finite(viewDirection.x, viewDirection.y, viewDirection.z) ||
        !finite(upVector.x, upVector.y, upVector.z) || !finite(at.x, at.y, at.z) ||
        viewDirection.isZeroLength() || upVector.isZeroLength() || !std::isfinite(height) || height <= 0.0)
        return RefuseWith(KVT_ERRNO_BAD_VALUE);
    viewDirection.normalize(OdGeTol(1e-10, 1e-10));
    CFxDocumentManager* manager = DocumentManager();
    // The range is checked before the cast to 16 bits. Otherwise 65537 would wrap to 1 and change
    // the view of the wrong document.
    if (!manager || documentNumber < -32768 || documentNumber > 32767)
        return kRtError;
    CFxDocument* document = manager->GetDocumentByNumber(static_cast<std::int16_t>(documentNumber));
    // The document's views are reached through its active view: index 0.
    CFxView* view = document && document->GetFxDatabase() && document->GetFxDisplayDevice() && viewIndex == 0
                        ? document->GetActiveFxView()
                        : nullptr;
    // Also protects the division below: a view without height has no aspect ratio.
    if (!view || view->GetFieldHeight() <= 0.0)
        return kRtError;
    // Keeps the proportions of the window, since the caller gives only a height. A field of 200 by
    // 100 has the aspect 2, so a height of 50 gives a camera width of 100.
    const double aspect = view->GetFieldWidth() / view->GetFieldHeight();
    // The view looks at the point along the direction: the view's own direction points from the
    // point back to the eye, and the up vector is the screen's up.
    view->BeginViewChange();
    view->SetCamera(at, -viewDirection, upVector, height * aspect, height);
    view->EndViewChange();
    // The window shows the new view now, not at the next mouse move over it.
    document->Redraw();
    return kRtNorm;
}

int CKVTWrapper::SetViewportConfigA(const kvt_resbufA* chain, int index) {
    kvt_resbufW* wide = chain ? ConvertToW(chain) : nullptr;
    const int status = SetViewportConfigW(wide, index);
    FreeResbufChainW(wide);
    return status;
}

// Checks the chain, the kind of layout and the index before it changes the viewport table, so
// these refusals leave the drawing as it was. Then TblModW applies the chain, and the current
// viewport is set if asked for.
int CKVTWrapper::SetViewportConfigW(const kvt_resbufW* chain, int index) {
    ClearError();
    CFxDatabase* drawing = GetDatabaseIfAny();
    if (!drawing)
        return kRtError;
    // Looks for the first item of type 70, whose value says which kind of layout the chain
    // describes. A chain without one is refused.
    const kvt_resbufW* flags = chain;
    for (int walked = 0; flags && flags->restype != 70; flags = flags->next)
        if (++walked > kMaxChainItems)
            return kRtError;
    if (!flags)
        return kRtError;
    // A value of 1 belongs to a sheet (TILEMODE 0), any other to the model tab.
    const bool tileMode = drawing->getTILEMODE();
    // Refuses a chain meant for the other kind of layout: value 1 while TILEMODE is on, or any
    // other value while it is off.
    if ((flags->value.shortValue == 1) == tileMode)
        return kRtError;
    // On the model tab the index runs from -1 to 3, on a sheet only 0 is accepted.
    if (index < -1 || index > 3 || (!tileMode && index != 0))
        return kRtError;
    short documentNumber = -1, viewport = -1;
    // Asked for before the table changes, because the document number is needed afterwards and a
    // failure here must not leave the table half handled.
    const int current = GetCurrentViewport(&documentNumber, &viewport);
    if (current != kRtNorm)
        return current;
    if (TblModW(chain) != kRtNorm)
        return kRtError;
    // An index of -1 changes the table but requests no new current viewport.
    if (index >= 0)
        SetCurrentViewport(documentNumber, index);
    return kRtNorm;
}

// Both outputs are set to -1 first and filled in one by one, so a caller can see how far a failed
// call got. Without a drawing, for example, the document number is already there and the viewport
// is still -1.
int CKVTWrapper::GetCurrentViewport(short* documentNumber, short* viewport) {
    if (!documentNumber || !viewport)
        return RefuseNull();
    ClearError();
    if (documentNumber)
        *documentNumber = -1;
    if (viewport)
        *viewport = -1;
    if (!m_document)
        return kRtError;
    if (documentNumber)
        *documentNumber = static_cast<short>(m_document->GetFxNumber());
    CFxDatabase* drawing = GetDatabaseIfAny();
    if (!drawing)
        return kRtError;
    try {
        const short current = drawing->getCVPORT();
        if (viewport)
            *viewport = current;
    } catch (const OdError&) {
        return kRtError;
    }
    return kRtNorm;
}

// Makes the numbered document active before it sets the viewport, so a call for another document
// also switches to it.
int CKVTWrapper::SetCurrentViewport(int documentNumber, int index) {
    ClearError();
    CFxDocument* document = ActivateNumberedDocument(documentNumber);
    if (!document)
        return kRtError;
    CFxDatabase* drawing = document->GetFxDatabase();
    try {
        const OdDbLayoutPtr layout = OdDbLayout::cast(drawing->currentLayoutId().openObject(OdDb::kForRead));
        if (layout.isNull())
            return kRtError;
        // Whether the layout shows model space is decided by its block, not by TILEMODE. In model
        // space the index is shifted by 2, so index 0 sets CVPORT to 2 and index 3 sets it to 5.
        // On a sheet the index is used as it stands.
        const bool model = layout->getBlockTableRecordId() == drawing->getModelSpaceId();
        drawing->setCVPORT(static_cast<short>(model ? index + 2 : index));
    } catch (const OdError&) {
        return kRtError;
    }
    return kRtNorm;
}

// Hands back no extents, only a status: it activates the document and zooms its active view to
// them. The second argument has no effect.
int CKVTWrapper::GetDrawingExtents(int documentNumber, int) {
    ClearError();
    CFxDocument* document = ActivateNumberedDocument(documentNumber);
    CFxView* view = document ? document->GetActiveFxView() : nullptr;
    if (!view)
        return kRtError;
    try {
        OdGeExtents3d extents;
        view->BeginViewChange();
        bool zoomed = false;
        if (OdAbstractViewPEPtr extension = OdAbstractViewPE::cast(view))
            zoomed = extension->viewExtents(view, extents) && extension->zoomExtents(view, &extents, 1.02);
        else
            zoomed = view->GetExtents(extents) && view->ZoomExtents(extents, 1.02);
        view->EndViewChange();
        document->Redraw();
        return zoomed ? kRtNorm : kRtError;
    } catch (const OdError&) {
        return kRtError;
    }
}

namespace {

// The box around the entities' extents; false when none of them has extents.
bool ExtentsOf(const std::vector<OdDbObjectId>& members, OdGePoint3d& low, OdGePoint3d& high) {
    // The box starts inside out, so the first real extents replace both corners and an empty list
    // is still inside out at the end. Boxes (0,0,0)-(2,1,0) and (-1,0,0)-(1,3,0) give
    // (-1,0,0)-(2,3,0).
    low.set(1e20, 1e20, 1e20);
    high.set(-1e20, -1e20, -1e20);
    for (const OdDbObjectId& id : members) {
        const OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForRead));
        OdGeExtents3d extents;
        if (entity.isNull() || entity->getGeomExtents(extents) != eOk)
            continue;
        const OdGePoint3d& a = extents.minPoint();
        const OdGePoint3d& b = extents.maxPoint();
        // Extents that are inside out on any axis are empty. Merging them would spoil the box of
        // the other entities.
        if (a.x > b.x || a.y > b.y || a.z > b.z)
            continue;
        low.set(std::min(low.x, a.x), std::min(low.y, a.y), std::min(low.z, a.z));
        high.set(std::max(high.x, b.x), std::max(high.y, b.y), std::max(high.z, b.z));
    }
    return low.x <= high.x && low.y <= high.y && low.z <= high.z;
}

// The entities of a block that are not erased.
std::vector<OdDbObjectId> EntitiesOf(const OdDbObjectId& blockId) {
    std::vector<OdDbObjectId> ids;
    // An id that opens no block gives a null pointer here and so an empty list, which ExtentsOf
    // then answers with false.
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
    for (OdDbObjectIteratorPtr it = block ? block->newIterator(true, true) : OdDbObjectIteratorPtr();
         it && !it->done(); it->step(true, true))
        ids.push_back(it->objectId());
    return ids;
}

} // namespace

// Measures the current space for a null name, otherwise a selection set or a single entity. The
// corners go out without conversion to user coordinates, and they are written only on success.
int CKVTWrapper::BoundingBox(const int64_t* name, double* minimum, double* maximum) {
    ClearError();
    CFxDatabase* drawing = GetDatabaseIfAny();
    if (!drawing || !minimum || !maximum)
        return kRtError;
    OdGePoint3d low, high;
    if (!name) {
        const bool model = drawing->IsModelLayoutActive();
        low = model ? drawing->getEXTMIN() : drawing->getPEXTMIN();
        high = model ? drawing->getEXTMAX() : drawing->getPEXTMAX();
        // Stored extents that were never brought up to date (a new drawing keeps them empty)
        // give way to the extents of what the current space holds.
        if ((low.x > high.x || low.y > high.y || low.z > high.z) &&
            !ExtentsOf(EntitiesOf(model ? drawing->getModelSpaceId() : drawing->getPaperSpaceId()), low,
                       high))
            return kRtError;
        GetPointKVT(low, minimum);
        GetPointKVT(high, maximum);
        return kRtNorm;
    }
    std::vector<OdDbObjectId> members;
    // The name is tried as a selection set first; only if no set answers to it is it resolved as
    // an entity.
    if (CFxSelectionSet* set = GetSSPtr(name)) {
        members = set->GetIdArray();
    } else {
        OdDbObjectId id;
        const int converted = GetNamedObjectId(name, id);
        if (converted != kRtNorm)
            return converted;
        members.push_back(id);
    }
    if (!ExtentsOf(members, low, high))
        return kRtError;
    GetPointKVT(low, minimum);
    GetPointKVT(high, maximum);
    return kRtNorm;
}

// The returned pointer is the handle for DeleteImageTracker, which must be called to free the
// tracker. The corners are used as given, at z 0, and the unnamed argument has no effect.
void* CKVTWrapper::CreateImageTracker(double x1, double y1, double x2, double y2, int,
                                      kvt_image_painter painter, int value) {
    ClearError();
    CFxInputPointManager* manager = m_document ? m_document->GetFxInputPointManager() : nullptr;
    if (!m_document || !manager)
        return nullptr;
    auto* tracker = new CFxUserImageTracker(m_document);
    // The extension's painter takes the tracker's callback arguments; its result is not used.
    const auto callback = reinterpret_cast<FxUserImageCallback>(reinterpret_cast<void (*)()>(painter));
    tracker->SetImageCallback(OdGePoint3d(x1, y1, 0.0), OdGePoint3d(x2, y2, 0.0), callback, value);
    manager->AddTracker(tracker);
    if (CFxDocumentManager* documents = DocumentManager())
        documents->AddReactor(tracker);
    // Keeps the handle together with the owner of the painter's code, so a tracker can be traced
    // back to the extension whose function it calls.
    m_imageTrackers.emplace_back(tracker, FxCallbackOwner::Of(reinterpret_cast<const void*>(painter)));
    return tracker;
}

// The handle must come from CreateImageTracker and still be alive, since it is cast back without a
// check and then deleted. A null handle deletes nothing, and the result is kRtNorm in every case.
int CKVTWrapper::DeleteImageTracker(void* handle) {
    ClearError();
    auto* tracker = static_cast<CFxUserImageTracker*>(handle);
    m_imageTrackers.erase(std::remove_if(m_imageTrackers.begin(), m_imageTrackers.end(),
                                         [handle](const auto& made) { return made.first == handle; }),
                          m_imageTrackers.end());
    // The tracker leaves the point manager, and below the document manager too, before it is
    // deleted. Otherwise either could still call it through a dangling pointer.
    if (m_document)
        if (CFxInputPointManager* manager = m_document->GetFxInputPointManager())
            manager->RemoveTracker(tracker);
    if (tracker) {
        if (CFxDocumentManager* documents = DocumentManager())
            documents->RemoveReactor(tracker);
        delete tracker;
    }
    return kRtNorm;
}
