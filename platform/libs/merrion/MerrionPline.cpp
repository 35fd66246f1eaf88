// PLINE: one lightweight polyline through the points the user gives. Undo takes the last point
// back, Close ends the polyline closed (from the third point on), Enter ends it open. The polyline
// is added to the current space only when the command ends this way: Escape leaves none. While it
// is drawn, the segments placed so far show through the request's tracker, and a rubber line runs
// from the last point to the pointer.
// The command asks through the drawing SDK's user input alone.

#include "OdDbBlockTableRecord.h"
#include "OdDbCommandContext.h"
#include "OdDbDatabase.h"
#include "OdDbPolyline.h"
#include "OdDbUserIO.h"
#include "OdEdCancel.h"
#include "OdGiDrawable.h"
#include "OdGiWorldDraw.h"
#include "OdGsView.h"
#include "OdRxObjectImpl.h"

#include <vector>

extern "C" void FxModulePrintLine(const OdString& text) __attribute__((weak));

namespace merrion {
void pline(OdEdCommandContext* context);
OdDbObjectId currentSpaceId(OdDbDatabase* db); // MerrionModule.cpp
} // namespace merrion

namespace {

enum Keyword { kClose = 0, kUndo = 1 };

void printLine(const char16_t* text) {
    if (FxModulePrintLine)
        FxModulePrintLine(OdString(text));
}

// The segments placed so far, on the current layer, shown in the views while a point is asked
// for.
class PlacedSegments : public OdStaticRxObject<OdEdPointTracker> {
public:
    PlacedSegments(const OdDbDatabase* db, const std::vector<OdGePoint3d>& points) : m_drawable(db, points) {}
    int addDrawables(OdGsView* view) override { return view && view->add(&m_drawable, nullptr) ? 1 : 0; }
    void removeDrawables(OdGsView* view) override {
        if (view)
            view->erase(&m_drawable);
    }
    // The rubber line to the pointer is the request's own.
    void setValue(const OdGePoint3d&) override {}

private:
    class Drawable : public OdStaticRxObject<OdGiDrawableImpl<OdGiDrawable>> {
    public:
        Drawable(const OdDbDatabase* db, const std::vector<OdGePoint3d>& points)
            : m_db(db), m_points(points) {}
        OdUInt32 setAttributes(OdGiDrawableTraits* traits) const override {
            if (traits)
                traits->setLayer(m_db->getCLAYER().stub());
            return kDrawableNone;
        }
        bool worldDraw(OdGiWorldDraw* wd) const override {
            if (m_points.size() > 1)
                wd->geometry().polyline(OdUInt32(m_points.size()), m_points.data());
            return true;
        }

    private:
        const OdDbDatabase* m_db;
        const std::vector<OdGePoint3d>& m_points;
    };
    Drawable m_drawable;
};

class PlineCommand {
public:
    PlineCommand(OdDbDatabase* db, OdDbUserIO* io) : m_db(db), m_io(io), m_placed(db, m_points) {}

    void run() {
        m_points.push_back(m_io->getPoint(OdString(u"\nSpecify start point: ")));
        for (;;) {
            // Enter answers the default, the last point: the polyline ends there.
            const OdGePoint3d last = m_points.back();
            try {
                const OdGePoint3d next =
                    m_io->getPoint(OdString(m_points.size() >= 3 ? u"\nSpecify next point or [Close/Undo]: "
                                                                 : u"\nSpecify next point or [Undo]: "),
                                   OdDbUserIO::kGptRubberBand, &last, OdString(u"Close Undo"), &m_placed);
                if (next.isEqualTo(last)) {
                    finish(false);
                    return;
                }
                m_points.push_back(next);
            } catch (const OdEdKeyword& keyword) {
                if (keyword.keywordIndex() == kUndo) {
                    undo();
                } else if (m_points.size() >= 3) {
                    finish(true);
                    return;
                } else {
                    printLine(u"Close needs three points.");
                }
            }
        }
    }

private:
    void undo() {
        if (m_points.size() > 1)
            m_points.pop_back();
        else
            printLine(u"All segments already undone.");
    }

    // The block the user draws in: model space on the model tab and through a sheet's viewport,
    // else the sheet's paper.
    OdDbBlockTableRecordPtr currentSpace() const {
        return OdDbBlockTableRecord::cast(merrion::currentSpaceId(m_db).openObject(OdDb::kForWrite));
    }

    void finish(bool closed) {
        if (m_points.size() < 2)
            return;
        OdDbBlockTableRecordPtr space = currentSpace();
        if (space.isNull())
            throw OdEdCancel();
        OdDbPolylinePtr polyline = OdDbPolyline::createObject();
        polyline->setDatabaseDefaults(m_db);
        polyline->setElevation(m_points.front().z);
        for (const OdGePoint3d& point : m_points)
            polyline->addVertexAt(polyline->numVerts(), OdGePoint2d(point.x, point.y));
        polyline->setClosed(closed);
        space->appendOdDbEntity(polyline);
    }

    OdDbDatabase* m_db;
    OdDbUserIO* m_io;
    std::vector<OdGePoint3d> m_points;
    PlacedSegments m_placed;
};

} // namespace

void merrion::pline(OdEdCommandContext* context) {
    OdDbCommandContext* dbContext = dynamic_cast<OdDbCommandContext*>(context);
    OdDbDatabase* db = dbContext ? dbContext->database() : nullptr;
    OdDbUserIO* io = dynamic_cast<OdDbUserIO*>(context ? context->userIO() : nullptr);
    if (!db || !io)
        throw OdEdCancel();
    PlineCommand(db, io).run();
}
