#pragma once
// The one table of the kinds of input the program refuses. Every place that refuses an input notes
// the refusal with its kind (FxNoteInputRefusal), and the refusal goes back to whoever gave the
// input: a batch stops with a failing status and the sentence, an automation client's call fails
// with the sentence, the person reads it on the command line. The test that drives every kind from
// every asker takes its rows from here, so a kind added later fails there until it has its acts.
//
//   X(ID)   the kind's name in FxRefusal.
// Data only: included where the rows are expanded.
// clang-format off
#define FX_INPUT_REFUSALS(X)                                                                                \
    X(EntryTooLong)         /* a macro line or a program's text longer than an entry holds (65536) */     \
    X(TypedEntryTooLong)    /* typing or a paste past what the command line's entry holds (16384) */       \
    X(ScriptRefused)        /* a script file its reader refuses: missing, no regular file, a line too     \
                               long, bytes that are no text */                                             \
    X(UnknownCommand)       /* a name that names no command */                                             \
    X(OpenFailed)           /* a drawing that cannot be opened */                                          \
    X(NeedsDrawing)         /* a command or a LISP expression that needs a drawing, with none open */     \
    X(DrawingClosed)        /* the rest of an input whose drawing an earlier part of it closed */         \
    X(NotTransparent)       /* a command that cannot interrupt another, started transparently ("'") */    \
    X(TooDeep)              /* a command nested past the depth of the command stack */                     \
    X(DuringReferenceEdit)  /* a command not allowed while a reference edit is open */                     \
    X(MacroExpression)      /* "$M" in a macro without a DIESEL expression after it */                    \
    X(CommandLineOwned)     /* a client's input while another party's request waits at the command line */ \
    X(BoxUnanswered)        /* a box the asker cannot answer, whose default answer left the command undone */
// clang-format on
