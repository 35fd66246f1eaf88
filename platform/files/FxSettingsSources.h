#pragma once
// Every file and folder the program reads the person's settings from is noted here, at the place
// that reads it: the test aid lists them ("probe settingsfiles"), so that the damage tests meet
// each one the program reads with every kind of damage, a new one included, without a list kept
// by hand. The reason a file or folder cannot be read is put in words here too, so that every
// reader says the same thing of the same fault. Standard C++ and POSIX only.

#include <string>
#include <vector>

enum class FxSettingsSourceKind { kFile, kFolder };

struct FxSettingsSource {
    std::string path;
    FxSettingsSourceKind kind = FxSettingsSourceKind::kFile;
    // What it holds, in a word: "settings", "aliases", "workspace", "customization", "proxy" ...
    std::string role;
};

// Notes that the program reads settings from the path; a path noted before is kept once.
void FxNoteSettingsSource(const std::string& path, FxSettingsSourceKind kind, const std::string& role);
// Every path noted so far, in the order first noted.
std::vector<FxSettingsSource> FxNotedSettingsSources();

// Says a line about a settings file that is damaged or cannot be read where the person reads it:
// through the sink the program installs (its command line), held until one is. Each line is said
// once: a file read at every use would repeat it.
void FxSayAboutSettings(const std::string& text);
using FxSettingsNoticeSink = void (*)(const std::string& text);
// Installs the sink and says the lines held for it; null holds them again.
void FxSetSettingsNoticeSink(FxSettingsNoticeSink sink);

// Why the path cannot be read as a file (kFile) or listed as a folder (kFolder), in the words the
// program says it in: "the file does not exist", "Permission denied", "it is a folder, not a
// file", "it is a FIFO, not a regular file", "it is a file, not a folder", "Too many levels of
// symbolic links" ... Empty when it can be read (a file) or listed (a folder).
std::string FxWhyUnreadable(const std::string& path, FxSettingsSourceKind kind);
