#pragma once
// Registers the document's extension-API object with the kernel's document-part factories.
// Start-up calls it once.

void FxRegisterExtApiParts();
