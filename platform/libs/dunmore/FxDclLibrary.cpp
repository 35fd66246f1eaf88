/*
 * Turns calls that name dialogs by handle and tiles by key into work on FxDclDialog objects, and
 * answers with one of two status codes. Loading keeps a file's resolved definitions under an id,
 * from which NewDialog builds dialogs under handles; later calls find their tile through Tile or
 * TileNumber and fail when it is not there. Lists and images are gathered in one shared slot each
 * and reach their tile only at the end call. All state sits in the single Library object without a
 * lock, so the calls belong on the thread that runs the Qt windows.
 */
#include "FxDclLibrary.h"

#include "FxDclDialog.h"
#include "FxDclReader.h"
#include "FxRegularFileQt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>

#include <cerrno>
#include <cstring>
#include <map>

QColor FxDclColor(int index);

namespace {

constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;
// Bounds on what callers may pile up.
constexpr int kMaxFiles = 256;
constexpr int kMaxDialogs = 256;
constexpr int kMaxListItems = 100000;
// Works out to 4,194,304 bytes, applied by ReadProblem to the dialog file and to each included
// file separately.
constexpr qint64 kMaxFileBytes = 4 << 20;

// The list being filled. It keeps the handle and key instead of a tile pointer, because the dialog
// may be gone when the list ends; the tile is looked up afresh then.
struct ListFilling {
    bool open = false;
    int dialog = 0;
    QString key;
    int operation = 0;
    int index = 0;
    QStringList items;
};

// The picture being drawn, found again by handle and key like a list. Drawing goes to this copy,
// so the tile keeps its old image until dlg_end_image.
struct ImageDrawing {
    bool open = false;
    int dialog = 0;
    QString key;
    QImage image;
};

struct Library {
    std::map<int, QMap<QString, FxDclTile>> files;
    int nextFile = 1;
    // Dialogs get the active window as parent, and Qt deletes children with their parent. The
    // QPointer then turns null by itself, so a lookup gives null and not a dangling pointer.
    std::map<int, QPointer<FxDclDialog>> dialogs;
    // Counts up and is not wound back when dialogs go, so a handle kept too long does not reach a
    // newer dialog.
    int nextDialog = 1;
    ListFilling list;
    ImageDrawing image;
    FxDclFileFinder finder = nullptr;
    FxDclMessagePrinter printer = nullptr;
};

Library& Lib() {
    static Library library;
    return library;
}

QString Text(const char16_t* text) {
    return text ? QString::fromUtf16(text) : QString();
}

int Status(bool done) {
    return done ? kRtNorm : kRtError;
}

// Writes an int through an address passed as an integer. Zero is skipped and answers false;
// callers for whom the address is optional ignore that answer.
bool Store(intptr_t address, int value) {
    if (!address)
        return false;
    *reinterpret_cast<int*>(address) = value;
    return true;
}

// Copies what fits and ends it with a zero: with a size of 5, "Cancel" arrives as "Canc". A null
// buffer or a size below 1 still counts as success, so a caller can ask just whether the value
// exists.
bool CopyOut(const QString& text, char16_t* buffer, int size) {
    if (!buffer || size < 1)
        return true;
    const int count = qMin(text.size(), size - 1);
    std::copy(text.utf16(), text.utf16() + count, buffer);
    buffer[count] = 0;
    return true;
}

// Null for an unknown handle, and also for a dialog Qt has deleted while its entry is still in the
// map.
FxDclDialog* Dialog(int handle) {
    const auto it = Lib().dialogs.find(handle);
    return it == Lib().dialogs.end() ? nullptr : it->second.data();
}

// The owner is written even when no tile is found and may then be null, so callers test the tile
// before they use the dialog.
FxDclDialog::Tile* Tile(int handle, const char16_t* key, FxDclDialog** owner = nullptr) {
    FxDclDialog* dialog = Dialog(handle);
    if (owner)
        *owner = dialog;
    return dialog ? dialog->FindTile(Text(key)) : nullptr;
}

FxDclDialog::Tile* TileNumber(int number) {
    for (auto& entry : Lib().dialogs)
        if (FxDclDialog* dialog = entry.second.data())
            if (FxDclDialog::Tile* tile = dialog->FindTileNumber(number))
                return tile;
    return nullptr;
}

// The four entry points meet here. Every check comes before a number is taken or a dialog made, so
// a failed call changes nothing and leaves the caller's handle as it was.
int NewDialog(const char16_t* name, int id, intptr_t action, bool ansi, int x, int y, int* handle) {
    Library& lib = Lib();
    const auto file = lib.files.find(id);
    if (!handle || file == lib.files.end() || lib.dialogs.size() >= kMaxDialogs)
        return kRtError;
    const auto definition = file->second.find(Text(name));
    // The type is the resolved one: a definition built on another dialog definition passes, while
    // one that comes down to a row or button can serve as a prototype but not as a window.
    if (definition == file->second.end() || definition->type != QLatin1String("dialog"))
        return kRtError;
    const int made = lib.nextDialog++;
    auto* dialog = new FxDclDialog(made, *definition, action, ansi, QApplication::activeWindow());
    // The unpositioned entry points pass -1, -1 to skip the move. One negative coordinate is
    // enough, so a position is applied whole or not at all.
    if (x >= 0 && y >= 0)
        dialog->move(x, y);
    lib.dialogs[made] = dialog;
    *handle = made;
    return kRtNorm;
}

int Action(int handle, const char16_t* key, intptr_t action, bool ansi) {
    FxDclDialog::Tile* tile = Tile(handle, key);
    if (!tile)
        return kRtError;
    // Replaces an earlier action. The flag is stored with it, apart from the one the dialog got
    // for its default action.
    tile->action = action;
    tile->ansiAction = ansi;
    return kRtNorm;
}

int ClientData(int handle, const char16_t* key, intptr_t data) {
    FxDclDialog::Tile* tile = Tile(handle, key);
    if (tile)
        tile->clientData = data;
    return Status(tile);
}

bool IsList(const FxDclDialog::Tile* tile) {
    return tile && (tile->type == QLatin1String("list_box") || tile->type == QLatin1String("popup_list"));
}

// Draws on the image being drawn: false when none is.
template <class Draw> int DrawImage(Draw draw) {
    ImageDrawing& image = Lib().image;
    if (!image.open)
        return kRtError;
    // The painter lives for this one call, so painting has ended before the image is handed to the
    // tile.
    QPainter painter(&image.image);
    draw(painter);
    return kRtNorm;
}

// Why a file could not be read, or empty when it was.
QString ReadProblem(const QString& path, QByteArray& bytes) {
    // An empty path, which is what a finder gives when it finds nothing, counts as missing without
    // a read.
    switch (path.isEmpty() ? FxFileReadStatus::kMissing : FxReadRegularFile(path, kMaxFileBytes, bytes)) {
    case FxFileReadStatus::kRead:
        return QString();
    case FxFileReadStatus::kMissing:
        return QStringLiteral("not found");
    case FxFileReadStatus::kNotRegular:
        return QStringLiteral("not a regular file");
    case FxFileReadStatus::kTooLarge:
        return QStringLiteral("larger than %1 bytes").arg(kMaxFileBytes);
    default:
        return QString::fromLocal8Bit(std::strerror(errno));
    }
}

// The file an @include line names: beside the file that includes it, else where the finder finds it.
bool ReadIncluded(const QString& name, const QString& from, QString& text, QString& resolved,
                  QString& error) {
    // "base.dcl" named in /app/a/main.dcl is tried as /app/a/base.dcl. If that does not exist, the
    // finder gets the name as written, not the joined path.
    QString path = QFileInfo(name).isAbsolute() ? name : QFileInfo(from).dir().filePath(name);
    if (!QFileInfo::exists(path) && Lib().finder)
        path = QString::fromStdU16String(Lib().finder(name.toStdU16String()));
    QByteArray bytes;
    const QString problem = ReadProblem(path, bytes);
    if (!problem.isEmpty()) {
        error = QStringLiteral("the included file \"%1\" is %2").arg(name, problem);
        return false;
    }
    // The canonical path has links and dots resolved, so the reader recognises a file reached
    // under two spellings as the same one.
    resolved = QFileInfo(path).canonicalFilePath();
    text = QString::fromUtf8(bytes);
    return true;
}

// Tells why the file was not loaded, when the program listens.
int LoadFailed(const QString& file, const QString& why) {
    if (Lib().printer)
        Lib().printer(QStringLiteral("Error in dialog file \"%1\": %2.").arg(file, why).toStdU16String());
    return kRtError;
}

} // namespace

