/*
 * Turns what a user types at a prompt into one of the keywords on offer, and builds or reads the
 * prompt text that lists them. SetKeywords fills two parallel lists, and the other instance
 * methods work on those, so it has to run before a match can succeed. FindKeyword grades the typed
 * text against both names at an index and returns indices; GetLocalKeyword builds on it and
 * accepts only a single hit. GetKeywordsFromPrompt is static and works from the prompt text alone.
 */
#include "CFxKeywordsResolver.h"

#include "OdString.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

namespace {
// Names are matched in place: typed text is checked against every keyword of a prompt, and a
// script answers thousands of prompts, so nothing is copied for a match.
QStringView View(const CFxString& name) {
    // The view borrows the characters of the string, so the name must outlive it and stay
    // unchanged while the view is in use.
    return QStringView(name.c_str(), name.length());
}

// The name as it is matched and reported: the part before a comma.
QStringView MatchedView(QStringView name) {
    const qsizetype comma = name.indexOf(u',');
    return comma < 0 ? name : name.left(comma);
}

QString MatchedName(const CFxString& name) {
    return MatchedView(View(name)).toString();
}

// The leading characters up to the first lower-case letter; the whole name when there are none
// (a name written all in lower case must be typed out) or when it holds a comma.
QStringView AbbreviationView(QStringView name) {
    const QStringView whole = MatchedView(name);
    // MatchedView shortens a name only at a comma, so a difference in size means there was one.
    if (whole.size() != name.size())
        return whole;
    qsizetype length = 0;
    // Stays true while the run is empty or just underscores. "_LAyer" gives "_LA", but "_layer"
    // would give a bare "_", so the whole name is returned instead.
    bool onlyMarks = true;
    while (length < name.size() && !name.at(length).isLower()) {
        onlyMarks = onlyMarks && name.at(length) == u'_';
        ++length;
    }
    return onlyMarks ? name : name.left(length);
}

// The order matters: FindKeyword takes the larger of two results with std::max, so a stronger
// match must have the higher value.
enum class Match { kNone, kCandidate, kDecisive };

Match MatchName(QStringView text, const CFxString& name) {
    const QStringView full = View(name);
    // This check must come before front() below, which needs a non-empty view.
    if (full.isEmpty())
        return Match::kNone;
    // A name matches only what starts as it does: a typed point or number is told from every
    // name by its first character (each typed point is matched against the point modifiers).
    if (!text.isEmpty() && !text.front().isSurrogate() && !full.front().isSurrogate() &&
        QChar::toCaseFolded(text.front().unicode()) != QChar::toCaseFolded(full.front().unicode()))
        return Match::kNone;
    const QStringView whole = MatchedView(full);
    if (whole.size() != full.size())
        return whole.compare(text, Qt::CaseInsensitive) == 0 ? Match::kDecisive : Match::kNone;
    if (!whole.startsWith(text, Qt::CaseInsensitive))
        return Match::kNone;
    // For "LAyer", both "la" and "layer" are decisive, while "l" and "lay" are only candidates.
    const bool decisive =
        whole.size() == text.size() || AbbreviationView(full).compare(text, Qt::CaseInsensitive) == 0;
    return decisive ? Match::kDecisive : Match::kCandidate;
}

QString Tr(const char* text) {
    return QCoreApplication::translate("CFxKeywordsResolver", text);
}

QString WithoutMarkup(QString text) {
    static const QRegularExpression tag("<[^>]*>");
    return text.remove(tag);
}

QString DecodeEntities(QString text) {
    text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&nbsp;", " ");
    // The ampersand is decoded last, so that "&amp;lt;" becomes the text "&lt;" and is not decoded
    // a second time into "<".
    return text.replace("&amp;", "&");
}
} // namespace

void CFxKeywordsResolver::SetKeywords(const CFxKeywordArray& keywords) {
    SetKeywords(keywords.GetGlobalNames(), keywords.GetLocalNames());
}

