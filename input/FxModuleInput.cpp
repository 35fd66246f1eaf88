// The program's requests for the command modules, which reach the program only through plain
// entry points: each request runs on the user input of the command's document.
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxKeywordArray.h"
#include "CFxOverallWindow.h"
#include "CFxUserIO.h"
#include "CFxUserIOImpl.h"
#include "CFxView.h"
#include "CFxHitTestInfo.h"
#include "CFxDisplayDevice.h"
#include "CFxInputPointManager.h"
#include "FxKeywords.h"
#include "OdDbCommandContext.h"
#include "CFxSystemServices.h"
#include "OdError.h"
#include "OdGeExtents3d.h"
#include "OdWorkAnswer.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <cmath>

namespace {
const int kRTNORM = 5100;
const int kRTERROR = -5001;
const int kRTCAN = -5002;
const int kRTKWORD = -5005;

CFxUserIO* UserIOOf(OdEdCommandContext* context) {
    if (auto* io = dynamic_cast<CFxUserIO*>(context ? context->userIO() : nullptr))
        return io;
    CFxDocument* document = ACTIVE_DOCUMENT();
    return document ? document->GetFxUserIO() : nullptr;
}

CFxDocument* DocumentOf(OdEdCommandContext* context) {
    CFxUserIO* io = UserIOOf(context);
    CFxUserIOImpl* impl = io ? io->GetUserIOImpl() : nullptr;
    return impl ? impl->GetDocument() : nullptr;
}

// States the option bits and the keywords of an SDK keyword string ("Undo Close") for the next
// request, and gives its prompt.
CFxString PrepareRequest(CFxUserIO* io, int options, const OdString& prompt, const OdString& keywords) {
    CFxKeywordArray array;
    ParseKeywordList(CFxString(keywords), array);
    io->SetKeywords(options, array);
    return io->FormatPrompt(CFxString(prompt).EncodeHTML());
}

// The answer's text for RTKWORD: a keyword's global name, or with option bit 128 the typed text.
void TakeKeyword(CFxUserIO* io, int status, OdString* keyword) {
    if (status == kRTKWORD && keyword)
        *keyword = io->GetInputText().toOdString();
}

// The box of the drawing limits (the sheet's on a sheet view) in the view's eye coordinates.
void AddLimits(const CFxView& view, OdGeExtents3d& eyeBox) {
    const CFxDatabase* database = dynamic_cast<const CFxDatabase*>(view.GetDatabase());
    if (!database)
        return;
    const bool paper = view.IsPaperSpace();
    const OdGePoint2d lower = paper ? database->getPLIMMIN() : database->getLIMMIN();
    const OdGePoint2d upper = paper ? database->getPLIMMAX() : database->getLIMMAX();
    const OdGeMatrix3d toEye = view.worldToEye();
    for (int i = 0; i < 4; ++i)
        eyeBox.addPoint(toEye * OdGePoint3d(i & 1 ? upper.x : lower.x, i & 2 ? upper.y : lower.y, 0.0));
}
} // namespace

// Asks for a point with the keywords of an SDK keyword string, from basePoint (null for none).
// Returns the request's status; a chosen keyword's global name goes to keyword.
extern "C" int FxModuleGetPoint(OdEdCommandContext* context, const OdString& prompt, const OdString& keywords,
                                const OdGePoint3d* basePoint, OdGePoint3d* result, OdString* keyword) {
    CFxUserIO* io = UserIOOf(context);
    if (!io || !result)
        return kRTERROR;
    // An empty prompt asks without a word: the point of the idle pick comes with its click and
    // was never a question to the user, so nothing goes to the history.
    CFxString text = PrepareRequest(io, 0, prompt, keywords);
    if (prompt.isEmpty())
        text = CFxString();
    const int status =
        io->GetPoint(text, nullptr, basePoint, result, nullptr, CFxString(), false, nullptr, nullptr);
    TakeKeyword(io, status, keyword);
    return status;
}

