#pragma once
// The drawing-view host of a document window: the widget that shows the document's drawing
// (the views of its current layout), repaints when the drawing changes, and hands the widget's
// input events to the document's input processing. Made by CreateOverallWindow (painted with
// QPainter on a plain widget) or CFxOverallWindowGL::CreateOverallWindowGL.

#include "CFxDrawContext.h"
#include "CFxLayoutViews.h"
#include "FxPacedCall.h"

#include "OdDbDatabaseReactor.h"
#include "OdRxObjectImpl.h"

#include <QColor>
#include <QImage>
#include <functional>
#include <vector>

class CFxDocument;
class CFxInputPointManagerImpl;
class CFxView;
class QDragMoveEvent;
class QEvent;
class QMimeData;
class QPainter;
class QWidget;

class CFxOverallWindow {
public:
    // flag: reserved for the kind of window; the stand-in makes the same window for every flag.
    static CFxOverallWindow* CreateOverallWindow(QWidget* parent, CFxDocument* document, bool flag);
    // The host that owns a widget made by either factory; null for any other widget.
    static CFxOverallWindow* FromWidget(QWidget* widget);
    // The host whose display context this is; null for any other context.
    static CFxOverallWindow* FromContext(CFxDrawContext* context);

    virtual ~CFxOverallWindow();

    virtual QWidget* GetWidget() = 0;
    // A widget event for the document's input processing (the installed handler, else the
    // document's input point manager); true when it was taken.
    virtual bool ProcessEvent(QEvent* event);
    // Asks the widget to paint again at the next chance; the drawing's picture is reused when
    // nothing of the drawing or the views changed.
    void ScheduleRepaint() { RequestRepaint(); }
    // The drawing changed: it is painted afresh at the next repaint, which is asked for.
    void InvalidateScene() {
        m_sceneValid = false;
        m_pictureWhole = false;
        RequestRepaint();
    }
    // The drawing's objects changed: the scene is invalidated at once after a quiet spell, and
    // while changes keep coming, once per pacing interval.
    void DrawingChanged() { m_drawingChanged.Request(); }
    // A drag over the document window: handed to the input processing for the preview; the
    // event's accepted state is left as it was.
    virtual void DragMove(QDragMoveEvent* event);
    // The view itself never takes a drop; the document window does.
    virtual bool CanDrop(const QMimeData* data) const;
    // Refresh: the views are built again and painted at the next paint.
    virtual void View(int first, int second);
    virtual CFxDrawContext* GetDisplayContext() { return &m_context; }

    // Input processing installed by the document's user input; null hands no event on.
    void SetEventHandler(std::function<bool(QEvent*)> handler) { m_eventHandler = std::move(handler); }
    // Called after the drawing is painted, for the trackers' pass.
    void SetPaintHook(std::function<void(QPainter&)> hook) { m_paintHook = std::move(hook); }

    CFxView* GetFxViewForZoomPan();
    CFxView* GetActiveView() { return GetFxViewForZoomPan(); }
    const CFxLayoutViews& GetLayoutViews();
    // How often the drawing itself was painted (not the reused picture), whole.
    int GetScenePaintCount() const { return m_scenePaints; }
    // A picture of a large drawing is painted in parts of about this many milliseconds, each
    // from the event loop, so that input is answered while it is drawn.
    static constexpr double kPaintSliceMs = 50.0;
    // Whether the picture is being painted in parts.
    bool IsPaintUnfinished() const { return m_sceneUnfinished; }
    // Whether the picture shows the drawing as it is now, whole: painted to its end since the
    // drawing or the views last changed.
    bool IsPictureWhole() const { return m_pictureWhole; }
    // How many kinds of shortfall (a simpler form, references left undrawn, outlines past the
    // budget) were said for the drawing shown.
    int GetShortfallsSaid() const;
    // While one is alive, the views paint their pictures whole at once: a picture of the window
    // taken then shows all of the drawing.
    class WholePaintScope {
    public:
        WholePaintScope() { ++s_depth; }
        ~WholePaintScope() { --s_depth; }
        WholePaintScope(const WholePaintScope&) = delete;
        WholePaintScope& operator=(const WholePaintScope&) = delete;
        static bool Active() { return s_depth > 0; }

    private:
        static int s_depth;
    };
    // The processor time, in milliseconds, that the last part of a paint of the drawing took, and
    // the longest one so far (a picture painted whole for a grab is left out).
    double GetLastPaintMs() const { return m_lastPaintMs; }
    double GetLongestPaintMs() const { return m_longestPaintMs; }
    // True while the views are being drawn.
    bool IsSceneUpdatingActive() const { return m_painting; }
    // Zooms of the stand-in commands: to the drawing's extents, to a window of two world points,
    // by a factor about a window position, and a pan by pixels.
    bool ZoomExtents();
    bool ZoomWindow(const OdGePoint3d& corner1, const OdGePoint3d& corner2);
    void ZoomAbout(double factor, int x, int y);
    // The main view was zoomed or panned in place (wheel, pan drag): the drawing keeps the new
    // camera and the view is painted afresh.
    void CommitViewChange();
    void PanPixels(double dx, double dy);

