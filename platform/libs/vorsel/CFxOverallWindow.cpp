#include "CFxOverallWindow.h"

#include "OdDbViewportTableRecord.h"

#include "CFxOverallWindowRaster.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxGsModel.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxSystemServices.h"
#include "CFxUserIO.h"

#include "OdError.h"
#include "OdGiWorldDraw.h"

#include <QDragMoveEvent>
#include <QFileInfo>
#include <QPaintDevice>
#include <QPainter>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <bitset>
#include <cstring>
#include <ctime>

namespace {

const char* const kHostProperty = "fxOverallWindow";

// The processor time of this thread, in milliseconds.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

} // namespace

CFxOverallWindow* CFxOverallWindow::CreateOverallWindow(QWidget* parent, CFxDocument* document, bool) {
    return new CFxOverallWindowRaster(parent, document);
}

CFxOverallWindow* CFxOverallWindow::FromWidget(QWidget* widget) {
    if (!widget)
        return nullptr;
    return static_cast<CFxOverallWindow*>(widget->property(kHostProperty).value<void*>());
}

CFxOverallWindow::CFxOverallWindow(CFxDocument* document) : m_document(document), m_context(this) {
    m_reactor.owner = this;
}

CFxOverallWindow::~CFxOverallWindow() {
    Watch(nullptr);
}

void CFxOverallWindow::Attach(QWidget* widget) {
    m_widget = widget;
    widget->setObjectName(QStringLiteral("OverallWindow"));
    widget->setProperty(kHostProperty, QVariant::fromValue(static_cast<void*>(this)));
    widget->setMouseTracking(true);
    widget->setFocusPolicy(Qt::StrongFocus);
}

CFxOverallWindow* CFxOverallWindow::FromContext(CFxDrawContext* context) {
    auto* own = dynamic_cast<Context*>(context);
    return own ? own->Owner() : nullptr;
}

CFxInputPointManagerImpl* CFxOverallWindow::InputPointManager() const {
    return m_document ? dynamic_cast<CFxInputPointManagerImpl*>(m_document->GetFxInputPointManager())
                      : nullptr;
}

bool CFxOverallWindow::ProcessEvent(QEvent* event) {
    if (!event)
        return false;
    if (m_eventHandler)
        return m_eventHandler(event);
    CFxInputPointManagerImpl* manager = InputPointManager();
    return manager && manager->ProcessViewEvent(this, event);
}

bool CFxOverallWindow::ProcessWidgetEvent(QEvent* event) {
    try {
        return ProcessEvent(event);
    } catch (const OdError& error) {
        CFxUserIO::WriteToCommandLine(CFxString("Error: ") + CFxString(error.description()));
    } catch (const std::exception& error) {
        CFxUserIO::WriteToCommandLine(CFxString("Error: ") + CFxString(error.what()));
    }
    return true;
}

void CFxOverallWindow::DragMove(QDragMoveEvent* event) {
    if (!event)
        return;
    // The trackers draw the preview of dragged geometry; whether the drop is taken stays the
    // document window's decision.
    const bool accepted = event->isAccepted();
    ProcessWidgetEvent(event);
    event->setAccepted(accepted);
}

bool CFxOverallWindow::CanDrop(const QMimeData*) const {
    return false;
}

void CFxOverallWindow::View(int, int) {
    InvalidateScene();
}

void CFxOverallWindow::Context::Refresh(bool immediate, bool regenerate) {
    CFxDrawContext::Refresh(immediate, regenerate);
    if (regenerate)
        m_owner->m_views.Regenerate();
    m_owner->InvalidateScene();
}

// The surface is the window's widget, so the size follows every resize.
int CFxOverallWindow::Context::GetWidth() const {
    return m_owner->m_widget ? m_owner->m_widget->width() : 0;
}