// The same with option bits; with 128 any text answers RTKWORD with the text in keyword.
extern "C" int FxModuleGetPointWithOptions(OdEdCommandContext* context, const OdString& prompt,
                                           const OdString& keywords, int options,
                                           const OdGePoint3d* basePoint, OdGePoint3d* result,
                                           OdString* keyword) {
    CFxUserIO* io = UserIOOf(context);
    if (!io || !result)
        return kRTERROR;
    const CFxString text = PrepareRequest(io, options, prompt, keywords);
    const int status =
        io->GetPoint(text, nullptr, basePoint, result, nullptr, CFxString(), false, nullptr, nullptr);
    TakeKeyword(io, status, keyword);
    return status;
}

// The opposite corner of a rectangle from first.
extern "C" int FxModuleGetCorner(OdEdCommandContext* context, const OdString& prompt,
                                 const OdGePoint3d* first, OdGePoint3d* result) {
    CFxUserIO* io = UserIOOf(context);
    if (!io || !first || !result)
        return kRTERROR;
    const CFxString text = PrepareRequest(io, 0, prompt, OdString());
    return io->GetCorner(text, nullptr, *first, result, nullptr, CFxString(), nullptr, nullptr);
}

// A distance, typed or shown from basePoint (null: two points), under the option bits.
extern "C" int FxModuleGetDistance(OdEdCommandContext* context, const OdString& prompt,
                                   const OdString& keywords, int options, const OdGePoint3d* basePoint,
                                   double* result, OdString* keyword) {
    CFxUserIO* io = UserIOOf(context);
    if (!io || !result)
        return kRTERROR;
    const CFxString text = PrepareRequest(io, options, prompt, keywords);
    const int status = io->GetDistance(text, nullptr, basePoint, result, nullptr, nullptr, CFxString(), false,
                                       nullptr, nullptr);
    TakeKeyword(io, status, keyword);
    return status;
}

namespace {
int Zoom(OdEdCommandContext* context, int mode, const OdString& scale, const OdGePoint3d* corner1,
         const OdGePoint3d* corner2);
} // namespace

// Lets the window answer during a command's long pass (it repaints, its menus open; input is kept
// for after the pass): 1 when Escape was pressed since the last poll, else 0.
extern "C" int FxModulePollUserBreak() {
    CFxSystemServices* services = GetFxSystemServices();
    return services && services->PollUserBreak() ? 1 : 0;
}

// Makes the drawing of the command's document again in every view of its window (REGEN): what the
// views kept of what entities drew is dropped, and the views are painted afresh, in parts that let
// the window answer. RTERROR without a display.
extern "C" int FxModuleRegen(OdEdCommandContext* context) {
    CFxDocument* document = DocumentOf(context);
    CFxDisplayDevice* device = document ? document->GetFxDisplayDevice() : nullptr;
    if (!device)
        return kRTERROR;
    device->Regen(nullptr);
    return kRTNORM;
}

// Zooms the active view of the command's document: mode 0 all (drawing and limits), 1 extents,
// 2 the window of the two corners, 3 by the typed scale ("2", "2x", "2xp"). RTERROR without a
// view, for a bad scale or when there is nothing to show. In a document window the window's own
// zoom operations are used: they keep the new view in the drawing and paint it afresh.
// The first measure of a drawing of a million pieces takes a while: the window answers
// meanwhile, and Escape ends the zoom (RTCAN), the view as it was.
extern "C" int FxModuleZoom(OdEdCommandContext* context, int mode, const OdString& scale,
                            const OdGePoint3d* corner1, const OdGePoint3d* corner2) {
    try {
        OdWorkAnswerScope answer([] {
            CFxSystemServices* services = GetFxSystemServices();
            if (services && services->PollUserBreak())
                throw OdError(eUserBreak);
        });
        return Zoom(context, mode, scale, corner1, corner2);
    } catch (const OdError& error) {
        if (error.code() != eUserBreak)
            throw;
        return kRTCAN;
    }
}

