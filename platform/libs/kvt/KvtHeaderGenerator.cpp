// Writes kvt.h, the C header of libKVT that extensions are compiled against: one prototype per row
// of the operation table, in the table's order, under the headings and with the parameter names and
// one-line descriptions of kvt_operations.txt. The prototypes come from the table itself, so the
// header cannot drift from the library; a row without a description, a description of no row, or
// one out of the table's order stops the build.
//
// Description lines: "= Heading" opens a group; "kvt_name(first, second): What it does." describes
// an export (no parentheses for an operation without arguments; "..." after the last name of a
// variadic one). A wide twin "kvt_namew" without a line of its own takes its ANSI twin's line.
//
// A parameter named with a "?" ("kvt_entnext(entity?, next)") may be NULL: its description says
// what NULL means there, and the build stops on one that does not, or on a "?" for an argument
// that is no pointer. Every other pointer argument given as NULL is refused by libKVT before the
// operation runs; with a third file name the generator writes the masks libKVT and the tests take
// that from, one per export (bit i for argument i), so that the page and the program cannot
// disagree about where NULL is taken.
//
// With --check-names it checks the host's implementation headers instead: every declaration of an
// operation there ("Name(...) override") must give each parameter it names the name of the
// description, so that the header's names and the code's cannot mean different things.

#include "FxApiOperations.h"

#include <fstream>
#include <iostream>
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string name;
    std::string exportName;
    std::string result;
    std::string arity;
    std::string types;
};

#define KVT_GENERATOR_ROW(name, kvt, result, n, ...) {#name, #kvt, #result, #n, #__VA_ARGS__},
const std::vector<Row> kRows = {FX_API_OPERATIONS(KVT_GENERATOR_ROW, KVT_GENERATOR_ROW)};
#undef KVT_GENERATOR_ROW

struct Description {
    std::vector<std::string> names;
    unsigned mayBeNull = 0; // bit i: argument i may be NULL ("name?")
    std::string text;
    std::string heading; // the group this entry opens, if any
    int line = 0;
};

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ','))
        if (!Trim(part).empty())
            parts.push_back(Trim(part));
    return parts;
}

int ArgumentCount(const std::string& arity) {
    return std::stoi(arity);
}

bool Variadic(const std::string& arity) {
    return arity.back() == 'V';
}

