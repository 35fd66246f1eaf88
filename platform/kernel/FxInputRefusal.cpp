#include "FxInputRefusal.h"

#include <utility>

namespace {

struct LastRefusal {
    FxRefusal kind = FxRefusal::EntryTooLong;
    QString text;
};

LastRefusal& Last() {
    static LastRefusal last;
    return last;
}

FxRefusalWitness& Witness() {
    static FxRefusalWitness witness;
    return witness;
}

} // namespace

const char* FxRefusalName(FxRefusal kind) {
    static const char* const names[] = {
#define FX_REFUSAL_NAME(ID) #ID,
        FX_INPUT_REFUSALS(FX_REFUSAL_NAME)
#undef FX_REFUSAL_NAME
    };
    return names[static_cast<int>(kind)];
}

void FxNoteInputRefusal(FxRefusal kind, const QString& text) {
    Last() = {kind, text.trimmed()};
    // Copied first: the witness may replace itself.
    if (FxRefusalWitness witness = Witness())
        witness(kind, Last().text);
}

QString FxTakeInputRefusal() {
    QString text;
    text.swap(Last().text);
    return text;
}

void FxForgetInputRefusal(FxRefusal kind) {
    if (Last().kind == kind)
        Last().text.clear();
}

FxRefusalWitness FxSetRefusalWitness(FxRefusalWitness witness) {
    std::swap(Witness(), witness);
    return witness;
}
