#pragma once
// The one wording of a drawing that could not be opened, and the last such failure kept for
// whoever asked for the open: the command line, standard error, the box and an automation error
// all say the same sentence, naming the file and the reason.

#include <QString>
#include <QStringList>

// "Unable to open file <file>: <reason>." The file is shown with the system's separators; a stop
// that ends the reason is not doubled.
QString FxOpenFailureText(const QString& fileName, const QString& reason);

// "Drawing file <file> requires recovery: <reason>.", said while the open offers to recover the
// file, in the same words as the failure.
QString FxRecoveryNeededText(const QString& fileName, const QString& reason);

// Why the file cannot be opened for reading, as the system words it ("No such file or
// directory", "Permission denied"); "it is a folder" or "it is not a regular file" for what no
// drawing can be; empty when it can be opened.
QString FxFileOpenReason(const QString& fileName);

// Why a file named from outside could not be opened, from the errno of the open, in the words a
// person meets ("no such file", "no permission to read it" or "no permission to reach it" as
// reading says, "it is a folder", "it is not a regular file"); the system's words for the rest.
QString FxFileErrorReason(int error, bool reading);

// Whether a failure shown in a box is also to be written on the command line, where it stays once
// the box is gone: a box a person answers leaves nothing there, while one that nobody answers
// (behind a script, or without a screen) writes its text there itself.
bool FxBoxNeedsCommandLine();

// Keeps the text of the open that failed last (FxOpenFailureText), replacing any earlier one.
void FxNoteOpenFailure(const QString& text);
// The text of the open that failed last; empty when none failed since it was last taken.
QString FxLastOpenFailure();
// The same, and forgets it: the caller of an open that failed takes its reason.
QString FxTakeOpenFailure();

// Keeps the words of an open that read a damaged file by recovering it (which file, that it was
// damaged and what was kept), replacing any earlier one, for whoever asked for the open: a person
// reads them on the command line, an automation client in the answer of its call.
void FxNoteOpenRecovery(const QString& text);
// The words of the last open that recovered a damaged file; empty for none.
QString FxLastOpenRecovery();
// The same, and forgets them.
QString FxTakeOpenRecovery();

// Keeps a line about a drawing being read that belongs on that drawing's own command line (its
// lock file is no regular file, values were changed as they were read): the drawing's window does
// not show yet while it is read, so the document manager says the kept lines there, in order, once
// it shows.
void FxNoteOpenNotice(const QString& text);
// The lines kept since they were last taken, and forgets them.
QStringList FxTakeOpenNotices();
