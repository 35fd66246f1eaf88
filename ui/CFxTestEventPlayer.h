// The program's one test aid, switched on by the environment variable "TARVEKQT_TEST_EVENTS",
// which names a file of lines. Once start-up has finished the lines are played one by one, each
// from a zero-delay timer, so that they also reach a command that waits in a nested event loop.
// While start-up itself waits for the person (an extension loaded with the first drawing asks at
// its load), the lines play too, as a person answers the prompt the window shows.
// Everything the aid reports goes to standard output on lines that start with "TARVEKQT: ".
//
//   type <text>                       keys that type the text
//   key <name>                        one key, named as a key sequence ("Return", "Ctrl+Z")
//   keys <name> <name>...             keys typed faster than the window takes them: queued at
//                                     once and given together, as a burst of typed keys is
//   press|release|click|move <x>,<y> [px] [middle|right] [shift]
//                                     a mouse button (the left one unless named) in the active
//                                     drawing's view at a world point, or at pixels of the view
//                                     with "px", with Shift held when named
//   dblclick <x>,<y> [px]             a double click of the left button there
//   popup <Entry>/<Entry>...          clicks the entry of that shown text in the open pop-up menu
//                                     (a context menu), walking down sub-menus
//   drop <file> <x>,<y>               the file dragged onto the active drawing's window at a
//                                     world point
//   field <row name>                  a click into the value field of the Properties palette's
//                                     row of that name, scrolled into view first
// Input enters through a top-level QWindow as the window system delivers it, so that shortcuts,
// event filters and widget routing see what they see for a person: mouse, wheel, tab and drop
// input through the window under the point at window coordinates, keys through the window that
// has the keyboard (an open popup, a modal dialog, else the focus window).
//   wheel <delta> <x>,<y> [px]        the mouse wheel there
//   tab <index> [right]               a click on the active drawing's sheet tab of that index, with
//                                     the right button when named (its menu)
//   scroll <h|v> <value>              moves the active drawing's horizontal or vertical scroll bar
//   grab <png>                        an image of the main window
//   save <file>                       the active drawing under that name
//   output <file>                     the command window's text
//   close [drawing|<palette title>]   the window's close button, as the window system reports it;
//                                     with "drawing" a click on the active drawing window's close
//                                     button, with a palette's title a click on its close button
//   probe <name>                      what the named probe reports
//   wait <probe> <name> <value>      holds the lines after it back until the probe reports a line
//                                     that starts with the name and ends with the value (one or
//                                     more words), or with a number at least the value when both
//                                     are numbers
//   waitfor <file>                    holds the lines after it back until the file exists (at most
//                                     30 s, then reports that it did not appear and goes on)
//   answer file <path>|cancel         answers the next file dialog with the file or cancels it;
//                                     every file dialog is reported ("file dialog: <caption>"),
//                                     and one without an answer is shown as usual
//   answer folder <path>|cancel       the same for the next folder picker ("folder dialog: <title>
//                                     at <folder>")
//   answer box <button>               answers the next message box asked of the person with that
//                                     button (Yes, No, Cancel, Ok ...)
//   (every message box)               is reported ("box <caption>: <text>") and then runs as usual
//   (every box, dialog and picker)    says who answers it ("asked <row>: the person", "the
//                                     script" or "the client"; the rows of FxBoxRows.h)
//   quit [forward]                    reports the active drawing and the status bar and ends the
//                                     program; with "forward" it first waits until a second start
//                                     hands over a drawing, and reports it
//
// Empty lines and lines starting with "#" are skipped; an unknown line is reported and the run
// goes on.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QStringList>

class CFxMainWindowImpl;
struct FxFileDialogAnswer;
struct FxFileDialogRequest;
struct FxFolderPickerRequest;
class QComboBox;
class QMenu;
class QWidget;
class QWindow;

class CFxTestEventPlayer : public QObject {
    Q_OBJECT
public:
    explicit CFxTestEventPlayer(CFxMainWindowImpl* window);
    ~CFxTestEventPlayer() override;

    // How many boxes, dialogs and pickers came up so far (the probe "boxes").
    static int BoxesAsked();
    // Reads the file's lines before the first drawing starts; they play while start-up waits for
    // the person's input, and from its end on.
    void Load(const QString& fileName);
    // Reports the end of start-up and plays the lines from here on.
    void Start();
    // A second start handed over a drawing; ends a waiting "quit forward".
    void OnForwarded(const QString& drawing);

    static void Report(const QString& line);
    // Reports every message box as it comes up, also those of start-up before the events play.
    static void ReportMessageBoxes();
    // Reports every box, dialog and picker with who answers it ("asked <row>: the person"), and
    // every refused input with its kind and whose it was ("refused <kind> (the client): ...").
    static void ReportBoxesAsked();

private:
    void CloseDrawing();
    void ClosePalette(const QString& title);
    using Verb = void (CFxTestEventPlayer::*)(const QString& argument);
    struct VerbRow {
        const char* name;
        Verb play;
    };
    static const VerbRow kVerbs[];

