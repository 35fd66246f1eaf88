// The program's extension objects in the SDK's database library, installed for the
// whole run of the system services: from the first step of their start-up to the
// last step of their shutdown.
#pragma once

// Creates the database, geometry and root extensions and installs them in that order; a second
// call changes nothing.
void InitDbExtensions();
// Uninstalls and deletes them in the same order; without installed extensions it does nothing.
void UninitDbExtensions();
