/*
 * Turns the keywords of the active drawing's prompt into actions whose click posts text to the
 * command line. BuildKeywordActions cleans the prompt and reads its keywords twice: the first
 * reading fills a temporary resolver that yields abbreviations, the second gives the captions. The
 * option toolbar fills an empty reading from the request's local keywords. Each caption is then
 * paired by index with its abbreviation, or with the whole keyword where the abbreviation is
 * ambiguous.
 */
#include "CFxKeywordAction.h"

#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxKeywordsResolver.h"
#include "CFxMainFrame.h"
#include "CFxSystemServices.h"
#include "CFxUserIO.h"

#include <QCoreApplication>

namespace {

// The input option that offers the request's own keywords when the prompt names none.
constexpr int kOfferLocalKeywords = 0x100;

// Compares the whole prompt, line feed included, so it has to run before Stripped removes that
// line feed.
bool IsOfOrToPrompt(const CFxString& prompt) {
    for (const char* word : {"of ", "to "}) {
        const QString text = QLatin1Char('\n') + QCoreApplication::translate("CFxUserIOImpl", word);
        if (prompt.equalNoCase(CFxString(text)))
            return true;
    }
    return false;
}

// The prompt without its leading line feeds and then its leading white space.
CFxString Stripped(const CFxString& prompt) {
    QString text = prompt.toQString();
    int start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char('\n'))
        ++start;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    // For a prompt of nothing but white space start equals size(), and mid() gives an empty
    // string.
    return CFxString(text.mid(start));
}

struct Fallbacks {
    bool selecting = false;
    bool offerLocal = false;
    std::vector<CFxString> local;

    // The option toolbar's keywords when the prompt gives none.
    void Apply(std::vector<CFxString>& items) const {
        // Both steps act only on an empty list, so keywords named by the prompt win. A default
        // Fallbacks has both flags off and changes nothing.
        if (items.empty() && selecting)
            items = local;
        if (items.empty() && offerLocal)
            items.insert(items.end(), local.begin(), local.end());
    }
};

Fallbacks ReadFallbacks(CFxDocument* document, CFxUserIO* io, const CFxKeywordsResolver& resolver) {
    Fallbacks fallbacks;
    fallbacks.local = resolver.GetKeywordsLocal();
    fallbacks.selecting = document->IsEntitySelectionActive();
    CFxHostAppServicesImpl* host = CFxHostAppServicesImpl::Current();
    const bool initGet = host && host->getINITGETFLAG() == 1;
    // The local keywords count only while a request is pending, and then either the input option
    // or the INITGET flag is enough.
    fallbacks.offerLocal = io->IsPending() && ((io->GetInputOptions() & kOfferLocalKeywords) != 0 || initGet);
    return fallbacks;
}

// The abbreviation when it selects exactly one keyword, else the whole keyword.
CFxString KeywordToSend(const CFxKeywordsResolver& resolver, const std::vector<CFxString>& abbreviations,
                        std::size_t index, const CFxString& item) {
    const CFxString abbreviation = index < abbreviations.size() ? abbreviations[index] : CFxString();
    CFxString found;
    std::vector<int> matches;
    resolver.FindKeyword(abbreviation, found, matches);
    // No match or several matches would make the abbreviation ambiguous, so the whole keyword is
    // sent.
    return matches.size() == 1 ? abbreviation : item;
}

} // namespace

CFxKeywordAction::CFxKeywordAction(const CFxString& text, const CFxString& keyword)
    : QAction(text.toQString(), nullptr), m_text(text), m_keyword(keyword) {
    connect(this, &QAction::triggered, this, &CFxKeywordAction::OnTriggered);
}

void CFxKeywordAction::OnTriggered(bool) {
    CFxSystemServices* services = GetFxSystemServices();
    if (CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr)
        frame->PostCommandLineText(m_keyword + CFxString("\n"));
}

bool BuildKeywordActions(QList<QAction*>& actions, bool forOptionToolbar) {
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxUserIO* io = document ? document->GetFxUserIO() : nullptr;
    CFxKeywordsResolver* resolver = io ? io->GetKeywordsResolver() : nullptr;
    if (!resolver || resolver->GetKeywords().empty())
        return false;
    CFxString prompt = io->GetPrompt();
    if (IsOfOrToPrompt(prompt))
        prompt = CFxString();
    prompt = Stripped(prompt);

    std::vector<CFxString> items;
    CFxKeywordsResolver::GetKeywordsFromPrompt(prompt, items, true);
    Fallbacks fallbacks;
    if (forOptionToolbar) {
        fallbacks = ReadFallbacks(document, io, *resolver);
        fallbacks.Apply(items);
    }
    if (items.empty())
        return false;
    // Holds just the keywords offered here, so an abbreviation has to be unique among these and
    // not among all those of the request.
    CFxKeywordsResolver offered;
    offered.SetKeywords(items, items);
    CFxKeywordsResolver::GetKeywordsFromPrompt(prompt, items, false);
    // The second reading can come out empty too, so the same fallbacks are applied again.
    if (forOptionToolbar)
        fallbacks.Apply(items);
    if (items.empty())
        return false;

    const std::vector<CFxString> abbreviations = offered.GetLocalAbbreviations();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const CFxString keyword = KeywordToSend(offered, abbreviations, i, items[i]);
        if (forOptionToolbar && items[i].equalNoCase(CFxString("_FENCE")))
            continue;
        if (keyword.isEmpty())
            continue;
        // The action has no parent yet; the caller has to give it one or delete it.
        actions.append(new CFxKeywordAction(CFxString(items[i].toQString().trimmed()), keyword));
    }
    return true;
}
