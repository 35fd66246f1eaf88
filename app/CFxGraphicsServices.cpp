/*
 * Creates drawing devices with one shared preparation step, reaches the raster services through
 * the SDK's dynamic linker, and sorts the modeler service by its runtime class name. The device
 * functions build the concrete implementation first, so that its own setters can be called, and
 * hand it out as the base type. The methods are static and keep no state here between calls.
 */
#include "CFxGraphicsServices.h"

#include "CFxBitmapDeviceImpl.h"
#include "CFxGLDeviceImpl.h"

#include "OdModelerGeometryCreatorService.h"
#include "OdRxClass.h"
#include "OdRxInit.h"
#include "OdRxRasterServices.h"

namespace {

// The view option that the render library's devices have is switched off for
// every device handed out here.
OdSmartPtr<CFxVectorizeDevice> Prepared(const OdSmartPtr<CFxVectorizeDeviceImpl>& device) {
    device->SetViewOption(false);
    return OdSmartPtr<CFxVectorizeDevice>(device);
}

// The raster module, loaded without the silent flag; null when its file is missing, since
// nothing in the program needs it.
OdRxModulePtr LoadRasterModule() {
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    if (!linker)
        return OdRxModulePtr();
    try {
        return linker->loadModule(OdString("RxRasterServices"), false);
    } catch (const OdError& error) {
        // A missing module is an ordinary outcome and becomes null; other SDK errors go on to the
        // caller.
        if (error.code() == eModuleNotFound)
            return OdRxModulePtr();
        throw;
    }
}

} // namespace

OdSmartPtr<CFxVectorizeDevice> CFxGraphicsServices::CreateBitmapDevice() {
    const CFxBitmapDeviceImplPtr device = CFxBitmapDeviceImpl::createObject();
    return Prepared(device);
}

OdSmartPtr<CFxVectorizeDevice> CFxGraphicsServices::CreateGLDevice(bool usePixelBuffer, QGLWidget* widget) {
    const CFxGLDeviceImplPtr device = CFxGLDeviceImpl::createObject();
    // Prepared works on the same object that device points to, so the pointer it returns can be
    // dropped.
    Prepared(device);
    device->SetUsePixelBuffer(usePixelBuffer);
    device->SetGLWidget(widget);
    return OdSmartPtr<CFxVectorizeDevice>(device);
}

OdRxObjectPtr CFxGraphicsServices::GetRasterServices() {
    OdRxModulePtr module = LoadRasterModule();
    if (module.isNull())
        return OdRxObjectPtr();
    // The conversion checks the module's class. services then holds a reference of its own, so
    // releasing module does not end the object's life before loadRasterImage runs.
    OdRxRasterServicesPtr services = OdRxObjectPtr(module);
    module.release();
    return services->loadRasterImage(nullptr);
}

int CFxGraphicsServices::ModelerTypeOfClass(const OdString& className) {
    if (className == OdString("OdModelerGeometryCreatorABImpl"))
        return kABModeler;
    if (className == OdString("OdSpaModelerCreatorImpl"))
        return kSpaModeler;
    return kOtherModeler;
}

int CFxGraphicsServices::GetModelerType() {
    const OdRxObjectPtr service = odrxGetModelerGeometryCreatorService();
    if (service.isNull())
        return kNoModeler;
    // A service of class OdSpaModelerCreatorImpl gives 2 and one of an unlisted class gives 3.
    return ModelerTypeOfClass(service->isA()->name());
}
