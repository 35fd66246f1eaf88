// Writes kvt.h, the C header of libKVT that extensions are compiled against: one prototype per row
// of the operation table, in the table's order, under the headings and with the parameter names and
// one-line descriptions of kvt_operations.txt. The prototypes come from the table itself, so the
// header cannot drift from the library; a row without a description, a description of no row, or
// one out of the table's order stops the build.
//
// Description lines: "= Heading" opens a group; "kvt_name(first, second): What it does." describes
// an export (no parentheses for an operation without arguments; "..." after the last name of a
// variadic one). A wide twin "kvt_namew" without a line of its own takes its ANSI twin's line.

#include "FxApiOperations.h"

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string exportName;
    std::string result;
    std::string arity;
    std::string types;
};

#define KVT_GENERATOR_ROW(name, kvt, result, n, ...) {#kvt, #result, #n, #__VA_ARGS__},
const std::vector<Row> kRows = {FX_API_OPERATIONS(KVT_GENERATOR_ROW, KVT_GENERATOR_ROW)};
#undef KVT_GENERATOR_ROW

struct Description {
    std::vector<std::string> names;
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
                for (const std::string& name : SplitList(head.substr(open + 1, head.size() - open - 2)))
                    if (name != "...")
                        description.names.push_back(name);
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

private:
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
 * KVT_ERROR (-5001) on failure, setting the drawing's system variable ERRNO, which
 * kvt_getvar("ERRNO", &value) reads right after the call. Input requests also answer KVT_NONE,
 * KVT_CANCEL or KVT_KWORD. A null output pointer is a failure: nothing is written.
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

    std::map<std::string, Description> m_descriptions;
    std::vector<std::string> m_order;
    std::string m_path;
};

} // namespace

// kvt_header_generator <descriptions> <output header>
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " <descriptions> <kvt.h>\n";
        return 2;
    }
    Generator generator;
    if (!generator.Read(argv[1]))
        return 1;
    std::ostringstream header;
    if (!generator.Write(header))
        return 1;
    std::ofstream out(argv[2], std::ios::trunc);
    out << header.str();
    return out.good() ? 0 : 1;
}
