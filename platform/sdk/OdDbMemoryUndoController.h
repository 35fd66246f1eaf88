#pragma once
// Undo storage that keeps every block in memory: what a database uses when its host services
// offer no storage of their own.

#include "OdDbUndoController.h"

#include <utility>
#include <vector>

class OdDbMemoryUndoController : public OdDbUndoController {
    ODRX_DECLARE_MEMBERS(OdDbMemoryUndoController);

public:
    OdDbMemoryUndoController() = default;

    void pushData(OdStreamBuf* source, OdUInt32 size, OdUInt8 type) override;
    bool hasData() const override { return !m_blocks.empty(); }
    OdUInt8 popData(OdStreamBuf* target) override;
    OdRxIteratorPtr newRecordIterator() override;
    void clearData() override { m_blocks.clear(); }

private:
    std::vector<std::pair<OdUInt8, std::vector<OdUInt8>>> m_blocks;
};
