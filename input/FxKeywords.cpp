/*
 * Splits a prompt's keyword string into global and local names, and runs the loop that clears up
 * an ambiguous answer. The dialogue keeps its state in the input service: each round clears the
 * input text, reads an answer, stores the trimmed text there and looks it up. The chosen global
 * name reaches the caller by way of that same text.
 */
#include "FxKeywords.h"

#include "CFxExpressionParser.h"
#include "CFxKeywordsResolver.h"
#include "CFxSystemServices.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOTracker.h"
#include "OdResBuf.h"

#include <QCoreApplication>

namespace {
const int kRTNORM = 5100;
const int kRTERROR = -5001;
const int kRTCAN = -5002;
const int kRTKWORD = -5005;

// Qt looks texts up under this context and falls back to the source text, so changing the context
// or a literal loses its translation.
CFxString Tr(const char* text) {
    return CFxString(QCoreApplication::translate("CFxUserIOImpl", text));
}

void Write(const CFxString& text) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->Print(text, nullptr);
}

// Doubled, leading or trailing blanks may yield empty pieces; dropping them keeps the word counts
// compared in ParseKeywordList right.
std::vector<CFxString> Words(const CFxString& text) {
    std::vector<CFxString> words;
    for (const CFxString& word : text.SplitW(CFxString(u" ")))
        if (!word.isEmpty())
            words.push_back(word);
    return words;
}

CFxString ClarificationPrompt(const CFxKeywordsResolver& resolver, const std::vector<int>& indices) {
    const std::vector<CFxString> local = resolver.GetKeywordsLocal();
    CFxString prompt(u"\n");
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i > 0)
            prompt += Tr(" or ");
        const int index = indices[i];
        if (index >= 0 && index < static_cast<int>(local.size()))
            prompt += local[index];
    }
    return prompt + CFxString(u"? ");
}

// A typed text without the blanks, then the line feeds, at its end.
CFxString TrimmedAnswer(const CFxString& text) {
    CFxString trimmed = text;
    trimmed.trimRight(CFxString(u" "));
    trimmed.trimRight(CFxString(u"\n"));
    return trimmed;
}
} // namespace

int ParseKeywordList(const CFxString& keywordString, CFxKeywordArray& keywords) {
    if (keywordString.isEmpty())
        return kRTNORM;
    keywords.clear();
    const int underscore = keywordString.find(u'_');
    if (underscore < 0) {
        for (const CFxString& word : Words(keywordString))
            keywords.push_back(CFxString(u"_") + word, word);
        return kRTNORM;
    }
    const std::vector<CFxString> local = Words(keywordString.left(underscore));
    const std::vector<CFxString> global = Words(keywordString.mid(underscore + 1));
    // Words pair up by position, so the counts must agree: "Ja Nein_Yes" gives 2 against 1 and
    // "_Yes" gives 0 against 1, and both fail with the array already cleared.
    if (local.size() != global.size())
        return kRTERROR;
    for (std::size_t i = 0; i < local.size(); ++i)
        keywords.push_back(CFxString(u"_") + global[i], local[i]);
    return kRTNORM;
}

int MatchKeyword(CFxUserIOImpl* io, const CFxKeywordsResolver& resolver, const std::vector<int>& indices,
                 CFxString& output) {
    CFxKeywordsResolver choices;
    choices.SetKeywords(resolver.GetKeywords(), resolver.GetKeywordsLocal());
    const CFxString ambiguous = Tr("\nAmbiguous response, please clarify...");
    Write(ambiguous);
    const CFxString prompt = ClarificationPrompt(resolver, indices);
    for (;;) {
        io->SetInputText(CFxString());
        OdResBufPtr answer;
        {
            // The inner block ends the tracker's life before the answer is handled; the next round
            // makes a new one.
            CFxUserIOTracker tracker(nullptr);
            io->AcquireAnswer(prompt, false, false, &tracker, nullptr, answer);
        }
        switch (answer->restype()) {
        case OdResBuf::kRtCancel:
            io->EchoInput(answer);
            return kRTCAN;
        case OdResBuf::kRtError:
            io->EchoInput(answer);
            return kRTERROR;
        case OdResBuf::kRtString: {
            io->EchoInput(answer);
            const CFxString text = TrimmedAnswer(CFxString(answer->getString()));
            io->SetInputText(text);
            if (text.isEmpty()) {
                // With no parser the message is still written; only a parser that suppresses
                // output silences it.
                CFxExpressionParser* parser = io->GetParameterParser();
                if (!parser || !parser->IsSystemOutputSuppressed())
                    Write(Tr("\nInvalid option keyword."));
                continue;
            }
            CFxString keyword;
            std::vector<int> matches;
            choices.FindKeyword(text, keyword, matches);
            if (matches.size() == 1) {
                // The output is filled from the service's input text, so the global name must
                // replace the typed text first.
                io->SetInputText(keyword);
                io->CopyInputText(output);
                return kRTKWORD;
            }
            // Here output stays untouched and the input text keeps what was typed.
            if (matches.empty())
                return kRTERROR;
            Write(ambiguous);
            continue;
        }
        default:
            continue;
        }
    }
}
