#pragma once
// The one table of the program's boxes: every message box, dialog and file or folder picker that
// the program can put up has a row here, and every one of them is asked through CFxBoxes::Ask,
// which names who answers it. A box is built with the id of its row (the constructors of
// CFxMessageBox and CFxDialog take one), so a box without a row does not build, and the test that
// drives every row fails for a row it has no act for.
//
//   X(ID, ANSWERS)
// ID       the box's name in FxBox.
// ANSWERS  who may answer it while a script, a macro or a client's call runs:
//          Asker   whoever's act asked it. A running script's own command (or the start or exit a
//                  batch drives) takes the box's default at once and says so on the command line, as
//                  does an automation client's call; an act of the person (a key, a click, the
//                  window's close) asks the person, also while a script runs.
//          Person  only an act of the person on a window reaches it (a palette's close button, a
//                  sheet tab's menu, a dialog the person opened): the person answers it, whatever
//                  runs meanwhile.
// Data only: included where the rows are expanded.
// clang-format off
#define FX_BOXES(X)                                                                                         \
    /* Documents and commands. */                                                                           \
    X(SaveChanges, Asker)                /* "Save changes to <drawing>?" of CLOSE, QUIT and EXIT */         \
    X(Alert, Asker)                      /* the message-box service of commands, LISP and extensions */    \
    X(FileDialog, Asker)                 /* a file to open or save, while FILEDIA is 1 or at "~" */         \
    X(FontStyle, Asker)                  /* a font a drawing names that is not found */                     \
    X(Password, Asker)                   /* the password of an encrypted drawing */                         \
    X(PlotPreview, Asker)                /* PREVIEW's window */                                             \
    X(ColorPicker, Asker)                /* the colour dialog of the extension API and LISP */              \
    X(DclDialog, Asker)                  /* a dialog of a DCL file that LISP starts */                      \
    X(FolderPicker, Asker)               /* the plug-in's folder picker */                                  \
    X(ShellMessage, Asker)               /* the plug-in's own message box */                                \
    X(OleServerMissing, Asker)           /* an embedded object whose server is not installed */             \
    X(AssertionFailed, Asker)            /* a failed assertion, while the custom handler is on */           \
    /* Customization, settings and the network. */                                                          \
    X(CustomizationWarning, Asker)       /* a customization file left out or not written */                 \
    X(PartialCustomizationClash, Asker)  /* a partial customization file named like the main one */         \
    X(SettingsNotSaved, Asker)           /* the settings of the session could not be written at exit */     \
    X(UpdateAppData, Asker)              /* an older folder of application data at start-up */             \
    X(NetworkUnreachable, Asker)         /* a request that could not reach the web site */                  \
    X(ProxyDetails, Asker)               /* a proxy or web server that asks for a name and password */      \
    /* Start-up. */                                                                                         \
    X(DriverIncompatibility, Asker)      /* a graphics driver on the list of unstable drivers */            \
    X(ModuleFailure, Asker)              /* the required modules could not be loaded */                     \
    X(StartupFailure, Asker)             /* start-up failed */                                              \
    /* The windows. */                                                                                      \
    X(CloseCommandWindow, Person)        /* the command window's close button */                            \
    X(DeleteSheet, Person)               /* Delete of a sheet tab's menu */                                 \
    X(RenameSheet, Person)               /* Rename of a sheet tab's menu */                                 \
    X(SheetNameRefused, Person)          /* a name the rename dialog refuses */                             \
    X(MoveOrCopySheet, Person)           /* Move or Copy of a sheet tab's menu */                           \
    X(PerformanceTimers, Person)         /* the performance timers, Ctrl+Alt+T */                           \
    X(TimersNotWritten, Person)          /* the timers dialog's save that failed */
// clang-format on
