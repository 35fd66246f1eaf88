#pragma once
// The host services every drawing-SDK host offers, whatever its kind of drawing: finding support
// files, a progress meter for long operations, the product's names and version, warnings and the
// texts of error codes. The base answers from the SDK alone; a host overrides what it knows better.

#include "OdDbHostAppProgressMeter.h"
#include "OdResult.h"
#include "OdRxObject.h"
#include "OdString.h"

#include <cstdarg>

class OdDbBaseHostAppServices : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdDbBaseHostAppServices);

public:
    // What kind of file findFile looks for; the host chooses its folders and extension from it.
    enum FindFileHint {
        kDefault = 0,
        kFontFile = 1,
        kCompiledShapeFile = 2,
        kTrueTypeFontFile = 3,
        kEmbeddedImageFile = 4,
        kXRefDrawing = 5,
        kPatternFile = 6,
        kTXApplication = 7,
        kFontMapFile = 8,
    };

    // The full path of the named file, or empty. The base takes the name as a path that exists, else
    // the file name in the folder of the drawing (an OdDbDatabase) that asks.
    virtual OdString findFile(const OdString& fileName, OdRxObject* database = nullptr,
                              FindFileHint hint = kDefault);
    // The meter of a long operation; the base hands out one silent meter to every caller.
    virtual OdDbHostAppProgressMeter* newProgressMeter();
    virtual void releaseProgressMeter(OdDbHostAppProgressMeter* meter);

    virtual const OdString program();
    virtual const OdString product();
    virtual const OdString companyName();
    virtual int prodcode() { return 0; }
    virtual const OdString releaseMajorMinorString();
    virtual int releaseMajorVersion();
    virtual int releaseMinorVersion();
    virtual const OdString versionString();

    // Warnings go to the system services' warning; an error code as its text.
    virtual void warning(OdResult warningCode);
    virtual void warning(const OdString& message);
    virtual OdString getErrorDescription(unsigned int errorCode);
    virtual OdString formatMessage(unsigned int errorCode, va_list* args = nullptr);

private:
    OdDbHostAppProgressMeter m_silentMeter;
};
