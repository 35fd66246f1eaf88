// The database extension: an object the program installs into the SDK's database library at
// start-up, through which the library learns what the program is doing with a database. While a
// drawing is being written, WritingFileName holds the name the file will finally have (not the
// name of the file actually being written) and WritingFileFlag is true.
#pragma once

#include "OdArray.h"
#include "OdDbObjectId.h"
#include "OdResult.h"
#include "OdString.h"

#include <cstdint>

class OdDbBlockTableRecord;
class OdDbDatabase;
class OdDbObject;
class OdDbPlotSettings;
class OdGeExtents3d;
class OdRxObject;

class CFxDbExtension {
public:
    virtual ~CFxDbExtension() = default;

    // The operations keep the order in which the library calls them.
    virtual bool GetDatabaseFileName(OdDbDatabase* database, OdString& name) = 0;
    virtual bool RemoveMarkedObjects(OdDbDatabase* database, OdArray<OdDbObjectId>& ids) = 0;
    virtual bool CountMarkedObjects(OdDbDatabase* database, const OdArray<OdDbObjectId>& ids,
                                    int32_t* counts) = 0;
    virtual void FireLayoutToBeActivated(OdRxObject* reactor, const OdString& name,
                                         const OdDbObjectId& id) = 0;
    virtual void FireLayoutActivated(OdRxObject* reactor, const OdString& name, const OdDbObjectId& id) = 0;
    virtual OdResult PlotValidatorSetOption(OdRxObject* validator, OdDbPlotSettings* settings,
                                            int32_t value) = 0;
    virtual OdResult PlotValidatorSetOrigin(OdRxObject* validator, OdDbPlotSettings* settings, double x,
                                            double y) = 0;
    virtual OdResult PlotValidatorSetWindow(OdRxObject* validator, OdDbPlotSettings* settings, double xmin,
                                            double ymin, double xmax, double ymax) = 0;
    virtual OdResult PlotValidatorSetValue(OdRxObject* validator, OdDbPlotSettings* settings,
                                           int32_t value) = 0;
    virtual void InvalidateObjectGraphics(void* context, OdDbObject* object) = 0;
    virtual void ResetObjectCache(void* context, OdDbObject* object) = 0;
    virtual void NoOpObjectEvent1(void* context, OdDbObject* object) = 0;
    virtual void NoOpObjectEvent2(void* context, OdDbObject* object) = 0;
    virtual void NoOpObjectEvent3(void* context, OdDbObject* object) = 0;
    virtual void NoOpObjectEvent4(void* context, OdDbObject* object) = 0;
    // The box of an entity in world coordinates. extended asks for the box of the curve extended
    // (rays and xlines have no other); useCache lets the answer come from, and go into, what was
    // kept from earlier calls. Results: eOk, eNotApplicable (this way cannot measure it: try
    // another), eInvalidExtents, eNullExtents (the entity has no extents).
    virtual OdResult GetEntityExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended,
                                      bool useCache) = 0;
    virtual OdResult GetComplexEntityExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended,
                                             bool useCache) = 0;
    virtual OdResult GetSplineExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended,
                                      bool useCache) = 0;
    virtual OdResult Get3dPolylineExtents(OdDbObject* object, OdGeExtents3d& extents, bool useCache) = 0;
    virtual OdResult Get2dPolylineExtents(OdDbObject* object, OdGeExtents3d& extents, bool useCache) = 0;
    virtual OdResult GetPolylineExtents(OdDbObject* object, OdGeExtents3d& extents, bool useCache) = 0;
    virtual OdResult GetEllipseExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended,
                                       bool useCache) = 0;
    virtual OdResult GetCircleExtents(OdDbObject* object, OdGeExtents3d& extents, bool useCache) = 0;
    virtual OdResult GetArcExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended,
                                   bool useCache) = 0;
    virtual OdResult GetRayExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended) = 0;
    virtual OdResult GetXlineExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended) = 0;
    virtual OdResult GetLineExtents(OdDbObject* object, OdGeExtents3d& extents) = 0;
    virtual OdResult GetGsNodeExtents(OdDbObject* object, OdGeExtents3d& extents) = 0;
    virtual void SetOptionFlag(bool flag) = 0;
    virtual bool GetOptionFlag() = 0;
    virtual bool HasCircularXref(OdDbDatabase* database, OdDbBlockTableRecord* xrefBlock) = 0;
    virtual bool BlockContainsBlock(OdDbObjectId block, const OdString& blockName) = 0;
    virtual bool& WritingFileFlag() = 0;
    virtual OdString& WritingFileName() = 0;
    virtual void SetSecondFlag(bool flag) = 0;
    virtual bool GetSecondFlag() = 0;
    virtual void IncrementCounter() = 0;
    virtual void ResetCounter() = 0;
    virtual int32_t GetCounter() = 0;
};

// The installed extension, or null before the program installs one.
CFxDbExtension* GetFxDbExtension();
// Installs the extension (not owned); null uninstalls it.
void SetFxDbExtension(CFxDbExtension* extension);
