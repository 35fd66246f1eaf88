// The program's database extension: the file names, marked objects, layout notices, object
// events and block checks the SDK's database library asks the program for, and the state the
// library keeps in it while a drawing is written.
#pragma once

#include "CFxDbExtension.h"
#include "CFxString.h"

#include <functional>
#include <set>

class CFxDetailedSubentPath;
class CFxSubentPaths;
class OdDbXrefGraphNode;

class CFxDbExtensionImpl : public CFxDbExtension {
public:
    bool GetDatabaseFileName(OdDbDatabase* database, OdString& name) override;
    bool RemoveMarkedObjects(OdDbDatabase* database, OdArray<OdDbObjectId>& ids) override;
    bool CountMarkedObjects(OdDbDatabase* database, const OdArray<OdDbObjectId>& ids,
                            int32_t* counts) override;
    void FireLayoutToBeActivated(OdRxObject* reactor, const OdString& name, const OdDbObjectId& id) override;
    void FireLayoutActivated(OdRxObject* reactor, const OdString& name, const OdDbObjectId& id) override;
    OdResult PlotValidatorSetOption(OdRxObject* validator, OdDbPlotSettings* settings,
                                    int32_t value) override;
    OdResult PlotValidatorSetOrigin(OdRxObject* validator, OdDbPlotSettings* settings, double x,
                                    double y) override;
    OdResult PlotValidatorSetWindow(OdRxObject* validator, OdDbPlotSettings* settings, double xmin,
                                    double ymin, double xmax, double ymax) override;
    OdResult PlotValidatorSetValue(OdRxObject* validator, OdDbPlotSettings* settings, int32_t value) override;
    void InvalidateObjectGraphics(void* context, OdDbObject* object) override;
    void ResetObjectCache(void* context, OdDbObject* object) override;
    void NoOpObjectEvent1(void*, OdDbObject*) override {}
    void NoOpObjectEvent2(void*, OdDbObject*) override {}
    void NoOpObjectEvent3(void*, OdDbObject*) override {}
    void NoOpObjectEvent4(void*, OdDbObject*) override {}
    OdResult GetEntityExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended,
                              bool useCache) override;
    // Block references, through the boxes of their parts.
    OdResult GetComplexEntityExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended,
                                     bool useCache) override;
    OdResult GetSplineExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended,
                              bool useCache) override;
    OdResult Get3dPolylineExtents(OdDbObject* object, OdGeExtents3d& extents, bool useCache) override;
    OdResult Get2dPolylineExtents(OdDbObject* object, OdGeExtents3d& extents, bool useCache) override;
    OdResult GetPolylineExtents(OdDbObject* object, OdGeExtents3d& extents, bool useCache) override;
    OdResult GetEllipseExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended,
                               bool useCache) override;
    OdResult GetCircleExtents(OdDbObject* object, OdGeExtents3d& extents, bool useCache) override;
    OdResult GetArcExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended, bool useCache) override;
    OdResult GetRayExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended) override;
    OdResult GetXlineExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended) override;
    OdResult GetLineExtents(OdDbObject* object, OdGeExtents3d& extents) override;
    // The box the graphics system's node of the object keeps.
    OdResult GetGsNodeExtents(OdDbObject* object, OdGeExtents3d& extents) override;
    void SetOptionFlag(bool flag) override { m_optionFlag = flag; }
    bool GetOptionFlag() override { return m_optionFlag; }
    // Tells the user about an xref whose drawing refers back to itself.
    bool HasCircularXref(OdDbDatabase* database, OdDbBlockTableRecord* xrefBlock) override;
    bool BlockContainsBlock(OdDbObjectId block, const OdString& blockName) override;

    bool& WritingFileFlag() override { return m_writingFileFlag; }
    OdString& WritingFileName() override { return m_writingFileName; }
    void SetSecondFlag(bool flag) override { m_secondFlag = flag; }
    bool GetSecondFlag() override { return m_secondFlag; }
    void IncrementCounter() override { ++m_counter; }
    void ResetCounter() override { m_counter = 0; }
    int32_t GetCounter() override { return m_counter; }

protected:
    // The parts of the block reference the path names, as paths (the kernel's aperture filter).
    virtual int collectParts(const CFxDetailedSubentPath& path, CFxSubentPaths& parts);
    // The xref drawing's file as the system services find it; empty when not found.
    virtual CFxString findXrefFile(const CFxString& name, OdDbDatabase* database);
    // A new line in the command window.
    virtual void printLine(const CFxString& text);

private:
    // The steps the curve kinds share: the kept record, the graphics node, then compute (which
    // fills the empty box it is given, false on failure), keeping the result. testModified: the
    // kind ignores the cache for an object changed in its open.
    OdResult cachedCurveExtents(OdDbObject* object, OdGeExtents3d& extents, bool extended, bool useCache,
                                bool testModified, const std::function<bool(OdGeExtents3d&)>& compute);
    // The fast extents calculator's box of what the object draws.
    OdResult fastExtents(OdDbObject* object, OdGeExtents3d& extents);
    // Whether a drawing reached from node is the file at path; visited ends cycles that miss it.
    bool reaches(OdDbXrefGraphNode* node, const CFxString& path, OdDbDatabase* host,
                 std::set<OdDbXrefGraphNode*>& visited);
    // The nesting walk; visited keeps a nesting cycle that misses block from running forever.
    bool blockContainsBlock(const OdDbObjectId& block, const OdString& blockName,
                            std::set<OdDbObjectId>& visited);

    bool m_optionFlag = false;
    bool m_writingFileFlag = false;
    bool m_secondFlag = false;
    OdString m_writingFileName;
    int32_t m_counter = 0;
};
