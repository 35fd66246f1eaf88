#pragma once
// The window of one drawing: the drawing view inside, whose display context is the draw context
// of the document's display device, the sheet tabs, two scroll bars that pan the active view, and
// a title that names the drawing.

#include "CFxDocumentFrame.h"
#include "CFxDrawContext.h"
#include "CFxOverallWindow.h"
#include "FxShellCommand.h"
#include "OdGePoint3d.h"

#include <QString>
#include <QWidget>

#include <functional>

class CFxDocument;
class CFxTabBar;
class QScrollBar;
class QDropEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDragLeaveEvent;

class CFxDocumentWindow : public QWidget, public CFxDocumentFrame {
    Q_OBJECT

public:
    // The kind of drawing view a RENDERENGINE value asks for.
    enum class ViewKind { Painted, PaintedFlagged, OpenGL };
    static ViewKind ViewKindForRenderEngine(int renderEngine);
    // The title text of a path: the file name when the limit is 0 or less, the path itself when it
    // fits the limit or has fewer than three parts, else its head and last part around "...".
    static QString ShortenedPath(const QString& path, int limit);
    // Where the centre of a view of the field size goes for a scroll bar value (0..1000, 500 the
    // centre of the box), along one axis of eye coordinates.
    static double ScrolledCentre(double field, double boxMin, double boxMax, int value);
    // The bar value under a position of the bar, as a click on its groove would set it ("Scroll
    // here" of the bar's menu).
    static int ValueAt(QScrollBar* bar, const QPoint& pos);

    explicit CFxDocumentWindow(CFxDocument* document);
    ~CFxDocumentWindow() override;

    void ScheduleDeletion() override { deleteLater(); }
    QWidget* GetWidget() override { return this; }
    QWidget* GetViewWidget() override { return m_view; }
    CFxDrawContext* GetDrawContext() override { return m_overallWindow->GetDisplayContext(); }
    CFxOverallWindow* GetOverallWindow() { return m_overallWindow; }
    CFxDocument* GetDocument() const { return m_document; }
    QScrollBar* GetHorizontalScrollBar() const { return m_horizontalBar; }
    QScrollBar* GetVerticalScrollBar() const { return m_verticalBar; }
    // The window state (Qt::WindowStates bits) of the enclosing MDI sub-window before it was
    // minimized; restoring the sub-window brings this state back.
    int GetRestoreState() const { return m_restoreState; }
    void SetRestoreState(int state) { m_restoreState = state; }
    CFxView* GetActiveView() override { return m_overallWindow->GetActiveView(); }
    void* QueryOverallWindow(int) override { return nullptr; }
    // Reads the drawing's file name and read-only state and shows them in the title; nothing
    // without a drawing.
    void RefreshTitle() override;
    // The title from a path, shortened to the user's length limit, marked when read-only and
    // named after the reference being edited in place.
    void UpdateTitle(const QString& path, bool readOnly);
    // The file name of the path the title was made from.
    QString GetFileName() const;
    // Lays out the view, the sheet tabs and the scroll bars.
    void UpdateLayout();
    CFxTabBar* GetTabBar() const { return m_tabBar; }
    // The main window's status bar follows this document's variables.
    void RefreshStatusBar() override;
    // Refreshes the title, the tabs and the status bar once, when the event loop next turns.
    void RefreshAtIdlePrompt(bool statusBar) override;
    void SetModelButton(bool model) override;
    void SetStatusToggle(const char* name, bool on) override;
    void WriteToCommandWindow(const QString& text) override;
    // Runs the commands a close request turns into; tests record them.
    void SetCommandRunner(FxShellCommandRunner runner) { m_runCommand = std::move(runner); }
    // Opens the performance timers; tests replace it.
    static void SetTimersDialogOpener(std::function<void()> opener);

    // Drops. While the drawing runs a command nothing is accepted; otherwise a drag is accepted
    // when one of its files is a drawing, a LISP file, a script or a raster image.
    bool CanAcceptDrop(QDropEvent* event);
    // A dropped file as a command on the drawing: a drawing (or a TIFF image) is inserted as a
    // block, a LISP file loaded, a script run.
    void DropFile(const QString& path);
    // A dropped raster image is attached.
    void DropImage(const QString& path);
    // The LISP expression that loads a file, the path's backslashes and double quotes escaped.
    static QString LoadExpression(const QString& path);

public slots:
    // The display preference of the sheet tabs calls it on every drawing window.
    void ShowLayoutTabs(bool show);
    // The display preference of the scroll bars calls it on every drawing window.
    void ShowScrollBars(bool show);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // While the drawing is open a close request becomes a command: "_CLOSE" for the active
    // drawing, "_SETACTIVEDOCUMENT" for one in the background. The document closes the window
    // itself once it is gone, so the window never goes away under its document.
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    // Geometry dragged out of a drawing view is inserted by "._DROPGEOMETRY " at the drop point;
    // a single dropped file goes to DropFile or DropImage.
    void dropEvent(QDropEvent* event) override;

private slots:
    void DisplayScrollBarContextMenu(const QPoint& pos);
    void OnHorizontalScrollBarMoved(int value);
    void OnVerticalScrollBarMoved(int value);

private:
    // Runs the close command that closeEvent stands for.
    void RequestClose();
    QScrollBar* MakeScrollBar(Qt::Orientation orientation);
    // Pans the active view so that the bar's value shows its part of the extents; a bar moved
    // from 0 snaps back to the middle instead.
    void OnScrollBarMoved(QScrollBar* bar, bool vertical, int value, int& lastValue);
    // Runs a chain of strings, ended by the end marker, on the window's drawing.
    void RunStrings(std::initializer_list<QString> items);
    // Where geometry dropped now lands: the snapped cursor under grid snap, else the cursor.
    OdGePoint3d DropPoint();

    QString m_filePath;
    CFxDocument* m_document;
    CFxTabBar* m_tabBar;
    // The drawing-view host; its widget is a child of this window and goes with it.
    CFxOverallWindow* m_overallWindow;
    QWidget* m_view;
    QScrollBar* m_horizontalBar;
    int m_lastHorizontalValue = 500;
    QScrollBar* m_verticalBar;
    int m_lastVerticalValue = 500;
    int m_restoreState = Qt::WindowMaximized;
    FxShellCommandRunner m_runCommand = FxRunShellCommand;
    bool m_idleRefreshPosted = false;
    bool m_idleRefreshStatusBar = false;
};
