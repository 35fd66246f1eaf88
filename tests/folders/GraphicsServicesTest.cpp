/*
 * Checks what the graphics services hand out: bitmap and GL devices, raster services and the kind
 * of modeler. The devices are cast to their implementation classes so that their settings can be
 * read. The tests built on the fixture run between starting and stopping the SDK, and steer the
 * answers by changing which modules can be found or what the service dictionary holds.
 */
#include "CFxBitmapDeviceImpl.h"
#include "CFxGLDeviceImpl.h"
#include "CFxGraphicsServices.h"

#include "OdModelerGeometryCreatorService.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include <gtest/gtest.h>

TEST(GraphicsDevices, DevicesComeWithTheirViewOptionOff) {
    const OdSmartPtr<CFxVectorizeDevice> bitmap = CFxGraphicsServices::CreateBitmapDevice();
    const CFxBitmapDeviceImplPtr bitmapImpl = CFxBitmapDeviceImpl::cast(bitmap.get());
    ASSERT_FALSE(bitmapImpl.isNull());
    EXPECT_FALSE(bitmapImpl->GetViewOption());

    // The device keeps the widget without using it here, so any address will do.
    int widgetStandIn = 0;
    QGLWidget* widget = reinterpret_cast<QGLWidget*>(&widgetStandIn);
    const OdSmartPtr<CFxVectorizeDevice> gl = CFxGraphicsServices::CreateGLDevice(true, widget);
    const CFxGLDeviceImplPtr glImpl = CFxGLDeviceImpl::cast(gl.get());
    ASSERT_FALSE(glImpl.isNull());
    EXPECT_FALSE(glImpl->GetViewOption());
    EXPECT_TRUE(glImpl->GetUsePixelBuffer());
    EXPECT_EQ(glImpl->GetGLWidget(), widget);
}

namespace {

struct SdkServices : ::testing::Test {
    void SetUp() override {
        OdRxSystemServices::setModuleFolders({OdString(FX_BIN_DIR)});
        odInitialize(nullptr);
    }
    void TearDown() override {
        odUninitialize();
        // These settings are made through static calls, so they are undone here one by one;
        // otherwise a module marked absent or replaced in one test could stay so in the next.
        OdRxSystemServices::clearAbsentModules();
        OdRxSystemServices::unregisterBuiltInModule(OdString("RxRasterServices"));
        OdRxSystemServices::setModuleFolders({});
    }
};

// A module that answers to the raster module's name without being one.
class NotRasterModule : public OdRxModule {
public:
    void initApp() override {}
    void uninitApp() override {}
};

// The smart pointer gives up its reference through detach, so the module survives the return and
// the caller takes over that reference.
extern "C" OdRxModule* CreateNotRasterModule() {
    return OdRxObjectImpl<NotRasterModule>::createObject().detach();
}

} // namespace

TEST_F(SdkServices, RasterServicesAnswerWithNoImageAndNullWhenTheModuleIsMissing) {
    EXPECT_TRUE(CFxGraphicsServices::GetRasterServices().isNull());
    // Unloading succeeds only if the call above had loaded the module, so the null there meant no
    // image and not a missing module.
    EXPECT_TRUE(odrxDynamicLinker()->unloadModule(OdString("RxRasterServices")));

    OdRxSystemServices::setModuleAbsent(OdString("RxRasterServices"), true);
    EXPECT_TRUE(CFxGraphicsServices::GetRasterServices().isNull());
}

TEST_F(SdkServices, AModuleOfAnotherClassIsNotTakenForRasterServices) {
    OdRxSystemServices::registerBuiltInModule(OdString("RxRasterServices"), CreateNotRasterModule);
    // A module of the wrong class raises an error, while a missing one gives null; callers have to
    // expect both.
    EXPECT_THROW(CFxGraphicsServices::GetRasterServices(), OdError_NotThatKindOfClass);
}

TEST(RasterServicesWithoutSdk, GiveNull) {
    EXPECT_TRUE(CFxGraphicsServices::GetRasterServices().isNull());
}

TEST_F(SdkServices, ModelerTypeFollowsTheCreatorServicesClass) {
    EXPECT_EQ(CFxGraphicsServices::GetModelerType(), CFxGraphicsServices::kNoModeler);
    odrxServiceDictionary()->putAt(OdString(ODRX_MODELER_GEOMETRY_CREATOR_SERVICE),
                                   OdRxObjectImpl<OdRxObject>::createObject());
    EXPECT_EQ(CFxGraphicsServices::GetModelerType(), CFxGraphicsServices::kOtherModeler);

    // The class name has to match exactly: a change of case or one extra letter falls through to
    // type 3.
    const struct {
        const char* className;
        int type;
    } rows[] = {{"OdModelerGeometryCreatorABImpl", 1},
                {"OdSpaModelerCreatorImpl", 2},
                {"odspamodelercreatorimpl", 3},
                {"OdModelerGeometryCreatorABImplX", 3},
                {"", 3}};
    for (const auto& row : rows)
        EXPECT_EQ(CFxGraphicsServices::ModelerTypeOfClass(OdString(row.className)), row.type)
            << row.className;
}
