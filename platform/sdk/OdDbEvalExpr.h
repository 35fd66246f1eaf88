#pragma once
// A node of a graph of evaluated expressions (the parameters and actions of parametric blocks):
// its id in the graph and the value it last evaluated to. The graph re-evaluates its nodes
// often and writes each result back, so listeners that show drawing objects pass such changes
// over.

#include "OdDbObject.h"

class OdDbEvalExpr : public OdDbObject {
    ODRX_DECLARE_MEMBERS(OdDbEvalExpr);

public:
    OdInt32 nodeId() const;
    void setNodeId(OdInt32 id);
    // A copy of the last value: one typed group (a real, an integer, a text, a point); null
    // before the node has been evaluated.
    OdResBufPtr value() const;
    // Takes a copy of the first group of the chain; null clears the value.
    void setValue(const OdResBuf* value);

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbEvalExpr() = default;

private:
    OdInt32 m_nodeId = -1;
    OdResBufPtr m_value;
};

typedef OdSmartPtr<OdDbEvalExpr> OdDbEvalExprPtr;
