// Messages, prompts, the text screen, the progress bar, character classes and wildcard matching.

#include "CFxAPIImpl.h"
#include "CFxMainFrame.h"
#include "CFxStatusBar.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "OdWcMatch.h"
#include "FxServiceParts.h"

#include <QApplication>
#include <QCoreApplication>

#include <cctype>
#include <cstdint>
#include <cwctype>

namespace {

// Serves an extension's calls for text output, character tests and progress display. Calls such as
// AlertA, PromptA and WcMatchA convert their narrow text and pass it to the wide version, where
// the work is done; VPrintfA formats for itself. Printed text, prompts and failure lines all end
// in WriteToCommandWindow. The screen and progress calls look up the main frame or status bar
// afresh and answer -5001 when there is none, otherwise 5100.
CFxString Tr(const char* source) {
    return CFxString(QCoreApplication::translate("CFxAPIImpl", source));
}

// The command window shows rich text: an extension's text is escaped first, so that "<", ">" and
// "&" show as themselves and "Starting <cmd> ..." keeps its "<cmd>".
void WriteToCommandWindow(const CFxString& text) {
    // Without system services the text is dropped silently, and the printing calls still answer
    // 5100.
    if (CFxSystemServices* services = GetFxSystemServices())
        services->Print(text.EncodeHTML(), nullptr);
}

// The C class tests may return any nonzero value for a match; callers get exactly 1 or 0.
int Flag(int value) {
    return value != 0 ? 1 : 0;
}

// A c of -1 becomes WEOF, which belongs to no character class, so the tests answer 0 for it.
wint_t Wide(int c) {
    return static_cast<wint_t>(c);
}

// The narrow C conversions are defined for unsigned-char values only; others pass unchanged.
int NarrowConvert(int c, int (*convert)(int)) {
    const int converted = (c >= 0 && c <= UCHAR_MAX) ? convert(c) : c;
    // The result is cut to 16 bits with its sign: 97 through toupper gives 65, while 40000 skips
    // the conversion and comes back as -25536.
    return static_cast<int16_t>(converted);
}

const char16_t* OrEmpty(const char16_t* text) {
    return text ? text : u"";
}

} // namespace

int CFxAPIImpl::AlertA(const char* text) {
    // The converted temporary lives until the whole statement ends, so the pointer stays valid
    // while AlertW runs. The other narrow wrappers rely on this too.
    return AlertW(AnsiArgToString(text).c_str());
}

int CFxAPIImpl::AlertW(const char16_t* text) {
    ClearError();
    QApplication::beep();
    // Task-modal, hand icon, OK button.
    if (CFxSystemServices* services = GetFxSystemServices())
        services->MessageBox(CFxString(OrEmpty(text)), Tr("WARNING"), 0x2010);
    // The answer is the same when no services exist and only the beep was given.
    return 5100;
}

void CFxAPIImpl::FailA(const char* text) {
    // FailW picks its short line, without a colon, by a null pointer, so null has to be passed on
    // as null.
    if (!text) {
        FailW(nullptr);
        return;
    }
    FailW(AnsiArgToString(text).c_str());
}

void CFxAPIImpl::FailW(const char16_t* text) {
    ClearError();
    QApplication::beep();
    const CFxString word = Tr("ERROR");
    // The text is an argument and not the format, so a percent sign in it prints as itself.
    if (text)
        PrintfW(u"***** %ls: %ls *****\n", word.c_str(), text);
    else
        PrintfW(u"***** %ls *****\n", word.c_str());
}

// clang-format off
int CFxAPIImpl::IsAlpha(int c) { ClearError(); return Flag(std::iswalpha(Wide(c))); }
int CFxAPIImpl::IsUpper(int c) { ClearError(); return Flag(std::iswupper(Wide(c))); }
int CFxAPIImpl::IsLower(int c) { ClearError(); return Flag(std::iswlower(Wide(c))); }
int CFxAPIImpl::IsXDigit(int c) { ClearError(); return Flag(std::iswxdigit(Wide(c))); }
int CFxAPIImpl::IsSpace(int c) { ClearError(); return Flag(std::iswspace(Wide(c))); }
int CFxAPIImpl::IsPunct(int c) { ClearError(); return Flag(std::iswpunct(Wide(c))); }
int CFxAPIImpl::IsAlNum(int c) { ClearError(); return Flag(std::iswalnum(Wide(c))); }
int CFxAPIImpl::IsPrint(int c) { ClearError(); return Flag(std::iswprint(Wide(c))); }
int CFxAPIImpl::IsGraph(int c) { ClearError(); return Flag(std::iswgraph(Wide(c))); }
int CFxAPIImpl::IsCntrl(int c) { ClearError(); return Flag(std::iswcntrl(Wide(c))); }
// Only values 0 to 255 are converted, although the class tests take wide characters: 1073, a
// Cyrillic small letter, comes back unchanged.
int CFxAPIImpl::ToUpper(int c) { ClearError(); return NarrowConvert(c, ::toupper); }
int CFxAPIImpl::ToLower(int c) { ClearError(); return NarrowConvert(c, ::tolower); }
// clang-format on

