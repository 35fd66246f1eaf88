// What start-up registers of the customization subsystem with the shell: the installer of the
// keyboard shortcuts for the top-level windows that the shell makes later, and the test aid's
// probes "menus" and "shortcuts".
#pragma once

void FxRegisterCustomizationParts();
