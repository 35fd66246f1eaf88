// Reading and writing a customization group of 3,000 command definitions and 150 menus with 2,500
// entries, against QDomDocument parsing and writing the same file in the same run. Reading is
// parsing plus building the model; writing is building the elements plus the text. Prints the
// time ratios last.
#include "CFxUIGroupImpl.h"

#include <QGuiApplication>
#include <QDomDocument>

#include "FxBenchTimings.h"

#include <cstdio>

namespace {

constexpr int kDefinitions = 3000;
constexpr int kMenus = 150;
constexpr int kEntries = 2500;

// The group file: every menu has its share of entries, each referring to a definition; every
// tenth entry is a separator.
QString GroupFile() {
    QString xml = QStringLiteral("<ui><group name=\"Bench\" id=\"{bench}\"><menus>");
    for (int menu = 0, entry = 0; menu < kMenus; ++menu) {
        // The first arg() fills both %1 markers and the second fills %2, so menu 0 becomes
        // ID_Menu0, named "Menu 0", with the alias POP1.
        xml += QStringLiteral("<menu UID=\"ID_Menu%1\" name=\"Menu %1\" definition_ref=\"\">"
                              "<aliases><alias Alias=\"POP%2\"/></aliases>")
                   .arg(menu)
                   .arg(menu + 1);
        // The entry number runs on from menu to menu and this bound rounds down, so a menu gets 16
        // or 17 entries: menu 0 stops at 16, menu 1 at 33, menu 2 at 50 and the last at exactly
        // 2500.
        const int end = (menu + 1) * kEntries / kMenus;
        for (; entry < end; ++entry) {
            if (entry % 10 == 9)
                xml += QStringLiteral("<menu name=\"\" definition_ref=\"\"/>");
            else
                xml += QStringLiteral("<menu name=\"Entry %1\" definition_ref=\"ID_CMD%2\"/>")
                           .arg(entry)
                           .arg(entry % kDefinitions);
        }
        xml += QStringLiteral("</menu>");
    }
    xml += QStringLiteral("</menus><definitions>");
    // Ids count from 0 like the references above. With more definitions than entries, each
    // non-empty reference finds its definition, and ID_CMD2500 onwards stay unreferenced.
    for (int i = 0; i < kDefinitions; ++i)
        xml += QStringLiteral("<definition id=\"ID_CMD%1\" name=\"Command %1\" command=\"^C^C_CMD%1 \" "
                              "description=\"Runs command number %1\"/>")
                   .arg(i);
    xml += QStringLiteral("</definitions></group></ui>");
    return xml;
}

const QString& File() {
    static const QString file = GroupFile();
    return file;
}

QDomDocument Parsed() {
    QDomDocument document;
    // Without a parsed document none of the measurements means anything, so a failure ends the
    // whole run.
    if (!document.setContent(File(), true))
        std::abort();
    return document;
}

void BM_ReadGroup(benchmark::State& state) {
    for (auto _ : state) {
        const QDomDocument document = Parsed();
        // A new group for each pass, so that the menu count checked below belongs to this pass
        // alone.
        CFxUIGroupImpl group(CFxString("Bench"));
        if (!group.ReadGroupElement(document.documentElement()) || group.GetMenus()->GetCount() != kMenus)
            state.SkipWithError("the group was not read");
    }
}

void BM_ParseDom(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Parsed());
}

// Parsing and filling the group happen before the loop, so only building the elements and making
// the text are timed.
void BM_WriteGroup(benchmark::State& state) {
    const QDomDocument source = Parsed();
    CFxUIGroupImpl group(CFxString("Bench"));
    group.ReadGroupElement(source.documentElement());
    for (auto _ : state) {
        // A fresh document each pass keeps the text from growing with the groups of earlier
        // passes.
        QDomDocument document;
        QDomElement root = document.createElement(QStringLiteral("ui"));
        document.appendChild(root);
        group.WriteGroupElement(root);
        benchmark::DoNotOptimize(document.toString(4));
    }
}

void BM_WriteDom(benchmark::State& state) {
    const QDomDocument source = Parsed();
    // Uses the same indent of 4 as BM_WriteGroup, so that both produce text of a similar layout.
    for (auto _ : state)
        benchmark::DoNotOptimize(source.toString(4));
}

BENCHMARK(BM_ReadGroup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteGroup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDom)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must come before the QGuiApplication, whose constructor picks the platform plugin.
    FxUseOffscreenPlatform();
    QGuiApplication app(argc, argv);
    return FxRunBenchmarks(argc, argv, [](const FxTimingReporter& reporter) {
        // The names must match the registered functions; they carry no iterations suffix because
        // no fixed count is set above.
        reporter.PrintRatio("read group / parse the same file", "BM_ReadGroup", "BM_ParseDom");
        reporter.PrintRatio("write group / write the parsed file", "BM_WriteGroup", "BM_WriteDom");
    });
}
