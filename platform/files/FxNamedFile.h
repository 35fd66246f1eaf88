#pragma once
// The one maker of the files the program names itself: temporary files, recovery copies, the
// timers file, scratch drawings, the companions of whole-file writes. Such a name often lies in a
// folder other users may write too (the temporary folder, a shared drawings folder), where one of
// them may have put a link, a FIFO or a file of their own under it beforehand. A name counts as
// free only when nothing at all is there (a dangling link is something), a file is made under it
// exclusively and never through a link (O_CREAT | O_EXCL | O_NOFOLLOW), and when anything is
// there the next name of the file's row is taken. A name the person gives is not made here: it
// keeps the behaviour documented for it. Standard C++ and POSIX only, so that every library can
// use it.

#include <functional>
#include <string>
#include <vector>

// Every kind of file the program names itself, a row each: what it is and how its names run.
// Each maker names its row, so that a kind added later is a row the tests plant a link, a dangling
// link, a FIFO and a folder under and check the work that makes it.
#define FX_NAMED_FILE_KINDS(X)                                                                               \
    X(kCompanion, "a whole file's companion while it is written", "<file>.<six letters>.tmp")                \
    X(kTimers, "the performance timers", "<temporary folder>/allTimers.txt, then allTimers_<n>.txt")         \
    X(kRecoveryCopy, "a drawing's crash-recovery copy",                                                      \
      "<drawing>_recover_<date>.<suffix>, then <drawing>_recover_<n>_<date>.<suffix>")                       \
    X(kExtensionTempName, "a temporary name an extension asks for", "<temporary folder>/$VL~~<nnn>")         \
    X(kCompoundTemporary, "a temporary compound file", "<temporary folder>/~fxdf<pid>_<n>.tmp")              \
    X(kEmbeddedDrawing, "an embedded drawing's file and its scratch copy",                                   \
      "<automatic-save folder>/<name>_<pid>.dwg, then <name>_<pid>_<n>.dwg")                                 \
    X(kDragDrawing, "the drawing a drag out of a window carries", "<temporary folder>/<six letters>.dwg")    \
    X(kUndoSwap, "an undo store's swap file", "<temporary folder>/<six letters>.und")                        \
    X(kTempPlaceholder, "the placeholder kept in the temporary-files folder",                                \
      "<temporary-files folder>/<six letters>.tmp")

enum class FxNamedFileKind {
#define FX_NAMED_FILE_KIND_ENUM(kind, what, names) kind,
    FX_NAMED_FILE_KINDS(FX_NAMED_FILE_KIND_ENUM)
#undef FX_NAMED_FILE_KIND_ENUM
};

struct FxNamedFileKindRow {
    FxNamedFileKind kind;
    const char* name; // "kTimers"
    const char* what;
    const char* names;
};

// The rows of FX_NAMED_FILE_KINDS, in order.
const std::vector<FxNamedFileKindRow>& FxNamedFileKinds();

// The names a file may take, the first one first: nameAt(0), nameAt(1) ...
using FxNameAt = std::function<std::string(unsigned index)>;

// Names tried before a file is given up (a folder full of names that clash, or planted ones).
constexpr unsigned kFxNamedFileTries = 10000;

// Whether nothing at all is at the path, the path itself not followed: a dangling link, a FIFO,
// a folder or a file of anyone's is something.
bool FxNameIsFree(const std::string& path);

// The first of the names that is free, without making it: for a name handed to a caller that
// makes the file itself. Empty when none of the names tried is free.
std::string FxFirstFreeName(FxNamedFileKind kind, const FxNameAt& nameAt);

// Makes an empty regular file under the first of the names that is free: exclusively, never
// through a link, with the permissions `mode`. It is noted as this run's own (the one remover
// removes it later). Answers its descriptor, open for writing, and the name in `made`; -1 with
// errno when no name could be made (errno EEXIST when every name tried was taken).
int FxMakeNamedFile(FxNamedFileKind kind, const FxNameAt& nameAt, std::string& made, unsigned mode = 0600);
// The same, the descriptor closed at once: the name is reserved for a writer that opens it itself.
std::string FxReserveNamedFile(FxNamedFileKind kind, const FxNameAt& nameAt, unsigned mode = 0600);

// The first of the names that is free or holds a regular file of this user's with no other name
// (one this program wrote there before, which a whole-file write that does not follow links may
// replace): for a file with a well-known name that each run writes afresh. Empty when none of the
// names tried is either.
std::string FxNameToRewrite(FxNamedFileKind kind, const FxNameAt& nameAt);

// The first name, then the same with "_<n>" before its suffix for n from 1: "allTimers.txt",
// "allTimers_1.txt" ...
FxNameAt FxNumberedNames(const std::string& first);

// Names in the folder of six random letters and digits and the suffix, a new one at each try:
// "<folder>/Ab3dEf.tmp" ...
FxNameAt FxRandomNames(const std::string& folder, const std::string& suffix);

// `count` random letters and digits, for names no other file is likely to have.
std::string FxRandomLetters(unsigned count);

// Tests see every name the maker hands out, with its row (null stops it).
using FxNamedFileObserver = std::function<void(FxNamedFileKind kind, const std::string& name)>;
void FxSetNamedFileObserver(FxNamedFileObserver observer);