int CFxOverallWindow::Context::GetBackgroundColorValue() const {
    const QColor& color = m_owner->m_background;
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

int CFxOverallWindow::Context::GetHeight() const {
    return m_owner->m_widget ? m_owner->m_widget->height() : 0;
}

OdDbDatabase* CFxOverallWindow::Database() const {
    return m_document ? m_document->GetFxDatabase() : nullptr;
}

void CFxOverallWindow::Watch(OdDbDatabase* database) {
    if (database == m_watched)
        return;
    if (m_watched)
        m_watched->removeReactor(&m_reactor);
    m_watched = database;
    if (m_watched)
        m_watched->addReactor(&m_reactor);
}

void CFxOverallWindow::Rebuild(int width, int height) {
    OdDbDatabase* database = Database();
    Watch(database);
    m_views.Update(database, QSize(std::max(width, 1), std::max(height, 1)));
}

const CFxLayoutViews& CFxOverallWindow::GetLayoutViews() {
    Rebuild(m_widget ? m_widget->width() : 0, m_widget ? m_widget->height() : 0);
    return m_views;
}

CFxView* CFxOverallWindow::GetFxViewForZoomPan() {
    return GetLayoutViews().GetActiveView();
}

QColor CFxOverallWindow::GetForeground() const {
    return m_background.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

std::vector<double> CFxOverallWindow::SceneKey() const {
    const auto& views = m_views.GetViews();
    std::vector<double> key;
    key.reserve(std::min(views.size(), kKeyedViews) * kSceneKeyPerView + 8);
    // The views past the first few (a sheet of a hundred thousand viewports) go into a digest,
    // so that every paint does not make and compare a key of millions of numbers.
    uint64_t digest = 14695981039346656037ull;
    for (size_t i = 0; i < views.size(); ++i) {
        const CFxView& view = *views[i];
        static_assert(kSceneKeyPerView == CFxView::kCameraKeySize + 2);
        const auto camera = view.CameraKey();
        double values[kSceneKeyPerView];
        std::copy(camera.begin(), camera.end(), values);
        values[CFxView::kCameraKeySize] = double(view.GetViewportNumber());
        values[CFxView::kCameraKeySize + 1] = double(OdUInt64(view.GetBlockId().getHandle()));
        if (i < kKeyedViews) {
            key.insert(key.end(), values, values + kSceneKeyPerView);
            continue;
        }
        for (double value : values) {
            uint64_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            digest = (digest ^ bits) * 1099511628211ull;
        }
    }
    if (views.size() > kKeyedViews) {
        key.push_back(double(views.size()));
        key.push_back(double(digest >> 11));
    }
    m_views.GetGrid().AppendKey(key);
    // A change of highlight draws the picture again.
    auto* database = m_document ? dynamic_cast<CFxDatabase*>(m_document->GetFxDatabase()) : nullptr;
    if (const CFxGsModel* model = database ? database->GetGsModel() : nullptr)
        key.push_back(double(model->GetHighlightGeneration()));
    return key;
}

bool CFxOverallWindow::IsViewRecord(const OdDbObject* object) {
    return object && object->isKindOf(OdDbViewportTableRecord::desc());
}

// Whether two scene keys differ at most in the target points of their views (a pan).
bool CFxOverallWindow::SameButTarget(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && (i >= a.size() - a.size() % kSceneKeyPerView || i % kSceneKeyPerView >= 3))
            return false;
    return true;
}

void CFxOverallWindow::PaintScene(QPainter& painter, int width, int height) {
    if (m_painting) {
        painter.fillRect(QRect(0, 0, width, height), m_background);
        return;
    }
    m_painting = true;
    try {
        PaintSceneNow(painter, width, height);
    } catch (const OdError& error) {
        // A view that cannot be drawn (its camera makes no picture) goes back to a plain view
        // from the top, said in one line; the next paint draws through that one.
        painter.fillRect(QRect(0, 0, width, height), m_background);
        ResetUndrawableView(QString::fromStdString(error.description().toUtf8()));
    }
    m_painting = false;
}

void CFxOverallWindow::PaintSceneNow(QPainter& painter, int width, int height) {
    Rebuild(width, height);
    // The grid is read once per paint; a change of it paints the picture again.
    m_views.SetGrid(FxDrawingGrid::Shown(Database(), !m_views.IsModelLayout()));
    // The drawing is painted into a picture that is reused while neither the drawing nor the
    // views changed, so that a repaint for the trackers alone (every cursor move) is cheap.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(std::max(1, qRound(width * ratio)), std::max(1, qRound(height * ratio)));
    std::vector<double> key = SceneKey();
    CFxInputPointManagerImpl* manager = InputPointManager();
    // A zoom or pan moved the drawing under the pointer: the cursor, the rubber lines and the
    // coordinates shown follow at once, not at the next move of the mouse.
    if (manager && key != m_sceneKey)
        manager->FollowPointer(m_views);
    const bool panned = m_sceneValid && !m_sceneUnfinished && m_scene.size() == pixels && key != m_sceneKey &&
                        SameButTarget(key, m_sceneKey) &&
                        m_views.PaintScrolled(m_scene, m_sceneView, m_background, GetForeground());
    const CFxLayoutViews::Deadline deadline =
        WholePaintScope::Active() ? CFxLayoutViews::kNoDeadline : CFxLayoutViews::Deadline::In(kPaintSliceMs);
    if (panned) {
        m_sceneKey = std::move(key);
        ++m_scenePaints;
    } else if (m_scene.isNull() && !m_paintedStraight) {
        // The first paint draws straight into the window: the picture is a few megabytes of fresh
        // memory, each page of which costs a fault, and the window shows sooner without it. The
        // picture is made at the next paint, from the start where this one did not finish.
        StartDrawing(painter, width, height);
        ContinueDrawing(painter, deadline);
        m_paintedStraight = true;
        if (m_sceneUnfinished) {
            m_sceneValid = false;
            m_sceneUnfinished = false;
            RequestRepaint();
        }
    } else if (!m_sceneValid || m_scene.size() != pixels || key != m_sceneKey || m_sceneUnfinished) {
        // The picture's memory is kept while the size stays: a new one of a few megabytes, given
        // back to the system after each repaint, is faulted in page by page at every change.
        const bool fresh = !m_sceneValid || m_scene.size() != pixels || key != m_sceneKey;
        if (m_scene.size() != pixels || m_scene.format() != QImage::Format_RGB32)
            m_scene = QImage(pixels, QImage::Format_RGB32);
        m_scene.setDevicePixelRatio(ratio);
        QPainter scene(&m_scene);
        if (fresh)
            StartDrawing(scene, width, height);
        ContinueDrawing(scene, deadline);
        m_sceneKey = std::move(key);
        m_sceneValid = true;
        // What is left is painted from the event loop, after the input that came meanwhile.
        if (m_sceneUnfinished)
            RequestRepaint();
    }
    if (const CFxView* view = m_views.GetMainView())
        m_sceneView = *view;
    if (!m_scene.isNull())
        painter.drawImage(QPointF(0, 0), m_scene);
    m_views.PaintActiveFrame(painter, GetForeground());
    if (manager)
        manager->DrawTrackers(this, painter);
    if (m_paintHook)
        m_paintHook(painter);
}

void CFxOverallWindow::ResetUndrawableView(const QString& reason) {
    m_sceneValid = false;
    m_pictureWhole = false;
    m_sceneUnfinished = false;
    // Once for each drawing: a drawing whose plain view cannot be drawn either is left blank
    // rather than reset at every paint.
    OdDbDatabase* database = Database();
    if (!database || database == m_resetFor)
        return;
    m_resetFor = database;
    try {
        if (CFxView* view = m_views.GetMainView()) {
            view->SetCamera(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, 12.0, 9.0);
            OdGeExtents3d box;
            if (view->GetExtents(box))
                view->ZoomExtents(box, 1.02);
            m_views.StoreModelCamera();
        }
    } catch (const OdError&) {
        // The line below still says what happened; the view stays blank.
    }
    const QString path = QString::fromStdString(database->getFilename().toUtf8());
    const QString name = path.isEmpty() ? QStringLiteral("The drawing") : QFileInfo(path).fileName();
    const QString text =
        QStringLiteral("%1: the view could not be drawn (%2); it is set to a plain view from "
                       "the top.")
            .arg(name, reason);
    CFxDocument* document = m_document;
    QTimer::singleShot(0, m_widget, [document, text] {
        if (CFxSystemServices* services = GetFxSystemServices())
            services->PrintWithPrompt(CFxString(QStringLiteral("\n") + text + QLatin1Char('\n')).EncodeHTML(),
                                      document);
    });
    RequestRepaint();
}

int CFxOverallWindow::WholePaintScope::s_depth = 0;

// The background, and a new picture of the drawing's views begun, into the picture or straight
// into the window.
void CFxOverallWindow::StartDrawing(QPainter& painter, int width, int height) {
    painter.fillRect(QRect(0, 0, width, height), m_background);
    m_views.BeginPaint();
    m_drawingChanged.Cancel(); // what is shown has every change made so far
    m_sceneUnfinished = true;
    m_pictureWhole = false;
}

// Paints on at the picture until it is whole or the deadline has passed.
void CFxOverallWindow::ContinueDrawing(QPainter& painter, const CFxLayoutViews::Deadline& deadline) {
    const double start = ThreadMilliseconds();
    painter.setBackground(m_background); // what wipeouts cover with
    const bool whole = m_views.PaintSome(painter, GetForeground(), deadline);
    // A picture asked for whole (a grab of the window) is no part the window waits for.
    if (deadline.untilNs != CFxLayoutViews::kNoDeadline.untilNs) {
        m_lastPaintMs = ThreadMilliseconds() - start;
        m_longestPaintMs = std::max(m_longestPaintMs, m_lastPaintMs);
    }
    // What a part found drawn in a simpler form is said at once, not after a whole picture, so that
    // a person who keeps zooming reads it too.
    if (m_views.LeftReferencesUndrawn() || m_views.DrewSimplified() || m_views.DrewOutlines())
        NoteShortfalls(m_views.LeftReferencesUndrawn(), m_views.DrewSimplified(), m_views.DrewOutlines());
    if (!whole)
        return;
    m_sceneUnfinished = false;
    m_pictureWhole = true;
    ++m_scenePaints;
}

int CFxOverallWindow::GetShortfallsSaid() const {
    return m_notedFor && m_notedFor == Database() ? int(std::bitset<32>(m_noted).count()) : 0;
}

// Said once for each drawing shown, after the part of the paint that found it, so that the
// command window does not change while the view paints.
void CFxOverallWindow::NoteShortfalls(bool undrawnReferences, unsigned simplified, bool outlines) {
    OdDbDatabase* database = Database();
    if (!database || !m_widget)
        return;
    if (database != m_notedFor) {
        m_notedFor = database;
        m_noted = 0;
    }
    constexpr unsigned kOutlines = 1u << 16;
    const unsigned now = (undrawnReferences ? 1u : 0u) | (simplified << 1) | (outlines ? kOutlines : 0u);
    const unsigned fresh = now & ~m_noted;
    if (fresh == 0)
        return;
    m_noted |= fresh;
    const QString path = QString::fromStdString(database->getFilename().toUtf8());
    const QString name = path.isEmpty() ? QStringLiteral("The drawing") : QFileInfo(path).fileName();
    QStringList lines;
    if (fresh & 1)
        lines << QStringLiteral("%1: too many nested block references to draw; those nested deeper than "
                                "%2 levels are left undrawn.")
                     .arg(name)
                     .arg(m_views.GetDrawnReferenceDepth());
    const struct {
        unsigned flag;
        const char* text;
    } kSimplified[] = {
        {kOdGiSimplerCurve, "%1: a spline costs too much to draw in full; it is drawn as its control polygon "
                            "or straight through its fit points."},
        {kOdGiSimplerFill, "%1: a hatch costs too much to fill in full; it is drawn as its boundary."},
        {kOdGiSimplerGrid, "%1: a block grid holds more copies than are drawn; a corner of them is drawn, "
                           "and the outline of the whole grid."},
        {kOdGiSimplerText, "%1: a paragraph text holds more formats or lines than are drawn; its first "
                           "lines are drawn, the text past its first formats in the format it reached."},
        {kOdGiSimplerLeader, "%1: a multileader holds more vertices than are drawn; its leaders are drawn "
                             "through their first vertices."},
    };
    for (const auto& row : kSimplified)
        if (fresh & (row.flag << 1))
            lines << QString::fromLatin1(row.text).arg(name);
    if (fresh & kOutlines)
        lines << QStringLiteral(
                     "%1: the view shows more than one picture draws in full; what is past that is "
                     "drawn as the outlines of its entities.")
                     .arg(name);
    const QString text = lines.join(QLatin1Char('\n'));
    CFxDocument* document = m_document;
    QTimer::singleShot(0, m_widget, [document, text] {
        if (CFxSystemServices* services = GetFxSystemServices())
            services->PrintWithPrompt(CFxString(QStringLiteral("\n") + text + QLatin1Char('\n')).EncodeHTML(),
                                      document);
    });
}

bool CFxOverallWindow::ZoomExtents() {
    GetLayoutViews();
    const bool zoomed = m_views.ZoomExtents();
    InvalidateScene();
    return zoomed;
}

bool CFxOverallWindow::ZoomWindow(const OdGePoint3d& corner1, const OdGePoint3d& corner2) {
    GetLayoutViews();
    const bool zoomed = m_views.ZoomWindow(corner1, corner2);
    InvalidateScene();
    return zoomed;
}

void CFxOverallWindow::ZoomAbout(double factor, int x, int y) {
    GetLayoutViews();
    m_views.ZoomAbout(factor, x, y);
    InvalidateScene();
}

// The scene key holds the cameras: a view change needs no invalidation of the scene, and a pan
// can then scroll it.
void CFxOverallWindow::CommitViewChange() {
    if (const CFxView* view = m_views.GetActiveView())
        m_views.StoreCamera(*view);
}

void CFxOverallWindow::PanPixels(double dx, double dy) {
    GetLayoutViews();
    m_views.PanPixels(dx, dy);
}
