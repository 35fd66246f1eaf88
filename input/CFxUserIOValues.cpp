// String, keyword and number requests, the raw input request and the message box.
#include "CFxDocument.h"
#include "CFxExpressionParser.h"
#include "CFxKeywordArray.h"
#include "CFxSystemServices.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOTracker.h"
#include "CFxUtils.h"
#include "FxKeywords.h"
#include "FxRequestSupport.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace fxrequest;

namespace {

// The frame of the typed-value requests: a context of their own, no object-snap or tracking
// calculation while they run (both given back afterwards), and their prompt as the current one.
class ValueRequestScope {
public:
    // The two flags are read in the initializer list, before the body switches both calculations
    // off, so they hold the caller's settings. A nested request would save "off" and hand back
    // "off", which leaves the outer request undisturbed.
    ValueRequestScope(CFxUserIOImpl& io, const CFxString& prompt)
        : m_io(io), m_osnap(io.IsOsnapCalculationEnabled()), m_otrack(io.IsOtrackCalculationEnabled()) {
        m_io.PushInputContext();
        m_io.EnableOsnapCalculation(false);
        m_io.EnableOtrackCalculation(false);
        m_io.RestorePrompt(prompt);
    }
    // Undoes the constructor in reverse: the flags were changed after the context was pushed, so
    // they are given back before it is popped. Being a destructor, it also covers the early
    // returns on cancel and error.
    ~ValueRequestScope() {
        m_io.EnableOsnapCalculation(m_osnap);
        m_io.EnableOtrackCalculation(m_otrack);
        m_io.PopInputContext();
    }
    // A copy would pop the input context a second time, so the scope cannot be copied.
    ValueRequestScope(const ValueRequestScope&) = delete;
    ValueRequestScope& operator=(const ValueRequestScope&) = delete;

private:
    CFxUserIOImpl& m_io;
    bool m_osnap;
    bool m_otrack;
};

// Sets how the parsers that feed a string request split their text, and gives the settings back
// at the end. Queued lines sit in parsers linked behind the document's one, so every parser of
// the chain is switched.
class StringParsingScope {
public:
    // Blanks allowed keep the blanks of typed input (parsers of the command line). A script, macro
    // or program line keeps its own rule, so that "SETVAR USERS1 x _QSAVE" goes on with its next
    // word; the wait then lets typed text keep its blanks too (WaitForInput).
    StringParsingScope(CFxExpressionParser* parser, bool allowSpaces) {
        for (; parser; parser = parser->GetNextParser()) {
            // The old settings are stored before the two setters below run. The list keeps plain
            // pointers, so the parsers must outlive this scope.
            m_saved.push_back({parser, parser->IsWhiteSpaceIgnored(), parser->IsLISPIgnored(),
                               parser->IsMacroSymbolsIgnored()});
            // With allowSpaces false every parser of the chain is set to false, so a blank ends
            // the word. With allowSpaces true the parsers of typed input alone are set to true,
            // and the others keep what they had.
            if (!allowSpaces || parser->IsUserInput())
                parser->SetIgnoreWhiteSpace(allowSpaces);
            parser->SetIgnoreLISP(true);
        }
    }
    ~StringParsingScope() {
        for (const Saved& saved : m_saved) {
            saved.parser->SetIgnoreWhiteSpace(saved.whiteSpace);
            // The LISP setting was forced to true for the whole chain, so each parser needs its
            // own old value back rather than one common value.
            saved.parser->SetIgnoreLISP(saved.lisp);
            // The constructor saves this setting without changing it, so this line undoes a change
            // made while the request ran.
            saved.parser->SetIgnoreMacroSymbols(saved.macroSymbols);
        }
    }
    StringParsingScope(const StringParsingScope&) = delete;
    StringParsingScope& operator=(const StringParsingScope&) = delete;

private:
    struct Saved {
        CFxExpressionParser* parser;
        bool whiteSpace;
        bool lisp;
        bool macroSymbols;
    };
    std::vector<Saved> m_saved;
};

// Format 'g' with precision -1 falls back to six significant digits: 0.25 shows as 0.25, while
// 1234567 shows as 1.23457e+06. The text is for messages; the range test works on the doubles
// themselves.
QString RealBound(double value) {
    return QString("%1").arg(value, 0, 'g', -1, QChar(' '));
}

QString IntegerBound(int value) {
    return QString("%1").arg(value, 0, 10, QChar(' '));
}

// The number of a numeric answer; false for other kinds.
bool NumberOf(const OdResBufPtr& answer, double& value) {
    // The value is written just for the listed types. Strings, points and other kinds reach the
    // default case and leave it untouched, so a caller must look at the return value first.
    switch (answer->restype()) {
    case OdResBuf::kRtDouble:
    case OdResBuf::kRtAngle:
    case OdResBuf::kRtOrient:
        value = answer->getDouble();
        return true;
    case OdResBuf::kRtInt16:
        value = answer->getInt16();
        return true;
    case OdResBuf::kRtInt32:
        value = answer->getInt32();
        return true;
    default:
        return false;
    }
}

// The keyword pairs of a message box's button set (the low four bits of its flags).
CFxKeywordArray MessageBoxKeywords(unsigned flags) {
    struct Button {
        const char16_t* global;
        const char* local;
    };
    static const Button kOk{u"_OK", "OK"}, kCancel{u"_Cancel", "Cancel"}, kYes{u"_Yes", "Yes"},
        kNo{u"_No", "No"}, kAbort{u"_Abort", "Abort"}, kRetry{u"_Retry", "Retry"},
        kIgnore{u"_Ignore", "Ignore"};
    // The position in this table is the button set number, so entries must not be reordered. Flags
    // 0x24 masked with 0xF give 4, which is Yes and No; the higher bits play no part in the
    // choice.
    static const std::vector<std::vector<Button>> kSets = {
        {kOk},       {kOk, kCancel},    {kAbort, kRetry, kIgnore}, {kCancel, kYes, kNo},
        {kYes, kNo}, {kCancel, kRetry},
    };
    CFxKeywordArray keywords;
    const unsigned set = flags & 0xF;
    // Numbers 6 to 15 fit in the four bits but have no entry, and they yield an empty keyword
    // list.
    if (set >= kSets.size())
        return keywords;
    for (const Button& button : kSets[set]) {
        // The lookup happens on each call, not when the static table is built, so the words follow
        // the translator installed at that time. The context and the bracketed note are part of
        // the lookup key; altering either one loses the existing translations.
        const QString local = QCoreApplication::translate(
            "CFxUserIOImpl", button.local,
            "[MESSAGE BOX] Command Option: Upper- and Lowercase letters are relevant.");
        keywords.push_back(CFxString(button.global), CFxString(local));
    }
    return keywords;
}

} // namespace

