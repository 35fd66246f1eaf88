#pragma once
// The input a command asks of its user. The program's user-input object answers these
// requests from queued input or from the user; a request the user cancels raises OdEdCancel.

#include "OdRxObject.h"
#include "OdString.h"

class OdEdUserIO : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdEdUserIO);

public:
    // What getString accepts: kInpDefault ends the text at the first blank, kInpThrowEmpty raises
    // OdEdCancel for an empty answer instead of returning it.
    enum { kInpDefault = 0, kInpThrowEmpty = 1, kInpThrowOther = 2, kGstAllowSpaces = 0x100 };

    // Shows the prompt and returns the text the user answers. An answer that is empty and not
    // allowed, or a cancel, raises OdEdCancel.
    virtual OdString getString(const OdString& prompt, int options = kInpDefault,
                               const OdString& defaultValue = OdString()) = 0;
};

typedef OdSmartPtr<OdEdUserIO> OdEdUserIOPtr;