class Generator {
public:
    bool Read(const std::string& path) {
        std::ifstream in(path);
        if (!in) {
            std::cerr << path << ": cannot be read\n";
            return false;
        }
        std::string line;
        std::string heading;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            line = Trim(line);
            if (line.empty() || line[0] == '#')
                continue;
            if (line[0] == '=') {
                heading = Trim(line.substr(1));
                continue;
            }
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                return Fail(path, number, "no ':' before the description");
            std::string head = Trim(line.substr(0, colon));
            Description description;
            description.text = Trim(line.substr(colon + 1));
            description.heading = heading;
            description.line = number;
            heading.clear();
            const size_t open = head.find('(');
            if (open != std::string::npos) {
                if (head.back() != ')')
                    return Fail(path, number, "unclosed parameter list");
                for (std::string name : SplitList(head.substr(open + 1, head.size() - open - 2))) {
                    if (name == "...")
                        continue;
                    if (name.back() == '?') {
                        name = Trim(name.substr(0, name.size() - 1));
                        description.mayBeNull |= 1u << description.names.size();
                    }
                    description.names.push_back(name);
                }
                if (description.mayBeNull && description.text.find("NULL") == std::string::npos)
                    return Fail(path, number, head + " takes NULL but does not say what it means");
                head = Trim(head.substr(0, open));
            }
            if (m_descriptions.count(head))
                return Fail(path, number, head + " is described twice");
            m_order.push_back(head);
            m_descriptions[head] = description;
        }
        m_path = path;
        return true;
    }

    bool Write(std::ostream& out) {
        std::map<std::string, size_t> position;
        for (size_t i = 0; i < kRows.size(); ++i)
            position[kRows[i].exportName] = i;
        size_t last = 0;
        for (const std::string& name : m_order) {
            const auto found = position.find(name);
            if (found == position.end())
                return Fail(m_path, m_descriptions[name].line, name + " is no operation of the table");
            if (found->second < last)
                return Fail(m_path, m_descriptions[name].line, name + " is out of the table's order");
            last = found->second;
        }
        out << kPreamble;
        for (const Row& row : kRows) {
            const Description* own = Find(row.exportName);
            const Description* twin = own ? nullptr : WideTwin(row.exportName);
            if (!own && !twin) {
                std::cerr << m_path << ": " << row.exportName << " has no description\n";
                return false;
            }
            const Description& description = own ? *own : *twin;
            if (own && !own->heading.empty())
                out << "\n/* ---- " << own->heading << " ---- */\n";
            std::string prototype;
            if (!Prototype(row, description, prototype))
                return false;
            out << "\n/* " << description.text << (twin ? " Wide form." : "") << " */\n" << prototype;
        }
        out << kEpilogue;
        return true;
    }

    // Compares the parameter names of every operation declared in the header with the descriptions;
    // prints each difference and answers whether there was none.
    bool CheckImplementation(const std::string& path) const {
        std::ifstream in(path);
        if (!in) {
            std::cerr << path << ": cannot be read\n";
            return false;
        }
        std::stringstream text;
        text << in.rdbuf();
        const std::string code = StripComments(text.str());
        std::map<std::string, const Row*> byName;
        for (const Row& row : kRows)
            byName[row.name] = &row;
        bool clean = true;
        for (size_t at = 0; at < code.size();) {
            const size_t open = code.find('(', at);
            if (open == std::string::npos)
                break;
            at = open + 1;
            size_t begin = open;
            while (begin > 0 &&
                   (std::isalnum(static_cast<unsigned char>(code[begin - 1])) || code[begin - 1] == '_'))
                --begin;
            const auto row = byName.find(code.substr(begin, open - begin));
            if (row == byName.end())
                continue;
            const size_t close = MatchingParen(code, open);
            if (close == std::string::npos || !FollowedByOverride(code, close + 1))
                continue;
            const Description* description = Find(row->second->exportName);
            if (!description)
                description = WideTwin(row->second->exportName);
            if (!description)
                continue;
            const std::vector<std::string> parameters =
                SplitParameters(code.substr(open + 1, close - open - 1));
            for (size_t i = 0; i < parameters.size() && i < description->names.size(); ++i) {
                const std::string name = ParameterName(parameters[i]);
                if (name.empty() || name == description->names[i])
                    continue;
                std::cerr << path << ": " << row->first << " names parameter " << i + 1 << " \"" << name
                          << "\", " << m_path << ":" << description->line << " calls it \""
                          << description->names[i] << "\"\n";
                clean = false;
            }
        }
        return clean;
    }