int CFxUserIOImpl::GetString(bool allowSpaces, const CFxString& prompt, const CFxString& defaultValue,
                             CFxString& result, CFxDWGDirectTracker* dragTracker,
                             const std::vector<CFxTracker*>* extraTrackers) {
    // Both strings come in by reference and a caller may pass the same object for both, so the
    // default is copied before the result is touched.
    const CFxString fallback = defaultValue;
    result.empty();
    ValueRequestScope scope(*this, prompt);
    FireBeginGetString();
    int status = kRTERROR;
    {
        // The parsers must be switched before the wait starts reading. The inner block ends ahead
        // of the final end event, so on that path the parsers have their settings back by the time
        // listeners are told.
        StringParsingScope parsing(GetParameterParser(), allowSpaces);
        OdResBufPtr answer = AskWithDragTracker(prompt, false, dragTracker, extraTrackers, allowSpaces);
        const int type = answer->restype();
        CFxString text;
        // For cancel and error the type of the answer serves directly as the status of the
        // request.
        if (EndsWithCancelOrError(answer)) {
            FireEndGetString(type, result);
            return type;
        }
        if (type == OdResBuf::kRtString) {
            EchoInput(answer);
            text = CFxString(answer->getString());
        } else if (type == OdResBuf::kRtInt16) {
            EchoInput(answer);
            text = CFxString(QString::asprintf("%i", int(answer->getInt16())));
        } else if (type == OdResBuf::kRtInt32) {
            // A menu item's number (the lock bits) arrives as a long; it answers as its digits.
            EchoInput(answer);
            text = CFxString(QString::asprintf("%i", int(answer->getInt32())));
        }
        // An answer that is neither a string nor an integer leaves the text empty, and so is
        // handled like an empty line: the default if there is one, otherwise the empty answer.
        text = TrimmedAnswer(text);
        if (!text.isEmpty()) {
            // The result keeps the text as entered, while the lookup below writes its finding to
            // m_inputText. One match gives kRTKWORD, none gives kRTNORM, and with several
            // MatchKeyword settles the status.
            result = text;
            std::vector<int> matches;
            m_inputText = text;
            m_keywords.FindKeyword(text, m_inputText, matches);
            if (matches.size() == 1)
                status = kRTKWORD;
            else if (matches.empty())
                status = kRTNORM;
            else
                status = MatchKeyword(this, m_keywords, matches, m_inputText);
        } else if (!fallback.isEmpty()) {
            result = fallback;
            status = kRTNORM;
        } else {
            // An empty answer without a default also ends as kRTKWORD, but with an empty result. A
            // caller has to test for that before treating the status as a chosen keyword.
            status = kRTKWORD;
        }
    }
    FireEndGetString(status, result);
    return status;
}

