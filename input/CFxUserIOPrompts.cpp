// The keywords of a request and the HTML prompt texts built from them.
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserIOImpl.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

namespace {
// The formatter's success status. ValuePrompt takes every other status as a failure and gives up
// the whole prompt.
const int kRTNORM = 5100;
// Two pi to the last digit a double holds, because FormatAnglePrompt compares a default with it
// for exact equality.
const double kFullTurn = 6.283185307179586;

// Looks the text up at each call, so a translator installed later still takes effect. The context
// string must match the one in the translation files, or Qt hands back the source text.
CFxString Tr(const char* text) {
    return CFxString(QCoreApplication::translate("CFxUserIOImpl", text));
}

const CFxString kHead(u"\n");

// The prompt goes in as HTML without encoding, which is why the SDK calls pass theirs through
// Html() first.
CFxString Tail(const CFxString& prompt) {
    return CFxString(u"<b>") + prompt + CFxString(u"&raquo;</b> ");
}

CFxString InlineTail(const CFxString& prompt, const CFxString& inlineText) {
    return CFxString(u"<b>") + prompt + CFxString(u" (") + inlineText + CFxString(u")&raquo;</b> ");
}

CFxString DefaultBlock(const CFxString& value) {
    return Tr("Default:") + CFxString(u" <font color=\"#F89828\"><b>") + value +
           CFxString(u"</b></font><br> ");
}
} // namespace

// The options go to the innermost request context, so at least one context has to be on the stack.
// The two lists pair up by index: a global keyword and its local spelling.
void CFxUserIOImpl::SetKeywordLists(int options, const std::vector<CFxString>& global,
                                    const std::vector<CFxString>& local) {
    m_contexts.back()->inputOptions = options;
    m_keywords.SetKeywords(global, local);
    m_requestPrompt.empty();
    m_customKeywordPrompt.empty();
}

// States an empty keyword array, so that neither IsInputKeyword nor the prompts find the keywords
// of an earlier request.
void CFxUserIOImpl::ResetKeywords(int options) {
    m_contexts.back()->inputOptions = options;
    m_keywords.SetKeywords(CFxKeywordArray());
    m_customKeywordPrompt.empty();
}

// Tells only whether the typed text matches a keyword; the keyword and the list of matches are
// dropped. SelectEntitiesLoop looks at the matches as well, since several of them call for a
// further question.
bool CFxUserIOImpl::IsInputKeyword() const {
    if (m_inputText.isEmpty())
        return false;
    CFxString keyword;
    std::vector<int> indices;
    return m_keywords.FindKeyword(m_inputText, keyword, indices);
}

// The variant without "or" serves the option lines, which append a translated "or" themselves; the
// other one serves the confirm and option prompts, which append none.
CFxString CFxUserIOImpl::KeywordText(bool inclOr) {
    return inclOr ? m_keywords.GetKeywordsPromptInclOr(&m_customKeywordPrompt)
                  : m_keywords.GetKeywordsPrompt(&m_customKeywordPrompt);
}

// The option line: the label, the keywords and "or"; nothing without keywords.
CFxString CFxUserIOImpl::PromptWithDefault(const CFxString& value, const CFxString& optionsLabel,
                                           const CFxString& tail) {
    // With the value 5, the keyword text Close, the label "Options:" and a tail for Radius, the
    // result reads "Default: 5", then "Options: Close or", then Radius in bold, each on its own
    // line.
    const CFxString keywords = KeywordText(false);
    CFxString text = kHead + DefaultBlock(value);
    if (!keywords.isEmpty())
        text += optionsLabel + CFxString(u" ") + keywords + CFxString(u" ") + Tr("or") + CFxString(u"<br>");
    return text + tail;
}

CFxString CFxUserIOImpl::OptionsHead() {
    const CFxString keywords = KeywordText(false);
    CFxString text = kHead;
    if (!keywords.isEmpty())
        text += Tr("Options:") + CFxString(u" ") + keywords + CFxString(u" ") + Tr("or") + CFxString(u"<br>");
    return text;
}

CFxString CFxUserIOImpl::FormatPrompt(const CFxString& prompt) {
    return OptionsHead() + Tail(prompt);
}

CFxString CFxUserIOImpl::FormatPromptInline(const CFxString& prompt, const CFxString& inlineText) {
    return OptionsHead() + InlineTail(prompt, inlineText);
}

// The tail and the label count only when there is a default; without one FormatPrompt builds both
// from the plain prompt, so an inline text is then not shown.
CFxString CFxUserIOImpl::ValuePrompt(const CFxString& prompt, bool hasDefault, const ValueFormat& format,
                                     const CFxString& tail, const CFxString& optionsLabel) {
    if (!hasDefault)
        return FormatPrompt(prompt);
    CFxUnitsFormatter* formatter = GetUnitsFormatter();
    CFxString value;
    // An empty result means that the default could not be written, so callers can tell it from a
    // real prompt, which at least holds the leading line break.
    if (!formatter || format(*formatter, value) != kRTNORM)
        return CFxString();
    return PromptWithDefault(value, optionsLabel, tail);
}

// The lambda may dereference the pointer unchecked, because ValuePrompt returns before calling it
// when there is no default. The other value prompts rely on the same order.
CFxString CFxUserIOImpl::FormatPointPrompt(const CFxString& prompt, const OdGePoint3d* defaultPoint) {
    // The 3D form's label keeps its own trailing blank.
    return ValuePrompt(
        prompt, defaultPoint != nullptr,
        [&](CFxUnitsFormatter& f, CFxString& t) {
            return f.PointToString(t, *defaultPoint, false, -1, -1, u',');
        },
        Tail(prompt), Tr("Options: "));
}

