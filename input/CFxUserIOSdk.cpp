// The drawing SDK's requests (OdDbUserIO) on top of the service's own: each call states the
// keywords of its keyword string, wraps the command's tracker for the views, runs the request and
// turns its status into the SDK's conventions.
#include "CFxDDUserTracker.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxKeywordArray.h"
#include "CFxSelectionSet.h"
#include "CFxSystemServices.h"
#include "CFxUserIOImpl.h"
#include "FxKeywords.h"
#include "FxRequestSupport.h"
#include "FxSysVarByName.h"
#include "OdEdCancel.h"
#include "OdError.h"

#include <memory>

using namespace fxrequest;

namespace {

// The keywords of an SDK keyword string, stated for the coming request; a string that cannot be
// read leaves the request without keywords.
CFxKeywordArray StateKeywords(CFxUserIOImpl& io, const OdString& keywords) {
    CFxKeywordArray array;
    ParseKeywordList(CFxString(keywords), array);
    io.SetKeywords(0, array);
    return array;
}

CFxString Html(const OdString& prompt) {
    return CFxString(prompt).EncodeHTML();
}

// What the SDK's selection offers: the selection modes of the mask and the set's remove flags.
const int kSelectModeMask = 0x7F1FF;
const int kSelectRemoveFlags = 0x79;
const int kRTNONE = 5000;

[[noreturn]] void Fail(const char* operation) {
    throw OdError(OdString((std::string("error in ") + operation + "()").c_str()));
}

// Runs one SDK request: states its keywords, wraps the command's tracker for the views, runs the
// service's request and turns its status into the SDK's conventions (a keyword or a cancel
// throws; any other failure is an error of the named call).
template <typename Wrapper, typename Tracker, typename Request>
void RunSdkRequest(CFxUserIOImpl& io, const char* name, const OdString& keywords, Tracker* tracker,
                   Request request) {
    const CFxKeywordArray array = StateKeywords(io, keywords);
    Wrapper wrapper(tracker);
    if (!io.TranslateResult(request(&wrapper), array))
        Fail(name);
}

} // namespace

bool CFxUserIOImpl::TranslateResult(int status, const CFxKeywordArray& keywords) {
    switch (status) {
    case kRTNORM:
        return true;
    case kRTKWORD: {
        CFxString text;
        CopyInputText(text);
        if (text.isEmpty())
            return true;
        for (std::size_t i = 0; i < keywords.size(); ++i)
            if (keywords[i].first.equalNoCase(text))
                throw OdEdKeyword(static_cast<int>(i), text.toOdString());
        return true;
    }
    case kRTCAN:
        throw OdEdCancel();
    default:
        return false;
    }
}

int CFxUserIOImpl::getKeyword(const OdString& prompt, const OdString& keywords, int defaultIndex, int,
                              OdEdInputTracker* tracker) {
    const CFxKeywordArray array = StateKeywords(*this, keywords);
    CFxDDUserTracker wrapper(tracker);
    CFxString fallback;
    if (defaultIndex >= 0 && defaultIndex < static_cast<int>(array.size()))
        fallback = array[defaultIndex].first;
    CFxString answer;
    const int status = GetKeyword(Html(prompt), fallback, answer, &wrapper, nullptr);
    try {
        // The request answers a chosen keyword with RTNORM; it must name one of ours.
        if (status == kRTNORM) {
            TranslateResult(kRTKWORD, array);
            Fail("getKeyword");
        }
        if (!TranslateResult(status, array))
            Fail("getKeyword");
    } catch (const OdEdKeyword& keyword) {
        return keyword.keywordIndex();
    }
    return -1;
}

int CFxUserIOImpl::getInt(const OdString& prompt, int, int defaultValue, const OdString& keywords,
                          OdEdInputTracker* tracker) {
    int result = defaultValue;
    RunSdkRequest<CFxDDUserTracker>(*this, "getInt", keywords, tracker, [&](CFxDDUserTracker* wrapper) {
        return GetInteger(Html(prompt), &defaultValue, &result, nullptr, wrapper, CFxString(), nullptr);
    });
    return result;
}

double CFxUserIOImpl::getReal(const OdString& prompt, int, double defaultValue, const OdString& keywords,
                              OdEdInputTracker* tracker) {
    double result = defaultValue;
    RunSdkRequest<CFxDDUserTracker>(*this, "getReal", keywords, tracker, [&](CFxDDUserTracker* wrapper) {
        return GetReal(Html(prompt), &defaultValue, &result, nullptr, wrapper, CFxString(), nullptr);
    });
    return result;
}