int CFxUserIOImpl::GetKeyword(const CFxString& prompt, const CFxString& defaultKeyword, CFxString& result,
                              CFxDWGDirectTracker* dragTracker,
                              const std::vector<CFxTracker*>* extraTrackers) {
    const CFxString fallback = defaultKeyword;
    result.empty();
    ValueRequestScope scope(*this, prompt);
    FireBeginGetKeyword();
    // Every exit after the begin event goes through this helper, so that listeners get a matching
    // end event with the same status the caller receives.
    auto finish = [&](int status) {
        FireEndGetKeyword(status, result);
        return status;
    };
    int status = kRTERROR;
    CFxString text;
    for (;;) {
        OdResBufPtr answer = AskWithDragTracker(prompt, false, dragTracker, extraTrackers);
        const int type = answer->restype();
        if (EndsWithCancelOrError(answer)) {
            return finish(type);
        }
        if (type == OdResBuf::kRtString) {
            EchoInput(answer);
            text = CFxString(answer->getString());
            status = kRTKWORD;
        }
        text = TrimmedAnswer(text);
        m_inputText = text;
        const int options = GetInputOptions();
        if (text.isEmpty()) {
            if (!fallback.isEmpty()) {
                result = fallback;
                // A default is handed out in upper case, both in the result and in m_inputText:
                // "Yes" comes back as "YES". Callers should not expect the spelling they passed
                // in.
                result.makeUpper();
                m_inputText = result;
                return finish(kRTNORM);
            }
            // Option bit 1 refuses an empty answer, and bit 128 lifts that refusal. The status is
            // then kRTKWORD after an empty string, or still kRTERROR if no string answer has come.
            if ((options & 128) || !(options & 1))
                return finish(status);
            PrintRefusal(Tr("\nInvalid option keyword."));
            continue;
        }
        std::vector<int> matches;
        m_keywords.FindKeyword(text, m_inputText, matches);
        // A keyword found here is reported as kRTNORM, whereas GetString reports it as kRTKWORD.
        // MessageBox relies on this and converts the status.
        if (matches.size() == 1) {
            CopyInputText(result);
            return finish(kRTNORM);
        }
        if (matches.size() > 1) {
            // Several keywords fit the text. kRTKWORD from MatchKeyword means that one was settled
            // on and is taken from m_inputText; another status ends the request as it is, with no
            // keyword copied.
            const int chosen = MatchKeyword(this, m_keywords, matches, m_inputText);
            if (chosen == kRTKWORD) {
                CopyInputText(result);
                return finish(kRTNORM);
            }
            return finish(chosen);
        }
        // Bit 128 accepts text that matches no keyword and ends with kRTNORM; without it the user
        // is told and asked again.
        if (options & 128)
            return finish(kRTNORM);
        PrintRefusal(Tr("\nInvalid option keyword."));
    }
}

// How a number request reads and tells its kind of number.
struct CFxUserIOImpl::NumberRules {
    // What a value handed in (not typed) is to the request.
    enum Given { kNotNumber, kNumber, kEndsWithError };
    // The number of a typed text; false for text that is none.
    std::function<bool(CFxUnitsFormatter&, const CFxString&, double&)> parse;
    // The number counts just when the return is kNumber. kEndsWithError makes the loop return
    // kRTERROR without asking again, unlike refused typed text.
    std::function<Given(const OdResBufPtr&, double&)> given;
    // The answer an accepted number stands as (its text is the input text).
    std::function<OdResBufPtr(double)> asAnswer;
    // The message a number outside the range gets, and the one for refused text.
    std::function<QString()> outOfRange;
    // Prints the message and nothing more; the loop itself decides to ask again.
    std::function<void()> reject;
    // The message of the option bits 2 and 4.
    int validationMessage;
};

