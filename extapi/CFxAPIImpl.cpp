/*
 * Serves extension calls that come in an 8-bit and a UTF-16 form, and keeps ERRNO in the drawing
 * that GetDatabaseIfAny returns. The 8-bit reserved operations convert their strings and forward
 * to the wide ones, so the answer is decided in one place. The two translation calls share one
 * lookup and one bounded copy. ERRNO is cleared before an operation sets its own value, so the
 * order of those two steps matters. Static initialization also registers a mouse hook query.
 */
#include "CFxAPIImpl.h"
#include "CKVTMouseReactor.h"
#include "FxMouseHook.h"

#include "CFxDatabase.h"
#include "CFxString.h"

#include <QCoreApplication>
#include <QTextCodec>

#include <algorithm>
#include <cstring>

CFxAPIImpl::~CFxAPIImpl() = default;

kvt_resbufA* CFxAPIImpl::BuildListA(int type, ...) {
    va_list args;
    va_start(args, type);
    // The chain is held in a local because va_end has to run before the return.
    kvt_resbufA* chain = VBuildListA(type, args);
    va_end(args);
    return chain;
}

kvt_resbufW* CFxAPIImpl::BuildListW(int type, ...) {
    va_list args;
    va_start(args, type);
    kvt_resbufW* chain = VBuildListW(type, args);
    va_end(args);
    return chain;
}

// Every call clears it: a drawing variable is written only when it changes.
void CFxAPIImpl::ClearError() {
    if (CFxDatabase* drawing = GetDatabaseIfAny())
        ClearErrorOf(*drawing);
}

void CFxAPIImpl::ClearErrorOf(CFxDatabase& drawing) {
    if (drawing.getERRNO() != 0)
        drawing.setERRNO(0);
}

void CFxAPIImpl::SetErrno(short value) {
    // With no drawing there is nowhere to keep the value, and it is dropped.
    if (CFxDatabase* drawing = GetDatabaseIfAny())
        drawing->setERRNO(value);
}

// Decodes up to the terminator with the locale's codec; a null pointer gives an empty string
// instead of reaching the codec.
CFxString CFxAPIImpl::AnsiArgToString(const char* text) {
    if (!text)
        return CFxString();
    return CFxString(QTextCodec::codecForLocale()->toUnicode(text));
}

namespace {

// The text into a caller's buffer of size characters: at most size-1 and the terminator.
template <typename Char> void CopyTruncated(const Char* text, std::size_t length, Char* buffer, int size) {
    // This test also protects the cast below: a size of 0 would give -1, which turns into a huge
    // unsigned count.
    if (!buffer || size < 1)
        return;
    // With length 8 and size 5, count is 4: four units are copied and the terminator goes to
    // buffer[4].
    const std::size_t count = std::min(length, static_cast<std::size_t>(size - 1));
    std::copy(text, text + count, buffer);
    buffer[count] = Char();
}

// Qt hands back the source text itself when no translation is found.
QString Translated(const QByteArray& context, const QByteArray& source) {
    return QCoreApplication::translate(context.constData(), source.constData());
}

} // namespace

int CFxAPIImpl::GetTranslatedTextA(const char* context, const char* source, char* buffer, int size) {
    if (!buffer)
        return RefuseNull();
    ClearError();
    // Encoding comes before the cut, so size counts bytes of the locale's encoding, not UTF-16
    // units.
    const QByteArray text = QTextCodec::codecForLocale()->fromUnicode(
        Translated(QByteArray(context ? context : ""), QByteArray(source ? source : "")));
    CopyTruncated(text.constData(), static_cast<std::size_t>(text.size()), buffer, size);
    return 5100;
}

