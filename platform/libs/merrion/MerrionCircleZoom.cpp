// CIRCLE: a circle from its centre and a radius (or, with the Diameter option, a diameter), each
// typed or shown with the rubber band from the centre. ZOOM: the current view shows everything
// and the limits (All), the drawing (Extents, also "_FIT"), a window of two corners, or is scaled
// by a typed factor: "2" relative to the limits, "2x" to the current view, "2xp" to the sheet.
// PAN: the view follows the mouse while the middle button that started it is held. REGEN: the
// drawing is made again in every view of the window.

#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbCommandContext.h"
#include "OdDbDatabase.h"
#include "OdEdCancel.h"

// The program's requests and zoom; weak, so that the module loads into any host.
extern "C" int FxModuleGetPoint(OdEdCommandContext* context, const OdString& prompt, const OdString& keywords,
                                const OdGePoint3d* basePoint, OdGePoint3d* result, OdString* keyword)
    __attribute__((weak));
extern "C" int FxModuleGetPointWithOptions(OdEdCommandContext* context, const OdString& prompt,
                                           const OdString& keywords, int options,
                                           const OdGePoint3d* basePoint, OdGePoint3d* result,
                                           OdString* keyword) __attribute__((weak));
extern "C" int FxModuleGetCorner(OdEdCommandContext* context, const OdString& prompt,
                                 const OdGePoint3d* first, OdGePoint3d* result) __attribute__((weak));
extern "C" int FxModuleGetDistance(OdEdCommandContext* context, const OdString& prompt,
                                   const OdString& keywords, int options, const OdGePoint3d* basePoint,
                                   double* result, OdString* keyword) __attribute__((weak));
extern "C" int FxModuleZoom(OdEdCommandContext* context, int mode, const OdString& scale,
                            const OdGePoint3d* corner1, const OdGePoint3d* corner2) __attribute__((weak));
extern "C" void FxModulePrintLine(const OdString& text) __attribute__((weak));
extern "C" int FxModuleMiddleButtonPan(OdEdCommandContext* context) __attribute__((weak));
extern "C" int FxModuleRegen(OdEdCommandContext* context) __attribute__((weak));

namespace merrion {
OdDbDatabase* drawingOf(OdEdCommandContext* context); // MerrionModule.cpp
OdDbObjectId currentSpaceId(OdDbDatabase* db);        // MerrionModule.cpp
void circle(OdEdCommandContext* context);
void zoom(OdEdCommandContext* context);
void pan(OdEdCommandContext* context);
void regen(OdEdCommandContext* context);
} // namespace merrion

namespace {
const int kRTNORM = 5100;
const int kRTCAN = -5002;
const int kRTKWORD = -5005;
// Option bits: no zero, no negative value; any text answers.
const int kPositiveNonZero = 2 | 4;
const int kArbitraryText = 128;

using merrion::drawingOf;

void printLine(const char16_t* text) {
    if (FxModulePrintLine)
        FxModulePrintLine(OdString(text));
}

enum ZoomMode { kAll = 0, kExtents = 1, kWindow = 2, kScale = 3 };

void zoomWindow(OdEdCommandContext* context, const OdGePoint3d& first) {
    OdGePoint3d second;
    if (FxModuleGetCorner(context, OdString(u"Specify opposite corner"), &first, &second) != kRTNORM)
        return;
    FxModuleZoom(context, kWindow, OdString(), &first, &second);
}
} // namespace

void merrion::circle(OdEdCommandContext* context) {
    OdDbDatabase* db = drawingOf(context);
    if (!FxModuleGetPoint || !FxModuleGetDistance)
        throw OdEdCancel();
    OdGePoint3d center;
    OdString keyword;
    if (FxModuleGetPoint(context, OdString(u"Specify center point for circle"), OdString(), nullptr, &center,
                         &keyword) != kRTNORM)
        return;
    double radius = 0;
    const int status =
        FxModuleGetDistance(context, OdString(u"Specify radius of circle"), OdString(u"Diameter"),
                            kPositiveNonZero, &center, &radius, &keyword);
    if (status == kRTKWORD && keyword.iCompare(OdString(u"_Diameter")) == 0) {
        double diameter = 0;
        if (FxModuleGetDistance(context, OdString(u"Specify diameter of circle"), OdString(),
                                kPositiveNonZero, &center, &diameter, nullptr) != kRTNORM)
            return;
        radius = diameter / 2;
    } else if (status != kRTNORM) {
        return;
    }
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(merrion::currentSpaceId(db).openObject(OdDb::kForWrite));
    if (space.isNull())
        throw OdEdCancel();
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setDatabaseDefaults(db);
    circle->setCenter(center);
    circle->setRadius(radius);
    space->appendOdDbEntity(circle);
}

void merrion::zoom(OdEdCommandContext* context) {
    if (!FxModuleGetPointWithOptions || !FxModuleGetCorner || !FxModuleZoom)
        throw OdEdCancel();
    OdGePoint3d first;
    OdString answer;
    const int status = FxModuleGetPointWithOptions(
        context, OdString(u"Specify corner of window, enter a scale factor (nX or nXP), or"),
        OdString(u"All Extents Window"), kArbitraryText, nullptr, &first, &answer);
    if (status == kRTNORM) {
        zoomWindow(context, first);
        return;
    }
    if (status != kRTKWORD || answer.isEmpty())
        return;
    int result = kRTNORM;
    if (answer.iCompare(OdString(u"_All")) == 0) {
        result = FxModuleZoom(context, kAll, OdString(), nullptr, nullptr);
    } else if (answer.iCompare(OdString(u"_Extents")) == 0 || answer.iCompare(OdString(u"_FIT")) == 0) {
        result = FxModuleZoom(context, kExtents, OdString(), nullptr, nullptr);
    } else if (answer.iCompare(OdString(u"_Window")) == 0) {
        if (FxModuleGetPoint(context, OdString(u"Specify first corner"), OdString(), nullptr, &first,
                             nullptr) == kRTNORM)
            zoomWindow(context, first);
        return;
    } else if (FxModuleZoom(context, kScale, answer, nullptr, nullptr) != kRTNORM) {
        printLine(u"Requires a positive scale factor: n, nX or nXP.");
        return;
    }
    // Escape ended the measure of the drawing: the view stays as it was.
    if (result == kRTCAN) {
        printLine(u"*Cancel*");
        throw OdEdCancel();
    }
    if (result != kRTNORM)
        printLine(u"Nothing to zoom to.");
}

// PAN as the middle button starts it: the view follows the mouse until the button is released.
void merrion::pan(OdEdCommandContext* context) {
    if (!FxModuleMiddleButtonPan)
        throw OdEdCancel();
    FxModuleMiddleButtonPan(context);
}

void merrion::regen(OdEdCommandContext* context) {
    if (!FxModuleRegen)
        throw OdEdCancel();
    printLine(u"Regenerating the drawing.");
    FxModuleRegen(context);
}