// Shared by GetReal and GetInteger, which differ through the rules alone. Each pass turns the
// answer into a number or a word, records it in m_inputText, then accepts it, refuses it and asks
// again, or returns a status. The value is written just before kRTNORM is returned, so it keeps
// its initial content for keywords, cancel and errors. A range, if given, has two entries, lower
// bound first, and both bounds are allowed.
int CFxUserIOImpl::NumberInputLoop(const CFxString& prompt, const double* defaultValue, const double* range,
                                   CFxDWGDirectTracker* dragTracker,
                                   const std::vector<CFxTracker*>* extraTrackers, const NumberRules& rules,
                                   double& value) {
    for (;;) {
        OdResBufPtr answer = AskWithDragTracker(prompt, false, dragTracker, extraTrackers);
        const int type = answer->restype();
        if (EndsWithCancelOrError(answer)) {
            return type;
        }
        std::vector<int> matches;
        double number = 0;
        bool isNumber = false;
        if (type == OdResBuf::kRtString) {
            EchoInput(answer);
            const CFxString text = TrimmedAnswer(CFxString(answer->getString()));
            CFxString resolved = text;
            if (!text.isEmpty())
                m_keywords.FindKeyword(text, resolved, matches);
            // The answer is rebuilt from the resolved keyword so that m_inputText receives that
            // word, not the typed abbreviation.
            answer = OdResBuf::newRb(OdResBuf::kRtString, resolved.toOdString());
            CFxUnitsFormatter* formatter = GetUnitsFormatter();
            // The parser gets the typed text, not the resolved keyword. If the text is both a
            // keyword and a number, the number wins, because the matches are looked at only after
            // the number branch.
            isNumber = !text.isEmpty() && formatter && rules.parse(*formatter, text, number);
        } else if (const NumberRules::Given given = rules.given(answer, number);
                   given != NumberRules::kNotNumber) {
            EchoInput(answer);
            // This return comes before the loop updates m_inputText, so a rule that ends with an
            // error must record the text itself, as GetInteger's does.
            if (given == NumberRules::kEndsWithError)
                return kRTERROR;
            isNumber = true;
        } else if (answer->kind() != OdResBuf::kString) {
            // Other values, such as points, are turned into text and then judged as a word without
            // matches. A value with no text form cannot be judged and ends the request.
            CFxString text;
            CFxUtils::ConvertToString(text, answer.get(), nullptr, 0);
            if (text.isEmpty())
                return kRTERROR;
            answer = OdResBuf::newRb(OdResBuf::kRtString, text.toOdString());
        }
        // Putting the number back into a typed answer gives m_inputText one uniform text, whether
        // the number was typed or handed in.
        if (isNumber)
            answer = rules.asAnswer(number);
        CFxUtils::ConvertToString(m_inputText, answer.get(), nullptr, 0);

        const int options = GetInputOptions();
        if (isNumber) {
            // Bit 2 refuses zero and bit 4 refuses negative numbers, ahead of the range. With bit
            // 4 and a range of -5 to 5, entering -3 gets the validation message although it lies
            // within the range.
            if ((number == 0 && (options & 2)) || (number < 0 && (options & 4))) {
                PrintRefusal(GetValidationMessage(rules.validationMessage));
                continue;
            }
            if (!range || (range[0] <= number && number <= range[1])) {
                value = number;
                return kRTNORM;
            }
            PrintRefusal(rules.outOfRange());
            continue;
        }
        // Reached by answers of string kind whose type is not kRtString: they passed none of the
        // branches above and are refused.
        if (answer->restype() != OdResBuf::kRtString) {
            rules.reject();
            continue;
        }
        // kRTNORM from this call stands for taking the default, which is why it is told whether
        // one exists; the dereference below depends on that. The default skips the zero, sign and
        // range tests, so the caller must pass one it can accept. kRTERROR means refused text and
        // leads to another round.
        const int status = WordAnswerStatus(matches, defaultValue != nullptr);
        if (status == kRTNORM)
            value = *defaultValue;
        if (status != kRTERROR)
            return status;
        rules.reject();
    }
}