CFxString CFxUserIOImpl::FormatPoint2dPrompt(const CFxString& prompt, const OdGePoint2d* defaultPoint) {
    return ValuePrompt(
        prompt, defaultPoint != nullptr,
        [&](CFxUnitsFormatter& f, CFxString& t) {
            return f.PointToString(t, *defaultPoint, false, -1, -1, u',');
        },
        Tail(prompt), Tr("Options:"));
}

// An empty default counts as none, so no "Default:" line with nothing behind it appears.
CFxString CFxUserIOImpl::FormatStringPrompt(const CFxString& prompt, const CFxString* defaultText) {
    if (!defaultText || defaultText->isEmpty())
        return FormatPrompt(prompt);
    return PromptWithDefault(*defaultText, Tr("Options:"), Tail(prompt));
}

CFxString CFxUserIOImpl::FormatStringPromptInline(const CFxString& prompt, const CFxString* defaultText,
                                                  const CFxString& inlineText) {
    if (!defaultText || defaultText->isEmpty())
        return FormatPrompt(prompt);
    return PromptWithDefault(*defaultText, Tr("Options:"), InlineTail(prompt, inlineText));
}

CFxString CFxUserIOImpl::FormatDistancePrompt(const CFxString& prompt, const double* defaultValue) {
    return ValuePrompt(
        prompt, defaultValue != nullptr,
        [&](CFxUnitsFormatter& f, CFxString& t) { return f.RealToString(t, *defaultValue, -1, -1, -1); },
        Tail(prompt), Tr("Options:"));
}

CFxString CFxUserIOImpl::FormatRealPrompt(const CFxString& prompt, const double* defaultValue) {
    // Decimal units, the drawing's precision.
    return ValuePrompt(
        prompt, defaultValue != nullptr,
        [&](CFxUnitsFormatter& f, CFxString& t) { return f.RealToString(t, *defaultValue, 2, -1, -1); },
        Tail(prompt), Tr("Options:"));
}

namespace {
// A full turn in the drawing's angle units; empty for units the drawing cannot have.
CFxString FullTurnText(const CFxDatabase* database) {
    if (!database)
        return CFxString();
    switch (database->getAUNITS()) {
    case 0:
        return CFxString(u"360");
    case 1:
        return CFxString(u"360d");
    case 2:
        return CFxString(u"400g");
    case 3:
        // With AUPREC 4 this gives "6.2832r".
        return CFxString(QString::number(kFullTurn, 'f', database->getAUPREC()) + u'r');
    case 4:
        // Surveyor's units write an angle as a bearing, and a full turn points the same way as
        // zero, which is east by default.
        return CFxString(u"N 90d E");
    default:
        return CFxString();
    }
}
} // namespace

CFxString CFxUserIOImpl::FormatAnglePrompt(const CFxString& prompt, const double* defaultValue,
                                           bool measure) {
    // A default of exactly one full turn takes its text from FullTurnText instead of
    // AngleToString. A value that differs only in its last bit still goes through the formatter.
    if (defaultValue && *defaultValue == kFullTurn) {
        const CFxString value = FullTurnText(m_document ? m_document->GetFxDatabase() : nullptr);
        // No document or an unknown unit gives an empty prompt, the same sign of failure that
        // ValuePrompt uses.
        return value.isEmpty() ? CFxString() : PromptWithDefault(value, Tr("Options:"), Tail(prompt));
    }
    return ValuePrompt(
        prompt, defaultValue != nullptr,
        [&](CFxUnitsFormatter& f, CFxString& t) {
            return f.AngleToString(t, *defaultValue, -1, -1, -1, measure);
        },
        Tail(prompt), Tr("Options:"));
}

CFxString CFxUserIOImpl::FormatIntegerPrompt(const CFxString& prompt, const int* defaultValue) {
    return ValuePrompt(
        prompt, defaultValue != nullptr,
        [&](CFxUnitsFormatter& f, CFxString& t) { return f.IntToString(t, *defaultValue); }, Tail(prompt),
        Tr("Options:"));
}

CFxString CFxUserIOImpl::FormatIntegerPromptInline(const CFxString& prompt, const int* defaultValue,
                                                   const CFxString& inlineText) {
    return ValuePrompt(
        prompt, defaultValue != nullptr,
        [&](CFxUnitsFormatter& f, CFxString& t) { return f.IntToString(t, *defaultValue); },
        InlineTail(prompt, inlineText), Tr("Options:"));
}

// The keywords stand inside the bold question here, right after "Specify", so there is no separate
// option line.
CFxString CFxUserIOImpl::FormatConfirmPrompt(const CFxString& confirmation, const CFxString* defaultText) {
    CFxString text = kHead;
    if (defaultText && !defaultText->isEmpty())
        text += DefaultBlock(*defaultText);
    text += Tr("Confirm:") + CFxString(u" <b>") + confirmation + CFxString(u"</b><br>");
    return text + CFxString(u"<b>") + Tr("Specify") + CFxString(u" ") + KeywordText(true) +
           CFxString(u"&raquo;</b> ");
}

// Both pointers may be null: without a default its line is dropped, and without a prompt the
// translated "Specify option" takes its place.
CFxString CFxUserIOImpl::FormatOptionPrompt(const CFxString* defaultText, const CFxString* prompt) {
    CFxString text = kHead;
    if (defaultText && !defaultText->isEmpty())
        text += DefaultBlock(*defaultText);
    // The option line is written even without keywords.
    text += Tr("Options:") + CFxString(u" ") + KeywordText(true) + CFxString(u"<br>");
    return text + CFxString(u"<b>") + (prompt ? *prompt : Tr("Specify option")) + CFxString(u"&raquo;</b> ");
}
