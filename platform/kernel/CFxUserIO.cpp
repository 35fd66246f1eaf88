/*
 * Supplies the default behaviour of a user input that offers no requests, together with the static
 * calls that print to the command line. The request defaults answer RTERROR without touching their
 * output arguments, the prompt formatters hand the prompt back, and the input waits leave a null
 * result, so a derived class overrides just what it supports. The static calls look up the system
 * services at each call and print through them. Notices share one held list: WriteNotice fills it
 * while no command window exists, and ShowHeldNotices has to be called once the window is there to
 * empty it.
 */
#include "CFxUserIO.h"

#include "CFxDocumentManager.h"
#include "CFxKeywordArray.h"
#include "CFxMainFrame.h"
#include "CFxSystemServices.h"
#include "OdArray.h"
#include "OdDbObjectId.h"
#include "OdResBuf.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <vector>

namespace {
const int kRTNORM = 5100;
const int kRTERROR = -5001;
} // namespace

namespace {
// Notices that came before the command window was made; a bounded number is kept.
constexpr int kMaxHeldNotices = 64;
// The list lives inside the function so that it is constructed on first use; a notice written
// while other static objects are still being set up finds it ready.
std::vector<CFxString>& HeldNotices() {
    static std::vector<CFxString> held;
    return held;
}
} // namespace

namespace {
// Services, main frame and command window come into being one after the other, so each step is
// tested before the next is asked. Null services count as no window.
bool HasCommandWindow(CFxSystemServices* services) {
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame && frame->GetCommandWindow();
}
} // namespace

void CFxUserIO::WriteNotice(const CFxString& text) {
    // Trimming applies to the standard error line only, so that a text with its own line breaks
    // still gives one ended line there. The held or printed text keeps its blanks.
    const QByteArray line = text.toQString().trimmed().toLocal8Bit() + '\n';
    // Standard error comes before the window test: a notice that is held, or dropped because the
    // list is full, has still been put out once.
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
    std::fflush(stderr);
    CFxSystemServices* services = GetFxSystemServices();
    if (!HasCommandWindow(services)) {
        // With 64 notices held, the 65th is not kept; the earliest ones stay, in the order they
        // came.
        if (HeldNotices().size() < kMaxHeldNotices)
            HeldNotices().push_back(text);
        return;
    }
    // The drawing the user works in: a question asked while another drawing opens is shown there.
    services->PrintLine(CFxString(text).EncodeHTML(), ACTIVE_DOCUMENT());
}

void CFxUserIO::ShowHeldNotices() {
    CFxSystemServices* services = GetFxSystemServices();
    // Tested before the list is taken, so a call that comes too early leaves the notices held for
    // a later one.
    if (!HasCommandWindow(services))
        return;
    // The list is taken out before anything is printed, so a notice is shown once even if this is
    // called again. A moved-from vector has no guaranteed content, hence the clear that follows.
    const std::vector<CFxString> held = std::move(HeldNotices());
    HeldNotices().clear();
    if (held.empty())
        return;
    // On lines of their own, with the prompt shown again below them for what is typed next.
    CFxString lines;
    // Each notice brings its own leading line break and one more closes the block: "a" and "b"
    // become "\na\nb\n". Escaping is done per notice because the notices are plain text.
    for (const CFxString& text : held)
        lines += CFxString(u"\n") + CFxString(text).EncodeHTML();
    services->PrintWithPrompt(lines + CFxString(u"\n"), ACTIVE_DOCUMENT());
}

const CFxString& CFxUserIO::GetPrompt() const {
    // Returned by reference, so the empty text must outlive the call; a local one would leave the
    // caller with a dangling reference.
    static const CFxString none;
    return none;
}

// The text is passed on unescaped, unlike in WriteMessage and WriteNotice, so a caller with plain
// text that may hold "<" or "&" has to encode it first.
void CFxUserIO::WriteToCommandLine(const CFxString& text) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintLine(text, nullptr);
}

void CFxUserIO::WriteMessage(const CFxString& text) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintWithPrompt(CFxString(u"\n") + text.EncodeHTML() + CFxString(u"\n"), nullptr);
}

