// Importing a CUI file of 3,000 macros, 150 pop menus with 2,500 entries and 80 toolbars through
// the UI manager, against a plain QDomDocument parse of the same file in the same run; and reading
// a menu source of 20,000 lines into a group, against reading its lines with QTextStream. Prints
// the time ratios last.
#include "CFxMainFrame.h"
#include "CFxMnuImporter.h"
#include "CFxUIImpl.h"

#include "FxBenchServices.h"

#include <QDomDocument>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int kMacros = 3000;
constexpr int kPopMenus = 150;
constexpr int kEntries = 2500;
constexpr int kToolbars = 80;
constexpr int kMenuLines = 20000;

// Macros are written first as ID_M0 to ID_M2999, and every menu entry and toolbar button then
// refers to one of them by number. The modulo keeps those references within the written macros if
// the counts above are changed; with the present values it never wraps.
QString CuiFile() {
    QString xml = QStringLiteral("<CustSection><MenuGroup Name=\"BENCH\"><MacroGroup>");
    for (int i = 0; i < kMacros; ++i)
        xml += QStringLiteral(
                   "<MenuMacro UID=\"ID_M%1\"><Macro><Name>Macro %1</Name><Command>^C^C_CMD%1</Command>"
                   "<HelpString>Runs command %1</HelpString></Macro></MenuMacro>")
                   .arg(i);
    xml += QStringLiteral("</MacroGroup><MenuRoot><PopMenuRoot>");
    for (int menu = 0, entry = 0; menu < kPopMenus; ++menu) {
        // Both %1 markers take the first argument, so the UID and the name count from 0 while the
        // alias counts from 1: menu 0 becomes PM0 with the alias POP1.
        xml += QStringLiteral("<PopMenu UID=\"PM%1\"><Alias>POP%2</Alias><Name>Menu %1</Name>")
                   .arg(menu)
                   .arg(menu + 1);
        // The entry counter runs on across menus, so UIDs stay unique. Computing the end from the
        // running product spreads the division's remainder: menu 0 ends at 16, menu 1 at 33, menu
        // 2 at 50, and the last at exactly 2500.
        for (const int end = (menu + 1) * kEntries / kPopMenus; entry < end; ++entry)
            xml += QStringLiteral("<PopMenuItem UID=\"I%1\"><NameRef>Entry %1</NameRef><MenuItem>"
                                  "<MacroRef MenuMacroID=\"ID_M%2\"/></MenuItem></PopMenuItem>")
                       .arg(entry)
                       .arg(entry % kMacros);
        xml += QStringLiteral("</PopMenu>");
    }
    xml += QStringLiteral("</PopMenuRoot><ToolbarRoot>");
    for (int toolbar = 0; toolbar < kToolbars; ++toolbar) {
        xml += QStringLiteral("<Toolbar UID=\"TB%1\"><Name>Toolbar %1</Name>").arg(toolbar);
        for (int button = 0; button < 10; ++button)
            xml += QStringLiteral("<ToolbarButton UID=\"B%1_%2\"><Name>Button</Name>"
                                  "<MacroRef MenuMacroID=\"ID_M%3\"/></ToolbarButton>")
                       .arg(toolbar)
                       .arg(button)
                       .arg((toolbar * 10 + button) % kMacros);
        xml += QStringLiteral("</Toolbar>");
    }
    xml += QStringLiteral("</ToolbarRoot></MenuRoot></MenuGroup></CustSection>");
    return xml;
}

// Pop menus of 20 entries each, then toolbars of 20 buttons, until the line count is reached.
QString MenuSource() {
    QString text = QStringLiteral("***MENUGROUP=BENCH\n");
    int lines = 1;
    // The limit is tested only between menus, so a menu is never cut short. Each adds 22 lines to
    // the initial 1, which gives 455 menus and a count of 10011.
    for (int menu = 1; lines < kMenuLines / 2; ++menu) {
        text += QStringLiteral("***POP%1\nID_Menu%1 [Menu %1]\n").arg(menu);
        lines += 2;
        for (int i = 0; i < 20; ++i, ++lines)
            text += QStringLiteral("ID_E%1_%2 [Entry %2\\tCtrl+F%3]^C^C_CMD%2\n")
                        .arg(menu)
                        .arg(i)
                        .arg(i % 12 + 1);
    }
    // This line is left out of the count. The toolbars bring the count to 20021, so the text
    // really has 20022 lines, enough for the check in BM_ReadMnuLines.
    text += QStringLiteral("***TOOLBARS\n");
    for (int toolbar = 0; lines < kMenuLines; ++toolbar) {
        text +=
            QStringLiteral("**TB%1\nID_Tb%1 [_Toolbar(\"Toolbar %1\", _Top, _Show, 0, 0, 1)]\n").arg(toolbar);
        lines += 2;
        for (int i = 0; i < 20; ++i, ++lines)
            text += QStringLiteral("ID_B%1_%2 [_Button(\"Button %2\", \"b.bmp\", \"b.bmp\")]^C^C_CMD%2\n")
                        .arg(toolbar)
                        .arg(i);
    }
    return text;
}

