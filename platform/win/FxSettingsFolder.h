// The user's settings folder, resolved here and nowhere else: $XDG_CONFIG_HOME when it is an
// absolute path, else $HOME/.config when HOME is one. A relative XDG_CONFIG_HOME is ignored (it
// would put the settings under whatever folder the program was started from, where a start from
// elsewhere never finds them) and said so. Every file the program keeps of the person's settings
// (profiles, registry, INI files of bare names) lies below this folder; when no folder serves, or
// one cannot be made, the line saying so names the folder and why, and nothing is written anywhere
// else, the working folder included.
#pragma once

#include <QString>

// The folder as the environment names it now (absolute, cleaned), without making it; empty when
// neither variable names an absolute path. A relative XDG_CONFIG_HOME passed over is said once.
QString FxSettingsFolderName();

// The folder below the settings folder (below may be empty for the settings folder itself), made
// private to the user when create is set and it is missing. Empty when there is no settings
// folder, or when create is set and the folder cannot be made: the reason is then said once where
// the person reads about settings, and FxSettingsFolderProblem answers it.
QString FxSettingsFolder(const QString& below = QString(), bool create = true);

// Why the settings folder (or a folder below it) could not serve at the last ask, as the line said
// it: "the settings folder /x cannot be made (it is a file, not a folder)"; empty when it served.
QString FxSettingsFolderProblem();

// Makes the folder and the missing folders above it, each private to the user (mode 0700); empty
// when the folder is there afterwards, else which folder could not be made and why ("/x/y cannot
// be made (Permission denied)", "/x cannot be made (it is a file, not a folder)").
QString FxMakeFolderOrSayWhy(const QString& folder);
