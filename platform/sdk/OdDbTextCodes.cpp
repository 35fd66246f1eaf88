#include "OdDbTextCodes.h"

#include "OdDbDrawnCount.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

char16_t odDbTextSign(char16_t letter) {
    switch (letter) {
    case u'd':
    case u'D':
        return u'\u00B0';
    case u'c':
    case u'C':
        return u'\u00D8';
    case u'p':
    case u'P':
        return u'\u00B1';
    default:
        return 0;
    }
}

namespace {
// What a text's string sets for its drawing and measuring: the characters it shows, and the runs
// of them lined under or over.
const OdDbDrawnCount kCharacters("TEXT", "characters");
const OdDbDrawnCount kLinedRuns("TEXT", "runs lined under or over");

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
} // namespace

OdDbShownText odDbShownText(const OdString& raw) {
    OdDbShownText shown;
    // The text ends at a NUL unit, as its C string does.
    const std::u16string& whole = raw.str();
    const std::u16string_view s(whole.data(), std::min(whole.size(), whole.find(u'\0')));
    // A text without codes shows as it stands: a text of millions of characters is not copied
    // unit by unit at every look.
    if (s.find(u"%%") == std::u16string_view::npos) {
        if (s.size() == whole.size())
            shown.plain = &raw;
        else
            shown.coded = OdString(std::u16string(s));
        kCharacters.take(s.size());
        return shown;
    }
    std::u16string text;
    text.reserve(s.size());
    // Where the lines that are on began in the text shown; npos while off.
    size_t opened[2] = {std::u16string::npos, std::u16string::npos};
    const auto toggle = [&](bool overline) {
        size_t& from = opened[overline ? 1 : 0];
        if (from == std::u16string::npos) {
            from = text.size();
            return;
        }
        if (text.size() > from)
            shown.lines.push_back({from, text.size(), overline});
        from = std::u16string::npos;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != u'%' || i + 2 >= s.size() || s[i + 1] != u'%') {
            text.push_back(s[i]);
            continue;
        }
        const char16_t code = s[i + 2];
        if (const char16_t sign = odDbTextSign(code)) {
            text.push_back(sign);
        } else if (code == u'%') {
            text.push_back(u'%');
        } else if (code == u'u' || code == u'U' || code == u'o' || code == u'O') {
            toggle(code == u'o' || code == u'O');
        } else if (i + 4 < s.size() && isDigit(code) && isDigit(s[i + 3]) && isDigit(s[i + 4])) {
            const int value = (code - u'0') * 100 + (s[i + 3] - u'0') * 10 + (s[i + 4] - u'0');
            if (value > 0)
                text.push_back(static_cast<char16_t>(value));
            i += 2;
        } else {
            text.push_back(s[i]);
            continue;
        }
        i += 2;
    }
    // A line still on at the end runs to the end.
    for (bool overline : {false, true})
        if (opened[overline ? 1 : 0] != std::u16string::npos)
            toggle(overline);
    kCharacters.take(text.size());
    kLinedRuns.take(shown.lines.size());
    shown.coded = OdString(std::move(text));
    return shown;
}
