#pragma once
// The input a drawing command asks of its user beyond texts and numbers: points, angles,
// distances, colours and selections, the drawing's last point and pick-first set, and trackers
// for rubber bands. A keyword answer raises OdEdKeyword, a cancel OdEdCancel. A user input that
// cannot ask cancels every request; the other operations answer neutral values.

#include "OdCmColor.h"
#include "OdDbSelectionSet.h"
#include "OdEdInputTracker.h"
#include "OdEdUserIO.h"
#include "OdGePoint3d.h"

class OdGsModel;
class OdResBuf;

class OdDbUserIO : public OdEdUserIO {
    ODRX_DECLARE_MEMBERS(OdDbUserIO);

public:
    // getPoint: a rubber line from the default point, which relative input and the drawing aids
    // (ortho, polar tracking) also start from.
    enum { kGptRubberBand = 0x200 };

    virtual OdGePoint3d getLASTPOINT() const { return OdGePoint3d::kOrigin; }
    virtual void setLASTPOINT(const OdGePoint3d&) {}
    virtual void setPICKFIRST(OdDbSelectionSet*) {}
    virtual OdDbSelectionSetPtr pickfirst() { return OdDbSelectionSetPtr(); }
    virtual OdEdPointTrackerPtr createRubberBand(const OdGePoint3d&, OdGsModel* = nullptr) const {
        return OdEdPointTrackerPtr();
    }
    virtual OdEdPointTrackerPtr createRectFrame(const OdGePoint3d&, OdGsModel* = nullptr) const {
        return OdEdPointTrackerPtr();
    }
    virtual OdGePoint3d getPoint(const OdString& prompt, int options = kInpDefault,
                                 const OdGePoint3d* defaultValue = nullptr,
                                 const OdString& keywords = OdString(), OdEdPointTracker* tracker = nullptr);
    virtual double getAngle(const OdString& prompt, int options = kInpDefault, double defaultValue = 0.0,
                            const OdString& keywords = OdString(), OdEdInputTracker* tracker = nullptr);
    virtual double getDist(const OdString& prompt, int options = kInpDefault, double defaultValue = 0.0,
                           const OdString& keywords = OdString(), OdEdInputTracker* tracker = nullptr);
    virtual OdCmColor getColor(const OdString& prompt, int options = kInpDefault,
                               const OdCmColor* defaultValue = nullptr, const OdString& keywords = OdString(),
                               OdEdInputTracker* tracker = nullptr);
    virtual OdDbSelectionSetPtr select(const OdString& prompt, int options = kInpDefault,
                                       const OdDbSelectionSet* defaultValue = nullptr,
                                       const OdString& keywords = OdString(),
                                       const OdResBuf* filter = nullptr);
};

typedef OdSmartPtr<OdDbUserIO> OdDbUserIOPtr;