namespace {
int Zoom(OdEdCommandContext* context, int mode, const OdString& scale, const OdGePoint3d* corner1,
         const OdGePoint3d* corner2) {
    CFxDocument* document = DocumentOf(context);
    CFxView* view = document ? document->GetActiveFxView() : nullptr;
    if (!view)
        return kRTERROR;
    CFxOverallWindow* window = CFxOverallWindow::FromWidget(document->GetOverallWindowWidget());
    auto zoomWindow = [&](const OdGePoint3d& a, const OdGePoint3d& b) {
        return window ? window->ZoomWindow(a, b) : view->ZoomWindow(a, b);
    };
    bool zoomed = false;
    OdGeExtents3d eyeBox;
    switch (mode) {
    case 0:
        view->GetExtents(eyeBox);
        AddLimits(*view, eyeBox);
        if (eyeBox.isValidExtents()) {
            const OdGeMatrix3d toWorld = view->eyeToWorld();
            zoomed = zoomWindow(toWorld * eyeBox.minPoint(), toWorld * eyeBox.maxPoint());
        }
        break;
    case 1:
        if (window)
            zoomed = window->ZoomExtents();
        else
            zoomed = view->GetExtents(eyeBox) && view->ZoomExtents(eyeBox, 1.0);
        break;
    case 2:
        zoomed = corner1 && corner2 && zoomWindow(*corner1, *corner2);
        break;
    case 3: {
        double factor = 0;
        CFxUserIO* io = UserIOOf(context);
        zoomed = io && io->ParseScaleFactor(&factor, CFxString(scale), view) == kRTNORM && factor > 0 &&
                 std::isfinite(factor);
        if (zoomed && window) {
            const QPoint centre = view->GetScreenRect().center();
            window->ZoomAbout(factor, centre.x(), centre.y());
        } else if (zoomed) {
            view->Zoom(factor);
        }
        break;
    }
    default:
        break;
    }
    if (!zoomed)
        return kRTERROR;
    document->Redraw();
    return kRTNORM;
}
} // namespace

namespace {
// Follows the mouse over a drawing view while the middle button is held: each move pans the view
// by the distance moved; the release of the button (or Escape) ends the pan.
class PanFollower : public QObject {
public:
    // start: where the button went down.
    PanFollower(CFxOverallWindow* window, QEventLoop* loop, const QPoint& start)
        : m_window(window), m_loop(loop), m_last(start) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseMove: {
            const QPoint at = static_cast<QMouseEvent*>(event)->pos();
            m_window->PanPixels(at.x() - m_last.x(), at.y() - m_last.y());
            m_last = at;
            // The move goes on to the view's input in the panned view, so that the crosshairs
            // and the coordinates follow the pointer rather than stay where the drag began.
            return false;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
                m_loop->quit();
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                m_loop->quit();
            return false;
        default:
            return false;
        }
    }

private:
    CFxOverallWindow* m_window;
    QEventLoop* m_loop;
    QPoint m_last;
};
} // namespace

// Pans the active view of the command's document with the mouse while the middle button that
// started it is held. Returns at once when the button is not held.
extern "C" int FxModuleMiddleButtonPan(OdEdCommandContext* context) {
    CFxDocument* document = DocumentOf(context);
    CFxOverallWindow* window =
        document ? CFxOverallWindow::FromWidget(document->GetOverallWindowWidget()) : nullptr;
    CFxInputPointManager* manager = document ? document->GetFxInputPointManager() : nullptr;
    CFxHitTestInfo* event = manager ? manager->GetHitTestInfo() : nullptr;
    if (!window || !event || !event->IsButtonHeld(CFxHitTestInfo::kMiddleButton))
        return kRTNORM;
    QEventLoop loop;
    PanFollower follower(window, &loop, QPoint(event->GetScreenX(), event->GetScreenY()));
    QWidget* widget = window->GetWidget();
    widget->installEventFilter(&follower);
    QPointer<QWidget> alive(widget);
    loop.exec();
    if (alive)
        widget->removeEventFilter(&follower);
    return kRTNORM;
}
