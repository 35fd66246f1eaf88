// The platform layer's clipboard, message sending within the process and folder picker calls.
#include "CFxMacroMessageFilter.h"
#include "FxWinClipboard.h"
#include "FxWinMessages.h"
#include "FxWinShellFolders.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>

namespace {

HGLOBAL TextBlock(const char* text) {
    HGLOBAL block = GlobalAlloc(GHND, std::strlen(text) + 1);
    // GHND memory starts zeroed, so copying only the characters leaves the ending zero in place.
    std::memcpy(GlobalLock(block), text, std::strlen(text));
    GlobalUnlock(block);
    return block;
}

HWND HandleOf(QWidget& widget) {
    return reinterpret_cast<HWND>(widget.winId());
}

// A window whose own procedure answers 7 to every message the filters leave.
class AnsweringWidget : public QWidget {
protected:
    // Returning true ends Qt's own handling and makes the value in result the answer to the
    // sender.
    bool nativeEvent(const QByteArray&, void* message, long* result) override {
        seen = static_cast<const MSG*>(message)->message;
        *result = 7;
        return true;
    }

public:
    // Number of the last message that got past the filters; a test sets it to 0 first to see
    // whether another arrives.
    UINT seen = 0;
};

int g_callbackMessages = 0;
HWND g_picker = nullptr;
// Browse callback: data is the lParam of BROWSEINFOA, here the starting folder. It keeps the
// window handle so the test can try it again after the picker has closed.
int OpenOn(HWND window, UINT message, LPARAM, LPARAM data) {
    ++g_callbackMessages;
    g_picker = window;
    if (message == BFFM_INITIALIZED)
        SendMessageA(window, BFFM_SETSELECTIONA, TRUE, data);
    return 0;
}

} // namespace

TEST(WinClipboard, TextGoesToTheDesktopClipboardWhileOpen) {
    QWidget owner;
    QWidget other;
    QApplication::clipboard()->setText("before");
    HGLOBAL early = TextBlock("x");
    EXPECT_EQ(SetClipboardData(CF_TEXT, early), nullptr) << "not open";
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
    EXPECT_EQ(GlobalSize(early), 2u) << "the caller keeps a block that was refused";
    GlobalFree(early);
    EXPECT_FALSE(EmptyClipboard());

    ASSERT_TRUE(OpenClipboard(HandleOf(owner)));
    EXPECT_FALSE(OpenClipboard(HandleOf(other))) << "held open by another window";
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(QApplication::clipboard()->text(), "");
    HGLOBAL first = TextBlock("a\r\n\r\nb\r\n");
    EXPECT_EQ(SetClipboardData(CF_TEXT, first), first);
    EXPECT_EQ(QApplication::clipboard()->text(), "a\n\nb\n") << "LF line ends on this desktop";
    HGLOBAL other2 = TextBlock("y");
    // Refusal leaves the block with the caller, hence the GlobalFree that follows; the accepted
    // blocks are not freed here.
    EXPECT_EQ(SetClipboardData(2, other2), nullptr) << "only CF_TEXT";
    GlobalFree(other2);
    HGLOBAL second = TextBlock("second");
    EXPECT_EQ(SetClipboardData(CF_TEXT, second), second);
    EXPECT_EQ(GlobalSize(first), 0u) << "the replaced block is freed";
    EXPECT_EQ(QApplication::clipboard()->text(), "second");
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());

    // Closing kept the second block alive as the clipboard's content. A different window can now
    // open the clipboard, and its emptying is what frees that block.
    ASSERT_TRUE(OpenClipboard(HandleOf(other)));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GlobalSize(second), 0u) << "emptying frees the held block";
    EXPECT_TRUE(CloseClipboard());
}

TEST(WinMessages, SendMessageReachesTheNativeFiltersThenTheWindow) {
    AnsweringWidget window;
    const HWND handle = HandleOf(window);
    EXPECT_EQ(SendMessageA(handle, 0x0400, 0, 0), 7);
    EXPECT_EQ(window.seen, 0x0400u);

    QStringList macros;
    CFxMacroMessageFilter filter([&](const QString& text) { macros << text; });
    qApp->installNativeEventFilter(&filter);
    const char text[] = "_CIRCLE 0,0 5 ";
    COPYDATASTRUCT record;
    record.dwData = 1;
    // sizeof counts the ending zero, 15 bytes for 14 characters, so the trailing space of the
    // command survives.
    record.cbData = sizeof(text);
    record.lpData = const_cast<char*>(text);
    window.seen = 0;
    // An answer of 0 instead of the widget's 7 shows that the window procedure was not asked.
    EXPECT_EQ(SendMessageA(handle, WM_COPYDATA, reinterpret_cast<WPARAM>(handle),
                           reinterpret_cast<LPARAM>(&record)),
              0);
    qApp->removeNativeEventFilter(&filter);
    EXPECT_EQ(macros, QStringList{"_CIRCLE 0,0 5 "}) << "run by the filter";
    EXPECT_EQ(window.seen, 0u) << "the filter took it";

    EXPECT_EQ(SendMessageA(reinterpret_cast<HWND>(uintptr_t(0x7fff0001)), WM_COPYDATA, 0, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(WinShellFolders, PickerOpensWhereTheCallbackSaysAndGivesThePath) {
    FxFolderPickerRequest asked;
    QString answer = "/tmp/some/folder/";
    // The runner captures answer by reference, so changing that variable later turns the same
    // runner into a cancelled choice.
    FxSetFolderPickerRunner([&](const FxFolderPickerRequest& request) {
        asked = request;
        return answer;
    });
    char name[MAX_PATH] = "old";
    BROWSEINFOA info;
    info.pszDisplayName = name;
    info.lpszTitle = "Choose";
    info.lpfn = OpenOn;
    info.lParam = reinterpret_cast<LPARAM>("/start/here");
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderA(&info);
    ASSERT_NE(chosen, nullptr);
    // This folder can only have come through the callback, which sent it to the picker window as
    // the selection.
    EXPECT_EQ(asked.folder, "/start/here");
    EXPECT_EQ(asked.title, "Choose");
    EXPECT_EQ(g_callbackMessages, 1);
    // The display name is the last part of the chosen path, found despite the trailing slash,
    // which the full path below loses as well.
    EXPECT_STREQ(name, "folder");
    char path[FX_MAX_PATH];
    EXPECT_TRUE(SHGetPathFromIDListA(chosen, path));
    EXPECT_STREQ(path, "/tmp/some/folder");
    ILFree(chosen);
    EXPECT_EQ(SendMessageA(g_picker, BFFM_SETSELECTIONA, TRUE, 0), 0) << "closed";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);

    answer = QString();
    info.lpfn = nullptr;
    EXPECT_EQ(SHBrowseForFolderA(&info), nullptr) << "cancelled";
    EXPECT_EQ(asked.folder, "");
    EXPECT_FALSE(SHGetPathFromIDListA(nullptr, path));
    // The buffer still held the earlier folder, so a failed call must clear it.
    EXPECT_STREQ(path, "");
    // The runner refers to locals of this test and must not stay installed after they are gone.
    FxSetFolderPickerRunner(nullptr);
}
