// The shell's folder picker over a directory dialog. The picker calls its callback with
// BFFM_INITIALIZED before it shows, with a handle that takes BFFM_SETSELECTIONA (SendMessageA), so
// that the callback can choose the folder it opens on. The chosen folder comes back as an item list
// that SHGetPathFromIDListA turns into its path and ILFree frees. Every folder is a file-system
// folder here, so the BIF_ flags that limit the choice to those change nothing; the root is always
// the whole file system. A runner seam answers the picker in tests.
#pragma once

#include "FxWinTypes.h"

#include <QString>

#include <functional>

class QWidget;

// An item list: the path of a chosen folder.
struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;

using BFFCALLBACK = int (*)(HWND window, UINT message, LPARAM lParam, LPARAM data);

struct BROWSEINFOA {
    HWND hwndOwner = nullptr;
    PCIDLIST_ABSOLUTE pidlRoot = nullptr;
    // Receives the chosen folder's own name; at least MAX_PATH bytes.
    char* pszDisplayName = nullptr;
    const char* lpszTitle = nullptr;
    UINT ulFlags = 0;
    BFFCALLBACK lpfn = nullptr;
    LPARAM lParam = 0;
    int iImage = 0;
};

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_DONTGOBELOWDOMAIN = 0x0002;
constexpr UINT BIF_RETURNFSANCESTORS = 0x0008;

constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SETSELECTIONA = 0x0400 + 102;

constexpr DWORD MAX_PATH = 260;
// The longest path, its zero included, that a path buffer of this layer must hold.
constexpr DWORD FX_MAX_PATH = 4096;

// Shows the picker (modal, owned by the window) and gives the chosen folder; null when cancelled.
PIDLIST_ABSOLUTE SHBrowseForFolderA(BROWSEINFOA* info);
// Copies the folder's absolute path into `path`, which must hold FX_MAX_PATH bytes; FALSE (and an
// empty text) for a null list.
BOOL SHGetPathFromIDListA(PCIDLIST_ABSOLUTE list, char* path);
void ILFree(PIDLIST_ABSOLUTE list);

// What the picker asks: the owner, the title and the folder it opens on.
struct FxFolderPickerRequest {
    QWidget* owner = nullptr;
    QString title;
    QString folder;
};
// Gives the chosen folder, or a null text when the user cancels.
using FxFolderPickerRunner = std::function<QString(const FxFolderPickerRequest& request)>;
// Test seam: answers every picker of the process in place of the dialog; an empty function
// restores the dialog. Needs the application object.
void FxSetFolderPickerRunner(FxFolderPickerRunner runner);
// The directory dialog itself; cancelled at once where no user can answer (offscreen platform).
QString FxRunFolderDialog(const FxFolderPickerRequest& request);

// Handles a message sent to an open picker's handle; false when the handle is not one.
bool FxFolderPickerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer);
