#pragma once
// Registers the document window with the kernel's document-part factories. Start-up calls it once.

void FxRegisterUIParts();
