// File-name requests: the system services' file dialog or a name typed at the command line. In
// both modes a name queued by a script, macro or LISP comes first, so that a script answers the
// dialog's prompt on its next line.
#include "CFxExpressionParser.h"
#include "CFxKeywordArray.h"
#include "CFxSystemServices.h"
#include "CFxUserIOImpl.h"
#include "FxRequestSupport.h"
#include "OdCharMapper.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace fxrequest;

namespace {

const CFxString kDialogSwitch(u"~");
const CFxString kCodePageKeyword(u"_CODEPAGE");

// File names may hold blanks: every parser of the chain (queued lines sit in parsers linked
// behind the document's one) reads whole lines while the request runs, and is given back its
// setting afterwards.
class WholeLineScope {
public:
    explicit WholeLineScope(CFxExpressionParser* parser) {
        for (; parser; parser = parser->GetNextParser()) {
            m_saved.emplace_back(parser, parser->IsWhiteSpaceIgnored());
            parser->SetIgnoreWhiteSpace(true);
        }
    }
    ~WholeLineScope() {
        for (const auto& [parser, ignored] : m_saved)
            parser->SetIgnoreWhiteSpace(ignored);
    }
    WholeLineScope(const WholeLineScope&) = delete;
    WholeLineScope& operator=(const WholeLineScope&) = delete;

private:
    std::vector<std::pair<CFxExpressionParser*, bool>> m_saved;
};

CFxKeywordArray CodePageKeyword() {
    CFxKeywordArray keywords;
    keywords.push_back(kCodePageKeyword,
                       CFxString(QCoreApplication::translate("CFxUserIOImpl", "CODEPAGE",
                                                             "Command Option: Codepage conversion.")));
    return keywords;
}

// Code pages chosen at the prompt are handed out by address; they live as long as the program.
OdCodePageId* StoredCodePage(OdCodePageId id) {
    static OdCodePageId stored[CP_CNT];
    stored[id] = id;
    return &stored[id];
}

} // namespace

// Dialog mode with a queued name: RTNORM with the name (or the default for an empty line),
// RTKWORD for an empty line without default, RTERROR for a cancelled or failed token. False
// when nothing is queued: the dialog answers then.
bool CFxUserIOImpl::TakeQueuedFileName(const CFxString& defaultName, CFxString& name, int& status) {
    m_inputText.empty();
    CFxExpressionParser* parser = GetParameterParser();
    OdResBufPtr token;
    if (!parser || !parser->GetToken(token))
        return false;
    OdResBufPtr answer;
    parser->ProcessToken(token, answer);
    RecordHistoryArgument(answer);
    const int type = answer.isNull() ? OdResBuf::kRtError : answer->restype();
    if (type == OdResBuf::kRtCancel || type == OdResBuf::kRtError) {
        status = kRTERROR;
        return true;
    }
    const CFxString text =
        TrimmedAnswer(type == OdResBuf::kRtString ? CFxString(answer->getString()) : CFxString());
    if (!text.isEmpty()) {
        name = text;
        status = kRTNORM;
    } else if (!defaultName.isEmpty()) {
        name = defaultName;
        status = kRTNORM;
    } else {
        status = kRTKWORD;
    }
    return true;
}

