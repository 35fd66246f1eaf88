// The service "OdCrypt" through which the SDK finds the implementation of
// password-protected drawings: the run-time class "OdWinNTCrypt", put into the
// SDK's service dictionary. The drawing files themselves are enciphered by the
// SDK's file format; the class marks that the service is available.
#pragma once

// Creates the class and enters it as "OdCrypt". Raises OdError 313 when the class
// already exists.
void RegisterCryptService();
// Removes "OdCrypt" from the service dictionary and deletes the class. Raises
// OdError 254 when the class does not exist.
void UnregisterCryptService();
