#include "FxSplitCommandLine.h"

#include <deque>
#include <memory>

std::vector<std::string> SplitCommandLineText(const char* text) {
    std::vector<std::string> args;
    if (!text)
        return args;
    std::string current;
    bool quoted = false;
    bool pending = false; // the current argument exists even while empty (quotes)
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (c == '\\') {
            if (p[1] == '\0')
                break; // a trailing backslash escapes nothing
            current += *++p;
            pending = true;
        } else if (c == '"') {
            if (quoted) {
                args.push_back(current); // a closing quote ends even an empty argument
                current.clear();
                pending = false;
            } else {
                pending = true;
            }
            quoted = !quoted;
        } else if (c == ' ' && !quoted) {
            if (!current.empty())
                args.push_back(current);
            current.clear();
            pending = false;
        } else {
            current += c;
            pending = true;
        }
    }
    // The last argument counts when it has text or an unclosed quote opened it;
    // trailing blanks do not add an empty argument.
    if (pending)
        args.push_back(current);
    return args;
}

void SplitCommandLine(const char* text, const char* programPath, int& argc, char**& argv) {
    // Kept for the life of the process: the application object and Qt keep
    // pointers into the array.
    static std::deque<std::unique_ptr<char[]>> strings;
    static std::deque<std::unique_ptr<char*[]>> arrays;

    std::vector<std::string> args = SplitCommandLineText(text);
    args.insert(args.begin(), programPath ? programPath : "");
    auto array = std::make_unique<char*[]>(args.size() + 1);
    for (size_t i = 0; i < args.size(); ++i) {
        auto copy = std::make_unique<char[]>(args[i].size() + 1);
        args[i].copy(copy.get(), args[i].size());
        copy[args[i].size()] = '\0';
        array[i] = copy.get();
        strings.push_back(std::move(copy));
    }
    array[args.size()] = nullptr;
    argc = static_cast<int>(args.size());
    argv = array.get();
    arrays.push_back(std::move(array));
}
