// The program's database extension: the file names, marked objects, layout notices, object
// events and block checks the SDK's database library asks the program for, and the state the
// library keeps in it while a drawing is written.
#pragma once

#include "CFxDbExtension.h"
#include "CFxString.h"

#include <set>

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
    // The xref drawing's file as the system services find it; empty when not found.
    virtual CFxString findXrefFile(const CFxString& name, OdDbDatabase* database);
    // A new line in the command window.
    virtual void printLine(const CFxString& text);

private:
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
