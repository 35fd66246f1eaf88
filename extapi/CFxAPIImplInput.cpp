// User input requests of the extension API: a thin layer over the document's user input that
// prepares the prompt, converts the caller's arguments and turns the request's status and value
// into the API's status and outputs.

#include "CFxAPIImpl.h"
#include "FxApiPeriphery.h"
#include "CFxDatabase.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserIO.h"
#include "CFxUserIOImpl.h"
#include "FxCommandLineOwner.h"
#include "kvt_resbufW.h"

#include <QString>

#include <algorithm>
#include <string>

namespace {

const int kRtNorm = 5100;
const int kRtNone = 5000;
const int kRtError = -5001;
const int kRtKword = -5005;
const double kFullTurn = 6.283185307179586;

CFxString WideArg(const char16_t* text) {
    return CFxString(text);
}

// The user input of the object's document when it has a drawing and the request may have the
// command line; the error number is cleared first.
CFxUserIO* RequestInput(CFxAPIImpl& api) {
    // The order matters: InputHeldElsewhere may set an error number, which clearing afterwards
    // would lose. Without a drawing that check is not reached and the number stays cleared.
    api.ClearError();
    if (!api.GetDatabaseIfAny() || api.InputHeldElsewhere())
        return nullptr;
    return api.GetUserIO();
}

// A request that answers a text into the caller's buffer: -5001 without a buffer or a drawing.
// `request` asks and returns the API status; the text is copied out unless it is empty and
// `copyEmpty` is off.
template <typename Char, typename Request>
int RequestText(CFxAPIImpl& api, Char* buffer, int size, Request request, bool copyEmpty = true) {
    // Runs before the buffer is tested, so the error number is cleared even when the buffer is
    // null.
    CFxUserIO* io = RequestInput(api);
    if (!io || !buffer)
        return kRtError;
    CFxString text;
    // The status does not decide the copy: text that came with another status than 5100 still
    // reaches the buffer, and with copyEmpty on an empty text does too.
    const int status = request(*io, text);
    if (copyEmpty || !text.isEmpty())
        FxCopyCut(text, buffer, size);
    return status;
}

// A numeric request's -5005 is an empty entry (5000) unless a keyword or text was entered.
int NumericStatus(int status, CFxUserIO& io) {
    // After -5005 the input text tells the cases apart: with nothing entered the caller gets 5000,
    // with "Undo" entered it stays -5005. Other statuses pass unchanged.
    if (status != kRtKword)
        return status;
    CFxString text;
    io.CopyInputText(text);
    return text.isEmpty() ? kRtNone : kRtKword;
}

// An optional base point: 5100 with none or a readable one.
int ReadBasePoint(const double* base, OdGePoint3d& point, const OdGePoint3d*& given) {
    // On success `given` points at the caller's `point`, which must therefore live until the
    // request is over. A null `given` tells the request that there is no base point.
    given = nullptr;
    if (!base)
        return kRtNorm;
    const int status = CFxAPI::GetPoint3D(base, point);
    if (status == kRtNorm)
        given = &point;
    return status;
}

enum class NumberRequest { kAngle, kOrientation, kDistance };

// Serves the angle, orientation and distance requests of both character widths. The output is read
// as well as written: its value on entry is handed to the request, so the caller must have set it.
int RequestNumber(CFxAPIImpl& api, NumberRequest kind, const double* base, const char16_t* prompt,
                  double* output) {
    CFxUserIO* io = RequestInput(api);
    if (!io || !output)
        return kRtError;
    OdGePoint3d basePoint;
    const OdGePoint3d* given = nullptr;
    const int read = ReadBasePoint(base, basePoint, given);
    // A base point that was given but cannot be read ends the request before the user is asked,
    // and the output keeps its value.
    if (read != kRtNorm)
        return read;
    const CFxString text = api.PrepareRequestPrompt(WideArg(prompt));
    double value = *output;
    int status = kRtError;
    switch (kind) {
    case NumberRequest::kAngle:
        status = io->GetAngle(text, nullptr, given, &value, nullptr, nullptr, CFxString(), false, nullptr,
                              nullptr);
        break;
    case NumberRequest::kOrientation:
        status = io->GetOrientation(text, nullptr, given, &value, nullptr, nullptr, CFxString(), false,
                                    nullptr, nullptr);
        break;
    case NumberRequest::kDistance:
        status = io->GetDistance(text, nullptr, given, &value, nullptr, nullptr, CFxString(), false, nullptr,
                                 nullptr);
        break;
    }
    // A negative angle is raised by one turn, so -1.5708 becomes 4.7124; a distance keeps its
    // sign. The value goes back to the caller whatever the status, so without a new entry this
    // also applies to the value passed in.
    if (kind != NumberRequest::kDistance && value < 0.0)
        value += kFullTurn;
    *output = value;
    return NumericStatus(status, *io);
}

// The keyword request's status: ANSI callers get only -5005 mapped.
int KeywordStatus(int status, const CFxString& keyword, bool mapNorm) {
    // A keyword that arrives with -5005 is a success for the caller, 5100, and an empty one is
    // 5000. With mapNorm the same holds for 5100, so an empty keyword cannot look like a success
    // to a wide caller.
    if (status == kRtKword || (mapNorm && status == kRtNorm))
        return keyword.isEmpty() ? kRtNone : kRtNorm;
    return status;
}

// An empty entry at a string request is the empty string.
int StringStatus(int status, const CFxString& text) {
    // Only an empty text is mapped; when text came with -5005 the caller still sees that status.
    return status == kRtKword && text.isEmpty() ? kRtNorm : status;
}

// The keyword request of both character widths.
template <typename Char>
int RequestKeyword(CFxAPIImpl& api, const CFxString& prompt, Char* buffer, int size, bool mapNorm) {
    // The lambda refers to this function's locals, which is sound because RequestText calls it
    // before returning and does not keep it.
    return RequestText(api, buffer, size, [&](CFxUserIO& io, CFxString& keyword) {
        const int status =
            io.GetKeyword(api.PrepareRequestPrompt(prompt), CFxString(), keyword, nullptr, nullptr);
        return KeywordStatus(status, keyword, mapNorm);
    });
}

// The string request of both character widths.
template <typename Char>
int RequestString(CFxAPIImpl& api, bool blanksAllowed, const CFxString& prompt, Char* buffer, int size) {
    return RequestText(api, buffer, size, [&](CFxUserIO& io, CFxString& text) {
        const int status = io.GetString(blanksAllowed, api.PrepareRequestPrompt(prompt), CFxString(), text,
                                        nullptr, nullptr);
        return StringStatus(status, text);
    });
}

} // namespace

