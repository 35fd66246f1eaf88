// The program's file dialogs for file-name requests. Create and Destroy bracket the time the
// dialogs may be used; between them the dialogs remember the folder of the last choice.
#pragma once

#include "CFxString.h"
#include "CFxUserIO.h"
#include "OdCodePageId.h"

#include <QStringList>

#include <functional>
#include <vector>

struct HWND__;
typedef HWND__* HWND;

// What a dialog is asked to show, and what the user chose.
struct FxFileDialogRequest {
    QString caption;
    QString directory;
    QString defaultSuffix;
    // Qt name filters ("Drawing (*.dwg *.dxf)"), and the one shown first.
    QStringList nameFilters;
    int selectedFilter = 0;
    bool multipleFiles = false;
    int type = 0;
    int flags = 0;
};

struct FxFileDialogAnswer {
    // Empty when the dialog was cancelled.
    QStringList files;
    int selectedFilter = 0;
};

class CFxFileDialog {
public:
    using Runner = std::function<FxFileDialogAnswer(const FxFileDialogRequest&)>;

    static void Create();
    static void Destroy();
    static bool IsCreated();

    // Shows the multi-selection dialog. caption, defaultExtension and filter are the dialog's
    // texts; the filter alternates descriptions and pattern lists separated by "&" or "|"
    // ("Drawing (*.dwg)&*.dwg&"). index, when given, selects the first filter shown and receives
    // the one chosen. retVal, extra and codePage are left as they are; type and flags go to the
    // dialog runner. Answers RTNORM (5100) with the chosen files appended to names, RTCAN (-5002)
    // when cancelled or outside Create and Destroy, RTERROR (-5001) without a list.
    static int GetFileNames(CFxUserIO::_FileNameRetVal* retVal, std::vector<CFxString>* names, HWND parent,
                            CFxUserIO::_FileNameType type, const CFxString& caption,
                            const CFxString& defaultExtension, const CFxString& filter,
                            const CFxString& unused, int* index, CFxString* extra,
                            CFxUserIO::_FileNameFlags flags, OdCodePageId** codePage);
    // The same for one file, stored in name.
    static int GetFileName(CFxUserIO::_FileNameRetVal* retVal, CFxString* name, HWND parent,
                           CFxUserIO::_FileNameType type, const CFxString& caption,
                           const CFxString& defaultExtension, const CFxString& filter,
                           const CFxString& unused, int* index, CFxString* extra,
                           CFxUserIO::_FileNameFlags flags, OdCodePageId** codePage);

    // Turns the library's filter text into Qt name filters.
    static QStringList ToNameFilters(const QString& filter);
    // Replaces the code that shows the dialog (tests); an empty runner restores the default, which
    // shows a QFileDialog, or cancels at once where no user can answer.
    static void SetRunner(Runner runner);
    // The default runner: a QFileDialog in the chosen folder, or a cancel where no user can
    // answer.
    static FxFileDialogAnswer RunQtDialog(const FxFileDialogRequest& request);
};
