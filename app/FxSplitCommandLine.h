// Splitting of one command-line text into arguments, for the "TarvekArgs"
// environment variable.
#pragma once

#include <string>
#include <vector>

// Splits an 8-bit text into arguments: double quotes group blanks and are dropped,
// a backslash makes the next character ordinary, blanks outside quotes separate.
std::vector<std::string> SplitCommandLineText(const char* text);

// Builds an argument array of the program path followed by the arguments of
// `text`. The strings and the array stay valid until the process ends.
void SplitCommandLine(const char* text, const char* programPath, int& argc, char**& argv);
