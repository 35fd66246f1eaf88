#pragma once
// One drawing view of a document window: a parallel camera (target, direction towards the
// viewer, up vector, field width and height in drawing units) on one block of a drawing, drawn
// into a rectangle of the window. Converts between world, eye and screen coordinates; zooms and
// pans; tells what it shows.

#include "OdDbObjectId.h"
#include "OdGeExtents3d.h"
#include "OdGeMatrix3d.h"
#include "OdGsView.h"

#include <QRect>

#include <array>

#include <vector>

class CFxView;
class OdDbDatabase;

// Whoever keeps a view's camera (the window's layout views) hears of changes made through the
// view-change bracket, so that the new camera survives the next rebuild of the views.
class CFxViewChangeSink {
public:
    virtual void ViewChanged(CFxView& view) = 0;

protected:
    ~CFxViewChangeSink() = default;
};

class CFxView : public OdGsView {
    ODRX_DECLARE_MEMBERS(CFxView);

public:
    // Fields never grow beyond or shrink below these, so that no coordinate overflows and no
    // scale divides by zero.
    static constexpr double kMaxField = 1e15;
    static constexpr double kMinField = 1e-9;
    // The farthest a camera's target goes from the origin along any axis.
    static constexpr double kMaxCoordinate = 1e15;

    CFxView() = default;
    // Views are owned by their layout; counting does nothing.
    void addRef() override {}
    void release() override {}

    // The up vector of a camera looking along the direction with a view twist (radians): the world
    // y axis made square to the direction and turned clockwise about it by the twist, so that the
    // view shows what it looks at turned counter-clockwise by the twist. A twist that is no
    // number counts as none.
    static OdGeVector3d TwistedUp(const OdGeVector3d& direction, double twist);
    // Camera. A zero or non-finite direction or up vector is refused (the camera stays).
    void SetCamera(const OdGePoint3d& target, const OdGeVector3d& direction, const OdGeVector3d& up,
                   double fieldWidth, double fieldHeight);
    const OdGePoint3d& GetTarget() const { return m_target; }
    const OdGeVector3d& GetViewDirection() const { return m_direction; }
    const OdGeVector3d& GetUpVector() const { return m_up; }
    double GetFieldWidth() const { return m_fieldWidth; }
    double GetFieldHeight() const { return m_fieldHeight; }
    bool IsPerspective() const { return false; }

    // The window rectangle the view draws into (pixels, y down).
    void SetScreenRect(const QRect& rect) { m_screenRect = rect; }
    const QRect& GetScreenRect() const { return m_screenRect; }
    // The camera and the window rectangle as numbers, for keys that tell whether a view changed:
    // target, direction, up vector, field width and height, rectangle x, y, width and height.
    static constexpr size_t kCameraKeySize = 15;
    std::array<double, kCameraKeySize> CameraKey() const;
    // Drawing units per pixel: the field fits into the rectangle in both directions.
    double GetPixelSize() const;

    OdGeMatrix3d worldToEye() const;
    OdGeMatrix3d eyeToWorld() const;
    // Eye coordinates to window pixels (y down), and back.
    OdGeMatrix3d eyeToScreenMatrix() const;
    OdGeMatrix3d worldToScreen() const { return eyeToScreenMatrix() * worldToEye(); }
    // A window position to the world point on the plane through the target.
    OdGePoint3d ScreenToWorld(double x, double y) const;
    OdGePoint3d WorldToScreen(const OdGePoint3d& world) const;

    // Makes the field smaller by the factor (zooming in for factors above 1), about the world
    // point given, which stays where it is on screen; without a point, about the target.
    void Zoom(double factor);
    void ZoomAbout(double factor, const OdGePoint3d& world);
    // Moves the camera by a vector in eye coordinates.
    void Pan(const OdGeVector3d& eyeVector);
    // Centres the field on a box in eye coordinates, sized to it times the margin factor and to
    // the rectangle's aspect; of a box reaching past kMaxCoordinate, the part within it. An empty
    // box changes nothing.
    bool ZoomExtents(const OdGeExtents3d& eyeBox, double marginFactor);
    // Shows the window spanned by two world points.
    bool ZoomWindow(const OdGePoint3d& corner1, const OdGePoint3d& corner2);

