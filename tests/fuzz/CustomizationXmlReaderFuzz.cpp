// Fuzz target for the customization files' XML reader: any input is read as Qt's stream reader
// reads it, token for token, with the same error at the same place, whether the reader's own
// scanner reads it or hands it on, and wherever the device's chunks end.
#include "FxXmlReaderComparison.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    const QStringList qt = fxxml::QtTokens(input);
    for (int chunk : {1, 7, FxXmlReader::kChunk})
        if (!fxxml::Alike(qt, fxxml::OwnTokens(input, chunk)))
            std::abort();
    return 0;
}