int dlg_load_dialog(const char16_t* file, intptr_t id) {
    Library& lib = Lib();
    QString path = Text(file);
    if (path.isEmpty() || !id || lib.files.size() >= kMaxFiles)
        return kRtError;
    // A folder of that name fails this test too, so it does not hide a file the finder knows.
    if (!QFileInfo(path).isFile() && lib.finder)
        path = QString::fromStdU16String(lib.finder(path.toStdU16String()));
    QByteArray bytes;
    const QString problem = ReadProblem(path, bytes);
    // The path is empty when the finder found nothing; the message then uses the name the caller
    // gave.
    if (!problem.isEmpty())
        return LoadFailed(path.isEmpty() ? Text(file) : path, problem);
    QMap<QString, FxDclTile> definitions;
    QString error;
    if (!FxDclReader(ReadIncluded)
             .Read(QString::fromUtf8(bytes), definitions, error, QFileInfo(path).canonicalFilePath()))
        return LoadFailed(path, error);
    if (definitions.isEmpty())
        return LoadFailed(path, QStringLiteral("no definitions"));
    // An id is taken only after a successful read, so a bad file leaves both the map and the
    // caller's variable untouched.
    const int loaded = lib.nextFile++;
    lib.files[loaded] = definitions;
    Store(id, loaded);
    return kRtNorm;
}