OdString CFxUserIOImpl::getString(const OdString& prompt, int options, const OdString& defaultValue,
                                  const OdString& keywords, OdEdInputTracker* tracker) {
    CFxString result;
    // With kGstAllowSpaces a blank typed at the prompt belongs to the text; a script or macro line
    // such as "SETVAR USERS1 x _QSAVE" still goes on with its next word (see GetString).
    const bool allowSpaces = (options & kGstAllowSpaces) != 0;
    RunSdkRequest<CFxDDUserTracker>(*this, "getString", keywords, tracker, [&](CFxDDUserTracker* wrapper) {
        return GetString(allowSpaces, Html(prompt), CFxString(defaultValue), result, wrapper, nullptr);
    });
    // The program's commands ask for names this way and end on Enter.
    if (result.isEmpty() && (options & kInpThrowEmpty))
        throw OdEdCancel();
    return result.toOdString();
}

// The SDK's messages are plain text; the command window reads HTML.
void CFxUserIOImpl::putString(const OdString& text) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->Print(Html(text), nullptr);
}

OdString CFxUserIOImpl::getFilePath(const OdString& prompt, int options, const OdString& dialogCaption,
                                    const OdString& defaultExtension, const OdString& fileName,
                                    const OdString& filter, const OdString& keywords, OdEdInputTracker*) {
    const CFxKeywordArray array = StateKeywords(*this, keywords);
    bool useDialog = FxSysVarInteger(OdString("FILEDIA"), 1) != 0;
    CFxString dialogFilter(filter);
    dialogFilter.replace(u'|', u'&');
    const auto type = static_cast<CFxUserIO::_FileNameType>((options & 1) ? 4 : 2);
    CFxString result;
    const int status = GetFileName(&useDialog, Html(prompt), CFxString(fileName), nullptr, &result, nullptr,
                                   type, CFxString(dialogCaption), CFxString(defaultExtension), dialogFilter,
                                   CFxString(), nullptr, nullptr, static_cast<CFxUserIO::_FileNameFlags>(0));
    if (!TranslateResult(status, array))
        Fail("getFilePath");
    return result.toOdString();
}

OdGePoint3d CFxUserIOImpl::getPoint(const OdString& prompt, int options, const OdGePoint3d* defaultValue,
                                    const OdString& keywords, OdEdPointTracker* tracker) {
    OdGePoint3d result(0.0, 0.0, 0.0);
    const OdGePoint3d* basePoint = (options & kGptRubberBand) ? defaultValue : nullptr;
    RunSdkRequest<CFxDDPointTracker>(*this, "getPoint", keywords, tracker, [&](CFxDDPointTracker* wrapper) {
        return GetPoint(Html(prompt), defaultValue, basePoint, &result, wrapper, CFxString(), false, nullptr,
                        nullptr);
    });
    return result;
}

double CFxUserIOImpl::getAngle(const OdString& prompt, int, double defaultValue, const OdString& keywords,
                               OdEdInputTracker* tracker) {
    double result = defaultValue;
    RunSdkRequest<CFxDDUserTracker>(*this, "getAngle", keywords, tracker, [&](CFxDDUserTracker* wrapper) {
        return GetAngle(Html(prompt), &defaultValue, nullptr, &result, nullptr, wrapper, CFxString(), false,
                        nullptr, nullptr);
    });
    return result;
}

double CFxUserIOImpl::getDist(const OdString& prompt, int, double defaultValue, const OdString& keywords,
                              OdEdInputTracker* tracker) {
    double result = defaultValue;
    RunSdkRequest<CFxDDUserTracker>(*this, "getDist", keywords, tracker, [&](CFxDDUserTracker* wrapper) {
        return GetDistance(Html(prompt), &defaultValue, nullptr, &result, nullptr, wrapper, CFxString(),
                           false, nullptr, nullptr);
    });
    return result;
}

OdCmColor CFxUserIOImpl::getColor(const OdString&, int, const OdCmColor*, const OdString&,
                                  OdEdInputTracker*) {
    return OdCmColor();
}

OdDbSelectionSetPtr CFxUserIOImpl::select(const OdString& prompt, int, const OdDbSelectionSet*,
                                          const OdString& keywords, const OdResBuf*) {
    CFxKeywordArray array;
    ParseKeywordList(CFxString(keywords), array);
    SetKeywords(8, array);
    OdDbDatabase* database = m_document ? m_document->GetFxDatabase() : nullptr;
    std::unique_ptr<CFxSelectionSet> set(database ? m_document->CreateSelectionSet(0, false) : nullptr);
    if (!set)
        Fail("select");
    OdArray<OdGePoint3d> noPoints;
    const int status = GetSelectionSet(1, set.get(), kSelectModeMask, Html(prompt), CFxString(), nullptr,
                                       &noPoints, false, kSelectRemoveFlags, nullptr);
    // Nothing selected is an answer here: the command gets an empty set.
    if (status != kRTNONE && !TranslateResult(status, array))
        Fail("select");
    OdDbSelectionSetPtr result = OdDbSelectionSet::createObject(database);
    for (const OdDbObjectId& id : set->GetIdArray())
        result->append(id);
    return result;
}
