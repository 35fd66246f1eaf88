#pragma once
// The filer between objects and drawing files. Objects write their groups into it and read
// them back from it as from the in-memory filer; what differs is how references travel:
// - a reference written under a text code (layer 8, line type 6, text style 7, block 2 ...) is
//   the name of the record it points at, as DXF files carry it;
// - any other reference is the hexadecimal handle of the object.
// Reading turns names and handles back into ids through the resolver the file reader gives.
// The filer also notes the groups an object stepped over without reading them, so that data
// this program does not know survives a round trip.

#include "OdDbMemoryDxfFiler.h"

#include <functional>

class OdDbFileDxfFiler : public OdDbMemoryDxfFiler {
public:
    // Turns a name (text codes) or handle (other codes) found under the group code into an id.
    typedef std::function<OdDbObjectId(int code, const OdString& nameOrHandle, bool isName)> Resolver;

    static OdSmartPtr<OdDbFileDxfFiler> createNew(OdDbDatabase* db);

    void setResolver(Resolver resolver) { m_resolver = std::move(resolver); }
    // Starts reading one object's groups.
    void startObject(std::vector<OdDbDxfGroup>&& groups);
    // The groups the object did not read, each after the subclass marker it stood under (empty
    // before the first marker).
    struct Unread {
        OdString marker;
        OdDbDxfGroup group;
    };
    const std::vector<Unread>& unread();
    std::vector<OdDbDxfGroup>& writtenGroups() { return m_groups; }

    int nextItem() override;
    void pushBackItem() override;
    bool atSubclassData(const OdString& subClassName) override;
    OdDbObjectId rdObjectId() override;
    void wrObjectId(int code, const OdDbObjectId& value) override;
    // Angles are radians in objects and degrees in drawing files.
    double rdAngle() override;
    void wrAngle(int code, double value, int prec = kDfltPrec) override;

private:
    void noteUnread();

    Resolver m_resolver;
    std::vector<Unread> m_unread;
    OdString m_marker;
    bool m_stepped = false;
};

typedef OdSmartPtr<OdDbFileDxfFiler> OdDbFileDxfFilerPtr;

// Whether group code carries text (names) rather than a handle when it holds a reference.
bool odDbIsNameCode(int code);