private:
    static std::string StripComments(const std::string& code) {
        std::string plain;
        for (size_t i = 0; i < code.size(); ++i) {
            if (code.compare(i, 2, "//") == 0)
                i = std::min(code.find('\n', i), code.size()) - 1;
            else if (code.compare(i, 2, "/*") == 0)
                i = std::min(code.find("*/", i), code.size()) + 1;
            else
                plain += code[i];
        }
        return plain;
    }

    static size_t MatchingParen(const std::string& code, size_t open) {
        int depth = 0;
        for (size_t i = open; i < code.size(); ++i) {
            if (code[i] == '(')
                ++depth;
            else if (code[i] == ')' && --depth == 0)
                return i;
        }
        return std::string::npos;
    }

    static bool FollowedByOverride(const std::string& code, size_t at) {
        std::string rest = Trim(code.substr(at, 40));
        if (rest.compare(0, 5, "const") == 0)
            rest = Trim(rest.substr(5));
        return rest.compare(0, 8, "override") == 0;
    }

    static std::vector<std::string> SplitParameters(const std::string& list) {
        std::vector<std::string> parameters;
        int depth = 0;
        std::string current;
        for (const char c : list) {
            if (c == ',' && depth == 0) {
                parameters.push_back(Trim(current));
                current.clear();
                continue;
            }
            depth += (c == '(' || c == '[') - (c == ')' || c == ']');
            current += c;
        }
        if (!Trim(current).empty())
            parameters.push_back(Trim(current));
        return parameters;
    }

    // The name a parameter declaration gives, or "" for a type alone ("int", "const char16_t*").
    static std::string ParameterName(std::string parameter) {
        parameter = Trim(parameter.substr(0, parameter.find('=')));
        const size_t pointer = parameter.find("(*");
        if (pointer != std::string::npos)
            return Trim(parameter.substr(pointer + 2, parameter.find(')', pointer) - pointer - 2));
        while (!parameter.empty() && parameter.back() == ']')
            parameter = Trim(parameter.substr(0, parameter.rfind('[')));
        size_t begin = parameter.size();
        while (begin > 0 && (std::isalnum(static_cast<unsigned char>(parameter[begin - 1])) ||
                             parameter[begin - 1] == '_'))
            --begin;
        const std::string name = parameter.substr(begin);
        static const std::set<std::string> kTypeWords = {
            "int", "char", "short", "long", "double", "float", "bool", "void", "const", "signed", "unsigned"};
        if (name.empty() || kTypeWords.count(name))
            return std::string();
        std::stringstream before(parameter.substr(0, begin));
        std::string word;
        while (before >> word)
            if (word != "const" && word != "struct" && word != "volatile")
                return name;
        for (const char c : parameter.substr(0, begin))
            if (c == '*' || c == '&')
                return name;
        return std::string();
    }

    const Description* Find(const std::string& name) const {
        const auto found = m_descriptions.find(name);
        return found == m_descriptions.end() ? nullptr : &found->second;
    }

    const Description* WideTwin(const std::string& name) const {
        if (name.size() < 2 || name.back() != 'w')
            return nullptr;
        return Find(name.substr(0, name.size() - 1));
    }

    bool Prototype(const Row& row, const Description& description, std::string& prototype) const {
        const std::vector<std::string> types = SplitList(row.types);
        if (types.size() != size_t(ArgumentCount(row.arity)) || description.names.size() != types.size()) {
            std::cerr << m_path << ":" << description.line << ": " << row.exportName << " takes "
                      << types.size() << " arguments, the description names " << description.names.size()
                      << "\n";
            return false;
        }
        std::string parameters;
        for (size_t i = 0; i < types.size(); ++i) {
            if ((description.mayBeNull >> i & 1u) && !IsAddress(types[i])) {
                std::cerr << m_path << ":" << description.line << ": " << row.exportName << " marks "
                          << description.names[i] << " as taking NULL, but it is a " << types[i] << "\n";
                return false;
            }
            if (i)
                parameters += ", ";
            parameters += types[i] + " " + description.names[i];
        }
        if (Variadic(row.arity))
            parameters += ", ...";
        if (parameters.empty())
            parameters = "void";
        prototype = "KVT_EXPORT " + row.result + " " + row.exportName + "(" + parameters + ");\n";
        return true;
    }

    // An argument that is an address: a pointer, a callback, a matrix, a window or module handle,
    // and the dialog library's pointer-sized values (its out-parameters, callbacks and data).
    static bool IsAddress(const std::string& type) {
        static const std::set<std::string> kAddresses = {
            "kvt_matrix",        "const kvt_matrix", "kvt_hwnd",       "kvt_hinstance",
            "kvt_entity_hook",   "kvt_selset_hook",  "kvt_mouse_hook", "kvt_drag_callback",
            "kvt_image_painter", "intptr_t"};
        return type.find('*') != std::string::npos || kAddresses.count(type) > 0;
    }

    bool Fail(const std::string& path, int line, const std::string& why) const {
        std::cerr << path << ":" << line << ": " << why << "\n";
        return false;
    }

    static constexpr const char* kPreamble =
        R"KVT(/* kvt.h: the C interface of libKVT, the library extensions link to reach the program.
 * Generated at build time from the program's operation table; do not edit.
 *
 * Every function calls the program's drawing that is active at the time; without one it answers
 * KVT_ERROR, null or 0 and does nothing. Operations answer KVT_NORM (5100) on success and
 * KVT_ERROR (-5001) on failure; every failure sets the drawing's system variable ERRNO to one of
 * the KVT_ERRNO_ numbers (never 0), which kvt_getvar("ERRNO", &value) reads right after the call.
 * A function that hands out a chain, a text or an object answers NULL when it fails, and ERRNO
 * says why as well; where NULL means none (no arguments, no sub-keys) its description says so and
 * ERRNO stays 0.
 * Input requests also answer KVT_NONE, KVT_CANCEL or KVT_KWORD. A NULL pointer argument (a
 * text, a point, a name, a chain, an output) is refused by every function, unless its
 * description says what NULL means there: it answers its failure (KVT_ERROR, null, 0, or -1 for
 * the kvt_append functions), ERRNO is KVT_ERRNO_NULL_ARGUMENT, and nothing is done or written.
 * A number that is not finite (NaN or infinite), as a double argument or in a point or matrix, is
 * refused by every function alike, with KVT_ERRNO_BAD_VALUE. A text buffer takes at most its size less one
 * character and a terminating zero; one given with a size below 1 cannot take even the zero:
 * KVT_ERROR with KVT_ERRNO_NO_ROOM.
 *
 * ANSI names are the plain ones (kvt_buildlist) and take strings in the locale's encoding; the
 * wide twins end in "w" (kvt_buildlistw) and take UTF-16 (kvt_wchar). Result-buffer chains a
 * call hands out belong to the caller, who releases them with kvt_relrb / kvt_relrbw.
 * Entity and selection-set names are two int64_t values; points are three doubles.
 *
 * An extension is a shared library that exports "int kvt_app_init(void)" (nonzero when it
 * loaded) and optionally "void kvt_app_exit(void)"; it registers its LISP functions and
 * commands ("C:NAME") with kvt_register. Plain C (C99 or later) and C++. */
