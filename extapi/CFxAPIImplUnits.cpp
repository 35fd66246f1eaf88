// Unit conversion by the units file and numbers turned into text and back by the drawing's units
// formatter.

#include "CFxAPIImpl.h"
#include "FxApiPeriphery.h"
#include "CFxDatabase.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserIO.h"
#include "FxRegularFile.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A units file is a text of some hundred definitions; a larger file is not read.
constexpr std::size_t kMaxUnitsFileBytes = 4u << 20;

const int kRtNorm = 5100;
const int kRtError = -5001;
const char16_t kUnitsFile[] = u"vesk.unt";

// The units formatter of the object's drawing, or null; the error number is cleared.
CFxUnitsFormatter* Formatter(CFxAPIImpl& api) {
    api.ClearError();
    if (!api.GetDatabaseIfAny())
        return nullptr;
    CFxUserIO* io = api.GetUserIO();
    return io ? io->GetUnitsFormatter() : nullptr;
}

// Formats with the drawing's units into the caller's buffer, which is filled only on 5100. A
// buffer of no room is ERRNO 99; a mode, precision or value the formatter cannot show (a mode
// outside the known ones) is ERRNO 3.
template <typename Char, typename Format>
int FormatToBuffer(CFxAPIImpl& api, Char* buffer, int size, Format format) {
    CFxUnitsFormatter* formatter = Formatter(api);
    if (!formatter)
        return kRtError;
    if (!buffer || size < 1) {
        api.SetErrno(buffer ? KVT_ERRNO_NO_ROOM : KVT_ERRNO_NULL_ARGUMENT);
        return kRtError;
    }
    CFxString text;
    const int status = format(*formatter, text);
    if (status == kRtNorm)
        FxCopyCut(text, buffer, size);
    else
        api.SetErrno(KVT_ERRNO_BAD_VALUE);
    return status;
}

} // namespace

int CFxAPIImpl::LoadUnitsFile(const CFxString& fileName) {
    CFxSystemServices* services = GetFxSystemServices();
    const CFxString path = services ? services->FindFile(fileName, false, nullptr, 0) : CFxString();
    if (path.isEmpty())
        return kRtError;
    // Only a regular file is read, and no more of it than a units file holds.
    std::string text;
    if (FxReadRegularFile(QFile::encodeName(path.toQString()).constData(), kMaxUnitsFileBytes, text) !=
        FxFileReadStatus::kRead)
        return kRtError;
    std::istringstream in(text);
    CFxUserIO* io = GetDatabaseIfAny() ? GetUserIO() : nullptr;
    const CFxUnitsFormatter* formatter = io ? io->GetUnitsFormatter() : nullptr;
    if (!formatter)
        return kRtError;
    return m_units.Load(in, fileName, *formatter,
                        [this](const CFxString& message) { AlertW(message.c_str()); });
}

int CFxAPIImpl::CvUnitA(double value, const char* from, const char* to, double* result) {
    return CvUnitW(value, AnsiArgToString(from).c_str(), AnsiArgToString(to).c_str(), result);
}

int CFxAPIImpl::CvUnitW(double value, const char16_t* from, const char16_t* to, double* result) {
    ClearError();
    if (!result || !from || !to)
        return kRtError;
    *result = 0.0;
    // An infinite or undefined value has no converted form: refused as a bad argument, and a
    // conversion that overflows is a failure rather than an infinite answer.
    if (!std::isfinite(value)) {
        SetErrno(KVT_ERRNO_BAD_VALUE);
        return kRtError;
    }
    if (!m_units.IsLoaded()) {
        const int status = LoadUnitsFile(CFxString(kUnitsFile));
        if (status != kRtNorm)
            return status;
    }
    const int status = m_units.Convert(value, CFxString(from), CFxString(to), *result);
    if (status == kRtNorm && !std::isfinite(*result)) {
        *result = 0.0;
        SetErrno(KVT_ERRNO_BAD_VALUE);
        return kRtError;
    }
    return status;
}

int CFxAPIImpl::AngToSA(double angle, int unitMode, int precision, char* buffer, int size) {
    return FormatToBuffer(*this, buffer, size, [&](CFxUnitsFormatter& formatter, CFxString& text) {
        return formatter.AngleToString(text, angle, unitMode, precision, -1, false);
    });
}

int CFxAPIImpl::AngToSW(double angle, int unitMode, int precision, char16_t* buffer, int size) {
    return FormatToBuffer(*this, buffer, size, [&](CFxUnitsFormatter& formatter, CFxString& text) {
        return formatter.AngleToString(text, angle, unitMode, precision, -1, false);
    });
}

int CFxAPIImpl::RToSA(double value, int unitMode, int precision, char* buffer, int size) {
    return FormatToBuffer(*this, buffer, size, [&](CFxUnitsFormatter& formatter, CFxString& text) {
        return formatter.RealToString(text, value, unitMode, precision, -1);
    });
}

int CFxAPIImpl::RToSW(double value, int unitMode, int precision, char16_t* buffer, int size) {
    return FormatToBuffer(*this, buffer, size, [&](CFxUnitsFormatter& formatter, CFxString& text) {
        return formatter.RealToString(text, value, unitMode, precision, -1);
    });
}

int CFxAPIImpl::AngToFA(const char* text, int unitMode, double* angle) {
    return AngToFW(AnsiArgToString(text).c_str(), unitMode, angle);
}

int CFxAPIImpl::AngToFW(const char16_t* text, int unitMode, double* angle) {
    CFxUnitsFormatter* formatter = Formatter(*this);
    if (!formatter || !angle)
        return kRtError;
    return formatter->StringToAngle(*angle, CFxString(text), unitMode, nullptr, false);
}

int CFxAPIImpl::DistOfA(const char* text, int unitMode, double* value) {
    return DistOfW(AnsiArgToString(text).c_str(), unitMode, value);
}

// The unit mode is not used: every linear form is read.
int CFxAPIImpl::DistOfW(const char16_t* text, int, double* value) {
    CFxUnitsFormatter* formatter = Formatter(*this);
    if (!formatter || !value)
        return kRtError;
    return formatter->StringToReal(*value, CFxString(text), false, true);
}

int CFxAPIImpl::ReadRealA(const char* text, double* value) {
    return ReadRealW(AnsiArgToString(text).c_str(), value);
}

int CFxAPIImpl::ReadRealW(const char16_t* text, double* value) {
    ClearError();
    if (!GetDatabaseIfAny() || !value)
        return kRtError;
    CFxUserIO* io = GetUserIO();
    const CFxUnitsFormatter* formatter = io ? io->GetUnitsFormatter() : nullptr;
    // Reading the leading number needs none of the drawing's settings.
    const CFxUnitsFormatter plain;
    return (formatter ? formatter : &plain)->ReadDouble(*value, CFxString(text));
}