int CFxAPIImpl::GetTranslatedTextW(const char16_t* context, const char16_t* source, char16_t* buffer,
                                   int size) {
    if (!buffer)
        return RefuseNull();
    ClearError();
    // The lookup takes 8-bit keys, so both strings are narrowed first; a null one counts as empty.
    const QByteArray ansiContext = QByteArray::fromStdString(CFxString(context ? context : u"").ansi_str());
    const QByteArray ansiSource = QByteArray::fromStdString(CFxString(source ? source : u"").ansi_str());
    const QString text = Translated(ansiContext, ansiSource);
    // utf16() points into text, which therefore has to stay a named local until the copy is done.
    CopyTruncated(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()),
                  buffer, size);
    return 5100;
}

// The ANSI reserved operations convert their strings and answer what the wide ones answer.
int CFxAPIImpl::ReservedDocumentStringA(const char* text, int a, int b) {
    // The converted temporary lives until the full expression ends, so its c_str() stays valid
    // throughout the wide call.
    return ReservedDocumentStringW(AnsiArgToString(text).c_str(), a, b);
}

int CFxAPIImpl::ReservedTwoStringsA(const char* first, const char* second) {
    return ReservedTwoStringsW(AnsiArgToString(first).c_str(), AnsiArgToString(second).c_str());
}

int CFxAPIImpl::ReservedDocumentCallA(const char* text, int a, int b, int c, int d, int e, int f, int g) {
    return ReservedDocumentCallW(AnsiArgToString(text).c_str(), a, b, c, d, e, f, g);
}

int CFxAPIImpl::ReservedCommandA(const char* first, const char* second, const char* third, int value) {
    return ReservedCommandW(AnsiArgToString(first).c_str(), AnsiArgToString(second).c_str(),
                            AnsiArgToString(third).c_str(), value);
}

unsigned short CFxAPIImpl::ReservedCommandQueryA(const char* first, const char* second) {
    // The wide answer 0xFFFF is 65535, the largest unsigned short, and passes the cast unchanged.
    return static_cast<unsigned short>(
        ReservedCommandQueryW(AnsiArgToString(first).c_str(), AnsiArgToString(second).c_str()));
}

int CFxAPIImpl::ReservedCommandQueryW(const char16_t*, const char16_t*) {
    ClearError();
    return 0xFFFF;
}

int CFxAPIImpl::ReservedCommandPairA(const char* first, const char* second) {
    return ReservedCommandPairW(AnsiArgToString(first).c_str(), AnsiArgToString(second).c_str());
}

// Answers -5001 on every path; only ERRNO tells a bad name apart, and only when there is a drawing
// to hold it.
int CFxAPIImpl::ReservedEntity(const int64_t* name, int, int, int) {
    ClearError();
    if (!GetDatabaseIfAny())
        return -5001;
    OdDbObjectId id;
    // A name is a pair of 64-bit values, and only {0, 0} counts as unnamed: {0, 5} goes on to
    // GetObjectId. A null pointer stops here, before that call.
    const bool named = name && (name[0] != 0 || name[1] != 0);
    if (!named || GetObjectId(name, id) != 5100)
        SetErrno(2);
    return -5001;
}

int CFxAPIImpl::ReservedListW(kvt_resbufW** result) {
    ClearError();
    // Without a drawing the caller's pointer keeps its old value.
    if (GetDatabaseIfAny() && result)
        *result = nullptr;
    return -5001;
}

int CFxAPIImpl::ReservedListA(kvt_resbufA** result) {
    // Starts as null because ReservedListW may leave it untouched, and it is passed to
    // FreeResbufChainW afterwards.
    kvt_resbufW* wide = nullptr;
    const int status = ReservedListW(&wide);
    if (status == -5001) {
        FreeResbufChainW(wide);
        return status;
    }
    if (result)
        *result = ConvertToA(wide);
    FreeResbufChainW(wide);
    return status;
}

namespace {
// The idle-state tracker asks the kernel whether a mouse hook is installed; the answer is ours.
const bool kMouseHookQueryRegistered =
    (FxSetMouseHookQuery([] {
         return FxMouseHookState{GetMouseHookCallback() != nullptr, GetMouseHookFlags()};
     }),
     true);
} // namespace
