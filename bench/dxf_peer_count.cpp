// Prints, for each DXF file named, the entities dxflib reads from it:
//   FILE <path>
//   REFUSED              (when dxflib could not read the file)
//   COUNT <name> <n>
#include "FxDxfPeers.h"

#include <fstream>
#include <iostream>
#include <iterator>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::cout << "FILE " << argv[i] << "\n";
        FxDxflibCounter counter;
        if (!in.good() && !in.eof()) {
            std::cout << "REFUSED\n";
            continue;
        }
        if (!fxReadWithDxflib(bytes, counter))
            std::cout << "REFUSED\n";
        for (const auto& c : counter.counts)
            std::cout << "COUNT " << c.first << " " << c.second << "\n";
    }
    return 0;
}
