// Start and end of the render library. Calls nest: only the first initialisation and the
// matching last uninitialisation change the state.
#pragma once

void VorselInitialize();
void VorselUninitialize();
bool VorselIsInitialized();
