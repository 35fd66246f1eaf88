#pragma once
// The keywords of one request, in order. Each is a pair: the global name first, written with a
// leading "_" and the same in every language (used in code and macros), then the local name the
// user sees and usually types.

#include "CFxString.h"

#include <utility>
#include <vector>

class CFxKeywordArray : public std::vector<std::pair<CFxString, CFxString>> {
public:
    using std::vector<std::pair<CFxString, CFxString>>::push_back;
    void push_back(const CFxString& global, const CFxString& local) { emplace_back(global, local); }

    std::vector<CFxString> GetGlobalNames() const {
        std::vector<CFxString> names;
        for (const auto& keyword : *this)
            names.push_back(keyword.first);
        return names;
    }
    std::vector<CFxString> GetLocalNames() const {
        std::vector<CFxString> names;
        for (const auto& keyword : *this)
            names.push_back(keyword.second);
        return names;
    }
};
