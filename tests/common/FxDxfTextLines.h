#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// A file's bytes as they are on disk (empty when it cannot be read).
inline std::string FxFileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a text DXF file with the blanks and carriage returns around them taken off, so
// that codes and values written by other programs (right-aligned codes, CR LF) compare as ours.
inline std::vector<std::string> FxDxfTrimmedLines(const std::string& bytes) {
    std::istringstream in(bytes);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        const size_t start = line.find_first_not_of(' ');
        lines.push_back(start == std::string::npos ? std::string() : line.substr(start));
    }
    return lines;
}
