// Command module for grip points and the idle-state selection: its commands live in the command
// group "LOMOND". MAINSELECT selects at a point into the document's main selection set, or, where
// the point hits nothing, by the window whose opposite corner is asked for. SNAPGRIP stretches
// the grips of the selected objects that lie at a point to a new point; GRIP_MOVE first asks for
// that grip point.

#include "FxCommandModule.h"
#include "OdDbEntity.h"
#include "OdEdCancel.h"

#include <cmath>

// The program's requests and its main selection set; weak, so that the module loads into any host.
extern "C" int FxModuleGetPoint(OdEdCommandContext* context, const OdString& prompt, const OdString& keywords,
                                const OdGePoint3d* basePoint, OdGePoint3d* result, OdString* keyword)
    __attribute__((weak));
extern "C" int FxModuleGetCorner(OdEdCommandContext* context, const OdString& prompt,
                                 const OdGePoint3d* first, OdGePoint3d* result) __attribute__((weak));
extern "C" int FxModuleMainSelect(OdEdCommandContext* context, int how, const OdGePoint3d* a,
                                  const OdGePoint3d* b) __attribute__((weak));
extern "C" int FxModuleMainSelection(OdEdCommandContext* context, OdDbObjectIdArray* ids)
    __attribute__((weak));
extern "C" void FxModuleMainSelectionChanged(OdEdCommandContext* context) __attribute__((weak));

namespace {
const int kRTNORM = 5100;
// Internal commands of the idle state are not repeated by Enter; a selection is no drawing step.
constexpr OdInt32 kInternal = OdEdCommand::kModal | OdEdCommand::kNoHistory;
constexpr OdInt32 kSelection = kInternal | OdEdCommand::kNoUndoMarker;
// Grip edits work on the selection that shows the grips.
constexpr OdInt32 kGripEdit = kInternal | OdEdCommand::kUsePickset;
// Grips closer than this (relative to the drawing's size) are the same grip.
const double kGripTolerance = 1e-9;

bool SameGrip(const OdGePoint3d& a, const OdGePoint3d& b) {
    const double scale = std::max({1.0, std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)});
    return a.distanceTo(b) <= kGripTolerance * scale;
}

void mainSelect(OdEdCommandContext* context) {
    if (!FxModuleGetPoint || !FxModuleGetCorner || !FxModuleMainSelect)
        throw OdEdCancel();
    OdGePoint3d first;
    // The first point is the click that started the command: asked without a prompt.
    if (FxModuleGetPoint(context, OdString(), OdString(), nullptr, &first, nullptr) != kRTNORM)
        return;
    // A pick that found something ends the selection; one that Escape stopped ends it too,
    // without a window.
    if (FxModuleMainSelect(context, 0, &first, nullptr) != 0)
        return;
    OdGePoint3d second;
    if (FxModuleGetCorner(context, OdString(u"Specify opposite corner"), &first, &second) != kRTNORM)
        return;
    FxModuleMainSelect(context, 1, &first, &second);
}

// Moves every grip of the selected objects that lies at the grip point by the offset.
void stretchGrips(OdEdCommandContext* context, const OdGePoint3d& grip, const OdGePoint3d& to) {
    OdDbObjectIdArray ids;
    if (FxModuleMainSelection(context, &ids) != kRTNORM)
        throw OdEdCancel();
    for (unsigned i = 0; i < ids.size(); ++i) {
        OdDbEntityPtr entity = OdDbEntity::cast(ids[i].openObject(OdDb::kForWrite));
        OdGePoint3dArray points;
        if (entity.isNull() || entity->getGripPoints(points) != eOk)
            continue;
        OdIntArray indices;
        for (unsigned k = 0; k < points.size(); ++k)
            if (SameGrip(points[k], grip))
                indices.push_back(int(k));
        if (!indices.isEmpty())
            entity->moveGripPointsAt(indices, to - grip);
    }
    if (FxModuleMainSelectionChanged)
        FxModuleMainSelectionChanged(context);
}

void stretchFrom(OdEdCommandContext* context, const OdGePoint3d& grip) {
    OdGePoint3d to;
    if (FxModuleGetPoint(context, OdString(u"Specify stretch point"), OdString(), &grip, &to, nullptr) !=
        kRTNORM)
        return;
    stretchGrips(context, grip, to);
}

void snapGrip(OdEdCommandContext* context) {
    if (!FxModuleGetPoint || !FxModuleMainSelection)
        throw OdEdCancel();
    OdGePoint3d grip;
    if (FxModuleGetPoint(context, OdString(u"Specify grip point"), OdString(), nullptr, &grip, nullptr) !=
        kRTNORM)
        return;
    stretchFrom(context, grip);
}
} // namespace

FX_DEFINE_COMMAND_MODULE(Lomond, u"LOMOND", {u"MAINSELECT", u"MAINSELECT", kSelection, mainSelect},
                         {u"SNAPGRIP", u"SNAPGRIP", kGripEdit, snapGrip},
                         {u"GRIP_MOVE", u"GRIP_MOVE", kGripEdit, snapGrip})