void dlg_set_file_finder(FxDclFileFinder finder) {
    Lib().finder = finder;
}

void dlg_set_message_printer(FxDclMessagePrinter printer) {
    Lib().printer = printer;
}

int dlg_unload_dialog(int id) {
    return Status(Lib().files.erase(id) > 0);
}

int dlg_new_dialogA(const char16_t* name, int id, intptr_t action, int* handle) {
    return NewDialog(name, id, action, true, -1, -1, handle);
}

int dlg_new_dialogW(const char16_t* name, int id, intptr_t action, int* handle) {
    return NewDialog(name, id, action, false, -1, -1, handle);
}

int dlg_new_positioned_dialogA(const char16_t* name, int id, intptr_t action, int x, int y, int* handle) {
    return NewDialog(name, id, action, true, x, y, handle);
}

int dlg_new_positioned_dialogW(const char16_t* name, int id, intptr_t action, int x, int y, int* handle) {
    return NewDialog(name, id, action, false, x, y, handle);
}

int dlg_start_dialog(int handle, intptr_t status) {
    QPointer<FxDclDialog> dialog = Dialog(handle);
    // A second start from within the running dialog is refused: the inner call would delete the
    // dialog that the outer one is still running.
    if (!dialog || dialog->IsRunning())
        return kRtError;
    const int result = dialog->Run();
    // The dialog is over: it goes, unless something already took it away.
    Library& lib = Lib();
    const auto it = lib.dialogs.find(handle);
    if (it != lib.dialogs.end() && it->second == dialog)
        lib.dialogs.erase(it);
    // The QPointer is null when the dialog was deleted while it ran, and deleting null does
    // nothing.
    delete dialog.data();
    Store(status, result);
    return kRtNorm;
}

int dlg_done_dialog(int handle, int status) {
    FxDclDialog* dialog = Dialog(handle);
    if (!dialog || !dialog->IsRunning())
        return kRtError;
    dialog->done(status);
    return kRtNorm;
}

