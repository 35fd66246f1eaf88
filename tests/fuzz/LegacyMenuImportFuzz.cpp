// Fuzz target for the menu-file importers: the input is written as a CUI file, a menu source or
// script, or a palette (chosen by its first byte) and imported through the UI manager. Any input
// must be imported or refused without a crash, a hang or unbounded memory, and every group it made
// must unload again.
#include "../documents/FakeSystemServices.h"
#include "CFxMainFrame.h"
#include "CFxMnpImporter.h"
#include "CFxMnuImporter.h"
#include "CFxScriptedAnswers.h"
#include "CFxUIImpl.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

class FuzzServices : public FakeSystemServices, public CFxMainFrame {
public:
    CFxMainFrame* GetMainFrame() override { return this; }
    QMainWindow* GetMainWindow() override { return window.get(); }
    CFxStatusBar* GetFxStatusBar() override { return nullptr; }
    std::unique_ptr<QMainWindow> window;
};

struct Harness {
    int argc = 1;
    char name[8] = "fuzz";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    FuzzServices services;
    CFxUIImpl ui;
    QTemporaryDir folder;
};

Harness* g_harness = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler(Quiet);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_harness = new Harness;
    g_harness->app = std::make_unique<QApplication>(g_harness->argc, g_harness->argv);
    g_harness->services.window = std::make_unique<QMainWindow>();
    g_harness->services.ui = &g_harness->ui;
    SetFxSystemServices(&g_harness->services);
    // The "Xml error" box of a malformed CUI file is answered at once.
    CFxScriptedAnswers::SetHandler([](QDialog*) -> std::optional<int> { return 0; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    static const char* const kNames[] = {"menu.cui", "menu.mnu", "menu.mns", "menu.mnp"};
    const char* name = kNames[data[0] % 4];
    const QString path = g_harness->folder.filePath(QString::fromLatin1(name));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    CFxUIImpl& ui = g_harness->ui;
    switch (data[0] % 4) {
    case 0:
        ui.ImportCuiFile(CFxString(path), true);
        break;
    case 3:
        CFxMnpImporter().Import(CFxString(path), nullptr);
        break;
    default:
        CFxMnuImporter().Import(CFxString(path), true);
        break;
    }
    ui.UnloadAll();
    if (ui.GetGroupCount() != 0)
        std::abort();
    return 0;
}
