// LINE: straight segments from point to point. After the first point each next point adds a
// segment from the last one, drawn with a rubber band; Undo takes the last segment back and,
// from the second segment on, Close ends at the first point. Enter ends the command; Escape
// cancels it, keeping the segments drawn so far. Each segment is a line of its own in the current
// space.

#include "OdDbBlockTableRecord.h"
#include "OdDbCommandContext.h"
#include "OdDbDatabase.h"
#include "OdDbLine.h"
#include "OdEdCancel.h"

#include <vector>

// The program's point request and printing; weak, so that the module loads into any host.
extern "C" int FxModuleGetPoint(OdEdCommandContext* context, const OdString& prompt, const OdString& keywords,
                                const OdGePoint3d* basePoint, OdGePoint3d* result, OdString* keyword)
    __attribute__((weak));
extern "C" void FxModulePrintLine(const OdString& text) __attribute__((weak));

namespace merrion {
void line(OdEdCommandContext* context);
OdDbObjectId currentSpaceId(OdDbDatabase* db); // MerrionModule.cpp
} // namespace merrion

namespace {
const int kRTNORM = 5100;
const int kRTKWORD = -5005;
const int kRTCAN = -5002;

class LineCommand {
public:
    LineCommand(OdEdCommandContext* context, OdDbDatabase* db) : m_context(context), m_db(db) {}

    void run() {
        OdGePoint3d first;
        OdString keyword;
        const int status = ask(u"Specify first point", OdString(), nullptr, first, keyword);
        if (status == kRTCAN)
            throw OdEdCancel();
        if (status != kRTNORM)
            return;
        m_points.push_back(first);
        for (;;) {
            OdGePoint3d next;
            const OdString keywords(m_segments.size() >= 2 ? u"Undo Close" : u"Undo");
            const int status = ask(u"Specify next point", keywords, &m_points.back(), next, keyword);
            if (status == kRTNORM) {
                addSegment(m_points.back(), next);
                m_points.push_back(next);
            } else if (status == kRTKWORD && keyword.iCompare(OdString(u"_Undo")) == 0) {
                undoSegment();
            } else if (status == kRTKWORD && keyword.iCompare(OdString(u"_Close")) == 0) {
                addSegment(m_points.back(), m_points.front());
                return;
            } else if (status == kRTCAN) {
                throw OdEdCancel();
            } else {
                // Enter or an error.
                return;
            }
        }
    }

private:
    int ask(const char16_t* prompt, const OdString& keywords, const OdGePoint3d* base, OdGePoint3d& point,
            OdString& keyword) {
        keyword = OdString();
        return FxModuleGetPoint(m_context, OdString(prompt), keywords, base, &point, &keyword);
    }

    // The block the user draws in: model space on the model tab and through a sheet's viewport,
    // else the sheet's paper.
    OdDbBlockTableRecordPtr currentSpace() const {
        return OdDbBlockTableRecord::cast(merrion::currentSpaceId(m_db).openObject(OdDb::kForWrite));
    }

    void addSegment(const OdGePoint3d& start, const OdGePoint3d& end) {
        OdDbBlockTableRecordPtr space = currentSpace();
        if (space.isNull())
            throw OdEdCancel();
        OdDbLinePtr line = OdDbLine::createObject();
        line->setDatabaseDefaults(m_db);
        line->setStartPoint(start);
        line->setEndPoint(end);
        m_segments.push_back(space->appendOdDbEntity(line));
    }

    void undoSegment() {
        if (m_segments.empty()) {
            if (FxModulePrintLine)
                FxModulePrintLine(OdString(u"All segments already undone."));
            return;
        }
        OdDbEntityPtr last = OdDbEntity::cast(m_segments.back().openObject(OdDb::kForWrite));
        if (!last.isNull())
            last->erase();
        m_segments.pop_back();
        m_points.pop_back();
    }

    OdEdCommandContext* m_context;
    OdDbDatabase* m_db;
    std::vector<OdGePoint3d> m_points;
    std::vector<OdDbObjectId> m_segments;
};
} // namespace

void merrion::line(OdEdCommandContext* context) {
    OdDbCommandContext* dbContext = dynamic_cast<OdDbCommandContext*>(context);
    OdDbDatabase* db = dbContext ? dbContext->database() : nullptr;
    if (!db || !FxModuleGetPoint)
        throw OdEdCancel();
    LineCommand(context, db).run();
}
