#pragma once
// Registers the document parts of user input (user input, main tracker, main selection set) with
// the kernel's document-part factories. Start-up calls it once.

void FxRegisterInputParts();
