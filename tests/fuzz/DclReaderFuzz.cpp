// Fuzz target for the DCL reader: any text is read into definitions or refused with a reason, at
// once and within bounded memory, however its definitions use each other (prototypes in layers,
// cycles, deep nesting).
#include "FxDclReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    QMap<QString, FxDclTile> definitions;
    QString error;
    const bool read = FxDclReader().Read(text, definitions, error);
    // A refusal says why and leaves nothing behind.
    if (!read && (error.isEmpty() || !definitions.isEmpty()))
        std::abort();
    return 0;
}
