// The program's extension objects in the SDK's database library, installed for the
// whole run of the system services: from the first step of their start-up to the
// last step of their shutdown.
#pragma once

// Creates the database extension and installs it; a second call changes nothing.
void InitDbExtensions();
// Uninstalls and deletes it; without an installed extension it does nothing.
void UninitDbExtensions();