    void SetBackground(const QColor& color) {
        m_background = color;
        InvalidateScene();
    }
    // Index 7 is drawn in the colour that stands out from the background.
    QColor GetForeground() const;
    // Whether the GL form fell back to painting without OpenGL.
    virtual bool IsGLFallback() const { return false; }

protected:
    explicit CFxOverallWindow(CFxDocument* document);
    // Paints the background, the views and the tracker pass of the document's input point
    // manager.
    void PaintScene(QPainter& painter, int width, int height);
    // Asks the widget to paint again.
    virtual void RequestRepaint() = 0;
    // ProcessEvent for the widget's own event handler: an error raised by a tracker is written
    // to the command line and goes no further, so that it never crosses the event loop.
    bool ProcessWidgetEvent(QEvent* event);
    // Widget glue: sets the object name and remembers the widget for FromWidget.
    void Attach(QWidget* widget);

private:
    class Context : public CFxDrawContext {
    public:
        explicit Context(CFxOverallWindow* owner) : m_owner(owner) {}
        void Refresh(bool immediate, bool regenerate) override;
        int GetWidth() const override;
        int GetHeight() const override;
        int GetBackgroundColorValue() const override;
        CFxOverallWindow* Owner() const { return m_owner; }

    private:
        CFxOverallWindow* m_owner;
    };
    static bool IsViewRecord(const OdDbObject* object);
    class Reactor : public OdDbDatabaseReactor {
    public:
        CFxOverallWindow* owner = nullptr;
        void objectAppended(const OdDbDatabase*, const OdDbObject*) override { owner->DrawingChanged(); }
        void objectUnAppended(const OdDbDatabase*, const OdDbObject*) override { owner->DrawingChanged(); }
        void objectReAppended(const OdDbDatabase*, const OdDbObject*) override { owner->DrawingChanged(); }
        // A view record changes with every zoom and pan; the scene key follows the cameras.
        void objectModified(const OdDbDatabase*, const OdDbObject* object) override {
            if (!IsViewRecord(object))
                owner->DrawingChanged();
        }
        void objectErased(const OdDbDatabase*, const OdDbObject*, bool) override { owner->DrawingChanged(); }
        void headerSysVarChanged(const OdDbDatabase*, const OdString&) override { owner->DrawingChanged(); }
        void goodbye(const OdDbDatabase*) override { owner->m_watched = nullptr; }
    };

    OdDbDatabase* Database() const;
    // The document's own input point manager; null when the document has another kind.
    CFxInputPointManagerImpl* InputPointManager() const;
    // Follows the document's drawing: the reactor moves to the drawing attached now.
    void Watch(OdDbDatabase* database);
    void Rebuild(int width, int height);
    // What the views show and where: the picture is painted again when it changes. Two sheets
    // seen through the same camera differ in the space their views show.
    std::vector<double> SceneKey() const;
    // Numbers of each view in the scene key; the target point comes first.
    static constexpr size_t kSceneKeyPerView = 17;
    // Views whose cameras are in the key one by one; the rest go into a digest.
    static constexpr size_t kKeyedViews = 16;
    static bool SameButTarget(const std::vector<double>& a, const std::vector<double>& b);
    // Writes to the command window, once for each drawing and kind, what the paint left undrawn
    // (nested references), drew in a simpler form (OdGiSimplification flags) or drew as outlines
    // past the picture's budget.
    void NoteShortfalls(bool undrawnReferences, unsigned simplified, bool outlines);
    void PaintSceneNow(QPainter& painter, int width, int height);
    void StartDrawing(QPainter& painter, int width, int height);
    void ContinueDrawing(QPainter& painter, const CFxLayoutViews::Deadline& deadline);
    // After an error drawing the views: the main view is set to a plain view from the top of
    // the drawing's extents, and one line says why.
    void ResetUndrawableView(const QString& reason);

    CFxDocument* m_document;
    Context m_context;
    OdStaticRxObject<Reactor> m_reactor;
    OdDbDatabase* m_watched = nullptr;
    // The drawing the notes were said for, and which were said: bit 0 the references, the
    // simplifications above it.
    const OdDbDatabase* m_notedFor = nullptr;
    unsigned m_noted = 0;
    CFxLayoutViews m_views;
    QColor m_background = Qt::black;
    bool m_painting = false;
    QImage m_scene;
    std::vector<double> m_sceneKey;
    // The main view as the scene was last painted, so that a pan can scroll the scene.
    CFxView m_sceneView;
    bool m_sceneValid = false;
    bool m_paintedStraight = false; // the first paint drew without the picture
    // The picture is being painted in parts: what is left is painted at the next paint.
    bool m_sceneUnfinished = false;
    // A picture was painted to its end since the drawing or the views last changed.
    bool m_pictureWhole = false;
    // The drawing whose undrawable view was set to a plain one.
    const OdDbDatabase* m_resetFor = nullptr;
    int m_scenePaints = 0;
    double m_lastPaintMs = 0.0;
    double m_longestPaintMs = 0.0;
    FxPacedCall m_drawingChanged{[this] { InvalidateScene(); }};
    std::function<bool(QEvent*)> m_eventHandler;
    std::function<void(QPainter&)> m_paintHook;
    QWidget* m_widget = nullptr;
};