void CFxKeywordsResolver::SetKeywords(const std::vector<CFxString>& global,
                                      const std::vector<CFxString>& local) {
    m_global.clear();
    m_local.clear();
    // Running to the longer size keeps both lists equally long, which FindKeyword relies on when
    // it uses one index for both.
    const size_t count = std::max(global.size(), local.size());
    for (size_t i = 0; i < count; ++i) {
        QString globalName = i < global.size() ? global[i].toQString() : QString();
        QString localName = i < local.size() ? local[i].toQString() : QString();
        if (i >= global.size())
            globalName = u'_' + localName;
        if (i >= local.size())
            localName = globalName.startsWith(u'_') ? globalName.mid(1) : globalName;
        m_global.push_back(CFxString(globalName));
        m_local.push_back(CFxString(localName));
    }
}

std::vector<CFxString> CFxKeywordsResolver::GetLocalAbbreviations() const {
    std::vector<CFxString> abbreviations;
    for (const CFxString& name : m_local)
        abbreviations.push_back(CFxString(AbbreviationView(View(name)).toString()));
    return abbreviations;
}

bool CFxKeywordsResolver::FindKeyword(const CFxString& text, CFxString& keyword,
                                      std::vector<int>& indices) const {
    indices.clear();
    const QStringView typed = View(text).trimmed();
    // An empty text is a prefix of any name and would select them all as candidates.
    if (typed.isEmpty())
        return false;
    std::vector<int> candidates;
    std::vector<int> decisive;
    for (size_t i = 0; i < m_global.size(); ++i) {
        // Either name may match, and the better result counts. With "LAyer" and "LAYout", typing
        // "LA" is decisive for the first and a candidate for the second, so only the first is
        // reported.
        const Match match = std::max(MatchName(typed, m_local[i]), MatchName(typed, m_global[i]));
        if (match != Match::kNone)
            candidates.push_back(int(i));
        if (match == Match::kDecisive)
            decisive.push_back(int(i));
    }
    indices = decisive.empty() ? candidates : decisive;
    if (indices.empty())
        return false;
    keyword = CFxString(MatchedName(m_global[indices.front()]));
    return true;
}

bool CFxKeywordsResolver::GetLocalKeyword(const OdString& text, OdString& local) const {
    CFxString keyword;
    std::vector<int> indices;
    // An ambiguous text fails like an unknown one, and local is left untouched.
    if (!FindKeyword(CFxString(text), keyword, indices) || indices.size() != 1)
        return false;
    // Text that matched the global name is also answered with the local one.
    local = OdString(CFxString(MatchedName(m_local[indices.front()])));
    return true;
}

CFxString CFxKeywordsResolver::GetKeywordsPrompt(const CFxString* custom) const {
    if (custom && !custom->isEmpty())
        return *custom;
    // Without this, an empty list would come out as "[]".
    if (m_local.empty())
        return CFxString();
    QStringList names;
    for (const CFxString& name : m_local)
        names << MatchedName(name);
    return CFxString(u'[' + names.join(u'/') + u']');
}

CFxString CFxKeywordsResolver::GetKeywordsPromptInclOr(const CFxString* custom) const {
    if (custom && !custom->isEmpty())
        return *custom;
    QStringList names;
    for (const CFxString& name : m_local)
        names << MatchedName(name);
    // Handles none and one together, and guards takeLast, which needs a non-empty list.
    if (names.size() < 2)
        return CFxString(names.join(QString()));
    const QString last = names.takeLast();
    return CFxString(names.join(", ") + u' ' + Tr("or") + u' ' + last);
}

bool CFxKeywordsResolver::GetKeywordsFromPrompt(const CFxString& prompt, std::vector<CFxString>& keywords,
                                                bool asDeclared) {
    keywords.clear();
    // Tags are removed while entities are still encoded; decoded first, "&lt;x&gt;" would look
    // like a tag and vanish.
    const QString text = WithoutMarkup(prompt.toQString());
    const int open = text.indexOf(u'[');
    // Only the first bracket pair counts; a missing "[" or "]" both end up as -1.
    const int close = open < 0 ? -1 : text.indexOf(u']', open + 1);
    if (close < 0)
        return false;
    for (const QString& part : text.mid(open + 1, close - open - 1).split(u'/')) {
        // Trimming follows decoding, so spaces that came from "&nbsp;" at either end go too. Empty
        // parts, as in "[A//B]", are dropped.
        const QString keyword = (asDeclared ? part : DecodeEntities(part)).trimmed();
        if (!keyword.isEmpty())
            keywords.push_back(CFxString(keyword));
    }
    return !keywords.empty();
}