// As in the other request defaults below, the set and points are left as they were, so a caller
// must test the status before it reads them.
int CFxUserIO::GetSelectionSet(int, CFxSelectionSet*, int, const CFxString&, const CFxString&,
                               const kvt_resbufW*, OdArray<OdGePoint3d>*, bool, int,
                               std::vector<CFxTracker*>*) {
    return kRTERROR;
}

int CFxUserIO::GetEntity(const CFxString&, CFxSelectionSet*, const kvt_resbufW*, OdGePoint3d*, bool*, int,
                         int, std::vector<CFxTracker*>*) {
    return kRTERROR;
}

int CFxUserIO::GetNestedEntity(const CFxString&, CFxSelectionSet*, const kvt_resbufW*, OdGePoint3d*, bool,
                               OdGeMatrix3d*, OdArray<OdDbObjectId>*, int, int, std::vector<CFxTracker*>*) {
    return kRTERROR;
}

const CFxString& CFxUserIO::GetInputText() const {
    static const CFxString none;
    return none;
}

// Goes through the virtual GetInputText, so a class that overrides only that one gets a matching
// copy here. An empty text is still answered with RTNORM.
int CFxUserIO::CopyInputText(CFxString& text) const {
    text = GetInputText();
    return kRTNORM;
}

int CFxUserIO::GetPoint(const CFxString&, const OdGePoint3d*, const OdGePoint3d*, OdGePoint3d*,
                        CFxDWGDirectTracker*, const CFxString&, bool, const std::vector<CFxTracker*>*,
                        const OdGePlane*) {
    return kRTERROR;
}

// The default value is not copied into the result either: a request that cannot be put is an
// error, not an accepted default. The same holds for the keyword, number, point, angle and
// distance requests.
int CFxUserIO::GetString(bool, const CFxString&, const CFxString&, CFxString&, CFxDWGDirectTracker*,
                         const std::vector<CFxTracker*>*) {
    return kRTERROR;
}

int CFxUserIO::GetKeyword(const CFxString&, const CFxString&, CFxString&, CFxDWGDirectTracker*,
                          const std::vector<CFxTracker*>*) {
    return kRTERROR;
}

int CFxUserIO::GetReal(const CFxString&, const double*, double*, const double*, CFxDWGDirectTracker*,
                       const CFxString&, const std::vector<CFxTracker*>*) {
    return kRTERROR;
}

int CFxUserIO::GetInteger(const CFxString&, const int*, int*, const int*, CFxDWGDirectTracker*,
                          const CFxString&, const std::vector<CFxTracker*>*) {
    return kRTERROR;
}

int CFxUserIO::GetAngle(const CFxString&, const double*, const OdGePoint3d*, double*, const double*,
                        CFxDWGDirectTracker*, const CFxString&, bool, std::vector<CFxTracker*>*,
                        const OdGePlane*) {
    return kRTERROR;
}

int CFxUserIO::GetAngleInPlane(const CFxString&, const double*, const OdGePoint3d*, double*, int,
                               CFxDWGDirectTracker*, const CFxString&, int, int, const OdGePlanarEnt*) {
    return kRTERROR;
}

int CFxUserIO::GetOrientation(const CFxString&, const double*, const OdGePoint3d*, double*, const double*,
                              CFxDWGDirectTracker*, const CFxString&, bool, std::vector<CFxTracker*>*,
                              const OdGePlane*) {
    return kRTERROR;
}

int CFxUserIO::GetCorner(const CFxString&, const OdGePoint3d*, const OdGePoint3d&, OdGePoint3d*,
                         CFxDWGDirectTracker*, const CFxString&, std::vector<CFxTracker*>*,
                         const OdGePlane*) {
    return kRTERROR;
}

int CFxUserIO::GetDistance(const CFxString&, const double*, const OdGePoint3d*, double*, const double*,
                           CFxDWGDirectTracker*, const CFxString&, bool, std::vector<CFxTracker*>*,
                           const OdGePlane*) {
    return kRTERROR;
}