#ifndef KVT_H
#define KVT_H

#include "kvt_types.h"

#if defined(__GNUC__)
#define KVT_EXPORT __attribute__((visibility("default")))
#else
#define KVT_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif
)KVT";

    static constexpr const char* kEpilogue = R"KVT(
/* ---- Drag mode of cursor tools ---- */

/* Starts a drag mode with the points of the chain: the program offers none, so it answers
 * KVT_ERROR. */
KVT_EXPORT int kvt_init_dragmode(int mode, const kvt_resbufA* points);
/* Ends a drag mode: does nothing. */
KVT_EXPORT void kvt_exit_dragmode(void);

#ifdef __cplusplus
}
#endif

#endif
)KVT";

public:
    // The masks of the arguments that may be NULL, one macro per export; a wide twin without a line
    // of its own takes its ANSI twin's.
    bool WriteNullMasks(std::ostream& out) const {
        out << "/* Generated at build time from kvt_operations.txt; do not edit. For each export, the\n"
               " * arguments that may be NULL (bit i for argument i): its description says what NULL means\n"
               " * there. libKVT refuses NULL for every other pointer argument (ERRNO 4). */\n"
               "#pragma once\n\n";
        for (const Row& row : kRows) {
            const Description* description = Find(row.exportName);
            if (!description)
                description = WideTwin(row.exportName);
            if (!description)
                return false;
            out << "#define KVT_MAY_BE_NULL_" << row.exportName << " 0x" << std::hex << description->mayBeNull
                << std::dec << "u\n";
        }
        return true;
    }

private:
    std::map<std::string, Description> m_descriptions;
    std::vector<std::string> m_order;
    std::string m_path;
};

} // namespace

// Writes a file only when its content changed, so that what includes it is not rebuilt.
bool WriteIfChanged(const char* path, const std::string& content) {
    std::ifstream old(path);
    std::stringstream previous;
    previous << old.rdbuf();
    if (old && previous.str() == content)
        return true;
    old.close();
    std::ofstream out(path, std::ios::trunc);
    out << content;
    return out.good();
}

// kvt_header_generator <descriptions> <output header> [<null-argument masks>]
// kvt_header_generator --check-names <descriptions> <stamp> <implementation header>...
int main(int argc, char** argv) {
    const bool check = argc >= 4 && std::string(argv[1]) == "--check-names";
    if (argc != 3 && argc != 4 && !check) {
        std::cerr << "usage: " << argv[0] << " <descriptions> <kvt.h> [<null-argument masks>]\n"
                  << "       " << argv[0] << " --check-names <descriptions> <stamp> <header>...\n";
        return 2;
    }
    Generator generator;
    if (!generator.Read(argv[check ? 2 : 1]))
        return 1;
    if (check) {
        bool clean = true;
        for (int i = 4; i < argc; ++i)
            clean = generator.CheckImplementation(argv[i]) && clean;
        if (!clean)
            return 1;
        std::ofstream stamp(argv[3], std::ios::trunc);
        stamp << "parameter names agree\n";
        return stamp.good() ? 0 : 1;
    }
    std::ostringstream header;
    if (!generator.Write(header) || !WriteIfChanged(argv[2], header.str()))
        return 1;
    if (argc == 4) {
        std::ostringstream masks;
        if (!generator.WriteNullMasks(masks) || !WriteIfChanged(argv[3], masks.str()))
            return 1;
    }
    return 0;
}