    void PlayNext();
    void Play(const QString& line);
    void Type(const QString& text);
    void Key(const QString& name);
    // Puts the text on the clipboard and pastes it with Ctrl+V, as a person pastes a copied text.
    void Paste(const QString& text);
    void Keys(const QString& names);
    void Press(const QString& argument);
    void Release(const QString& argument);
    void Click(const QString& argument);
    void DoubleClick(const QString& argument);
    void Popup(const QString& path);
    void Move(const QString& argument);
    void Wheel(const QString& argument);
    void Tab(const QString& argument);
    void Scroll(const QString& argument);
    void Grab(const QString& fileName);
    void Save(const QString& fileName);
    void Output(const QString& fileName);
    void Close(const QString& argument);
    void Probe(const QString& name);
    void Quit(const QString& argument);
    void Drop(const QString& argument);
    void Wait(const QString&) {}
    // Whether the line is a "wait" or "waitfor" whose condition does not hold yet.
    bool IsUnmetWait(const QString& line);
    // Plays on once the shown main window is on the screen: a person acts once it is.
    void WaitForWindow();
    void Answer(const QString& argument);
    // "menu Title/Entry/...": opens the menu bar's menu by its shown title with a click, walks
    // down sub-menus and clicks the entry of that shown text; a missing or disabled step is
    // reported and the menus are closed. A title alone is reported once its menu is first
    // painted, with the milliseconds since the click ("menu File: shown after 3 ms").
    void Menu(const QString& path);
    void ClickAction(QWidget* widget, const QRect& geometry);
    void WalkMenu(QMenu* menu, const QStringList& steps, int first, const QString& label, bool fromMenuBar);
    // "toolbar <title> <tool tip>[=<entry>]": clicks a toolbar button, or picks an entry of a
    // toolbar control, by real clicks.
    void Toolbar(const QString& argument);
    // "field <row name>[=<entry>]": clicks into the value field of the Properties palette's row
    // of that name, or picks the entry of that text from the row's list.
    void Field(const QString& argument);
    // Opens the list with a press and clicks its entry of that text, as a person does; "no <kind>
    // entry" or "<kind> list did not open" is reported otherwise.
    void PickListEntry(QComboBox* box, const QString& entry, const QString& kind, const QString& argument);
    void ClickAt(QWidget* widget, const QPoint& point);

    // The mouse at a point of the active view: false with a report when the point or the view is
    // missing.
    bool ViewPoint(const QString& argument, QWidget*& view, QPoint& point);
    void Mouse(const QString& argument, int type);
    void SendMouse(QWidget* widget, const QPoint& point, int type, Qt::MouseButton button,
                   Qt::KeyboardModifiers modifiers);
    bool WindowPoint(QWidget* widget, const QPoint& point, QWindow*& window, QPointF& at);
    void SendKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);
    ulong NextTimestamp(int type);
    void ReportEnd();
    void EndProgram();
    // Reports the dialog and answers it with the next queued answer, else shows it as usual.
    FxFileDialogAnswer AnswerFileDialog(const FxFileDialogRequest& request);
    QString AnswerFolderPicker(const FxFolderPickerRequest& request);

    CFxMainWindowImpl* m_window;
    QStringList m_lines;
    int m_next = 0;
    bool m_waitingForForward = false;
    // Since when the current "waitfor" line has waited, and since when the first input has waited
    // for the window; invalid while none waits.
    QElapsedTimer m_waitClock;
    QElapsedTimer m_exposureClock;
    bool m_windowUp = false;
    bool m_started = false;
    // A grab painted the view: what that paint posted (the lines it writes to the command window)
    // runs before the next line, as it does before a person's next key.
    bool m_paintPosted = false;
    bool m_ended = false;
    // While a "type" line's characters are given: the depth of event loops when it began (-1 for
    // none). A character may start work that polls; the next line waits for the rest of the text,
    // as a person's next keys come after those typed before them, unless a character opened a
    // wait for input (a loop of its own), which the next line then answers.
    int m_typingWaits = -1;
    Qt::MouseButtons m_buttons = Qt::NoButton;
    // Answers for the next file dialogs: a path, or "cancel".
    QStringList m_fileAnswers;
    QStringList m_folderAnswers;
    ulong m_timestamp = 0;
    // The next press follows the last one closely enough to make a double click.
    bool m_secondClick = false;
    // Mouse events are queued as the window system queues them, not delivered one by one.
    bool m_queueMouse = false;
};