// More than a query: when the owner's refusal text is not empty it also sets the error number, so
// the caller has only to return its failure value.
bool CFxAPIImpl::InputHeldElsewhere() {
    if (FxCommandLineOwner::Refusal().isEmpty())
        return false;
    SetErrno(KVT_ERRNO_INPUT_ELSEWHERE);
    return true;
}

// Keywords and options.

int CFxAPIImpl::InitGetA(int options, const char* keywords) {
    // The converted string is a temporary that lives until the end of this statement, so its
    // pointer stays valid throughout the wide call. The other narrow forms rely on the same rule.
    return InitGetW(options, AnsiArgToString(keywords).c_str());
}

int CFxAPIImpl::InitGetW(int options, const char16_t* keywords) {
    CFxUserIO* io = RequestInput(*this);
    if (!io)
        return kRtError;
    QString text = WideArg(keywords).toQString();
    // Commas and blanks both part keywords, and empty pieces are skipped, so "Yes, No" gives two
    // words.
    text.replace(QLatin1Char(','), QLatin1Char(' '));
    // The first underscore parts the local keywords from the global ones: "Ja Nein_Yes No" gives
    // Ja and Nein as local, Yes and No as global. Without an underscore the same words fill both
    // lists.
    const int split = text.indexOf(QLatin1Char('_'));
    const QString local = split < 0 ? text : text.left(split);
    const QString global = split < 0 ? text : text.mid(split + 1);
    const auto words = [](const QString& part) {
        std::vector<CFxString> list;
        for (const QString& word : part.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            list.emplace_back(word);
        return list;
    };
    // The global list goes first here, although it comes second in the caller's text.
    io->SetKeywordLists(options, words(global), words(local));
    return kRtNorm;
}

// Prompts.

void CFxAPIImpl::SplitAtLastSeparator(const CFxString& text, CFxString& head, CFxString& tail) {
    QString copy = text.toQString();
    int begin = 0;
    int end = copy.size();
    while (begin < end && copy[begin] == u'\n')
        ++begin;
    while (end > begin && copy[end - 1] == u'\n')
        --end;
    copy = copy.mid(begin, end - begin);
    const int last = copy.lastIndexOf(QLatin1Char('\n'));
    head = CFxString(last < 0 ? QString() : copy.left(last));
    tail = CFxString(copy.mid(last + 1));
}

CFxString CFxAPIImpl::PrepareRequestPrompt(const CFxString& prompt) {
    // Encoding comes before FormatPrompt, so what formatting adds to the prompt is not encoded in
    // turn.
    const CFxString encoded = (prompt.isEmpty() ? CFxString(u"\n") : prompt).EncodeHTML();
    CFxString head;
    CFxString tail;
    SplitAtLastSeparator(encoded, head, tail);
    CFxUserIO* io = GetUserIO();
    // Only the last line of the prompt is formatted; the lines before it are put in front as they
    // are. An empty last line is not formatted at all.
    if (!tail.isEmpty() && io)
        return head + io->FormatPrompt(tail);
    return head + tail;
}

// Points and numbers.

int CFxAPIImpl::GetAngleA(const double* base, const char* prompt, double* angle) {
    return GetAngleW(base, AnsiArgToString(prompt).c_str(), angle);
}

int CFxAPIImpl::GetAngleW(const double* base, const char16_t* prompt, double* angle) {
    return RequestNumber(*this, NumberRequest::kAngle, base, prompt, angle);
}

int CFxAPIImpl::GetOrientA(const double* base, const char* prompt, double* angle) {
    return GetOrientW(base, AnsiArgToString(prompt).c_str(), angle);
}

int CFxAPIImpl::GetOrientW(const double* base, const char16_t* prompt, double* angle) {
    return RequestNumber(*this, NumberRequest::kOrientation, base, prompt, angle);
}

int CFxAPIImpl::GetDistA(const double* base, const char* prompt, double* distance) {
    return GetDistW(base, AnsiArgToString(prompt).c_str(), distance);
}

int CFxAPIImpl::GetDistW(const double* base, const char16_t* prompt, double* distance) {
    return RequestNumber(*this, NumberRequest::kDistance, base, prompt, distance);
}

int CFxAPIImpl::GetCornerA(const double* base, const char* prompt, double* corner) {
    return GetCornerW(base, AnsiArgToString(prompt).c_str(), corner);
}

int CFxAPIImpl::GetCornerW(const double* base, const char16_t* prompt, double* corner) {
    CFxUserIO* io = RequestInput(*this);
    if (!io || !corner)
        return kRtError;
    OdGePoint3d basePoint;
    // The base point is not optional here as it is in ReadBasePoint: a status other than 5100 ends
    // the request before the user is asked.
    const int read = GetPoint3D(base, basePoint);
    if (read != kRtNorm)
        return read;
    OdGePoint3d result;
    // The corner's value on entry is the starting value of the request. Its read status is not
    // tested, so an unreadable one does not stop the request.
    GetPoint3D(corner, result);
    const int status = io->GetCorner(PrepareRequestPrompt(WideArg(prompt)), nullptr, basePoint, &result,
                                     nullptr, CFxString(), nullptr, nullptr);
    // The corner is written back whatever the status, and the status itself is returned without
    // the mapping of NumericStatus.
    GetPointKVT(result, corner);
    return status;
}

int CFxAPIImpl::GetPointA(const double* base, const char* prompt, double* point) {
    return GetPointW(base, AnsiArgToString(prompt).c_str(), point);
}

int CFxAPIImpl::GetPointW(const double* base, const char16_t* prompt, double* point) {
    CFxUserIO* io = RequestInput(*this);
    if (!io || !point)
        return kRtError;
    // The request works in world coordinates while the caller's points are in the user system, so
    // the base is converted on the way in and the answer on the way out. Without a formatter both
    // pass unconverted.
    CFxUnitsFormatter* formatter = io->GetUnitsFormatter();
    // The base point comes in the UCS; one that cannot be read or converted counts as none.
    OdGePoint3d ucsBase;
    OdGePoint3d basePoint;
    const OdGePoint3d* given = nullptr;
    if (base && GetPoint3D(base, ucsBase) == kRtNorm) {
        // Copied first so that the point is already usable when there is no formatter; the
        // conversion then overwrites it.
        basePoint = ucsBase;
        if (!formatter || formatter->PointFromUCS(basePoint, ucsBase) == kRtNorm)
            given = &basePoint;
    }
    OdGePoint3d world;
    const int status = NumericStatus(io->GetPoint(PrepareRequestPrompt(WideArg(prompt)), nullptr, given,
                                                  &world, nullptr, CFxString(), false, nullptr, nullptr),
                                     *io);
    // Unlike GetCornerW, the output is written only after 5100; a keyword or an empty entry leaves
    // the caller's point alone.
    if (status != kRtNorm)
        return status;
    OdGePoint3d ucs = world;
    // If the conversion fails the world point is restored, so the caller still gets the picked
    // point along with 5100.
    if (formatter && formatter->PointToUCS(ucs, world) != kRtNorm)
        ucs = world;
    GetPointKVT(ucs, point);
    return status;
}

int CFxAPIImpl::GetIntA(const char* prompt, int* value) {
    return GetIntW(AnsiArgToString(prompt).c_str(), value);
}

int CFxAPIImpl::GetIntW(const char16_t* prompt, int* value) {
    CFxUserIO* io = RequestInput(*this);
    if (!io || !value)
        return kRtError;
    // The caller's variable goes straight to the request, with no local copy as in GetRealW.
    const int status = io->GetInteger(PrepareRequestPrompt(WideArg(prompt)), nullptr, value, nullptr, nullptr,
                                      CFxString(), nullptr);
    return NumericStatus(status, *io);
}

int CFxAPIImpl::GetRealA(const char* prompt, double* value) {
    return GetRealW(AnsiArgToString(prompt).c_str(), value);
}

int CFxAPIImpl::GetRealW(const char16_t* prompt, double* value) {
    CFxUserIO* io = RequestInput(*this);
    if (!io || !value)
        return kRtError;
    // Works on a copy so that an empty entry, 5000, cannot disturb the caller's value. For the
    // other statuses the copy is written back; it holds the old value unless the request changed
    // it.
    double entered = *value;
    const int status = NumericStatus(io->GetReal(PrepareRequestPrompt(WideArg(prompt)), nullptr, &entered,
                                                 nullptr, nullptr, CFxString(), nullptr),
                                     *io);
    if (status != kRtNone)
        *value = entered;
    return status;
}

// Keywords and texts.

int CFxAPIImpl::GetKwordA(const char* prompt, char* buffer, int size) {
    // The last argument keeps 5100 as it is for narrow callers even when the keyword is empty;
    // GetKwordW turns that case into 5000.
    return RequestKeyword(*this, AnsiArgToString(prompt), buffer, size, false);
}

int CFxAPIImpl::GetKwordW(const char16_t* prompt, char16_t* buffer, int size) {
    return RequestKeyword(*this, WideArg(prompt), buffer, size, true);
}

int CFxAPIImpl::GetStringA(int blanksAllowed, const char* prompt, char* buffer, int size) {
    // Any number other than 0 allows blanks. The wide form differs only in how the prompt is
    // converted and in the type of the buffer.
    return RequestString(*this, blanksAllowed != 0, AnsiArgToString(prompt), buffer, size);
}

int CFxAPIImpl::GetStringW(int blanksAllowed, const char16_t* prompt, char16_t* buffer, int size) {
    return RequestString(*this, blanksAllowed != 0, WideArg(prompt), buffer, size);
}

int CFxAPIImpl::GetInputA(char* buffer, int size) {
    // Asks nothing new: it hands out the text of the last input. An empty text is copied too and
    // the status is passed on, which is where GetInputW differs.
    return RequestText(*this, buffer, size,
                       [](CFxUserIO& io, CFxString& text) { return io.CopyInputText(text); });
}

int CFxAPIImpl::GetInputW(char16_t* buffer, int size) {
    // The wide form answers -5001 for an empty input and leaves the buffer as it was.
    return RequestText(
        *this, buffer, size,
        [](CFxUserIO& io, CFxString& text) {
            const int status = io.CopyInputText(text);
            return text.isEmpty() ? kRtError : status;
        },
        false);
}

// Breaks and raw input.

int CFxAPIImpl::UsrBrk() {
    // Needs no drawing and does not go through RequestInput, so it can be polled while input is
    // held elsewhere. The answer is 1 or 0, not an API status, and without system services it is
    // 0.
    ClearError();
    CFxSystemServices* services = GetFxSystemServices();
    return services && services->PollUserBreak() ? 1 : 0;
}

int CFxAPIImpl::GrReadA(int track, int* type, kvt_resbufA* result, int fourth) {
    // A null result is passed on as null, so the wide form alone decides what that means.
    if (!result)
        return GrReadW(track, type, nullptr, fourth);
    kvt_resbufW* wide = NewRbW(0);
    if (!wide)
        return kRtError;
    const int status = GrReadW(track, type, wide, fourth);
    // The caller's result is filled only after 5100, but the temporary node is freed in either
    // case.
    if (status == kRtNorm)
        ConvertToA(wide, result);
    FreeResbufChainW(wide);
    return status;
}

int CFxAPIImpl::GrReadW(int track, int* type, kvt_resbufW* result, int fourth) {
    CFxUserIO* io = RequestInput(*this);
    CFxUserIOImpl* input = io ? io->GetUserIOImpl() : nullptr;
    // Covers a missing drawing, input held elsewhere and a missing implementation object alike; in
    // the second case the error number is set too.
    if (!input)
        return kRtError;
    return input->GrRead(track, type, result, fourth != 0);
}

kvt_resbufA* CFxAPIImpl::InputA(const char* prompt, int keys) {
    kvt_resbufW* wide = InputW(AnsiArgToString(prompt).c_str(), keys);
    if (!wide)
        return nullptr;
    // This form of ConvertToA returns a new chain that passes to the caller. The wide chain is no
    // longer needed after that and is freed here, so callers of InputW must free theirs with
    // FreeResbufChainW.
    kvt_resbufA* chain = ConvertToA(wide);
    FreeResbufChainW(wide);
    return chain;
}

kvt_resbufW* CFxAPIImpl::InputW(const char16_t* prompt, int keys) {
    CFxUserIO* io = RequestInput(*this);
    CFxUserIOImpl* input = io ? io->GetUserIOImpl() : nullptr;
    // The result is a chain and not a status, so a refused request shows as null; the error number
    // tells whether input was held elsewhere.
    if (!input)
        return nullptr;
    return input->ReadInputString(WideArg(prompt).c_str(), keys);
}
