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

// Hears of every refusal as it is noted (the test aid reports them). Returns the one it replaces.
using FxRefusalWitness = std::function<void(FxRefusal kind, const QString& text)>;
FxRefusalWitness FxSetRefusalWitness(FxRefusalWitness witness);
