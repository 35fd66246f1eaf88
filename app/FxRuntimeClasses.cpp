/*
 * Registers the SDK's run-time classes and removes them again, one group at a time. Both functions
 * walk a single fixed table and skip rows of other groups, forwards to register and backwards to
 * remove, so the row order decides both. Each step is traced before its call, so a class that
 * fails is still named in the trace. No record is kept of what is registered; pairing the calls is
 * up to the caller.
 */
#include "FxRuntimeClasses.h"

#include "FxStartupHooks.h"

#include "CFxAbstractViewPE.h"
#include "CFxBitmapDevice.h"
#include "CFxDatabase.h"
#include "CFxDatabaseImpl.h"
#include "CFxDatabaseReactor.h"
#include "CFxDocumentImpl.h"
#include "CFxEditor.h"
#include "CFxEditorReactor.h"
#include "CFxGeometryClipperImpl.h"
#include "CFxGiXForm.h"
#include "CFxUndoController.h"
#include "CFxUndoControllerImpl.h"
#include "CFxVectorizeDevice.h"
#include "CFxViewImpl.h"

#include "OdError.h"

#include <QString>
#include <exception>
#include <vector>

namespace {

struct ClassRow {
    FxClassGroup group;
    const char* name;
    void (*rxInit)();
    void (*rxUninit)();
};

// The traced name and both functions come from one token, so they cannot disagree.
#define FX_CLASS_ROW(GROUP, CLASS)                                                                           \
    { FxClassGroup::GROUP, #CLASS, &CLASS::rxInit, &CLASS::rxUninit }

// Registration order within each group.
const ClassRow kClasses[] = {
    FX_CLASS_ROW(kCore, CFxViewImpl),
    FX_CLASS_ROW(kCore, CFxVectorizeDevice),
    FX_CLASS_ROW(kCore, CFxDatabase),
    FX_CLASS_ROW(kCore, CFxDatabaseImpl),
    FX_CLASS_ROW(kCore, CFxDatabaseReactor),
    FX_CLASS_ROW(kCore, CFxBitmapDevice),
    FX_CLASS_ROW(kCore, CFxDocumentImpl),
    FX_CLASS_ROW(kEditor, CFxEditorReactor),
    FX_CLASS_ROW(kEditor, CFxEditor),
    FX_CLASS_ROW(kEditor, CFxUndoController),
    FX_CLASS_ROW(kEditor, CFxUndoControllerImpl),
    FX_CLASS_ROW(kEditor, CFxGeometryClipper),
    FX_CLASS_ROW(kEditor, CFxGeometryClipperImpl),
    FX_CLASS_ROW(kViewExtensions, CFxAbstractViewPE),
    FX_CLASS_ROW(kViewExtensions, CFxAbstractViewportPE),
    FX_CLASS_ROW(kViewExtensions, CFxAbstractViewportTableRecordPE),
    FX_CLASS_ROW(kViewExtensions, CFxAbstractViewTableRecordPE),
    FX_CLASS_ROW(kTransform, CFxGiXForm),
};

#undef FX_CLASS_ROW

} // namespace

void RegisterClassGroup(FxClassGroup group) {
    for (const ClassRow& row : kClasses) {
        if (row.group != group)
            continue;
        FxTraceServiceStep(QStringLiteral("rxInit %1").arg(row.name));
        // A throw ends the loop with no rollback: classes registered so far stay registered.
        row.rxInit();
    }
}

void UnregisterClassGroup(FxClassGroup group) {
    std::exception_ptr firstError;
    for (auto row = std::rbegin(kClasses); row != std::rend(kClasses); ++row) {
        if (row->group != group)
            continue;
        FxTraceServiceStep(QStringLiteral("rxUninit %1").arg(row->name));
        // Only an OdError is held back; any other exception leaves at once, with the remaining
        // classes still registered.
        try {
            row->rxUninit();
        } catch (const OdError&) {
            // The first error is the one reported; later ones are dropped.
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (firstError)
        std::rethrow_exception(firstError);
}