int CFxAPIImpl::IsDigit(int c) {
    ClearError();
    // The range test must come first, because isdigit is undefined for other values except EOF.
    return Flag(c >= 0 && c <= UCHAR_MAX && std::isdigit(c));
}

int CFxAPIImpl::WcMatchA(const char* string, const char* pattern) {
    if (!string || !pattern)
        return RefuseNull();
    return WcMatchW(AnsiArgToString(string).c_str(), AnsiArgToString(pattern).c_str());
}

// No match answers -5001 with ERRNO 0: an answer, not a failure; a null text or pattern fails.
int CFxAPIImpl::WcMatchW(const char16_t* string, const char16_t* pattern) {
    if (!string || !pattern)
        return RefuseNull();
    ClearError();
    return odutWcMatch(OdString(string), OdString(pattern)) ? 5100 : -5001;
}

int CFxAPIImpl::PromptA(const char* text) {
    return PromptW(AnsiArgToString(text).c_str());
}

int CFxAPIImpl::PromptW(const char16_t* text) {
    ClearError();
    WriteToCommandWindow(CFxString(OrEmpty(text)));
    return 5100;
}

// Format and arguments go to vformatA together: widening the format alone for VPrintfW would leave
// narrow string arguments unconverted.
int CFxAPIImpl::VPrintfA(const char* format, va_list args) {
    ClearError();
    CFxString text;
    // A null format leaves the text empty, and the call still succeeds.
    if (format)
        text.vformatA(format, args);
    WriteToCommandWindow(text);
    return 5100;
}

int CFxAPIImpl::PrintfA(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The status is kept so that va_end can run before the return.
    const int status = VPrintfA(format, args);
    va_end(args);
    return status;
}

int CFxAPIImpl::VPrintfW(const char16_t* format, va_list args) {
    ClearError();
    CFxString text;
    if (format)
        text.vformat(format, args);
    WriteToCommandWindow(text);
    return 5100;
}

int CFxAPIImpl::PrintfW(const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    const int status = VPrintfW(format, args);
    va_end(args);
    return status;
}

int CFxAPIImpl::GraphScr() {
    ClearError();
    CFxMainFrame* frame = FxMainFrame();
    if (!frame)
        return -5001;
    // With the focus elsewhere nothing is hidden, and the call still succeeds.
    if (frame->IsCommandWindowFocused())
        frame->ShowTextWindow(false);
    return 5100;
}

int CFxAPIImpl::TextScr() {
    ClearError();
    CFxMainFrame* frame = FxMainFrame();
    if (!frame)
        return -5001;
    if (!frame->IsCommandWindowFocused())
        frame->ShowTextWindow(true);
    return 5100;
}

int CFxAPIImpl::TextPage() {
    // Nothing is cleared here; ClearTextScr does that.
    return TextScr();
}

int CFxAPIImpl::ClearTextScr() {
    ClearError();
    CFxMainFrame* frame = FxMainFrame();
    if (!frame)
        return -5001;
    frame->ClearCommandWindow();
    return 5100;
}

int CFxAPIImpl::ActivateProgressBarA(const char* text) {
    return ActivateProgressBarW(AnsiArgToString(text).c_str());
}

int CFxAPIImpl::ActivateProgressBarW(const char16_t* text) {
    ClearError();
    CFxStatusBar* bar = FxStatusBar();
    if (!bar)
        return -5001;
    bar->StartProgress(CFxString(OrEmpty(text)));
    return 5100;
}

int CFxAPIImpl::HideProgressBar() {
    ClearError();
    CFxStatusBar* bar = FxStatusBar();
    if (!bar)
        return -5001;
    bar->StopProgress();
    return 5100;
}

int CFxAPIImpl::SetProgressState(int value) {
    ClearError();
    CFxStatusBar* bar = FxStatusBar();
    if (!bar)
        return -5001;
    // The value is neither scaled nor limited here: 50 arrives as 50.0 and -5 as -5.0.
    bar->SetProgress(static_cast<double>(value));
    return 5100;
}
