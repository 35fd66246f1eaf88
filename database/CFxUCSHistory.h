#pragma once
// The history of a drawing's coordinate systems: each item is one UCS that was current.

#include "CFxItemHistoryStack.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

class OdDbDatabase;

class CFxUCSHistoryItem : public CFxHistoryItem {
public:
    CFxUCSHistoryItem(const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis)
        : origin(origin), xAxis(xAxis), yAxis(yAxis) {}
    CFxHistoryItem* Clone() const override { return new CFxUCSHistoryItem(*this); }

    OdGePoint3d origin;
    OdGeVector3d xAxis;
    OdGeVector3d yAxis;
};

class CFxUCSHistory : public CFxItemHistoryStack {
public:
    explicit CFxUCSHistory(OdDbDatabase* database) : m_database(database) {}
    OdDbDatabase* GetDatabase() const { return m_database; }

private:
    OdDbDatabase* m_database;
};