int dlg_done_positioned_dialog(int handle, int status, intptr_t x, intptr_t y) {
    FxDclDialog* dialog = Dialog(handle);
    if (!dialog || !dialog->IsRunning())
        return kRtError;
    // Either address may be zero; Store then skips it.
    Store(x, dialog->pos().x());
    Store(y, dialog->pos().y());
    dialog->done(status);
    return kRtNorm;
}

int dlg_term_dialog() {
    Library& lib = Lib();
    for (auto it = lib.dialogs.begin(); it != lib.dialogs.end();) {
        FxDclDialog* dialog = it->second.data();
        // The Run of a running dialog is still on the call stack, so deleting it here would pull
        // the object away from under it. Only idle dialogs are deleted at once.
        if (dialog && dialog->IsRunning()) {
            // Its start takes it away once it has returned.
            dialog->done(0);
            ++it;
            continue;
        }
        delete dialog;
        it = lib.dialogs.erase(it);
    }
    lib.list = ListFilling();
    lib.image = ImageDrawing();
    return kRtNorm;
}

// A new start discards a list that is still open. The index matters to operation 1 alone and is
// checked in dlg_end_list, against the items the tile has by then.
int dlg_start_list(int handle, const char16_t* key, int operation, int index) {
    if (!IsList(Tile(handle, key)) || operation < 1 || operation > 3)
        return kRtError;
    Lib().list = ListFilling{true, handle, Text(key), operation, index, {}};
    return kRtNorm;
}

int dlg_add_list(const char16_t* item) {
    ListFilling& list = Lib().list;
    if (!list.open || list.items.size() >= kMaxListItems)
        return kRtError;
    list.items << Text(item);
    return kRtNorm;
}

int dlg_end_list() {
    ListFilling list = Lib().list;
    // Emptied before any check, so a failed end closes the list as well and the next one needs its
    // own start.
    Lib().list = ListFilling();
    FxDclDialog* dialog = nullptr;
    // The key's characters belong to the local copy, so the pointer stays valid although the
    // shared slot is already cleared.
    FxDclDialog::Tile* tile =
        list.open ? Tile(list.dialog, reinterpret_cast<const char16_t*>(list.key.utf16()), &dialog) : nullptr;
    if (!IsList(tile))
        return kRtError;
    QStringList items = dialog->List(*tile);
    if (list.operation == 3) {
        items = list.items;
    } else if (list.operation == 2) {
        items += list.items;
    } else {
        // With items a, b, c and index 1, adding x and y gives a, x, c: only the first added item
        // is used. Index 3 would fail.
        if (list.index < 0 || list.index >= items.size() || list.items.isEmpty())
            return kRtError;
        items[list.index] = list.items.first();
    }
    // The value is an index, read before the items are exchanged and set again afterwards, so the
    // choice survives a change or an append. After a replacement it is not restored, as an old
    // index says nothing about new items.
    const QString value = dialog->Value(*tile);
    dialog->SetList(*tile, items);
    if (list.operation != 3)
        dialog->SetValue(*tile, value);
    return kRtNorm;
}

int dlg_get_list_string(int handle, const char16_t* key, char16_t* buffer, int size, int index) {
    FxDclDialog* dialog = nullptr;
    FxDclDialog::Tile* tile = Tile(handle, key, &dialog);
    if (!IsList(tile))
        return kRtError;
    const QStringList items = dialog->List(*tile);
    return Status(index >= 0 && index < items.size() && CopyOut(items.at(index), buffer, size));
}

int dlg_get_attr(int handle, const char16_t* key, const char16_t* attribute, char16_t* buffer, int size) {
    FxDclDialog::Tile* tile = Tile(handle, key);
    const QString name = Text(attribute);
    // Asking for presence first lets an attribute that is given but empty succeed with an empty
    // text, while an absent one fails.
    return Status(tile && tile->attributes.contains(name) &&
                  CopyOut(tile->attributes.value(name), buffer, size));
}

