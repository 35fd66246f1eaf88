/*
 * Checks how the plot and dialog libraries start and end, how a preview reaches the program's
 * dialog, how filter texts are converted and what the file dialogs return. A small dialog class
 * and a runner function stand in for the user, and both record what they were handed. They are
 * installed through static setters, so they outlast the objects that use them and each test takes
 * its own out at the end. The file dialog calls build on one another: Create must come first, and
 * a later call starts in the folder an earlier one chose.
 */
#include "CFxFileDialog.h"
#include "CFxPlPreviewEngine.h"
#include "CFxPlotMain.h"
#include "CFxPreviewDialog.h"
#include "FxDialogDefinitions.h"

#include <gtest/gtest.h>

TEST(PlotAndDialogLibraries, StartAndEndNest) {
    // Two starts need two ends, so after the first uninit the library must still be up.
    CFxPlotMain::init();
    CFxPlotMain::init();
    CFxPlotMain::uninit();
    EXPECT_TRUE(CFxPlotMain::isInitialized());
    CFxPlotMain::uninit();
    EXPECT_FALSE(CFxPlotMain::isInitialized());
    CFxPlotMain::uninit(); // unbalanced: stays down
    EXPECT_FALSE(CFxPlotMain::isInitialized());

    EXPECT_EQ(dlg_initialize(), 5100);
    EXPECT_TRUE(dlg_is_initialized());
    EXPECT_EQ(dlg_uninitialize(), 5100);
    EXPECT_FALSE(dlg_is_initialized());
}

TEST(PlotAndDialogLibraries, PreviewGoesThroughTheProgramsDialog) {
    CFxPlPreviewEngine engine{CFxPlotterPreview(CFxExportSettings{}, QPixmap{})};
    EXPECT_EQ(engine.ShowPreview(), 0) << "no dialog handed over";
    // The 2 differs from the 0 returned without a dialog, so the result can only have come from
    // here.
    struct Dialog : CFxPreviewDialog {
        int ShowPreview(CFxPlPreviewEngine* shown) override {
            engine = shown;
            return 2;
        }
        CFxPlPreviewEngine* engine = nullptr;
    } dialog;
    CFxPlPreviewEngine::SetPreviewDialog(&dialog);
    EXPECT_EQ(engine.ShowPreview(), 2);
    EXPECT_EQ(dialog.engine, &engine);
    // The engine class holds a plain pointer to a local object, so it must be cleared before that
    // object goes out of scope.
    CFxPlPreviewEngine::SetPreviewDialog(nullptr);
}

TEST(FileDialogs, FiltersBecomeQtNameFilters) {
    // Label and pattern alternate, separated by "&" or "|", and a separator at the end adds no
    // empty entry. A label that already shows its patterns keeps them once, with blanks for
    // semicolons; "Drawing" gets "(*.dwg)" added.
    const struct {
        const char* input;
        QStringList expected;
    } cases[] = {
        {"All supported Formats (*.lsp;*.mnl;*.dll;*.tx)&*.lsp;*.mnl;*.dll;*.tx&",
         {"All supported Formats (*.lsp *.mnl *.dll *.tx)"}},
        {"Drawing|*.dwg|DXF|*.dxf|", {"Drawing (*.dwg)", "DXF (*.dxf)"}},
        {"*.scr", {"*.scr"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFxFileDialog::ToNameFilters(QString::fromUtf8(c.input)), c.expected) << c.input;
}

TEST(FileDialogs, ChoicesCancelsAndMissingOutputs) {
    const auto type = CFxUserIO::_FileNameType(0);
    const auto flags = CFxUserIO::_FileNameFlags(0);
    CFxString name;
    std::vector<CFxString> names;
    FxFileDialogRequest seen;
    // The runner writes to seen by reference, so it must be removed before this test returns.
    CFxFileDialog::SetRunner([&](const FxFileDialogRequest& request) {
        seen = request;
        FxFileDialogAnswer answer;
        // Only the caption "Open" yields files; with another caption the list stays empty, which
        // counts as cancelling.
        if (request.caption == QStringLiteral("Open"))
            answer.files = QStringList{"/work/a.dwg", "/work/b.dwg"};
        answer.selectedFilter = 1;
        return answer;
    });

    // Before Create the dialogs are not available.
    EXPECT_EQ(CFxFileDialog::GetFileName(nullptr, &name, nullptr, type, CFxString("Open"), CFxString(),
                                         CFxString(), CFxString(), nullptr, nullptr, flags, nullptr),
              -5002);

    CFxFileDialog::Create();
    // A null output gives -5001, apart from the -5002 that stands for both a cancelled dialog and
    // one not yet created.
    EXPECT_EQ(CFxFileDialog::GetFileName(nullptr, nullptr, nullptr, type, CFxString("Open"), CFxString(),
                                         CFxString(), CFxString(), nullptr, nullptr, flags, nullptr),
              -5001);
    EXPECT_EQ(CFxFileDialog::GetFileNames(nullptr, nullptr, nullptr, type, CFxString("Open"), CFxString(),
                                          CFxString(), CFxString(), nullptr, nullptr, flags, nullptr),
              -5001);

    // Starting at 0 shows that the 1 chosen by the runner is written back.
    int index = 0;
    EXPECT_EQ(CFxFileDialog::GetFileNames(nullptr, &names, nullptr, type, CFxString("Open"),
                                          CFxString(".dwg"), CFxString("Drawing&*.dwg&DXF&*.dxf&"),
                                          CFxString(), &index, nullptr, flags, nullptr),
              5100);
    EXPECT_EQ(names.size(), 2u);
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(seen.multipleFiles);
    // The extension was passed as ".dwg" and loses its dot.
    EXPECT_EQ(seen.defaultSuffix, QStringLiteral("dwg"));

    // The next dialog starts in the folder of the last choice.
    EXPECT_EQ(CFxFileDialog::GetFileName(nullptr, &name, nullptr, type, CFxString("Open"), CFxString(),
                                         CFxString(), CFxString(), nullptr, nullptr, flags, nullptr),
              5100);
    EXPECT_EQ(seen.directory, QStringLiteral("/work"));
    // The runner answered with two files; a request for a single name takes the first.
    EXPECT_EQ(QString(name), QStringLiteral("/work/a.dwg"));
    EXPECT_FALSE(seen.multipleFiles);

    // Cancelled: the name stays as it was.
    EXPECT_EQ(CFxFileDialog::GetFileName(nullptr, &name, nullptr, type, CFxString("Save"), CFxString(),
                                         CFxString(), CFxString(), nullptr, nullptr, flags, nullptr),
              -5002);
    EXPECT_EQ(QString(name), QStringLiteral("/work/a.dwg"));

    CFxFileDialog::Destroy();
    CFxFileDialog::SetRunner(nullptr);
}
