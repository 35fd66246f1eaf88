// Fuzz target for profile import: the input is written as a profile file and imported through the
// profile manager (with and without path information, as PROFILE _Import does), then the imported
// profile is deleted again. Any input must be imported or refused without a crash, a hang or
// unbounded memory.
#include "CFxDatabaseImpl.h"
#include "CFxProfileManagerImpl.h"
#include "CFxUtils.h"
#include "FxVariableBinding.h"
#include "OdRxInit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

struct Harness {
    int argc = 1;
    char name[8] = "fuzz";
    char* argv[2] = {name, nullptr};
    QTemporaryDir folder;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<CFxProfileManagerImpl> manager;
};

Harness* g_harness = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler(Quiet);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_harness = new Harness;
    // The user's folders and the installation live in the scratch folder.
    const QString root = g_harness->folder.path();
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, (root + "/" + variable).toLocal8Bit());
    QDir(root).mkpath("install/bin");
    QDir(root).mkpath("install/Default Files");
    g_harness->app = std::make_unique<QApplication>(g_harness->argc, g_harness->argv);
    SetApplicationDirPath(CFxString(root + "/install/bin"));
    odInitialize(nullptr);
    CFxDatabaseImpl::rxInit();
    BindSystemVariables();
    g_harness->manager = std::make_unique<CFxProfileManagerImpl>();
    g_harness->manager->Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = g_harness->folder.filePath("imported.xml");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const bool withPaths = size > 0 && (data[0] & 1);
    g_harness->manager->ImportProfile(CFxString("fuzz"), CFxString(path), CFxString("fuzzed"), withPaths);
    g_harness->manager->DeleteProfile(CFxString("fuzz"));
    return 0;
}
