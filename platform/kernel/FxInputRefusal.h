#pragma once
// The input the program refused last, kept for whoever gave it: a person reads the sentence on the
// command line, where the place that refused it writes it, a script stops on it, and an automation
// client's call that sent the input answers with it instead of success. Each refusal names its
// kind, a row of the one table of kinds (FxInputRefusalRows.h).

#include "FxInputRefusalRows.h"

#include <QString>

#include <functional>

enum class FxRefusal {
#define FX_REFUSAL_ID(ID) ID,
    FX_INPUT_REFUSALS(FX_REFUSAL_ID)
#undef FX_REFUSAL_ID
};

// The kind's name in the table ("UnknownCommand").
const char* FxRefusalName(FxRefusal kind);

// Keeps the refusal's sentence, replacing any earlier one, and tells the witness.
void FxNoteInputRefusal(FxRefusal kind, const QString& text);
// The sentence of the refusal noted last, and forgets it; empty when none was noted since.
QString FxTakeInputRefusal();
// Forgets the refusal noted last when it is of this kind (an open tried again forgets the failure
// of the try before).
void FxForgetInputRefusal(FxRefusal kind);

// The refusals noted while it lives, for a caller that answers for the input it ran (an
// extension's command input): whether one was noted, and the kind and sentence of the last. They
// stay noted for whoever gave the input around it as well.
class FxRefusalWatch {
public:
    FxRefusalWatch();
    bool Refused() const;
    FxRefusal Kind() const;
    QString Text() const;

private:
    unsigned m_before;
};

// Hears of every refusal as it is noted (the test aid reports them). Returns the one it replaces.
using FxRefusalWitness = std::function<void(FxRefusal kind, const QString& text)>;
FxRefusalWitness FxSetRefusalWitness(FxRefusalWitness witness);