    // An interactive change (wheel, pan drag) is going on between these; views may draw less.
    void BeginInteractivity() { ++m_interactive; }
    void EndInteractivity() {
        if (m_interactive > 0)
            --m_interactive;
    }
    bool IsInteractive() const { return m_interactive > 0; }

    // What the view shows: the drawing and the block (model or paper space).
    void SetContent(OdDbDatabase* database, const OdDbObjectId& blockId) {
        m_database = database;
        m_blockId = blockId;
    }
    OdDbDatabase* GetDatabase() const { return m_database; }
    const OdDbObjectId& GetBlockId() const { return m_blockId; }
    // The box of the block's entities in eye coordinates; false when it has none.
    bool GetExtents(OdGeExtents3d& eyeBox) const;

    bool IsPaperSpace() const { return m_paperSpace; }
    void SetPaperSpace(bool paper) { m_paperSpace = paper; }
    // 1 for the paper view of a sheet and for the model view, 2 and up for sheet viewports.
    long GetViewportNumber() const { return m_number; }
    void SetViewportNumber(long number) { m_number = number; }
    // The viewport entity or table record the view comes from.
    const OdDbObjectId& GetViewportObjectId() const { return m_viewportObject; }
    void SetViewportObjectId(const OdDbObjectId& id) { m_viewportObject = id; }
    bool IsNoPan() const { return m_noPan; }
    void SetNoPan(bool noPan) { m_noPan = noPan; }
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    // The reference direction of angles in the view plane: the eye x axis in world.
    OdGeVector3d GetReferenceVector() const;
    // Whether a window position falls inside the view's rectangle.
    bool IsPointInView(int x, int y) const { return m_screenRect.contains(x, y); }

    void clientViewInfo(OdGsClientViewInfo& info) const override;

    // A change of the camera made from outside the window (automation zooms) runs between these.
    // The outermost begin remembers the camera for ZoomPrevious; the outermost end tells the sink.
    void BeginViewChange();
    void EndViewChange();
    // Returns to the camera before the last bracketed change; false when none is remembered.
    bool ZoomPrevious();
    void SetViewChangeSink(CFxViewChangeSink* sink) { m_change.sink = sink; }
    // The render mode, passed through unchanged (the views draw wireframe whatever it is).
    int GetRenderMode() const { return m_change.renderMode; }
    void SetRenderMode(int mode) { m_change.renderMode = mode; }

private:
    struct Camera {
        OdGePoint3d target;
        OdGeVector3d direction;
        OdGeVector3d up;
        double fieldWidth;
        double fieldHeight;
    };
    // What belongs to the view object rather than to its camera: copying a freshly built camera
    // into a view that is handed out keeps these.
    struct ChangeState {
        static constexpr size_t kMaxPrevious = 10;
        std::vector<Camera> previous;
        CFxViewChangeSink* sink = nullptr;
        int depth = 0;
        int renderMode = 0;
        ChangeState() = default;
        ChangeState(const ChangeState&) = default;
        ChangeState& operator=(const ChangeState&) { return *this; }
    };

    OdGeVector3d xAxis() const { return m_up.crossProduct(m_direction); }

    OdGePoint3d m_target;
    OdGeVector3d m_direction = OdGeVector3d::kZAxis;
    OdGeVector3d m_up = OdGeVector3d::kYAxis;
    double m_fieldWidth = 12.0;
    double m_fieldHeight = 9.0;
    QRect m_screenRect;
    int m_interactive = 0;
    OdDbDatabase* m_database = nullptr;
    OdDbObjectId m_blockId;
    OdDbObjectId m_viewportObject;
    bool m_paperSpace = false;
    long m_number = 1;
    bool m_noPan = false;
    bool m_active = false;
    ChangeState m_change;
};
