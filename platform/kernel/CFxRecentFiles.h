// The drawings opened or saved last, newest first.
#pragma once

#include "CFxString.h"

#include <vector>

class CFxRecentFiles {
public:
    virtual ~CFxRecentFiles() = default;
    // Empties the list; nothing is saved.
    virtual void Clear() = 0;
    // Puts an existing file at the head of the list and saves the list.
    virtual void AddFile(const CFxString& path) = 0;
    virtual std::vector<CFxString> GetFiles() const = 0;
};