int CFxUserIO::GetFileName(bool*, const CFxString&, const CFxString&, _FileNameRetVal*, CFxString*, HWND__*,
                           _FileNameType, const CFxString&, const CFxString&, const CFxString&,
                           const CFxString&, int*, CFxString*, _FileNameFlags) {
    return kRTERROR;
}

int CFxUserIO::GetFileNames(bool*, const CFxString&, const CFxString&, _FileNameRetVal*,
                            std::vector<CFxString>*, HWND__*, _FileNameType, const CFxString&,
                            const CFxString&, const CFxString&, const CFxString&, int*, CFxString*,
                            _FileNameFlags, OdCodePageId**) {
    return kRTERROR;
}

// The error status stands in place of a button, so a caller must not take any answer other than
// the expected button as consent.
int CFxUserIO::MessageBox(bool, const CFxString&, const CFxString&, unsigned) {
    return kRTERROR;
}

// Splits the array into global and local names and passes both to SetKeywordLists. A derived class
// therefore overrides SetKeywordLists alone to receive keywords from here and from ResetKeywords.
void CFxUserIO::SetKeywords(int options, const CFxKeywordArray& keywords) {
    SetKeywordLists(options, keywords.GetGlobalNames(), keywords.GetLocalNames());
}

// Clearing is setting two empty lists; the option bits are still handed on, so they take effect
// for the next request even without keywords.
void CFxUserIO::ResetKeywords(int options) {
    SetKeywordLists(options, {}, {});
}

// Without prompt formatting the prompts are shown as they are given.
CFxString CFxUserIO::FormatPromptInline(const CFxString& prompt, const CFxString&) {
    return prompt;
}

CFxString CFxUserIO::FormatPrompt(const CFxString& prompt) {
    return prompt;
}

CFxString CFxUserIO::FormatPointPrompt(const CFxString& prompt, const OdGePoint3d*) {
    return prompt;
}

CFxString CFxUserIO::FormatPoint2dPrompt(const CFxString& prompt, const OdGePoint2d*) {
    return prompt;
}

CFxString CFxUserIO::FormatStringPromptInline(const CFxString& prompt, const CFxString*, const CFxString&) {
    return prompt;
}

CFxString CFxUserIO::FormatStringPrompt(const CFxString& prompt, const CFxString*) {
    return prompt;
}

CFxString CFxUserIO::FormatDistancePrompt(const CFxString& prompt, const double*) {
    return prompt;
}

CFxString CFxUserIO::FormatRealPrompt(const CFxString& prompt, const double*) {
    return prompt;
}

CFxString CFxUserIO::FormatAnglePrompt(const CFxString& prompt, const double*, bool) {
    return prompt;
}

CFxString CFxUserIO::FormatIntegerPromptInline(const CFxString& prompt, const int*, const CFxString&) {
    return prompt;
}

CFxString CFxUserIO::FormatIntegerPrompt(const CFxString& prompt, const int*) {
    return prompt;
}

CFxString CFxUserIO::FormatConfirmPrompt(const CFxString& confirmation, const CFxString*) {
    return confirmation;
}

// The default text comes first and the prompt second, the reverse of the other formatters. Both
// are pointers, and a null prompt gives an empty text.
CFxString CFxUserIO::FormatOptionPrompt(const CFxString*, const CFxString* prompt) {
    return prompt ? *prompt : CFxString();
}

// There is no status to return, so the result is reset: a buffer left from an earlier call would
// otherwise pass for a new answer.
void CFxUserIO::GetAnyInput(bool, bool, CFxTracker*, OdResBufPtr& result, const std::vector<CFxTracker*>*) {
    result = OdResBufPtr();
}

const OdArray<OdDbObjectId>& CFxUserIO::GetInputObjectIds() const {
    static const OdArray<OdDbObjectId> none;
    return none;
}

// The text is not looked at, so even a plain "2" is answered with RTERROR and the result stays
// unset.
int CFxUserIO::ParseScaleFactor(double*, const CFxString&, OdGsView*) {
    return kRTERROR;
}

void CFxUserIO::WaitForInput(bool, bool, bool, CFxTracker*, OdResBufPtr& result,
                             const std::vector<CFxTracker*>*) {
    result = OdResBufPtr();
}