int dlg_get_attr_string(int number, const char16_t* attribute, char16_t* buffer, int size) {
    FxDclDialog::Tile* tile = TileNumber(number);
    const QString name = Text(attribute);
    return Status(tile && tile->attributes.contains(name) &&
                  CopyOut(tile->attributes.value(name), buffer, size));
}

int dlg_get_tile(int handle, const char16_t* key, char16_t* buffer, int size) {
    FxDclDialog* dialog = nullptr;
    FxDclDialog::Tile* tile = Tile(handle, key, &dialog);
    return Status(tile && CopyOut(dialog->Value(*tile), buffer, size));
}

int dlg_set_tile(int handle, const char16_t* key, const char16_t* value) {
    FxDclDialog* dialog = nullptr;
    FxDclDialog::Tile* tile = Tile(handle, key, &dialog);
    return Status(tile && dialog->SetValue(*tile, Text(value)));
}

int dlg_action_tileA(int handle, const char16_t* key, intptr_t action) {
    return Action(handle, key, action, true);
}

int dlg_action_tileW(int handle, const char16_t* key, intptr_t action) {
    return Action(handle, key, action, false);
}

int dlg_mode_tile(int handle, const char16_t* key, int mode) {
    FxDclDialog* dialog = nullptr;
    FxDclDialog::Tile* tile = Tile(handle, key, &dialog);
    return Status(tile && dialog->SetMode(*tile, mode));
}

int dlg_dimensions_tile(int handle, const char16_t* key, intptr_t width, intptr_t height) {
    FxDclDialog* dialog = nullptr;
    FxDclDialog::Tile* tile = Tile(handle, key, &dialog);
    if (!tile || !width || !height)
        return kRtError;
    const QSize size = dialog->Dimensions(*tile);
    Store(width, size.width());
    Store(height, size.height());
    return kRtNorm;
}

int dlg_start_image(int handle, const char16_t* key) {
    FxDclDialog::Tile* tile = Tile(handle, key);
    if (!tile || tile->type != QLatin1String("image"))
        return kRtError;
    // Starts from the tile's current image, so drawings add up from one start to the next. QImage
    // shares its pixels until one copy is written to, so painting here leaves the tile's own image
    // alone.
    Lib().image = ImageDrawing{true, handle, Text(key), tile->image};
    return kRtNorm;
}

int dlg_fill_image(int x, int y, int width, int height, int color) {
    return DrawImage(
        [&](QPainter& painter) { painter.fillRect(QRect(x, y, width, height), FxDclColor(color)); });
}

int dlg_slide_image(int, int, int, int, const char16_t*) {
    // Slide files are not read by this library.
    return kRtError;
}

int dlg_vector_image(int x1, int y1, int x2, int y2, int color) {
    return DrawImage([&](QPainter& painter) {
        painter.setPen(FxDclColor(color));
        painter.drawLine(x1, y1, x2, y2);
    });
}

int dlg_end_image() {
    ImageDrawing image = Lib().image;
    // As with lists, the slot is emptied first; if the dialog has gone meanwhile, the drawing is
    // dropped and the call fails.
    Lib().image = ImageDrawing();
    FxDclDialog* dialog = nullptr;
    FxDclDialog::Tile* tile =
        image.open ? Tile(image.dialog, reinterpret_cast<const char16_t*>(image.key.utf16()), &dialog)
                   : nullptr;
    if (!tile)
        return kRtError;
    dialog->SetImage(*tile, image.image);
    return kRtNorm;
}

int dlg_client_data_tileA(int handle, const char16_t* key, intptr_t data) {
    return ClientData(handle, key, data);
}

int dlg_client_data_tileW(int handle, const char16_t* key, intptr_t data) {
    return ClientData(handle, key, data);
}

int dlg_get_tile_key(int number, char16_t* buffer, int size) {
    FxDclDialog::Tile* tile = TileNumber(number);
    return Status(tile && CopyOut(tile->key, buffer, size));
}
