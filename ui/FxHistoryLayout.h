// The layout of a drawing's command history. The command window shows one drawing's history at a
// time and attaches another one on every drawing switch; the text edit then asks for the whole
// document to be laid out again although neither its text nor what shapes its lines changed. This
// layout keeps its lines in that case, so that a switch costs the same however long the histories
// are, and asks for the whole view to be painted again. Edits and any change of width, font or
// text options are laid out as usual.
#pragma once

class QTextDocument;

// Gives the history document this layout unless it has it already.
void FxInstallHistoryLayout(QTextDocument* document);