// Serves as both the system services and the main frame, so GetMainFrame can hand out the object
// itself and the window lives as long as the services.
class BenchServices : public FxBenchSystemServices, public CFxMainFrame {
public:
    CFxMainFrame* GetMainFrame() override { return this; }
    QMainWindow* GetMainWindow() override { return &window; }
    CFxStatusBar* GetFxStatusBar() override { return nullptr; }
    QMainWindow window;
};

// Members are built in declaration order and destroyed in reverse. The QMainWindow inside services
// needs an existing QApplication, and bench is the only member built before it, so bench must stay
// first.
struct ImportBench {
    ImportBench() {
        services.ui = &ui;
        SetFxSystemServices(&services);
        cui = Write("bench.cui", CuiFile());
        mnu = Write("bench.mnu", MenuSource());
    }
    ~ImportBench() {
        // Unloading comes first, while the services are still installed; the global pointer is
        // then cleared before the services object it points to is destroyed.
        ui.UnloadAll();
        SetFxSystemServices(nullptr);
    }
    // Aborts on failure, since no benchmark can run without its input. The QFile closes on return,
    // so the text is on disk before anything reads it.
    QString Write(const char* name, const QString& text) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            std::abort();
        return path;
    }
    FxBenchDocument bench{true};
    BenchServices services;
    CFxUIImpl ui;
    QTemporaryDir folder;
    QString cui;
    QString mnu;
};

// Benchmark functions receive only their state, so they reach the fixture through this pointer,
// which is valid only while main runs them.
ImportBench* g_bench = nullptr;

void BM_ImportCui(benchmark::State& state) {
    for (auto _ : state) {
        if (!g_bench->ui.ImportCuiFile(CFxString(g_bench->cui), true) ||
            g_bench->ui.FindGroup(CFxString("BENCH"))->GetMenus()->GetCount() != kPopMenus)
            state.SkipWithError("the CUI file was not imported");
        // Unloading is part of the measured time. It lets each iteration start without the BENCH
        // group left by the one before.
        g_bench->ui.UnloadAll();
    }
}

// Opening, reading, parsing and freeing the tree all happen inside the iteration, to match an
// import that also starts from a path and ends with an unload.
void BM_ParseCuiDom(benchmark::State& state) {
    for (auto _ : state) {
        QFile file(g_bench->cui);
        QDomDocument document;
        if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file, true))
            state.SkipWithError("the CUI file was not parsed");
        benchmark::DoNotOptimize(document);
    }
}

void BM_ImportMnu(benchmark::State& state) {
    for (auto _ : state) {
        if (!CFxMnuImporter().Import(CFxString(g_bench->mnu), true))
            state.SkipWithError("the menu source was not imported");
        g_bench->ui.UnloadAll();
    }
}

void BM_ReadMnuLines(benchmark::State& state) {
    for (auto _ : state) {
        QFile file(g_bench->mnu);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            state.SkipWithError("the menu source was not read");
        QTextStream stream(&file);
        // Set before the first read, so that no text is decoded with the default codec.
        stream.setCodec("UTF-8");
        int lines = 0;
        while (!stream.atEnd()) {
            benchmark::DoNotOptimize(stream.readLine());
            ++lines;
        }
        if (lines < kMenuLines)
            state.SkipWithError("the menu source is too short");
    }
}

// Without a fixed iteration count the registered name is just the function name, which is what
// main looks up.
BENCHMARK(BM_ImportCui)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseCuiDom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportMnu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMnuLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Both input files are written here, before any timing starts.
    ImportBench bench;
    g_bench = &bench;
    const int status = FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        reporter.PrintRatio("import CUI file / parse it with QDomDocument", "BM_ImportCui", "BM_ParseCuiDom");
        reporter.PrintRatio("import menu source / read its lines", "BM_ImportMnu", "BM_ReadMnuLines");
    });
    g_bench = nullptr;
    return status;
}