int CFxUserIOImpl::GetFileName(bool* useDialog, const CFxString& prompt, const CFxString& defaultName,
                               _FileNameRetVal* retVal, CFxString* result, HWND__* parent, _FileNameType type,
                               const CFxString& s1, const CFxString& s2, const CFxString& s3,
                               const CFxString& s4, int* index, CFxString* extra, _FileNameFlags flags) {
    PushInputContext();
    auto pop = OnScopeExit([this] { PopInputContext(); });
    FireBeginGetFileName();
    if (!result) {
        FireEndGetFileName(kRTERROR, CFxString());
        return kRTERROR;
    }
    auto dialog = [&] {
        CFxSystemServices* services = GetFxSystemServices();
        return services ? services->GetFileName(retVal, result, parent, type, s1, s2, s3, s4, index, extra,
                                                flags, nullptr)
                        : kRTERROR;
    };
    int status = kRTERROR;
    {
        WholeLineScope wholeLines(GetParameterParser());
        PendingScope pending(*this);
        if (useDialog && *useDialog) {
            CFxString name;
            if (!TakeQueuedFileName(defaultName, name, status))
                status = dialog();
            else if (status == kRTNORM)
                *result = name;
        } else {
            const CFxString formatted = FormatStringPrompt(prompt, &defaultName);
            status = GetString(true, formatted, defaultName, *result, nullptr, nullptr);
            if (status == kRTNORM && *result == kDialogSwitch) {
                if (useDialog)
                    *useDialog = true;
                status = dialog();
            }
        }
    }
    FireEndGetFileName(status, *result);
    return status;
}

int CFxUserIOImpl::GetFileNames(bool* useDialog, const CFxString& prompt, const CFxString& defaultName,
                                _FileNameRetVal* retVal, std::vector<CFxString>* result, HWND__* parent,
                                _FileNameType type, const CFxString& s1, const CFxString& s2,
                                const CFxString& s3, const CFxString& s4, int* index, CFxString* extra,
                                _FileNameFlags flags, OdCodePageId** codePage) {
    PushInputContext();
    auto pop = OnScopeExit([this] { PopInputContext(); });
    if (!result)
        return kRTERROR;
    auto dialog = [&] {
        CFxSystemServices* services = GetFxSystemServices();
        return services ? services->GetFileNames(retVal, result, parent, type, s1, s2, s3, s4, index, extra,
                                                 flags, codePage)
                        : kRTERROR;
    };
    WholeLineScope wholeLines(GetParameterParser());
    PendingScope pending(*this);
    if (useDialog && *useDialog) {
        CFxString name;
        int status = kRTERROR;
        if (!TakeQueuedFileName(defaultName, name, status))
            return dialog();
        if (status == kRTNORM)
            result->push_back(name);
        return status;
    }
    int status = kRTKWORD;
    CFxString name;
    while (status == kRTKWORD) {
        SetKeywords(GetInputOptions(), CodePageKeyword());
        const CFxString formatted = FormatStringPrompt(prompt, &defaultName);
        status = GetString(true, formatted, defaultName, name, nullptr, nullptr);
        if (status == kRTKWORD && GetInputText().equalNoCase(kCodePageKeyword))
            ChooseCodePage(codePage);
    }
    if (status != kRTNORM)
        return status;
    if (name == kDialogSwitch) {
        if (useDialog)
            *useDialog = true;
        return dialog();
    }
    if (std::find(result->begin(), result->end(), name) == result->end())
        result->push_back(name);
    return status;
}

// Offers the code pages by description, the system's own as the default. A description that
// names no code page leaves the choice as it was.
void CFxUserIOImpl::ChooseCodePage(OdCodePageId** codePage) {
    CFxKeywordArray pages;
    for (int id = 1; id <= 43; ++id) {
        OdString description;
        if (OdCharMapper::codepageIdToDesc(static_cast<OdCodePageId>(id), description) == eOk)
            pages.push_back(CFxString(description), CFxString(description));
    }
    OdString systemDescription;
    if (CFxSystemServices* services = GetFxSystemServices())
        OdCharMapper::codepageIdToDesc(services->GetSystemCodePage(), systemDescription);
    const CFxString fallback(systemDescription);
    SetKeywords(GetInputOptions(), pages);
    CFxString text;
    const int status = GetString(true, FormatStringPrompt(CFxString(Tr("Input codepage")), &fallback),
                                 fallback, text, nullptr, nullptr);
    if (status == kRTKWORD && !GetInputText().isEmpty())
        text = GetInputText();
    OdCodePageId id = CP_UNDEFINED;
    if ((status == kRTNORM || status == kRTKWORD) && codePage &&
        OdCharMapper::codepageDescToId(text.toOdString(), id) == eOk)
        *codePage = StoredCodePage(id);
}
