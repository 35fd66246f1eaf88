// Loading of the translation files of the current language.
#pragma once

#include <QString>

// The folder of the current language below the program's "messages" folder, with
// a trailing separator.
QString LanguageFolderName();

// Loads every translation file of the current language's folder and installs the
// set through the application object (replacing the installed ones).
void LoadTranslations(bool reload);
