#pragma once
// Base of the vertices that stand at a position in world coordinates and carry their kind's flags
// (3D polyline, polygon mesh and polyface mesh vertices): the position, the flags and their filing
// under the kind's subclass marker.

#include "OdDbVertex.h"

class OdDbWorldVertex : public OdDbVertex {
public:
    OdGePoint3d position() const;
    void setPosition(const OdGePoint3d& position);
    OdDbKeptVertex kept() const override;

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    // requiredFlags: the flags every vertex of the kind carries. readsFlags: whether the flags read
    // from a file are kept (with the required ones added); otherwise they are always the required.
    OdDbWorldVertex(const OdString& marker, OdInt16 requiredFlags, bool readsFlags)
        : m_flags(requiredFlags), m_marker(&marker), m_requiredFlags(requiredFlags),
          m_readsFlags(readsFlags) {}

    OdInt16 m_flags;

private:
    // The kind's subclass marker, made once per kind: vertices are read by the million.
    const OdString* m_marker;
    OdInt16 m_requiredFlags;
    bool m_readsFlags;
    OdGePoint3d m_position;
};
