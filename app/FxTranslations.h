// The program's translations: the application object installs the translators that the
// translation loading hands over.
#pragma once

#include <QString>

// Makes the application object the receiver of every translation load, then loads the
// translations of the system locale's language.
void LoadStartupTranslations();
