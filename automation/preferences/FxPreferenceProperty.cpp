/*
 * Splits the folder text for FxPathList::Put and joins it again for Get. Empty pieces are lost in
 * the split, so the text read back can differ from the text written.
 */
#include "FxPreferenceProperty.h"

std::vector<CFxString> FxPathList::Split(BSTR value) {
    const std::u16string text = fxpref::Text(value);
    std::vector<CFxString> entries;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u';', start);
        if (end == std::u16string::npos)
            end = text.size();
        // "a;;b;" yields a and b; ";" yields nothing here.
        if (end > start)
            entries.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (entries.empty())
        entries.emplace_back();
    return entries;
}

CFxString FxPathList::Join(const std::vector<CFxString>& entries) {
    std::u16string text;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0)
            text += u';';
        text.append(entries[i].c_str(), static_cast<std::size_t>(entries[i].length()));
    }
    return CFxString(std::move(text));
}