int CFxUserIOImpl::GetReal(const CFxString& prompt, const double* defaultValue, double* result,
                           const double* range, CFxDWGDirectTracker* dragTracker,
                           const CFxString& errorMessage, const std::vector<CFxTracker*>* extraTrackers) {
    if (!result)
        return kRTERROR;
    double value = 0;
    // A caller may use one variable for default and result. Clearing it then would wipe the
    // default before the loop reads it.
    if (result != defaultValue)
        *result = 0;
    ValueRequestScope scope(*this, prompt);
    FireBeginGetReal();
    const bool keywords = HasKeywords();
    // The lambdas capture locals and parameters by reference, so the rules must not outlive this
    // call.
    NumberRules rules;
    rules.parse = [](CFxUnitsFormatter& formatter, const CFxString& text, double& number) {
        return formatter.StringToReal(number, text, true, true) == kRTNORM;
    };
    rules.given = [](const OdResBufPtr& answer, double& number) {
        return NumberOf(answer, number) ? NumberRules::kNumber : NumberRules::kNotNumber;
    };
    rules.asAnswer = [](double number) { return OdResBuf::newRb(OdResBuf::kRtDouble, number); };
    // Reads the range without a null test, because the loop asks for this message only after a
    // number has failed an existing range.
    rules.outOfRange = [&] {
        return TrPair(keywords, "\nRequires an number between %1 and %2.",
                      "\nRequires an number between %1 and %2, or option keyword.")
            .arg(RealBound(range[0]), RealBound(range[1]));
    };
    // A caller's own message replaces the text for non-numeric input alone; numbers out of range
    // keep the message above.
    rules.reject = [&] {
        PrintRefusal(!errorMessage.isEmpty() ? QString(errorMessage)
                                             : TrPair(keywords, "\nRequires numeric value.",
                                                      "\nRequires numeric value or option keyword."));
    };
    rules.validationMessage = 1;
    const int status = NumberInputLoop(prompt, defaultValue, range, dragTracker, extraTrackers, rules, value);
    // The value is still 0 unless the status is kRTNORM, so after a keyword or cancel both
    // listeners and caller receive 0, even where the result variable held the default.
    FireEndGetReal(status, value);
    *result = value;
    return status;
}

int CFxUserIOImpl::GetInteger(const CFxString& prompt, const int* defaultValue, int* result, const int* range,
                              CFxDWGDirectTracker* dragTracker, const CFxString& errorMessage,
                              const std::vector<CFxTracker*>* extraTrackers) {
    if (!result)
        return kRTERROR;
    // A double holds every 32-bit integer exactly, so the default passes through the shared loop
    // and back without loss.
    const double fallback = defaultValue ? *defaultValue : 0;
    ValueRequestScope scope(*this, prompt);
    FireBeginGetInteger();
    const bool keywords = HasKeywords();
    auto between = [&] {
        return TrPair(keywords, "\nRequires an integer between %1 and %2.",
                      "\nRequires an integer between %1 and %2, or option keyword.")
            .arg(IntegerBound(range[0]), IntegerBound(range[1]));
    };
    NumberRules rules;
    rules.parse = [](CFxUnitsFormatter& formatter, const CFxString& text, double& number) {
        int integer = 0;
        if (formatter.StringToInt(integer, text) != kRTNORM)
            return false;
        number = integer;
        return true;
    };
    rules.given = [this](const OdResBufPtr& answer, double& number) {
        const int type = answer->restype();
        if (type == OdResBuf::kRtInt16 || type == OdResBuf::kRtInt32) {
            number = type == OdResBuf::kRtInt16 ? answer->getInt16() : answer->getInt32();
            return NumberRules::kNumber;
        }
        if (type != OdResBuf::kRtDouble)
            return NumberRules::kNotNumber;
        // Recorded here because the error return below leaves the loop before its own update. 12.0
        // is taken as 12, while 12.5 and 3000000000.0 end the request; the negated comparison also
        // catches NaN.
        CFxUtils::ConvertToString(m_inputText, answer.get(), nullptr, 0);
        number = answer->getDouble();
        // Only whole values that fit 32 bits are integers; anything else is an error at once.
        if (!(number <= 2147483647.0 && number >= -2147483648.0) || std::trunc(number) != number)
            return NumberRules::kEndsWithError;
        return NumberRules::kNumber;
    };
    // The cast loses nothing: the number came from an integer or has passed the whole-number and
    // 32-bit tests.
    rules.asAnswer = [](double number) { return OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(number)); };
    rules.outOfRange = [&] {
        // The subtraction is done in 64 bits because the full int range spans 4294967295, which
        // would overflow an int. A range of 0 to 1 gives "Requires 0 or 1 only."
        if (static_cast<long long>(range[1]) - range[0] == 1)
            return TrPair(keywords, "\nRequires %1 or %2 only.",
                          "\nRequires %1 or %2 only, or option keyword.")
                .arg(IntegerBound(range[0]), IntegerBound(range[1]));
        return between();
    };
    // The caller's message comes first, then the range, then the plain text. With a range of 0 to
    // 1, entering a word shows the "between" message, while entering 5 shows the "only" message.
    rules.reject = [&] {
        if (!errorMessage.isEmpty())
            PrintRefusal(errorMessage);
        else if (range)
            PrintRefusal(between());
        else
            PrintRefusal(TrPair(keywords, "\nRequires an integer value.",
                                "\nRequires an integer value or option keyword."));
    };
    rules.validationMessage = 0;
    // Without a range the array holds two zeros, which would admit nothing but 0. That is why the
    // call below passes null in that case instead of the array.
    double realRange[2] = {range ? double(range[0]) : 0, range ? double(range[1]) : 0};
    double value = 0;
    const int status = NumberInputLoop(prompt, defaultValue ? &fallback : nullptr,
                                       range ? realRange : nullptr, dragTracker, extraTrackers, rules, value);
    // Unlike GetReal, the caller's variable is written for kRTNORM alone and keeps its content for
    // keywords, cancel and errors.
    if (status == kRTNORM)
        *result = static_cast<int>(value);
    FireEndGetInteger(status, *result);
    return status;
}

