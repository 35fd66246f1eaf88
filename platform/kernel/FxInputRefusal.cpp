/*
 * Keeps the last refusal in one shared record that noting, taking, forgetting and watching all
 * work on. Taking or forgetting clears only the pending sentence, while the count and a second
 * copy stay, so a watch still sees a refusal that someone else has taken.
 */
#include "FxInputRefusal.h"

#include <utility>

namespace {

struct LastRefusal {
    FxRefusal kind = FxRefusal::EntryTooLong;
    QString text;
    // How many refusals were noted, and the sentence of the last, kept when it is taken.
    unsigned count = 0;
    QString noted;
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
    // Names and enumerators expand from the same table, so the value is the index.
    return names[static_cast<int>(kind)];
}

void FxNoteInputRefusal(FxRefusal kind, const QString& text) {
    LastRefusal& last = Last();
    last.kind = kind;
    last.text = text.trimmed();
    last.noted = last.text;
    ++last.count;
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
    // A refusal of another kind noted since then stays pending.
    if (Last().kind == kind)
        Last().text.clear();
}

FxRefusalWatch::FxRefusalWatch() : m_before(Last().count) {}

bool FxRefusalWatch::Refused() const {
    // Compares counts, so a repeat of the same sentence still counts as new.
    return Last().count != m_before;
}

FxRefusal FxRefusalWatch::Kind() const {
    // Meaningful only when Refused() is true; otherwise it gives an earlier refusal's kind or the
    // initial one.
    return Last().kind;
}

QString FxRefusalWatch::Text() const {
    return Refused() ? Last().noted : QString();
}

FxRefusalWitness FxSetRefusalWitness(FxRefusalWitness witness) {
    // After the swap the parameter holds the previous witness, which a caller can put back later.
    std::swap(Witness(), witness);
    return witness;
}
