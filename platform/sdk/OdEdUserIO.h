#pragma once
// The input a command asks of its user. The program's user-input object answers these
// requests from queued input or from the user; a request the user cancels raises OdEdCancel.

#include "OdRxObject.h"
#include "OdString.h"

class OdEdInputTracker;

class OdEdUserIO : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdEdUserIO);

public:
    // What getString accepts: kInpDefault ends the text at the first blank, kInpThrowEmpty raises
    // OdEdCancel for an empty answer instead of returning it.
    enum { kInpDefault = 0, kInpThrowEmpty = 1, kInpThrowOther = 2, kGstAllowSpaces = 0x100 };

    // The index of the keyword the user chooses among the blank-separated keywords. Like the other
    // requests below, a user input that cannot ask raises OdEdCancel.
    virtual int getKeyword(const OdString& prompt, const OdString& keywords, int defaultIndex = -1,
                           int options = kInpDefault, OdEdInputTracker* tracker = nullptr);
    virtual int getInt(const OdString& prompt, int options = kInpDefault, int defaultValue = 0,
                       const OdString& keywords = OdString(), OdEdInputTracker* tracker = nullptr);
    virtual double getReal(const OdString& prompt, int options = kInpDefault, double defaultValue = 0.0,
                           const OdString& keywords = OdString(), OdEdInputTracker* tracker = nullptr);
    // Shows the prompt and returns the text the user answers; a cancel raises OdEdCancel, a chosen
    // keyword OdEdKeyword.
    virtual OdString getString(const OdString& prompt, int options = kInpDefault,
                               const OdString& defaultValue = OdString(),
                               const OdString& keywords = OdString(),
                               OdEdInputTracker* tracker = nullptr) = 0;
    // Writes the text for the user as it is; nothing without a place to write it.
    virtual void putString(const OdString&) {}
    // A file name, asked in a dialog or typed; the lowest bit of options asks for a file to save.
    virtual OdString getFilePath(const OdString& prompt, int options = kInpDefault,
                                 const OdString& dialogCaption = OdString(),
                                 const OdString& defaultExtension = OdString(),
                                 const OdString& fileName = OdString(), const OdString& filter = OdString(),
                                 const OdString& keywords = OdString(), OdEdInputTracker* tracker = nullptr);
};

typedef OdSmartPtr<OdEdUserIO> OdEdUserIOPtr;
