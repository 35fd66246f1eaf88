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
