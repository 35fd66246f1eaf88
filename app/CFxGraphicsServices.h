// Graphics devices of the render library, the SDK's raster-image module and the
// kind of solid modeler the SDK has.
#pragma once

#include "CFxVectorizeDevice.h"

#include "OdRxObject.h"

class QGLWidget;

class CFxGraphicsServices {
public:
    enum ModelerType { kNoModeler = 0, kABModeler = 1, kSpaModeler = 2, kOtherModeler = 3 };

    // A new off-screen device, its view option off.
    static OdSmartPtr<CFxVectorizeDevice> CreateBitmapDevice();
    // A new device drawing into the widget (not owned), its view option off.
    static OdSmartPtr<CFxVectorizeDevice> CreateGLDevice(bool usePixelBuffer, QGLWidget* widget);
    // What the module "RxRasterServices" makes of no image data; null when the
    // module cannot be loaded. A module of another class raises
    // OdError_NotThatKindOfClass.
    static OdRxObjectPtr GetRasterServices();
    // The modeler of the SDK's modeler-geometry creator service, by the class
    // name of the service.
    static int GetModelerType();
    static int ModelerTypeOfClass(const OdString& className);
};
