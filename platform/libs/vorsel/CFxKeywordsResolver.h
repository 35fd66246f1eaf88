#pragma once
// The keywords of the coming or running request and the rule that turns typed text into one of
// them. Case is ignored. A keyword is a candidate when its local name, or its global name with the
// leading "_", starts with the text. A candidate whose capital-letter abbreviation (the letters up
// to the first lower-case one: "LA" of "LAyer") or whole name equals the text wins alone; otherwise
// every candidate is reported, and the caller asks the user to choose. A name with a comma
// (".X,.X") is matched only as a whole by its part before the comma, which is also what is reported.

#include "CFxKeywordArray.h"
#include "CFxString.h"

#include <vector>

class OdString;

class CFxKeywordsResolver {
public:
    CFxKeywordsResolver() = default;
    virtual ~CFxKeywordsResolver() = default;

    void SetKeywords(const CFxKeywordArray& keywords);
    // A local name missing from a shorter list is the global name without its "_"; a missing
    // global name is the local name with one.
    void SetKeywords(const std::vector<CFxString>& global, const std::vector<CFxString>& local);
    virtual std::vector<CFxString> GetKeywords() const { return m_global; }
    virtual std::vector<CFxString> GetKeywordsLocal() const { return m_local; }
    // One per keyword, in order: the part of the local name the user must type at least.
    std::vector<CFxString> GetLocalAbbreviations() const;

    // The indices of every keyword the text selects, in keyword order; with a match, keyword is
    // set to the global name of the first of them (its part before a comma). False for no match.
    bool FindKeyword(const CFxString& text, CFxString& keyword, std::vector<int>& indices) const;
    // True when the text selects exactly one keyword; local is then set to its local name.
    virtual bool GetLocalKeyword(const OdString& text, OdString& local) const;

    // The keyword part of a prompt: the custom text when one is given and not empty, otherwise the
    // local names as "[LAyer/LType]"; empty without keywords.
    CFxString GetKeywordsPrompt(const CFxString* custom = nullptr) const;
    // The same as a sentence: "LAyer, LType or Color".
    CFxString GetKeywordsPromptInclOr(const CFxString* custom = nullptr) const;
    // The keywords a prompt offers between its square brackets, separated by "/", markup left out.
    // asDeclared keeps them as written, the form to match; otherwise entities are decoded, giving
    // the texts shown to the user. keywords is replaced; false when the prompt offers none.
    static bool GetKeywordsFromPrompt(const CFxString& prompt, std::vector<CFxString>& keywords,
                                      bool asDeclared);

private:
    std::vector<CFxString> m_global;
    std::vector<CFxString> m_local;
};
