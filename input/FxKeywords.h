#pragma once
// The keyword string of a drawing-SDK prompt turned into keyword pairs, and the dialogue that
// settles a typed text that fits several keywords.

#include "CFxKeywordArray.h"
#include "CFxString.h"

#include <vector>

class CFxKeywordsResolver;
class CFxUserIOImpl;

// "Yes No" gives (_Yes, Yes) and (_No, No); "Ja Nein_Yes No" has the local words before the
// underscore and the global words after it. RTERROR (and an empty array) when the two parts have
// different word counts; an empty string leaves the array as it is. RTNORM otherwise.
int ParseKeywordList(const CFxString& keywordString, CFxKeywordArray& keywords);

// Asks "LAyer or LType? " until one of the matching keywords is chosen: RTKWORD with its global
// name in output (and in the service's input text); RTERROR for a text that selects none;
// RTCAN on a cancel. An empty answer is refused and asked again.
int MatchKeyword(CFxUserIOImpl* io, const CFxKeywordsResolver& resolver, const std::vector<int>& indices,
                 CFxString& output);
