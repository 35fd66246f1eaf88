#pragma once
// An object of a kind this program does not know, read from a drawing file. It keeps the kind's
// name and every group of the object after the owner, and writes them back as they came, so
// that saving the drawing loses nothing.

#include "OdDbObject.h"

#include <functional>
#include <vector>

// Declares the members of a class that keeps the name and the groups of a kind this program does
// not know: the proxy object and the proxy entity.
#define ODDB_DECLARE_PROXY_MEMBERS(Class)                                                                    \
    ODRX_DECLARE_MEMBERS(Class);                                                                             \
                                                                                                             \
public:                                                                                                      \
    void setOriginalDxfName(const OdString& name) {                                                          \
        m_dxfName = name;                                                                                    \
    }                                                                                                        \
    OdString originalDxfName() const {                                                                       \
        return m_dxfName;                                                                                    \
    }                                                                                                        \
    /* A copy of the kept groups. */                                                                         \
    OdResBufPtr data() const {                                                                               \
        assertReadEnabled();                                                                                 \
        return odDbCopyChain(m_data);                                                                        \
    }                                                                                                        \
                                                                                                             \
    OdString dxfName() const override {                                                                      \
        return m_dxfName;                                                                                    \
    }                                                                                                        \
    void dxfOutFields(OdDbDxfFiler* filer) const override;                                                   \
    OdResult dxfInFields(OdDbDxfFiler* filer) override;                                                      \
                                                                                                             \
protected:                                                                                                   \
    Class() = default;                                                                                       \
    /* The kept groups themselves, for a kind that reads them where it stands. */                            \
    const OdResBuf* keptGroups() const {                                                                     \
        return m_data.get();                                                                                 \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    OdString m_dxfName;                                                                                      \
    OdResBufPtr m_data;                                                                                      \
    std::vector<bool> m_is2d;

class OdDbProxyObject : public OdDbObject {
    ODDB_DECLARE_PROXY_MEMBERS(OdDbProxyObject)
};

typedef OdSmartPtr<OdDbProxyObject> OdDbProxyObjectPtr;

// The groups up to the extended data or the end of the object, as a chain; and back. is2d
// marks the points that were 2D (known only from the in-memory filers), so that they are
// written back without z.
// A group the object claims for its own properties: `read` takes it from the filer (and returns the
// group to keep, or null where the object does not claim the code); `write` writes the object's
// value in its place (and returns false where it does not claim the code).
using OdDbOwnGroupReader = std::function<OdResBufPtr(OdDbDxfFiler* filer, int code)>;
using OdDbOwnGroupWriter = std::function<bool(OdDbDxfFiler* filer, int code)>;
OdResBufPtr odDbReadGroupChain(OdDbDxfFiler* filer, std::vector<bool>& is2d,
                               const OdDbOwnGroupReader& readOwn = nullptr);
// `before` is called before each group is written (with that group) and once after the last one
// (with null), so that the object can put in groups the chain lacks.
void odDbWriteGroupChain(OdDbDxfFiler* filer, const OdResBuf* chain, const std::vector<bool>& is2d,
                         const OdDbOwnGroupWriter& writeOwn = nullptr,
                         const std::function<void(OdDbDxfFiler*, const OdResBuf*)>& before = nullptr);
// Whether the group the filer stands on is a 2D point.
bool odDbIsPoint2dGroup(OdDbDxfFiler* filer);
