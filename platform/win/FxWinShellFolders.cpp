#include "FxWinShellFolders.h"

#include "FxShellBoxGate.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QVariant>

#include <algorithm>
#include <cstring>
#include <set>

struct ITEMIDLIST {
    QByteArray path;
};

namespace {

// An open picker: its handle is the record's address, valid while the picker is open.
struct Picker {
    FxFolderPickerRequest request;
};

std::set<const Picker*>& OpenPickers() {
    static std::set<const Picker*> pickers;
    return pickers;
}

// The runner is announced on the application object, so that every copy of this layer in the
// process (the program's and each plug-in's own) uses the one that was set.
const char* const kRunnerProperty = "FxFolderPickerRunner";
// The title of a picker that names none.
const QString kDefaultTitle = QStringLiteral("Browse For Folder");

FxFolderPickerRunner* SharedRunner() {
    QCoreApplication* app = QCoreApplication::instance();
    return app ? reinterpret_cast<FxFolderPickerRunner*>(app->property(kRunnerProperty).value<quintptr>())
               : nullptr;
}

// Where no user can answer (offscreen or minimal platform) the picker is cancelled at once.
bool NobodyCanAnswer() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

HWND HandleOf(const Picker& picker) {
    return reinterpret_cast<HWND>(const_cast<Picker*>(&picker));
}

QWidget* WidgetOf(HWND window) {
    return window ? QWidget::find(static_cast<WId>(reinterpret_cast<uintptr_t>(window))) : nullptr;
}

// Copies the text and its zero, cut to `size` bytes.
void CopyCut(const QByteArray& text, char* buffer, size_t size) {
    if (!buffer || size == 0)
        return;
    const size_t length = std::min(size_t(text.size()), size - 1);
    std::memcpy(buffer, text.constData(), length);
    buffer[length] = 0;
}

} // namespace

PIDLIST_ABSOLUTE SHBrowseForFolderA(BROWSEINFOA* info) {
    if (!info || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Picker picker;
    picker.request.owner = WidgetOf(info->hwndOwner);
    picker.request.title = QString::fromLocal8Bit(info->lpszTitle ? info->lpszTitle : "");
    const QString asked = picker.request.title.isEmpty() ? kDefaultTitle : picker.request.title;
    if (FxShellBoxTakesDefault(FxShellBox::kFolderPicker, asked, QStringLiteral("Cancel")))
        return nullptr;
    OpenPickers().insert(&picker);
    if (info->lpfn)
        info->lpfn(HandleOf(picker), BFFM_INITIALIZED, 0, info->lParam);
    FxFolderPickerRunner* runner = SharedRunner();
    const QString chosen = runner && *runner ? (*runner)(picker.request) : FxRunFolderDialog(picker.request);
    OpenPickers().erase(&picker);
    if (chosen.isNull())
        return nullptr;
    const QString folder = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    CopyCut(QFileInfo(folder).fileName().toLocal8Bit(), info->pszDisplayName, MAX_PATH);
    return new ITEMIDLIST{QFile::encodeName(folder)};
}

BOOL SHGetPathFromIDListA(PCIDLIST_ABSOLUTE list, char* path) {
    if (!path)
        return FALSE;
    path[0] = 0;
    if (!list || list->path.size() >= int(FX_MAX_PATH))
        return FALSE;
    CopyCut(list->path, path, FX_MAX_PATH);
    return TRUE;
}

void ILFree(PIDLIST_ABSOLUTE list) {
    delete list;
}

void FxSetFolderPickerRunner(FxFolderPickerRunner runner) {
    static FxFolderPickerRunner held;
    held = std::move(runner);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(kRunnerProperty, held ? QVariant::fromValue(quintptr(&held)) : QVariant());
}

QString FxRunFolderDialog(const FxFolderPickerRequest& request) {
    if (NobodyCanAnswer())
        return QString();
    QFileDialog dialog(request.owner, request.title.isEmpty() ? kDefaultTitle : request.title,
                       request.folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

bool FxFolderPickerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
    auto* picker = reinterpret_cast<Picker*>(window);
    if (!window || !OpenPickers().count(picker))
        return false;
    answer = 0;
    if (message == BFFM_SETSELECTIONA && lParam) {
        // wParam TRUE: lParam is a path; FALSE: an item list.
        picker->request.folder = wParam
                                     ? QString::fromLocal8Bit(reinterpret_cast<const char*>(lParam))
                                     : QFile::decodeName(reinterpret_cast<const ITEMIDLIST*>(lParam)->path);
    }
    return true;
}