void CFxUserIOImpl::GetAnyInput(bool acceptPress, bool ignoreWhiteSpace, CFxTracker* tracker,
                                OdSmartPtr<OdResBuf>& result, const std::vector<CFxTracker*>* extraTrackers) {
    PushInputContext();
    // Declared before the pending scope, so it is destroyed after it and the context is popped
    // last, on every way out.
    auto popContext = OnScopeExit([this] { PopInputContext(); });
    PendingScope pending(*this);
    // The answer goes out raw: this method does not test it for cancel or error, so the caller has
    // to look at its type.
    result = NextAnswer(nullptr, acceptPress, false, ignoreWhiteSpace, tracker, extraTrackers);
    pending.Restore();
    RecordHistoryArgument(result);
}

int CFxUserIOImpl::MessageBox(bool asDialog, const CFxString& text, const CFxString& caption,
                              unsigned flags) {
    if (asDialog) {
        CFxSystemServices* services = GetFxSystemServices();
        if (!services)
            return kRTERROR;
        // Indexed by the button number minus one, so 6 gives "_YES". The second slot is null
        // because button 2 returns kRTCAN before the table is read.
        static const char16_t* const kButtons[] = {u"_OK",     nullptr, u"_ABORT", u"_RETRY",
                                                   u"_IGNORE", u"_YES", u"_NO"};
        const int button = services->MessageBox(text, caption, static_cast<int>(flags));
        if (button == 2)
            return kRTCAN;
        if (button < 1 || button > 7)
            return kRTERROR;
        m_inputText = CFxString(kButtons[button - 1]);
        return kRTKWORD;
    }
    // With options 0, neither bit 1 nor bit 128 is set: unknown words are asked again, while an
    // empty line comes back as kRTKWORD with an empty m_inputText. The caption is used by the
    // dialog alone.
    SetKeywords(0, MessageBoxKeywords(flags));
    const CFxString prompt = FormatPrompt(text);
    CFxString answer;
    const int status = GetKeyword(prompt, CFxString(), answer, nullptr, nullptr);
    // Choosing Cancel at the prompt must look the same to the caller as the dialog's Cancel
    // button, so the keyword is turned into kRTCAN.
    if (answer.equalNoCase(CFxString(u"_Cancel")))
        return kRTCAN;
    // GetKeyword reports a match as kRTNORM; the dialog branch answers kRTKWORD, and this makes
    // both agree.
    return status == kRTNORM ? kRTKWORD : status;
}
