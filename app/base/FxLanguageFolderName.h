// The names of the language sub-folders that per-language files (start-up menus, menus, plot
// styles, line types, aliases, templates, help, messages) live in.
#pragma once

#include <QLocale>
#include <QString>

// The folder of the language number (1 to 20 as LANGUAGE counts them; 0 for the system locale's
// language; any other number is English), with the native separator before and after it. The
// two Chinese variants are two folder levels ("chinese", then "traditional" or "simplified").
QString LanguageFolderName(int language);
// The same for the current value of LANGUAGE (0 before the host variables exist).
QString LanguageFolderName();
// The language number that stands for a locale's language; 2 (English) for a language without
// a folder of its own.
int LanguageNumberOfLocale(const QLocale& locale);
